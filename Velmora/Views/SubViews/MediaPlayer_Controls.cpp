// The player's desktop media controls and its sleep fade-out.
#include "Velmora/Views/SubViews/MediaPlayer.h"

#include "AlarmOps/G.h"
#include "AlarmOps/Models/Preferences.h"
#include "Helpers/ClockTimer.h"
#include "Platform/Clock.h"
#include "Platform/Log.h"

namespace Velmora::Views::SubViews {

using AlarmOps::RadioOps;
using Button = Platform::SystemMediaTransportControlsButton;
using Platform::MediaPlaybackStatus;


// ---- Desktop media controls ---------------------------------------------------------------------

void MediaPlayer::RegisterTransportControls()
{
    // The controls object is static, shared by all players, and is set up once with its buttons
    // off until SetTransportControlsState turns them on. When GetForCurrentView gives null, the
    // pointer stays null and a later call tries again.
    if (!_transportControls) {
        _transportControls = Platform::SystemMediaTransportControls::GetForCurrentView();
        if (!_transportControls) return;
        _transportControls->SetIsEnabled(true);
        _transportControls->SetIsPlayEnabled(false);
        _transportControls->SetIsPauseEnabled(false);
        _transportControls->SetIsStopEnabled(false);
        _transportControls->SetIsNextEnabled(false);
        _transportControls->SetIsPreviousEnabled(false);
    }
    // The flag belongs to this player, unlike the controls. Without it a second call would connect
    // again, and one key press would run the handler twice.
    if (_transportControlsSubscribed) return;
    _transportControlsSubscribed = true;
    connect(_transportControls, &Platform::SystemMediaTransportControls::ButtonPressed, this,
            &MediaPlayer::SystemTransportControls_ButtonPressed);
}

// Drops this player's connection only; the shared controls object stays. Clearing the flag lets
// RegisterTransportControls connect again.
void MediaPlayer::UnRegisterTransportControls()
{
    if (!_transportControls) return;
    disconnect(_transportControls, &Platform::SystemMediaTransportControls::ButtonPressed, this,
               &MediaPlayer::SystemTransportControls_ButtonPressed);
    _transportControlsSubscribed = false;
}

void MediaPlayer::SetTransportControlsState(bool isPlaylistHasMultipleItems)
{
    if (!_transportControls) RegisterTransportControls();
    if (!_transportControls) return;
    SetMediaControlProperties();
    _transportControls->SetIsPlayEnabled(true);
    _transportControls->SetIsPauseEnabled(true);
    _transportControls->SetIsStopEnabled(true);
    // With a single item there is nothing to move to, so next and previous stay off while play,
    // pause and stop are on.
    _transportControls->SetIsNextEnabled(isPlaylistHasMultipleItems);
    _transportControls->SetIsPreviousEnabled(isPlaylistHasMultipleItems);
}

// With no current track or station this returns before it touches the display, so the former title
// stays.
void MediaPlayer::SetMediaControlProperties()
{
    if (!_transportControls) return;
    QString title;
    if (_isMusicMode) {
        if (!_nowPlayingTrack) return;
        title = _nowPlayingTrack->TrackName;
    } else {
        if (!_nowPlayingStation) return;
        title = _nowPlayingStation->StationName;
    }
    _transportControls->SetDisplayType(Platform::MediaPlaybackType::Music);
    _transportControls->SetMusicTitle(title);
    _transportControls->SetMusicArtist(text(QStringLiteral("AppNameVelmora"), QStringLiteral("Velmora")));
    _transportControls->UpdateDisplay();
}

void MediaPlayer::setTransportStatus(MediaPlaybackStatus status)
{
    if (_transportControls) _transportControls->SetPlaybackStatus(status);
}

void MediaPlayer::SystemTransportControls_ButtonPressed(Button button)
{
    // A key press is a new request of the user, so the count of failed starts begins again at zero
    // and the automatic moving on gets a full round.
    _failedStartsInRow = 0;
    switch (button) {
    case Button::Play:
    // Both keys lead to PlayPause; which of the two was pressed is not passed on.
    case Button::Pause: runLogged(PlayPause(), "Media key play/pause"); break;
    case Button::Stop:
        if (_transportControls) _transportControls->SetMusicTitle(QString());
        runLogged(Stop(), "Media key stop");
        break;
    case Button::Next: runLogged(PlayNext(), "Media key next"); break;
    case Button::Previous: runLogged(PlayPrevious(), "Media key previous"); break;
    default: break;
    }
}

// ---- Sleep fade-out --------------------------------------------------------------------------------

// Before the player is ready the run waits for its playlists: the player starts now if the page
// has not started it yet, and the music follows at the end of InitializePlayer.
QCoro::Task<> MediaPlayer::StartSleepMode()
{
    if (_initState == InitState::Ready) {
        co_await startSleepRun();
        co_return;
    }
    // Set before InitializePlayer is awaited, because its end is where the mark is looked at.
    // While the player is still starting, setting the mark is all that happens here.
    _sleepPending = true;
    if (_initState == InitState::NotStarted) co_await InitializePlayer();
}

QCoro::Task<> MediaPlayer::startSleepRun()
{
    QPointer<MediaPlayer> self(this);
    // Ends an earlier run first. This comes before the check of PlaySleepMusic, so whatever is
    // playing stops even when no sleep music follows.
    co_await StopSleepTimer();
    if (!self || !G::Prefs) co_return;
    // Sleep music switched off: sleep mode shows the sleep clock only.
    if (!G::Prefs->PlaySleepMusic) co_return;
    _failedStartsInRow = 0;
    _player->SetVolume(SleepStartVolume);
    if (G::Prefs->SleepTo == AlarmOps::Models::SleepTo::Music) {
        SetIsMusicMode(true);
        if (_musicPlaylists.isEmpty()) co_return;
        CustomPlaylistRef playlist;
        // The first playlist with exactly this name, case included, is taken; null entries are
        // skipped.
        for (const auto& p : _musicPlaylists)
            if (p && p->PlaylistName == G::Prefs->SleepPlaylist) { playlist = p; break; }
        if (!playlist || !playlist->Tracks || playlist->Tracks->isEmpty()) co_return;
        // PlayCurrentTrack has no parameters, so the playlist and the track must be in the fields
        // before it is called.
        _nowPlayingMusicPlaylist = playlist;
        setMusicPlaylistSelection(int(_musicPlaylists.indexOf(playlist)));
        _nowPlayingTrack = playlist->Tracks->first();
        co_await PlayCurrentTrack();
        if (!self) co_return;
        // The timer starts after the wait for the start of playback, so the minutes count from
        // here.
        StartPhase1SleepTimer();
        co_return;
    }

    SetIsMusicMode(false);
    bool ok = false;
    // "12" gives the id 12 and the search below; a text such as "abc" leaves ok false and leads to
    // the first station instead.
    const qint32 stationId = G::Prefs->SleepRadioStationId.toInt(&ok);
    if (ok) {
        for (int i = 0; i < _radioPlaylists.size(); ++i) {
            const RadioPlaylist& p = _radioPlaylists[i];
            if (!p.RadioStations) continue;
            for (const auto& s : *p.RadioStations) {
                if (!s || s->StationId != stationId) continue;
                // A station held by two playlists plays from the earlier one. What is needed from
                // p and s goes into the fields before the wait, and the loops are left right after
                // it: a reload during the wait could replace the lists they run over.
                _nowPlayingRadioPlaylist = p;
                setRadioPlaylistSelection(i);
                _nowPlayingStation = s;
                co_await PlayCurrentStation();
                if (!self) co_return;
                StartPhase1SleepTimer();
                co_return;
            }
        }
        co_return;   // no playlist holds the station: nothing plays
    }
    // No station chosen (or not a number): the first station of the first radio playlist.
    if (_radioPlaylists.isEmpty()) co_return;
    // The selection comes first because the station is then taken from _shownStations.
    setRadioPlaylistSelection(0);
    if (_shownStations.isEmpty() || !_shownStations.first()) co_return;
    _nowPlayingStation = _shownStations.first();
    // The playlist is looked up by the station's own parent id, not taken to be the first one; it
    // stays empty when no id matches.
    _nowPlayingRadioPlaylist.reset();
    for (const auto& p : _radioPlaylists)
        if (p.PlaylistId == _nowPlayingStation->ParentPlaylistId) { _nowPlayingRadioPlaylist = p; break; }
    co_await PlayCurrentStation();
    if (!self) co_return;
    StartPhase1SleepTimer();
}

QCoro::Task<> MediaPlayer::ExitSleepMode()
{
    // Cleared before the wait, so that a player still starting does not begin the sleep music
    // after sleep mode has ended.
    _sleepPending = false;
    co_await StopSleepTimer();
}

void MediaPlayer::StartPhase1SleepTimer()
{
    // One timer serves both phases. After an earlier fade-out it still has the 100 ms step and
    // must go back to 60000 ms.
    if (!_sleepTimer) _sleepTimer = std::make_unique<Helpers::ClockTimer>(SleepPhase1StepMs);
    else if (_sleepTimer->Interval() != SleepPhase1StepMs) _sleepTimer->StopAndResetInterval(SleepPhase1StepMs);
    if (!_sleepTickConnection)
        _sleepTickConnection = connect(_sleepTimer.get(), &Helpers::ClockTimer::Tick, this, &MediaPlayer::SleepTimer_Tick);
    _isVolumeFadeModeStarted = false;
    const quint32 minutes = G::Prefs ? G::Prefs->SleepInTime : 0;
    // 30 minutes from 22:00:10 give a stop time of 22:30:10. It is compared on ticks only, so the
    // fade may begin up to one step late. Without preferences the minutes are 0 and the first tick
    // starts the fade. The cast comes before the multiplication, which could overflow in 32 bits.
    _sleepMusicStopTime = Platform::Clock::Current().Now().addSecs(qint64(minutes) * 60);
    _sleepTimer->Start();
}

void MediaPlayer::StartPhase2SleepTimer()
{
    // The tick handler stays connected; this flag is what turns its next tick into a volume step.
    _isVolumeFadeModeStarted = true;
    _sleepTimer->StopAndResetInterval(SleepPhase2StepMs);
    _sleepTimer->Start();
}

void MediaPlayer::SleepTimer_Tick()
{
    if (!_isVolumeFadeModeStarted) {
        if (Platform::Clock::Current().Now() >= _sleepMusicStopTime) StartPhase2SleepTimer();
        return;
    }
    // From 1.0 down to 0.01 in steps of 0.001 is about 990 ticks of 100 ms, so the fade lasts
    // about 99 seconds. The tick after that ends the run.
    if (_player->Volume() > SleepEndVolume) _player->SetVolume(_player->Volume() - SleepVolumeStep);
    else runLogged(StopSleepTimer(), "Ending the sleep fade-out");
}

// Ends a sleep run: the timer stops, playback stops, and the volume is back at full for
// whatever plays next.
QCoro::Task<> MediaPlayer::StopSleepTimer()
{
    if (_sleepTimer) {
        // The timer stops before the wait below, so no tick changes the volume meanwhile. The
        // emptied connection makes StartPhase1SleepTimer connect again.
        _sleepTimer->Stop();
        disconnect(_sleepTickConnection);
        _sleepTickConnection = {};
    }
    _isVolumeFadeModeStarted = false;
    if (_player && _player->CurrentState() == ElementState::Playing) co_await Stop();
    // Raised only after Stop has been awaited; earlier, the faded sound would jump back to full
    // volume.
    if (_player) _player->SetVolume(SleepStartVolume);
}

} // namespace Velmora::Views::SubViews
