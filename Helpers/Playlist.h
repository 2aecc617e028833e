#pragma once
#include "Helpers/FileManager.h"
#include "Helpers/Track.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

namespace Helpers {

// Music playlists as ".plst" files (compact UTF-8 JSON) in a folder under the local folder:
// rootFolder / subFolder, both blank for the local folder itself.
//
// A file's name is its playlist's name: loading sets PlaylistName from the file name whatever the
// file holds. Names pass Utility::IsValidName before they become file names. Look-ups of a name
// ignore case; creating (or renaming to) a name that differs only in case from another playlist's
// file is refused. Files are replaced atomically. File access, JSON reading and tag reading run
// on the thread pool; records passed in are read and changed on the calling thread only.
class Playlist {
public:
    static inline const QString FileType = QStringLiteral(".plst");
    // A playlist file larger than this is not read (and not rewritten).
    static constexpr qint64 MaxFileBytes = qint64(64) * 1024 * 1024;

    // Display names of the ".plst" files (type compared exactly), in the folder's name order.
    // A failure to list the folder reaches the caller.
    static QCoro::Task<QStringList> GetAllPlaylistNamesAsync(QString rootFolder = {}, QString subFolder = {});
    // Every playlist that loads; files that do not are left out. Null when the listing fails.
    static QCoro::Task<std::optional<QList<CustomPlaylistRef>>> GetAllPlaylistsAsync(
        bool loadTrackStorageFiles, QString rootFolder = {}, QString subFolder = {});
    // The playlist of that name (matched ignoring case), or null.
    static QCoro::Task<CustomPlaylistRef> GetPlaylistAsync(QString playlistName, bool loadTrackStorageFiles,
                                                           QString rootFolder = {}, QString subFolder = {});
    // A saved playlist with null Tracks; null when the name is refused or the write fails.
    static QCoro::Task<CustomPlaylistRef> CreatePlaylistAsync(QString playlistName, QString rootFolder = {},
                                                              QString subFolder = {});
    // Writes the file under the new name, then deletes the old one; null when a step fails.
    static QCoro::Task<CustomPlaylistRef> RenamePlaylistAsync(CustomPlaylistRef playlist, QString newPlaylistName,
                                                              QString rootFolder = {}, QString subFolder = {});
    static QCoro::Task<bool> DeletePlaylistAsync(CustomPlaylistRef playlist, QString rootFolder = {},
                                                 QString subFolder = {});
    // Appends one track per audio file (a file already present is appended again) and saves.
    // Null for a null playlist. A file that cannot be opened fails the whole call.
    static QCoro::Task<CustomPlaylistRef> AddTracksToPlaylistAsync(CustomPlaylistRef playlist, QList<StorageFile> tracks,
                                                                   QString rootFolder = {}, QString subFolder = {});
    // Removes the given records (identity) and saves; nothing is written for an empty playlist.
    static QCoro::Task<CustomPlaylistRef> DeleteTracksFromPlaylistAsync(CustomPlaylistRef playlist,
                                                                        QList<TrackRef> tracksToDelete,
                                                                        QString rootFolder = {}, QString subFolder = {});
    // Fills File; when the file cannot be opened File is null and TrackLength "--:--:--".
    static QCoro::Task<TrackRef> GetTrackStorageFileAsync(TrackRef track);
    static QCoro::Task<TrackRef> GetNextPlaylistTrackAsync(CustomPlaylistRef playlist, TrackRef currentTrack,
                                                           bool getStorageFile);
    static QCoro::Task<TrackRef> GetPreviousPlaylistTrackAsync(CustomPlaylistRef playlist, TrackRef currentTrack,
                                                               bool getStorageFile);
    // Writes PlaylistName + ".plst"; throws Platform::PlatformError when it cannot.
    static QCoro::Task<> SavePlaylistToFileAsync(CustomPlaylistRef playlist, QString rootFolder = {},
                                                 QString subFolder = {});
    // The file content; a null array for a null playlist.
    static QByteArray SerializePlaylistToJson(const CustomPlaylistRef& playlist);
    // The playlist a file holds, or null (null file, unreadable file, invalid JSON).
    static QCoro::Task<CustomPlaylistRef> DeserializeStorageFileToPlaylist(std::optional<StorageFile> file);
    // Reads the file and refreshes its tracks from their audio files; rewrites the file when
    // tracks have gone. Null on any failure.
    static QCoro::Task<CustomPlaylistRef> MapStorgeFileToPlaylistAsync(StorageFile file, bool loadTrackStorageFiles,
                                                                       QString rootFolder = {}, QString subFolder = {});
    // A track built from the file's music properties; throws Platform::IoError when the file
    // cannot be opened.
    static QCoro::Task<TrackRef> MapStorageFileToTrackAsync(StorageFile storageFile);

    // Fresh tracks for those whose audio files still open; the others are dropped.
    static QList<TrackRef> UpdateTracks(const QList<TrackRef>& tracks, const QString& playlistName,
                                        bool loadTrackStorageFiles);
    // Wrapping navigation by identity; null for no playlist, no tracks or no current track.
    static TrackRef GetNextPlaylistTrackWithoutStorageFile(const CustomPlaylistRef& playlist, const TrackRef& currentTrack);
    static TrackRef GetPreviousPlaylistTrackWithoutStorageFile(const CustomPlaylistRef& playlist,
                                                               const TrackRef& currentTrack);
    // Any track of the playlist (the current one may come again); null when there is none.
    static TrackRef GetRandomTrack(const CustomPlaylistRef& playlist);
    static QString GetPlaylistFileName(const QString& playlistName);

    // The track of an audio file (music properties read here, on the calling thread).
    static TrackRef MapStorageFileToTrack(const StorageFile& storageFile);
};

} // namespace Helpers
