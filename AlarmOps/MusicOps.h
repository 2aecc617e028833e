#pragma once
#include "Helpers/Playlist.h"

#include <QCoroTask>

namespace AlarmOps {

// The music playlists of the local folder, for the views (Helpers::Playlist without a folder).
class MusicOps {
public:
    using CustomPlaylistRef = Helpers::CustomPlaylistRef;
    using TrackRef = Helpers::TrackRef;

    // Whether a playlist of that name exists, ignoring case (one file per name on every disk).
    static QCoro::Task<bool> PlaylistExists(QString playlistName);
    static QCoro::Task<QStringList> GetAllPlaylistNames();
    static QCoro::Task<std::optional<QList<CustomPlaylistRef>>> GetAllPlaylists();
    // The results of the Playlist operations: null (false) when a file step failed.
    static QCoro::Task<CustomPlaylistRef> CreatePlaylist(QString playlistName);
    static QCoro::Task<CustomPlaylistRef> RenamePlaylist(CustomPlaylistRef playlist, QString newPlaylistName);
    static QCoro::Task<bool> DeletePlaylist(CustomPlaylistRef playlist);
    // Position of the record (identity) plus one equals the count.
    static bool IsLastTrackInPlaylist(const QList<TrackRef>& tracks, const TrackRef& track);
    static QCoro::Task<TrackRef> GetPlaylistTrackStorageFile(TrackRef track);
    static TrackRef GetNextPlaylistTrack(const CustomPlaylistRef& playlist, const TrackRef& currentTrack);
    static TrackRef GetPreviousPlaylistTrack(const CustomPlaylistRef& playlist, const TrackRef& currentTrack);
    static TrackRef GetRandomTrack(const CustomPlaylistRef& playlist);
    static QCoro::Task<CustomPlaylistRef> SaveTracksToPlaylist(CustomPlaylistRef playlist, QList<Helpers::StorageFile> files);
    static QCoro::Task<CustomPlaylistRef> DeleteTracksFromPlaylist(CustomPlaylistRef playlist, QList<TrackRef> tracksToDelete);
};

} // namespace AlarmOps
