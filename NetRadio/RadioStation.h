#pragma once
#include <QString>
#include <optional>

namespace NetRadio {

enum class StationType { BuiltIn = 0, Custom = 1 };
enum class StationPlaylistFormat { PLS = 0, M3U = 1, XSPF = 2 };

QString ToString(StationType v);
QString ToString(StationPlaylistFormat v);
// Member name (case-sensitive) or decimal member value.
std::optional<StationType> ParseStationType(const QString& text);
std::optional<StationPlaylistFormat> ParseStationPlaylistFormat(const QString& text);

// An internet radio station. A plain record, freely copied.
struct RadioStation {
    qint32 StationId = 0;
    QString StationName;
    NetRadio::StationType StationType = NetRadio::StationType::BuiltIn;
    StationPlaylistFormat PlaylistFormat = StationPlaylistFormat::PLS;
    QString StationUrl;
    QString Genre;
    QString SubGenre;
    QString QuickClassification;
    bool IsTopStation = false;
    bool IsFeaturedStation = false;
    bool IsCurrentPlayingStation = false;
    QString ParentPlaylistId;
};

} // namespace NetRadio
