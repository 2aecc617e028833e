/*
 * Plays either radio stations or music tracks through one media element and keeps the lists, the
 * current-row marks, the button glyphs and the system transport status in step with it. A start
 * sets the current playlist and item, then PlayCurrentStation or PlayCurrentTrack hands the source
 * to the element, whose events come back to the handlers at the end, where opening begins playback
 * and the end of a track leads to PlayNext. _isMusicMode decides which half of the shared state a
 * command works on. InitializePlayer loads the lists and restores the saved choice. Handlers start
 * coroutines through runLogged and do not wait for them.
 */
#include "Velmora/Views/SubViews/MediaPlayer.h"

#include "AlarmOps/Converters/AlarmListConverters.h"
#include "AlarmOps/G.h"
#include "AlarmOps/LocalSettingsOps.h"
#include "AlarmOps/Models/C.h"
#include "AlarmOps/Models/Preferences.h"
#include "AlarmOps/PreferenceOps.h"
#include "Helpers/ClockTimer.h"
#include "NetRadio/RadioManager.h"
#include "Velmora/Views/CustomControls/SubViewHeader.h"
#include "Velmora/Views/MainMenuBar.h"
#include "Platform/AppData.h"
#include "Platform/Log.h"

#include <QTime>
#include <stdexcept>

