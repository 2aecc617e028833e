/*
 * Passes the views' playlist requests on to Helpers::Playlist and keeps no state of its own. Apart
 * from two methods, the Playlist task or record is handed back unchanged, so null results and
 * failures reach the caller as Playlist gives them. The two exceptions are PlaylistExists, which
 * searches the awaited name list, and IsLastTrackInPlaylist, which compares a position with a
 * count.
 */
#include "AlarmOps/MusicOps.h"

#include <algorithm>

namespace AlarmOps {

using Helpers::Playlist;

// The name is taken by value because the coroutine needs its own copy across the co_await; a
// reference could outlive the caller's string.
QCoro::Task<bool> MusicOps::PlaylistExists(QString playlistName)
{
    auto listing = Playlist::GetAllPlaylistNamesAsync();
    const QStringList names = co_await std::move(listing);
    co_return std::any_of(names.begin(), names.end(),
                          [&](const QString& n) { return n.compare(playlistName, Qt::CaseInsensitive) == 0; });
}

QCoro::Task<QStringList> MusicOps::GetAllPlaylistNames() { return Playlist::GetAllPlaylistNamesAsync(); }

QCoro::Task<std::optional<QList<MusicOps::CustomPlaylistRef>>> MusicOps::GetAllPlaylists()
{
    return Playlist::GetAllPlaylistsAsync(false);
}

QCoro::Task<MusicOps::CustomPlaylistRef> MusicOps::CreatePlaylist(QString playlistName)
{
    // Not a coroutine itself: it returns Playlist's task directly, so the argument is moved on
    // instead of copied again.
    return Playlist::CreatePlaylistAsync(std::move(playlistName));
}

QCoro::Task<MusicOps::CustomPlaylistRef> MusicOps::RenamePlaylist(CustomPlaylistRef playlist, QString newPlaylistName)
{
    return Playlist::RenamePlaylistAsync(std::move(playlist), std::move(newPlaylistName));
}

QCoro::Task<bool> MusicOps::DeletePlaylist(CustomPlaylistRef playlist) { return Playlist::DeletePlaylistAsync(std::move(playlist)); }

bool MusicOps::IsLastTrackInPlaylist(const QList<TrackRef>& tracks, const TrackRef& track)
{
    // A track that is not in the list has index -1, so the left side is 0: false for a list of
    // three, true for an empty list. Of repeated entries the first one counts.
    return tracks.indexOf(track) + 1 == tracks.size();
}

QCoro::Task<MusicOps::TrackRef> MusicOps::GetPlaylistTrackStorageFile(TrackRef track)
{
    return Playlist::GetTrackStorageFileAsync(std::move(track));
}

MusicOps::TrackRef MusicOps::GetNextPlaylistTrack(const CustomPlaylistRef& playlist, const TrackRef& currentTrack)
{
    return Playlist::GetNextPlaylistTrackWithoutStorageFile(playlist, currentTrack);
}

MusicOps::TrackRef MusicOps::GetPreviousPlaylistTrack(const CustomPlaylistRef& playlist, const TrackRef& currentTrack)
{
    return Playlist::GetPreviousPlaylistTrackWithoutStorageFile(playlist, currentTrack);
}

MusicOps::TrackRef MusicOps::GetRandomTrack(const CustomPlaylistRef& playlist) { return Playlist::GetRandomTrack(playlist); }

QCoro::Task<MusicOps::CustomPlaylistRef> MusicOps::SaveTracksToPlaylist(CustomPlaylistRef playlist,
                                                                       QList<Helpers::StorageFile> files)
{
    return Playlist::AddTracksToPlaylistAsync(std::move(playlist), std::move(files));
}

QCoro::Task<MusicOps::CustomPlaylistRef> MusicOps::DeleteTracksFromPlaylist(CustomPlaylistRef playlist,
                                                                           QList<TrackRef> tracksToDelete)
{
    return Playlist::DeleteTracksFromPlaylistAsync(std::move(playlist), std::move(tracksToDelete));
}

} // namespace AlarmOps
