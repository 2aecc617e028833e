#pragma once
#include "Helpers/FileManager.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace Helpers {

// One audio file of a music playlist. Shared by reference: the player and the list operations
// find a track by identity (two entries of the same file are two tracks).
struct Track {
    QString FileNameWithPath;
    QString FileName;
    QString AlbumName;
    QString AlbumArtist;
    QString TrackName;
    QString TrackArtist;
    QString TrackLength;        // "HH:mm:ss"; "-NA-" without music properties; "--:--:--" when unopenable
    QString ParentPlaylistName;
    // The opened audio file, filled on request; never stored.
    std::optional<StorageFile> File;
    // Display flag of the player; never stored.
    bool IsCurrentPlayingTrack = false;
};
using TrackRef = std::shared_ptr<Track>;

// A music playlist: a ".plst" file in the local folder, named after the playlist.
struct CustomPlaylist {
    QString PlaylistName;
    std::optional<QList<TrackRef>> Tracks;   // null in a new playlist
};
using CustomPlaylistRef = std::shared_ptr<CustomPlaylist>;

} // namespace Helpers