namespace Velmora::Views::SubViews {

using AlarmOps::MusicOps;
using AlarmOps::RadioOps;
using Platform::MediaPlaybackStatus;
using C = AlarmOps::Models::C;

namespace {

// Times from one hour up show hours, shorter ones minutes and seconds: 65.9 gives "1:05", 3599
// gives "59:59" and 3725 gives "1:02:05". Fractions of a second are cut off, not rounded.
QString clockText(double seconds)
{
    // A negative time stands for an unknown one and gets a placeholder.
    if (seconds < 0) return QStringLiteral("--:--");
    const int s = int(seconds);
    return s >= 3600 ? QTime(0, 0).addSecs(s).toString(QStringLiteral("H:mm:ss"))
                     : QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

// Only web addresses are opened from station records.
QUrl stationUrl(const QString& text)
{
    const QUrl url = NetRadio::RadioManager::StationStreamAddress(text);
    // An empty result becomes an exception, so PlayCurrentStation handles a bad address like any
    // other failed start. The message carries at most 200 characters of the text.
    if (url.isEmpty())
        throw std::invalid_argument("not a web address: " + text.left(200).toStdString());
    return url;
}

} // namespace

// Runs a handler's task to its end; what it throws is logged here.
QCoro::Task<> MediaPlayer::runLogged(QCoro::Task<> task, const char* what)
{
    // The handlers drop the returned task, so an exception that left this coroutine would reach
    // nobody. The text in what is kept as a bare pointer while the task is suspended and must
    // outlive it; the callers here pass string literals.
    try {
        co_await std::move(task);
    } catch (const std::exception& e) {
        qCWarning(Platform::Log::Media(), "%s failed: %s", what, e.what());
    } catch (...) {
        qCWarning(Platform::Log::Media(), "%s failed", what);
    }
}

// The element exists from the start, so that every command finds it; it makes nothing of the
// audio stack before its first source.
MediaPlayer::MediaPlayer(QQuickItem* parent) : QQuickItem(parent), _playPauseGlyph(C::PlayIcon)
{
    // The element is a child of this item, and that parent link is also the mark of ownership
    // which the destructor and SetMediaElementForTesting check.
    _player = new Platform::MediaElement(this);
    connectElement();
    // Signal to signal: whatever emits ListsChanged emits SelectionChanged too, so the code that
    // clears the selections need not do it separately.
    connect(this, &MediaPlayer::ListsChanged, this, &MediaPlayer::SelectionChanged);
}

MediaPlayer::~MediaPlayer()
{
    // Only an element that belongs to this item is stopped; QObject deletes it afterwards as a
    // child. One handed in with another parent is left as it is.
    if (_player && _player->parent() == this) _player->Stop();
}

// The playlists panel's header closes the panel.
void MediaPlayer::componentComplete()
{
    QQuickItem::componentComplete();
    if (auto* header = findChild<SubViewHeader*>(QStringLiteral("PlaylistsHeader")))
        connect(header, &SubViewHeader::CloseClicked, this, &MediaPlayer::OnCloseClicked);
}

// Replaces the element. The old one is deleted only if this item is its parent; the new one keeps
// the parent it came with, so its owner stays responsible for it unless that is this item.
void MediaPlayer::SetMediaElementForTesting(Platform::MediaElementBase* element)
{
    if (_player && _player->parent() == this) delete _player;
    _player = element;
    // Without this reset connectElement would return at once and the new element's events would go
    // unheard.
    _elementConnected = false;
    connectElement();
}

void MediaPlayer::connectElement()
{
    // A second set of connections would run each handler twice per event, and the end of one track
    // would then call PlayNext twice.
    if (_elementConnected) return;
    _elementConnected = true;
    connect(_player, &Platform::MediaElementBase::CurrentStateChanged, this, &MediaPlayer::MediaPlayer_CurrentStateChanged);
    connect(_player, &Platform::MediaElementBase::MediaOpened, this, &MediaPlayer::MediaPlayer_MediaOpened);
    connect(_player, &Platform::MediaElementBase::MediaEnded, this, &MediaPlayer::MediaPlayer_MediaEnded);
    connect(_player, &Platform::MediaElementBase::MediaFailed, this, &MediaPlayer::MediaPlayer_MediaFailed);
    connect(_player, &Platform::MediaElementBase::PositionChanged, this, &MediaPlayer::PositionChanged);
    // Position and length share one notification, so a view that listens to PositionChanged reads
    // both again when either changes.
    connect(_player, &Platform::MediaElementBase::DurationChanged, this, &MediaPlayer::PositionChanged);
}

QUrl MediaPlayer::IconsFolder() { return MainMenuBar::IconsFolder(); }

QString MediaPlayer::text(const QString& key, const QString& fallback) const
{
    // An empty lookup result counts as a missing text and gives way to the fallback.
    const QString t = G::ResLoader().GetString(key);
    return t.isEmpty() ? fallback : t;
}

// ---- Start-up --------------------------------------------------------------------------------

// Runs once; a later call does nothing. A sleep mode begun meanwhile starts its music at the end.
QCoro::Task<> MediaPlayer::InitializePlayer()
{
    // The state leaves NotStarted before the first suspension, so a call made while the lists are
    // still loading returns here as well.
    if (_initState != InitState::NotStarted) co_return;
    _initState = InitState::Starting;
    QPointer<MediaPlayer> self(this);
    try {
        // Without preferences the player starts in radio mode, which goes with pivot 1; music mode
        // goes with pivot 0.
        SetIsMusicMode(G::Prefs && G::Prefs->IsMusicMode);
        SetMainPivotIndex(_isMusicMode ? 0 : 1);
        RegisterTransportControls();
        SetShuffleLoopButtonState();
        SetPlayPauseButtonState();
        co_await LoadDataForView();
    } catch (const std::exception& e) {
        qCWarning(Platform::Log::Media(), "Loading the playlists failed: %s", e.what());
    }
    // The item may have been destroyed while the lists were loading. From here on members are
    // touched only after this check.
    if (!self) co_return;
    // Loading that threw an exception ends in Ready too, so a waiting sleep mode still gets its
    // turn.
    _initState = InitState::Ready;
    if (!_sleepPending) co_return;
    // Cleared before the run starts, so that one request starts the sleep music once.
    _sleepPending = false;
    co_await runLogged(startSleepRun(), "Starting the sleep music");
}

void MediaPlayer::StartInitializing() { runLogged(InitializePlayer(), "Starting the player"); }

QCoro::Task<> MediaPlayer::LoadDataForView()
{
    // The radio lists are filled before the first suspension and the music lists after it. An
    // exception from the radio step skips the music step and goes up to the caller.
    QPointer<MediaPlayer> self(this);
    LoadRadioPlaylists();
    co_await LoadMusicPlaylists();
}

void MediaPlayer::LoadRadioPlaylists()
{
    _radioPlaylists = RadioOps::GetAllPlaylists();
    // The names are announced before a selection is made, so the view already has the rows that
    // the index will point to.
    emit ListsChanged();
    if (_radioPlaylists.isEmpty()) return;
    const QString id = G::Prefs ? G::Prefs->RadioPlaylistId : QString();
    // With no saved id the present selection stays. An id that no playlist has gives -1 instead,
    // which clears the selection.
    if (id.trimmed().isEmpty()) return;
    int index = -1;
    for (int i = 0; i < _radioPlaylists.size(); ++i)
        if (_radioPlaylists[i].PlaylistId == id) { index = i; break; }
    setRadioPlaylistSelection(index);
}

QCoro::Task<> MediaPlayer::LoadMusicPlaylists()
{
    QPointer<MediaPlayer> self(this);
    const auto playlists = co_await MusicOps::GetAllPlaylists();
    // The load can outlast the item, so this check has to come before any member is written.
    if (!self) co_return;
    // A load without a result is treated like an empty one: the list is emptied and the selection
    // is left alone.
    _musicPlaylists = playlists.value_or(QList<CustomPlaylistRef>());
    emit ListsChanged();
    if (_musicPlaylists.isEmpty()) co_return;
    const QString name = G::Prefs ? G::Prefs->Playlist : QString();
    int index = -1;
    // Music playlists are found by their name, radio playlists by their id. Entries may be null
    // and are passed over.
    for (int i = 0; i < _musicPlaylists.size(); ++i)
        if (_musicPlaylists[i] && _musicPlaylists[i]->PlaylistName == name) { index = i; break; }
    setMusicPlaylistSelection(index);
}

// ---- Lists and now-playing marks -----------------------------------------------------------

void MediaPlayer::setRadioPlaylistSelection(int index)
{
    // This check also ends a recursion: LoadStations may call SetCurrentStationIndicator, which
    // selects the playing playlist through this method. The index is already set by then, so the
    // inner call returns here.
    if (index == _radioPlaylistIndex) return;
    CmbRadioPlaylists_SelectionChanged(index);
}

void MediaPlayer::setMusicPlaylistSelection(int index)
{
    // Ends the same loop on the music side, which runs through LoadTracks and
    // SetCurrentTrackIndicator.
    if (index == _musicPlaylistIndex) return;
    CmbMusicPlaylists_SelectionChanged(index);
}

void MediaPlayer::CmbRadioPlaylists_SelectionChanged(int index)
{
    // The index must be stored before LoadStations runs, because the check in
    // setRadioPlaylistSelection relies on it to stop the nested call.
    _radioPlaylistIndex = index;
    emit ListsChanged();
    // An index outside the list, such as -1 for no selection, changes the index but leaves the
    // shown stations as they were.
    if (index >= 0 && index < _radioPlaylists.size()) LoadStations(_radioPlaylists[index]);
}

void MediaPlayer::CmbMusicPlaylists_SelectionChanged(int index)
{
    _musicPlaylistIndex = index;
    emit ListsChanged();
    if (index >= 0 && index < _musicPlaylists.size() && _musicPlaylists[index]) LoadTracks(_musicPlaylists[index]);
}

void MediaPlayer::LoadStations(const std::optional<RadioPlaylist>& playlist)
{
    // The old rows, current row and selection go first, so a missing or empty playlist leaves an
    // empty list rather than the previous one.
    _shownStations.clear();
    _stationIndex = -1;
    _selectedStations.clear();
    if (playlist && playlist->RadioStations && !playlist->RadioStations->isEmpty()) {
        _shownStations = *playlist->RadioStations;
        if (_nowPlayingRadioPlaylist && _nowPlayingRadioPlaylist->PlaylistId == playlist->PlaylistId) {
            SetCurrentStationIndicator();
        } else {
            // Marks live in the station records and outlast a change of list, so they are cleared
            // when a playlist that is not playing is shown.
            for (const auto& s : _shownStations)
                if (s) s->IsCurrentPlayingStation = false;
        }
    }
    emit ListsChanged();
}

// Three cases: the playing playlist itself is marked by SetCurrentTrackIndicator, another object
// of the same name is matched by file path, and any other playlist has its marks cleared.
void MediaPlayer::LoadTracks(const CustomPlaylistRef& playlist)
{
    _shownTracks.clear();
    _trackIndex = -1;
    _selectedTracks.clear();
    if (playlist && playlist->Tracks && !playlist->Tracks->isEmpty()) {
        _shownTracks = *playlist->Tracks;
        if (_nowPlayingMusicPlaylist == playlist) {
            SetCurrentTrackIndicator();
        } else if (_nowPlayingMusicPlaylist && _nowPlayingTrack
                   && _nowPlayingMusicPlaylist->PlaylistName.compare(playlist->PlaylistName, Qt::CaseInsensitive) == 0) {
            // The playing playlist read again: its playing track is the entry of the same file.
            for (int i = 0; i < _shownTracks.size(); ++i) {
                const auto& t = _shownTracks[i];
                if (!t) continue;
                // Only the first entry of the playing file is marked. With files A, B, B and B
                // playing, row 1 matches while _trackIndex is -1 and sets it to 1; row 2 then
                // fails the first test and gets false.
                t->IsCurrentPlayingTrack = _trackIndex < 0 && t->FileNameWithPath == _nowPlayingTrack->FileNameWithPath;
                if (t->IsCurrentPlayingTrack) _trackIndex = i;
            }
        } else {
            for (const auto& t : _shownTracks)
                if (t) t->IsCurrentPlayingTrack = false;
        }
    }
    emit ListsChanged();
}

// The list shows the playing playlist as it was last loaded (what is stored), not the records it
// held when its station started: the two differ after stations were added, removed or edited.
void MediaPlayer::SetCurrentStationIndicator()
{
    Platform::Log::Guard(Platform::Log::Media(), "Marking the current station", [this] {
        if (!_nowPlayingRadioPlaylist || !_nowPlayingRadioPlaylist->RadioStations || !_nowPlayingStation) return;
        int playlistIndex = -1;
        for (int i = 0; i < _radioPlaylists.size(); ++i)
            if (_radioPlaylists[i].PlaylistId == _nowPlayingRadioPlaylist->PlaylistId) { playlistIndex = i; break; }
        // The loaded playlist goes first; the copy kept since the start of playback serves only
        // when the playlist is no longer in the list or has no station list.
        const QList<RadioStationRef> stations = playlistIndex >= 0 && _radioPlaylists[playlistIndex].RadioStations
                                                    ? *_radioPlaylists[playlistIndex].RadioStations
                                                    : *_nowPlayingRadioPlaylist->RadioStations;
        // The loaded records may be other objects than the playing one, so they are compared by
        // id. With ids 4, 9, 7 and 9 playing, the second record is marked and the current row
        // becomes 1.
        const qint32 id = _nowPlayingStation->StationId;
        for (const auto& s : stations)
            if (s) s->IsCurrentPlayingStation = s->StationId == id;
        // This has to come before the rows and the index are written: a changed selection runs
        // LoadStations, which resets both.
        setRadioPlaylistSelection(playlistIndex);
        _shownStations = stations;
        _stationIndex = -1;
        for (int i = 0; i < stations.size(); ++i)
            if (stations[i] && stations[i]->StationId == id) { _stationIndex = i; break; }
        emit ListsChanged();
        // If the playing station has gone from the playlist, the index stays -1 and the view does
        // not scroll.
        if (_stationIndex >= 0) emit scrollIntoView(false, _stationIndex);
    });
}

void MediaPlayer::SetCurrentTrackIndicator()
{
    Platform::Log::Guard(Platform::Log::Media(), "Marking the current track", [this] {
        if (!_nowPlayingMusicPlaylist || !_nowPlayingMusicPlaylist->Tracks || !_nowPlayingTrack) return;
        const QList<TrackRef> tracks = *_nowPlayingMusicPlaylist->Tracks;
        // Compares the references, not ids or names, so a track that is listed as two separate
        // records is marked once.
        for (const auto& t : tracks)
            if (t) t->IsCurrentPlayingTrack = t == _nowPlayingTrack;
        // Selects before the rows are written, since LoadTracks would reset them. A playing
        // playlist that is not in the loaded list gives -1 and clears the selection, while its own
        // tracks are still shown.
        setMusicPlaylistSelection(int(_musicPlaylists.indexOf(_nowPlayingMusicPlaylist)));
        _shownTracks = tracks;
        _trackIndex = int(tracks.indexOf(_nowPlayingTrack));
        emit ListsChanged();
        if (_trackIndex >= 0) emit scrollIntoView(true, _trackIndex);
    });
}

QStringList MediaPlayer::RadioPlaylistNames() const
{
    QStringList names;
    for (const auto& p : _radioPlaylists) names << p.PlaylistName;
    return names;
}

QStringList MediaPlayer::MusicPlaylistNames() const
{
    QStringList names;
    // A null playlist keeps its place with an empty name, so that an index in the names is also an
    // index in _musicPlaylists.
    for (const auto& p : _musicPlaylists) names << (p ? p->PlaylistName : QString());
    return names;
}

QVariantList MediaPlayer::StationRows() const
{
    const CommonFiles::Converters::StationTypeToIcon typeToIcon;
    QVariantList rows;
    for (const auto& s : _shownStations) {
        if (!s) continue;
        // The rows are copies of the records' present values. A changed mark or selection reaches
        // the view only when it reads the rows again, which is why the code that changes marks
        // emits ListsChanged afterwards.
        rows << QVariantMap{{QStringLiteral("name"), s->StationName},
                            {QStringLiteral("detail"), s->Genre},
                            {QStringLiteral("current"), s->IsCurrentPlayingStation},
                            {QStringLiteral("selected"), _selectedStations.contains(s)},
                            {QStringLiteral("custom"), s->StationType == NetRadio::StationType::Custom},
                            {QStringLiteral("icon"), Platform::AppUri::ToViewUrl(typeToIcon.Convert(QVariant::fromValue(s->StationType)).toUrl())}};
    }
    return rows;
}

QVariantList MediaPlayer::TrackRows() const
{
    QVariantList rows;
    for (const auto& t : _shownTracks) {
        if (!t) continue;
        rows << QVariantMap{{QStringLiteral("name"), t->TrackName},
                            {QStringLiteral("detail"), t->TrackArtist},
                            {QStringLiteral("length"), t->TrackLength},
                            {QStringLiteral("current"), t->IsCurrentPlayingTrack},
                            {QStringLiteral("selected"), _selectedTracks.contains(t)}};
    }
    return rows;
}

// ---- Starting an item ------------------------------------------------------------------------

QCoro::Task<> MediaPlayer::SetCurrentPlaylistWithStationAndPlay(RadioStationRef station)
{
    if (!station) co_return;
    std::optional<RadioPlaylist> playlist;
    for (const auto& p : _radioPlaylists)
        if (p.PlaylistId == station->ParentPlaylistId) { playlist = p; break; }
    // Stored even when no playlist was found, so a station with an unknown parent leaves no
    // current radio playlist and nothing is started.
    _nowPlayingRadioPlaylist = playlist;
    if (!playlist || !playlist->RadioStations || playlist->RadioStations->isEmpty()) co_return;
    RadioStationRef chosen;
    for (const auto& s : *playlist->RadioStations)
        if (s && s->StationId == station->StationId) { chosen = s; break; }
    // A station that has gone from its playlist since the row was shown is replaced by the
    // playlist's first one. Taking the loaded record also means that edited details are used.
    _nowPlayingStation = chosen ? chosen : playlist->RadioStations->first();
    co_await PlayCurrentStation();
}

QCoro::Task<> MediaPlayer::SetCurrentPlaylistWithTrackAndPlay(TrackRef track)
{
    if (!track) co_return;
    CustomPlaylistRef playlist;
    // A track knows its parent by name, so the first loaded playlist of exactly that name, in the
    // same letter case, is taken.
    for (const auto& p : _musicPlaylists)
        if (p && p->PlaylistName == track->ParentPlaylistName) { playlist = p; break; }
    _nowPlayingMusicPlaylist = playlist;
    if (!playlist || !playlist->Tracks || playlist->Tracks->isEmpty()) co_return;
    // The track must be the playlist's own entry, because next, previous and the marks look for it
    // there; otherwise the first track is played.
    _nowPlayingTrack = playlist->Tracks->contains(track) ? track : playlist->Tracks->first();
    co_await PlayCurrentTrack();
}

void MediaPlayer::savePrefs()
{
    if (G::Prefs) AlarmOps::PreferenceOps::SavePreferences(*G::Prefs);
}

QCoro::Task<> MediaPlayer::PlayCurrentStation()
{
    // C++ does not allow co_await inside a catch block, so the handler only notes the failure and
    // the awaiting work follows after it.
    bool failed = false;
    int count = 0;
    // A station start is radio mode from its first step, so that a failed start is stopped and
    // moved on from as radio.
    SetIsMusicMode(false);
    try {
        if (!_nowPlayingStation || !_nowPlayingRadioPlaylist) throw std::logic_error("no current station");
        count = _nowPlayingRadioPlaylist->RadioStations ? int(_nowPlayingRadioPlaylist->RadioStations->size()) : 0;
        // The address is checked before the element is touched, so a bad one throws while the
        // previous source is still set; ErrorStop then silences it.
        const QUrl url = stationUrl(_nowPlayingStation->StationUrl);
        _player->SetSource(url);
        // Stop and pause silence radio by setting the rate to 0, so a new start has to bring it
        // back to 1.
        _player->SetPlaybackRate(1);
        // Next and previous are of use only when the playlist has more than one station.
        SetTransportControlsState(count > 1);
        setTransportStatus(MediaPlaybackStatus::Playing);
        AlarmOps::LocalSettingsOps::SetCurrentStationId(_nowPlayingStation->StationId);
        setNowPlaying(_nowPlayingStation->StationName);
        SetIsMusicMode(false);
        if (G::Prefs) {
            // These are the values that InitializePlayer and LoadRadioPlaylists read at the next
            // start to restore mode and playlist.
            G::Prefs->RadioPlaylistId = _nowPlayingRadioPlaylist->PlaylistId;
            G::Prefs->CurrentRadioStationId = QString::number(_nowPlayingStation->StationId);
            G::Prefs->IsMusicMode = false;
        }
        savePrefs();
        SetCurrentStationIndicator();
        // Success here means that the source was handed over without an exception. The sound
        // begins later, in MediaPlayer_MediaOpened.
        _failedStartsInRow = 0;
    } catch (const std::exception& e) {
        qCWarning(Platform::Log::Media(), "Station not started: %s", e.what());
        failed = true;
    }
    if (!failed) co_return;
    co_await ErrorStop();
    // A failure on the last station ends the attempts instead of going round. With three stations
    // that all fail, the first moves on to the second, the second to the third, and there it
    // stops.
    if (count > 1 && _nowPlayingStation && !RadioOps::IsLastStationInPlaylist(*_nowPlayingRadioPlaylist, _nowPlayingStation))
        co_await playNextAfterFailedStart(count);
}

QCoro::Task<> MediaPlayer::PlayCurrentTrack()
{
    if (!_nowPlayingTrack) co_return;
    QPointer<MediaPlayer> self(this);
    bool failed = false;
    SetIsMusicMode(true);
    try {
        // Opening the file suspends this method, and the item may be gone when it resumes, hence
        // the check before the next member access.
        TrackRef resolved = co_await MusicOps::GetPlaylistTrackStorageFile(_nowPlayingTrack);
        if (!self) co_return;
        if (resolved) _nowPlayingTrack = resolved;
        // A track without an opened file is turned into an exception, so it takes the same path as
        // other failed starts: stop, then try the next one.
        if (!_nowPlayingTrack->File) throw std::runtime_error("cannot open " + _nowPlayingTrack->FileNameWithPath.toStdString());
        _player->SetSource(QUrl::fromLocalFile(_nowPlayingTrack->File->Path));
        const int count = _nowPlayingMusicPlaylist && _nowPlayingMusicPlaylist->Tracks
                              ? int(_nowPlayingMusicPlaylist->Tracks->size()) : 0;
        SetTransportControlsState(count > 1);
        AlarmOps::LocalSettingsOps::SetCurrentTrackName(_nowPlayingTrack->TrackName);
        setNowPlaying(_nowPlayingTrack->TrackName);
        SetIsMusicMode(true);
        if (G::Prefs) {
            if (_nowPlayingMusicPlaylist) G::Prefs->Playlist = _nowPlayingMusicPlaylist->PlaylistName;
            G::Prefs->IsMusicMode = true;
        }
        savePrefs();
        SetCurrentTrackIndicator();
        _failedStartsInRow = 0;
    } catch (const std::exception& e) {
        qCWarning(Platform::Log::Media(), "Track not started: %s", e.what());
        failed = true;
    }
    // If the item went away while the file was being opened, neither ErrorStop nor the current
    // track may be used any more.
    if (!failed || !self) co_return;
    co_await ErrorStop();
    const QList<TrackRef> tracks = _nowPlayingMusicPlaylist && _nowPlayingMusicPlaylist->Tracks
                                       ? *_nowPlayingMusicPlaylist->Tracks : QList<TrackRef>();
    // As with radio, a failure on the last track does not move on, even when the loop switch is
    // on.
    if (tracks.size() > 1 && _nowPlayingTrack && !MusicOps::IsLastTrackInPlaylist(tracks, _nowPlayingTrack))
        co_await playNextAfterFailedStart(int(tracks.size()));
}

// A failed start moves on to the next item, at most once per item of the playlist in a row: a
// playlist whose every item fails stops after one round.
QCoro::Task<> MediaPlayer::playNextAfterFailedStart(int itemCount)
{
    // With three items the first and second failure in a row go on to PlayNext, and the third
    // reaches 3 >= 3 and stops. The limit matters with shuffle, where random picks may never land
    // on the last item. A start that succeeds sets the count back to 0.
    if (++_failedStartsInRow >= itemCount) {
        qCWarning(Platform::Log::Media(), "Every item of the playlist failed to start: playback stops");
        _failedStartsInRow = 0;
        co_return;
    }
    co_await PlayNext();
}

// ---- Next, previous, play/pause, stop ---------------------------------------------------------

QCoro::Task<> MediaPlayer::PlayNext()
{
    if (_isMusicMode) {
        if (!_nowPlayingTrack || !_nowPlayingMusicPlaylist || !_nowPlayingMusicPlaylist->Tracks
            || _nowPlayingMusicPlaylist->Tracks->isEmpty()) {
            co_await Stop();
            co_return;
        }
        const bool shuffle = G::Prefs && G::Prefs->ShufflePlaylist;
        const bool loop = G::Prefs && G::Prefs->LoopPlaylist;
        // Sleep mode is asked first and has its own shuffle switch. It skips the test for the last
        // track, so the ordinary shuffle and loop switches do not end or steer sleep music.
        if (G::IsInSleepMode) {
            _nowPlayingTrack = G::Prefs && G::Prefs->ShuffleSleepMusic
                                   ? MusicOps::GetRandomTrack(_nowPlayingMusicPlaylist)
                                   : MusicOps::GetNextPlaylistTrack(_nowPlayingMusicPlaylist, _nowPlayingTrack);
        } else if (MusicOps::IsLastTrackInPlaylist(*_nowPlayingMusicPlaylist->Tracks, _nowPlayingTrack) && !shuffle && !loop) {
            // Playback ends after the last track only when both switches are off. Shuffle alone
            // keeps it going, since a random track has no end of list.
            co_await Stop();
            co_return;
        } else {
            _nowPlayingTrack = shuffle ? MusicOps::GetRandomTrack(_nowPlayingMusicPlaylist)
                                       : MusicOps::GetNextPlaylistTrack(_nowPlayingMusicPlaylist, _nowPlayingTrack);
        }
        co_await PlayCurrentTrack();
        co_return;
    }
    if (_nowPlayingStation && _nowPlayingRadioPlaylist && _nowPlayingRadioPlaylist->RadioStations
        && !_nowPlayingRadioPlaylist->RadioStations->isEmpty()) {
        // Radio does not look at shuffle, loop or the end of the list; RadioOps decides what
        // follows the last station.
        _nowPlayingStation = RadioOps::GetNextPlaylistRadioStation(*_nowPlayingRadioPlaylist, _nowPlayingStation->StationId);
        co_await PlayCurrentStation();
    } else {
        co_await Stop();
    }
}

QCoro::Task<> MediaPlayer::PlayPrevious()
{
    if (_isMusicMode) {
        if (!_nowPlayingTrack || !_nowPlayingMusicPlaylist || !_nowPlayingMusicPlaylist->Tracks
            || _nowPlayingMusicPlaylist->Tracks->isEmpty()) {
            co_await Stop();
            co_return;
        }
        // With shuffle on, previous means another random track; no history of played tracks is
        // kept here. Sleep mode and the loop switch are not considered.
        _nowPlayingTrack = G::Prefs && G::Prefs->ShufflePlaylist
                               ? MusicOps::GetRandomTrack(_nowPlayingMusicPlaylist)
                               : MusicOps::GetPreviousPlaylistTrack(_nowPlayingMusicPlaylist, _nowPlayingTrack);
        co_await PlayCurrentTrack();
        co_return;
    }
    if (_nowPlayingStation && _nowPlayingRadioPlaylist && _nowPlayingRadioPlaylist->RadioStations
        && !_nowPlayingRadioPlaylist->RadioStations->isEmpty()) {
        _nowPlayingStation = RadioOps::GetPreviousPlaylistRadioStation(*_nowPlayingRadioPlaylist, _nowPlayingStation->StationId);
        co_await PlayCurrentStation();
    } else {
        co_await Stop();
    }
}

QCoro::Task<> MediaPlayer::PlayPause()
{
    if (_isMusicMode) co_await PlayPauseMusic();
    else co_await PlayPauseRadio();
}

QCoro::Task<> MediaPlayer::PlayPauseMusic()
{
    if ((!_nowPlayingTrack || !_nowPlayingMusicPlaylist) && !_musicPlaylists.isEmpty()) {
        // With nothing played yet, the playlist selected in the list is used, or the first one if
        // none is selected. Its first track becomes the current one.
        if (_musicPlaylistIndex < 0) setMusicPlaylistSelection(0);
        if (_musicPlaylistIndex >= 0 && _musicPlaylistIndex < _musicPlaylists.size()) {
            _nowPlayingMusicPlaylist = _musicPlaylists[_musicPlaylistIndex];
            if (_nowPlayingMusicPlaylist && _nowPlayingMusicPlaylist->Tracks && !_nowPlayingMusicPlaylist->Tracks->isEmpty())
                _nowPlayingTrack = _nowPlayingMusicPlaylist->Tracks->first();
        }
    }
    if (!_nowPlayingTrack || !_nowPlayingMusicPlaylist) co_return;
    switch (_player->CurrentState()) {
    case ElementState::Playing:
        _player->Pause();
        setPlayPauseGlyph(C::PlayIcon);
        break;
    case ElementState::Paused:
    case ElementState::Stopped:
        _player->Play();
        setPlayPauseGlyph(C::PauseIcon);
        break;
    // Closed means that the element has no source to resume, so the track goes through the full
    // start. Paused and stopped keep theirs and only need Play.
    case ElementState::Closed:
        co_await PlayCurrentTrack();
        break;
    case ElementState::Opening:
    // A press while the source is still opening or buffering is ignored; MediaPlayer_MediaOpened
    // starts playback when it is ready.
    case ElementState::Buffering:
        break;
    }
}

QCoro::Task<> MediaPlayer::PlayPauseRadio()
{
    if ((!_nowPlayingStation || !_nowPlayingRadioPlaylist) && !_radioPlaylists.isEmpty()) {
        if (_radioPlaylistIndex < 0) setRadioPlaylistSelection(0);
        if (_radioPlaylistIndex >= 0 && _radioPlaylistIndex < _radioPlaylists.size()) {
            _nowPlayingRadioPlaylist = _radioPlaylists[_radioPlaylistIndex];
            if (_nowPlayingRadioPlaylist->RadioStations && !_nowPlayingRadioPlaylist->RadioStations->isEmpty())
                _nowPlayingStation = _nowPlayingRadioPlaylist->RadioStations->first();
        }
    }
    if (!_nowPlayingStation || !_nowPlayingRadioPlaylist) co_return;
    // Radio is not resumed where it was left: any state other than Playing sets the station's
    // address again through PlayCurrentStation. Unlike music, this includes opening and buffering.
    if (_player->CurrentState() == ElementState::Playing) {
        _player->SetPlaybackRate(0);
        setTransportStatus(MediaPlaybackStatus::Stopped);
        setPlayPauseGlyph(C::PlayIcon);
    } else {
        _player->SetPlaybackRate(1);
        setPlayPauseGlyph(C::PauseIcon);
        co_await PlayCurrentStation();
    }
}

// Never starts anything, unlike PlayPause. Music is paused only while it is playing, and radio is
// stopped instead.
QCoro::Task<> MediaPlayer::Pause()
{
    if (_isMusicMode) {
        if (_nowPlayingTrack && _player->CurrentState() == ElementState::Playing) {
            _player->Pause();
            setPlayPauseGlyph(C::PlayIcon);
        }
        co_return;
    }
    co_await Stop();
}

QCoro::Task<> MediaPlayer::Stop()
{
    if (_isMusicMode) {
        if (!_nowPlayingTrack) co_return;
        _player->Stop();
    } else {
        if (!_nowPlayingStation) co_return;
        // Radio is silenced through the rate while its source stays set. SetPlayPauseButtonState
        // reads a rate of 0 as stopped if the stream goes on buffering.
        _player->SetPlaybackRate(0);
    }
    setTransportStatus(MediaPlaybackStatus::Stopped);
    setPlayPauseGlyph(C::PlayIcon);
}

// Stops after a failed start and takes the current-row index away. The current item itself is
// kept, because the callers need it afterwards to test for the end of the playlist and PlayNext
// needs it to find the next one.
QCoro::Task<> MediaPlayer::ErrorStop()
{
    if (_isMusicMode) {
        if (!_nowPlayingTrack) co_return;
        _trackIndex = -1;
        emit ListsChanged();
        _player->Stop();
        setPlayPauseGlyph(C::PlayIcon);
    } else {
        if (!_nowPlayingStation) co_return;
        _stationIndex = -1;
        emit ListsChanged();
        _player->SetPlaybackRate(0);
        setTransportStatus(MediaPlaybackStatus::Stopped);
        setPlayPauseGlyph(C::PlayIcon);
    }
}

void MediaPlayer::SetPlayPauseButtonState()
{
    switch (_player ? _player->CurrentState() : ElementState::Closed) {
    case ElementState::Playing: setPlayPauseGlyph(C::PauseIcon); break;
    case ElementState::Paused:
    case ElementState::Stopped:
    case ElementState::Closed: setPlayPauseGlyph(C::PlayIcon); break;
    case ElementState::Opening:
    case ElementState::Buffering:
        // While opening or buffering the glyph normally stays as it is, so it does not flicker on
        // short gaps. A rate of 0 means that the user has stopped, so the play icon is shown. A
        // null element counts as Closed above and never gets here.
        if (_player->PlaybackRate() == 0) setPlayPauseGlyph(C::PlayIcon);
        break;
    }
}

void MediaPlayer::SetShuffleLoopButtonState()
{
    // The button states are taken from the preferences and not from the click, so the view shows
    // what is stored. Without preferences both are off.
    _shuffleChecked = G::Prefs && G::Prefs->ShufflePlaylist;
    _loopChecked = G::Prefs && G::Prefs->LoopPlaylist;
    emit ViewChanged();
}

// ---- Handlers ----------------------------------------------------------------------------------

void MediaPlayer::PlaybackButtons_OnClick(const QString& tag)
{
    // A click by the user begins a new count, so failures from earlier attempts do not shorten the
    // next round. An unknown tag starts nothing.
    _failedStartsInRow = 0;
    if (tag == QLatin1String("PlayPause")) runLogged(PlayPause(), "Play/pause");
    else if (tag == QLatin1String("Prev")) runLogged(PlayPrevious(), "Previous");
    else if (tag == QLatin1String("Next")) runLogged(PlayNext(), "Next");
}

void MediaPlayer::ShuffleButton_OnChecked()
{
    if (!G::Prefs) return;
    G::Prefs->ShufflePlaylist = true;
    // The switch is already changed in memory at this point; saving is a separate step, and the
    // button state is refreshed after it.
    Platform::Log::Guard(Platform::Log::Media(), "Saving the shuffle switch", [this] { savePrefs(); });
    SetShuffleLoopButtonState();
}

void MediaPlayer::ShuffleButton_OnUnchecked()
{
    if (!G::Prefs) return;
    G::Prefs->ShufflePlaylist = false;
    Platform::Log::Guard(Platform::Log::Media(), "Saving the shuffle switch", [this] { savePrefs(); });
    SetShuffleLoopButtonState();
}

void MediaPlayer::LoopButton_OnChecked()
{
    if (!G::Prefs) return;
    G::Prefs->LoopPlaylist = true;
    Platform::Log::Guard(Platform::Log::Media(), "Saving the loop switch", [this] { savePrefs(); });
    SetShuffleLoopButtonState();
}

void MediaPlayer::LoopButton_OnUnchecked()
{
    if (!G::Prefs) return;
    G::Prefs->LoopPlaylist = false;
    Platform::Log::Guard(Platform::Log::Media(), "Saving the loop switch", [this] { savePrefs(); });
    SetShuffleLoopButtonState();
}

void MediaPlayer::ShowPlaylistsButton_OnClick()
{
    if (_playlistsGridVisible) {
        _playlistsGridVisible = false;
    } else {
        _playlistsGridVisible = true;
        // Opening the playlists panel closes the command bar; closing the panel leaves the bar as
        // it is.
        _commandBarOpen = false;
    }
    emit ViewChanged();
}

void MediaPlayer::OnCloseClicked()
{
    _playlistsGridVisible = false;
    emit ViewChanged();
}

void MediaPlayer::PlayRadioStation_OnClick(int row)
{
    // The row comes from the view and may be older than the current list, so it is checked before
    // it is used as an index.
    if (row < 0 || row >= _shownStations.size()) return;
    _failedStartsInRow = 0;
    runLogged(SetCurrentPlaylistWithStationAndPlay(_shownStations[row]), "Starting a station");
}

void MediaPlayer::PlayMusicTrack_OnClick(int row)
{
    if (row < 0 || row >= _shownTracks.size()) return;
    _failedStartsInRow = 0;
    runLogged(SetCurrentPlaylistWithTrackAndPlay(_shownTracks[row]), "Starting a track");
}

void MediaPlayer::MediaPositionSlider_OnMoved(double seconds)
{
    // The slider works in seconds and the element in milliseconds: 12.5 becomes 12500. In radio
    // mode a move is ignored.
    if (_isMusicMode && _player) _player->SetPositionMs(qint64(seconds * 1000));
}

// ---- View state --------------------------------------------------------------------------------

void MediaPlayer::SetIsMusicMode(bool on)
{
    _isMusicMode = on;
    emit ViewChanged();
}

void MediaPlayer::SetCommandBarVisible(bool visible)
{
    _commandBarVisible = visible;
    // The panel is hidden along with the bar, and showing the bar again does not bring the panel
    // back.
    if (!visible) _playlistsGridVisible = false;
    emit ViewChanged();
}

void MediaPlayer::ShowCommandBar() { SetCommandBarOpen(true); }

void MediaPlayer::SetCommandBarOpen(bool open)
{
    // Announcing only real changes keeps a view that writes the value back from setting off
    // another round.
    if (_commandBarOpen == open) return;
    _commandBarOpen = open;
    emit ViewChanged();
}

void MediaPlayer::SetMainPivotIndex(int index)
{
    if (_mainPivotIndex == index) return;
    _mainPivotIndex = index;
    emit ViewChanged();
}

void MediaPlayer::SetBusy(bool busy)
{
    if (_busy == busy) return;
    _busy = busy;
    emit ViewChanged();
}

void MediaPlayer::setPlayPauseGlyph(const QString& glyph)
{
    if (_playPauseGlyph == glyph) return;
    _playPauseGlyph = glyph;
    emit ViewChanged();
}

void MediaPlayer::setNowPlaying(const QString& text)
{
    _nowPlaying = text;
    emit ViewChanged();
}

double MediaPlayer::PositionSeconds() const { return _player ? _player->PositionMs() / 1000.0 : 0; }

double MediaPlayer::DurationSeconds() const
{
    // -1 stands for no element. It and a length of 0 or less are reported as 0 seconds.
    const qint64 d = _player ? _player->NaturalDurationMs() : -1;
    return d > 0 ? d / 1000.0 : 0;
}

QString MediaPlayer::CurrentTimeText() const { return clockText(PositionSeconds()); }

QString MediaPlayer::LengthText() const
{
    const qint64 d = _player ? _player->NaturalDurationMs() : -1;
    // An unknown length gives an empty text here, not "0:00", although DurationSeconds gives 0 for
    // it.
    return d > 0 ? clockText(d / 1000.0) : QString();
}

// ---- Media element events ------------------------------------------------------------------------

void MediaPlayer::MediaPlayer_MediaOpened()
{
    emit PositionChanged();
    // The start methods only set the source; Play is called here, once the element reports it as
    // opened.
    _player->Play();
}

void MediaPlayer::MediaPlayer_MediaEnded()
{
    // Only music moves on by itself. The end of a radio stream is ignored.
    if (_isMusicMode && _nowPlayingTrack) runLogged(PlayNext(), "Next track");
}

void MediaPlayer::MediaPlayer_MediaFailed()
{
    qCWarning(Platform::Log::Media(), "Playback failed: %s",
              qPrintable(_nowPlaying.isEmpty() ? QStringLiteral("(no item)") : _nowPlaying));
    // An error reported by the element is logged and the transport display cleared. Moving on to
    // another item belongs to the start methods, which do it for exceptions during a start.
    if (_transportControls) _transportControls->ClearDisplay();
}

void MediaPlayer::MediaPlayer_CurrentStateChanged()
{
    // The glyph is updated before the check below, so the button follows the element even when
    // there are no transport controls.
    SetPlayPauseButtonState();
    if (!_transportControls) return;
    switch (_player->CurrentState()) {
    case ElementState::Closed: setTransportStatus(MediaPlaybackStatus::Closed); break;
    case ElementState::Opening: setTransportStatus(MediaPlaybackStatus::Changing); break;
    case ElementState::Playing: setTransportStatus(MediaPlaybackStatus::Playing); break;
    case ElementState::Paused: setTransportStatus(MediaPlaybackStatus::Paused); break;
    case ElementState::Stopped: setTransportStatus(MediaPlaybackStatus::Stopped); break;
    // Buffering keeps the last status, so a short gap in the stream is not shown as a change.
    case ElementState::Buffering: break;
    }
}

} // namespace Velmora::Views::SubViews
