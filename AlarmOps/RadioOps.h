#pragma once
#include "NetRadio/RadioPlaylist.h"
#include "NetRadio/RadioStation.h"

#include <QList>
#include <QString>
#include <optional>

namespace Platform { class CompositeValue; }

namespace AlarmOps {

// Custom radio stations ("RDSTSK" + id in the settings container) and look-ups over the
// built-in and custom stations. Identifiers below 5000 are built-in, 5000 and up custom.
// Radio playlists ("RPLSK" + id): the built-in "All Stations (Built-In)" playlist ("2"; "1" asks
// for the same) and the user's playlists, which store station identifiers only.
class RadioOps {
public:
    static constexpr qint32 FirstCustomStationId = 5000;
    static constexpr qint32 LastCustomStationId = 24999;

    // Custom stations first, then built-in ones, each by name (current culture's order).
    static QList<NetRadio::RadioStation> GetAllBuiltInAndCustomRadioStations(bool appendStationType);
    // True for any identifier below 5000; otherwise whether "RDSTSK" + stationId is stored.
    static bool StationExists(const QString& stationId);
    static std::optional<NetRadio::RadioStation> GetCustomStation(qint32 stationId);
    static std::optional<NetRadio::RadioStation> GetRadioStationForAlarm(qint32 stationId);
    // Fills in a new identifier when StationId is 0.
    static NetRadio::RadioStation SaveCustomStationComposite(NetRadio::RadioStation station);
    static qint32 GetNewStationId();
    static std::optional<NetRadio::RadioStation> MapCompositeToRadioStation(const Platform::CompositeValue& composite);
    static bool DeleteCustomStation(const NetRadio::RadioStation& station);
    static QString GetStationStorageKey(const QString& stationId);
    static NetRadio::StationType GetStationType(qint32 stationId);

    // --- radio playlists ---
    static inline const QString AllStationsPlaylistId = QStringLiteral("2");
    static inline const QString TopStationsPlaylistId = QStringLiteral("1");
    static inline const QString AllStationsPlaylistName = QStringLiteral("All Stations (Built-In)");
    static inline const QString TopStationsPlaylistName = QStringLiteral("Top Stations (Built-In)");

    // The built-in playlist first, then every stored playlist, stations resolved. A damaged
    // record is left out on its own.
    static QList<NetRadio::RadioPlaylist> GetAllPlaylists();
    static NetRadio::RadioPlaylist GetAllStationsPlaylist();
    static NetRadio::RadioPlaylist GetBuiltInPlaylist();
    static NetRadio::RadioPlaylist GetTopStationsPlaylist();
    // "1" or "2": the built-in playlist; a stored identifier: that playlist; otherwise nullopt.
    static std::optional<NetRadio::RadioPlaylist> GetPlaylist(const QString& playlistId);
    static bool PlaylistExists(const QString& playlistId);
    static QString GetPlaylistStorageKey(const QString& playlistId);
    // Stores a new, empty playlist under a fresh random identifier.
    static void CreatePlaylist(const QString& playlistName);
    static bool EditPlaylist(const QString& playlistId, const QString& newName);
    // Removes the record only; its custom stations stay stored.
    static bool DeletePlaylist(const QString& playlistId);
    // Exact, case-sensitive comparison; the built-in playlist's name counts.
    static bool PlaylistNameExists(const QString& playlistName);
    static bool IsBuiltInPlaylist(const NetRadio::RadioPlaylist& playlist);
    // RadioStations left null; nullopt for a record that cannot be read.
    static std::optional<NetRadio::RadioPlaylist> MapCompositeToRadioPlaylist(const Platform::CompositeValue& composite);
    // New records of the resolvable stations, sorted by genre (stable), ParentPlaylistId set.
    static QList<NetRadio::RadioStationRef> GetPlaylistRadioStations(const NetRadio::RadioPlaylist& playlist);
    // Stores the custom ones among stationsToAdd (new identifiers for 0) and puts all of them in
    // front of the stored identifiers (union, no repeats). False when the playlist is not stored.
    static bool SaveStationsToPlaylist(const NetRadio::RadioPlaylist& playlist,
                                       const QList<NetRadio::RadioStation>& stationsToAdd);
    // Removes the identifiers and deletes the records of the custom stations that no stored
    // playlist lists any more. False when the playlist is not stored or holds no stations.
    static bool DeleteStationsFromPlaylist(const NetRadio::RadioPlaylist& playlist,
                                           const QList<NetRadio::RadioStation>& stationsToDelete);
    // existing + "id," for each identifier.
    static QString CreateStationIdsString(const QList<qint32>& stationIds, const QString& existingStationIdsString);
    // The station after (before) currentStationId in the stored order, wrapping; the first (last)
    // when currentStationId is not in the playlist. Identifiers that no longer name a station are
    // passed over; null when none does.
    static NetRadio::RadioStationRef GetNextPlaylistRadioStation(const NetRadio::RadioPlaylist& playlist, qint32 currentStationId);
    static NetRadio::RadioStationRef GetPreviousPlaylistRadioStation(const NetRadio::RadioPlaylist& playlist, qint32 currentStationId);
    // Whether station is the very last record of playlist.RadioStations (identity, not value).
    static bool IsLastStationInPlaylist(const NetRadio::RadioPlaylist& playlist, const NetRadio::RadioStationRef& station);
    // A new record of the station with ParentPlaylistId set; null when it names no station.
    static NetRadio::RadioStationRef GetRadioStation(const NetRadio::RadioPlaylist& playlist, qint32 stationId);
};

} // namespace AlarmOps
