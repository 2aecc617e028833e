#pragma once
#include "AlarmOps/MusicOps.h"
#include "AlarmOps/RadioOps.h"
#include "NetRadio/RadioPlaylist.h"
#include "Platform/MediaElement.h"
#include "Platform/SystemMediaTransportControls.h"
#include "Velmora/Views/Modals/AddBuiltInStationsContentDialog.h"
#include "Velmora/Views/Modals/AddEditNameContentDialog.h"
#include "Velmora/Views/Modals/AddEditRadioStationContentDialog.h"
#include "Velmora/Views/Modals/AddStationsMessageContentDialog.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

namespace Helpers { class ClockTimer; }

namespace Velmora::Views::SubViews {

// The application's one audio player, the main page's permanent element "Player": music mode
// plays the tracks of a music playlist, radio mode the stations of a radio playlist; it plays
// on while the page changes its sub views. It drives the desktop's media controls and the
// sleep fade-out. Markup: MediaPlayer.qml (root MediaPlayerBase); the markup binds to the
// properties below and calls the handlers.
class MediaPlayer : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(MediaPlayerBase)
    Q_PROPERTY(bool isMusicMode READ IsMusicMode NOTIFY ViewChanged)
    Q_PROPERTY(bool commandBarVisible READ CommandBarVisible WRITE SetCommandBarVisible NOTIFY ViewChanged)
    Q_PROPERTY(bool commandBarOpen READ IsCommandBarOpen WRITE SetCommandBarOpen NOTIFY ViewChanged)
    Q_PROPERTY(bool playlistsGridVisible READ PlaylistsGridVisible NOTIFY ViewChanged)
    Q_PROPERTY(QString playPauseGlyph READ PlayPauseGlyph NOTIFY ViewChanged)
    Q_PROPERTY(QString nowPlaying READ NowPlaying NOTIFY ViewChanged)
    Q_PROPERTY(bool shuffleChecked READ ShuffleChecked NOTIFY ViewChanged)
    Q_PROPERTY(bool loopChecked READ LoopChecked NOTIFY ViewChanged)
    Q_PROPERTY(int mainPivotIndex READ MainPivotIndex WRITE SetMainPivotIndex NOTIFY ViewChanged)
    Q_PROPERTY(bool busy READ IsBusy NOTIFY ViewChanged)
    Q_PROPERTY(QStringList radioPlaylistNames READ RadioPlaylistNames NOTIFY ListsChanged)
    Q_PROPERTY(int radioPlaylistIndex READ RadioPlaylistIndex NOTIFY ListsChanged)
    Q_PROPERTY(QVariantList stationRows READ StationRows NOTIFY ListsChanged)
    Q_PROPERTY(int stationIndex READ StationIndex NOTIFY ListsChanged)
    Q_PROPERTY(QStringList musicPlaylistNames READ MusicPlaylistNames NOTIFY ListsChanged)
    Q_PROPERTY(int musicPlaylistIndex READ MusicPlaylistIndex NOTIFY ListsChanged)
    Q_PROPERTY(QVariantList trackRows READ TrackRows NOTIFY ListsChanged)
    Q_PROPERTY(int trackIndex READ TrackIndex NOTIFY ListsChanged)
    Q_PROPERTY(double positionSeconds READ PositionSeconds NOTIFY PositionChanged)
    Q_PROPERTY(double durationSeconds READ DurationSeconds NOTIFY PositionChanged)
    Q_PROPERTY(QString currentTimeText READ CurrentTimeText NOTIFY PositionChanged)
    Q_PROPERTY(QString lengthText READ LengthText NOTIFY PositionChanged)
    Q_PROPERTY(QUrl iconsFolder READ IconsFolder CONSTANT)
    Q_PROPERTY(bool hasSelectedStations READ HasSelectedStations NOTIFY SelectionChanged)
    Q_PROPERTY(bool hasSelectedTracks READ HasSelectedTracks NOTIFY SelectionChanged)
    // The rows of the lists that are selected (a change of selection leaves the rows as they are).
    Q_PROPERTY(QVariantList selectedStationRows READ SelectedStationRows NOTIFY SelectionChanged)
    Q_PROPERTY(QVariantList selectedTrackRows READ SelectedTrackRows NOTIFY SelectionChanged)
public:
    using RadioPlaylist = NetRadio::RadioPlaylist;
    using RadioStationRef = NetRadio::RadioStationRef;
    using CustomPlaylistRef = Helpers::CustomPlaylistRef;
    using TrackRef = Helpers::TrackRef;
    using ElementState = Platform::MediaElementState;

    // Volume steps of the sleep fade-out.
    static constexpr double SleepStartVolume = 1.0;
    // One minute in milliseconds, 600 times as long as a step of the second phase.
    static constexpr qint64 SleepPhase1StepMs = 60000;
    static constexpr qint64 SleepPhase2StepMs = 100;
    // From the start volume 1.0 down to the end volume 0.01 there are 990 steps of this size; at
    // one step per 100 ms that would take 99 seconds.
    static constexpr double SleepVolumeStep = 0.001;
    static constexpr double SleepEndVolume = 0.01;

    explicit MediaPlayer(QQuickItem* parent = nullptr);
    // Defined in the .cpp because the sleep timer is held by unique_ptr to a type that is only
    // forward declared here; deleting it needs the full type.
    ~MediaPlayer() override;

    // ---- Offered to the page -------------------------------------------------------------
    QCoro::Task<> InitializePlayer();
    // Runs InitializePlayer to its end without waiting for it; a failure is logged.
    void StartInitializing();
    bool IsMusicMode() const { return _isMusicMode; }
    void SetIsMusicMode(bool on);
    bool CommandBarVisible() const { return _commandBarVisible; }
    void SetCommandBarVisible(bool visible);
    Q_INVOKABLE void ShowCommandBar();
    // Music keeps its position and can go on from there. Radio is stopped instead, and a later
    // play starts the station anew.
    QCoro::Task<> Pause();
    // Sleep: plays the sleep music or station for SleepInTime minutes, then fades out and stops.
    // Nothing plays when PlaySleepMusic is off. Before the player has started, it starts now and
    // the sleep music follows once its playlists are loaded.
    QCoro::Task<> StartSleepMode();
    QCoro::Task<> ExitSleepMode();

    // ---- Playback ------------------------------------------------------------------------
    QCoro::Task<> LoadDataForView();
    void LoadRadioPlaylists();
    // Has to be awaited, unlike the radio counterpart; the names appear when the task has finished
    // loading.
    QCoro::Task<> LoadMusicPlaylists();
    // An empty optional clears the list. The selection index is not changed by this call.
    void LoadStations(const std::optional<RadioPlaylist>& playlist);
    void LoadTracks(const CustomPlaylistRef& playlist);
    // The record has to carry the id of its parent playlist, since the playlist is found through
    // it. A null record is ignored.
    QCoro::Task<> SetCurrentPlaylistWithStationAndPlay(RadioStationRef station);
    QCoro::Task<> SetCurrentPlaylistWithTrackAndPlay(TrackRef track);
    // Expects the current station and its playlist to be set beforehand. A failed start is logged
    // and may lead on to the next station instead of throwing to the caller.
    QCoro::Task<> PlayCurrentStation();
    QCoro::Task<> PlayCurrentTrack();
    QCoro::Task<> PlayNext();
    QCoro::Task<> PlayPrevious();
    QCoro::Task<> PlayPause();
    QCoro::Task<> PlayPauseMusic();
    QCoro::Task<> PlayPauseRadio();
    QCoro::Task<> Stop();
    // Stops after a failed start. It keeps the current item, in contrast to the selected row, so
    // that playback can move on from it.
    QCoro::Task<> ErrorStop();
    void SetPlayPauseButtonState();
    void SetShuffleLoopButtonState();
    void SetCurrentStationIndicator();
    void SetCurrentTrackIndicator();

    // ---- Handlers of the markup ------------------------------------------------------------
    Q_INVOKABLE void PlaybackButtons_OnClick(const QString& tag);
    Q_INVOKABLE void ShuffleButton_OnChecked();
    Q_INVOKABLE void ShuffleButton_OnUnchecked();
    Q_INVOKABLE void LoopButton_OnChecked();
    Q_INVOKABLE void LoopButton_OnUnchecked();
    Q_INVOKABLE void ShowPlaylistsButton_OnClick();
    Q_INVOKABLE void OnCloseClicked();
    // Loads the list even if the index is unchanged; code that merely wants to select a playlist
    // goes through the private setters, which skip that case.
    Q_INVOKABLE void CmbRadioPlaylists_SelectionChanged(int index);
    Q_INVOKABLE void CmbMusicPlaylists_SelectionChanged(int index);
    Q_INVOKABLE void PlayRadioStation_OnClick(int row);
    Q_INVOKABLE void PlayMusicTrack_OnClick(int row);
    Q_INVOKABLE void MediaPositionSlider_OnMoved(double seconds);
    Q_INVOKABLE QString text(const QString& key, const QString& fallback = {}) const;

    // ---- Playlist and station management (MediaPlayer_Playlists.cpp) ---------------------------
    // Title of the playlist name dialog.
    static QString AddEditPlaylistFlyoutTitle();
    // The picker's types for music files and for radio playlist files.
    static QStringList MusicFileTypes();
    static QStringList StationFileTypes();
    // From a row's flyout: the station of that row; from the radio menu (row -1): the first
    // selected station.
    Q_INVOKABLE void EditRadioStation_OnClick(int row = -1);
    Q_INVOKABLE void DeleteStationsFromPlaylist_OnClick();
    Q_INVOKABLE void AddBuiltInStationsToPlaylist_OnClick();
    Q_INVOKABLE void AddStationFromPlaylistFile_OnClick();
    Q_INVOKABLE void NewRadioPlaylist_OnClick();
    Q_INVOKABLE void EditRadioPlaylist_OnClick();
    Q_INVOKABLE void DeleteRadioPlaylist_OnClick();
    Q_INVOKABLE void DeleteTracksFromMusicPlaylist_OnClick();
    Q_INVOKABLE void AddTracksToMusicPlaylist_OnClick();
    Q_INVOKABLE void NewMusicPlaylist_OnClick();
    Q_INVOKABLE void EditMusicPlaylist_OnClick();
    Q_INVOKABLE void DeleteMusicPlaylist_OnClick();
    // A tap on a list item selects it and opens its flyout: play and edit act on that item,
    // remove on every selected item. The check box of an item toggles it.
    Q_INVOKABLE void RadioStation_OnTapped(int row);
    Q_INVOKABLE void MusicTrack_OnTapped(int row);
    Q_INVOKABLE void RadioStationsListView_ToggleSelection(int row);
    Q_INVOKABLE void MusicTracksListView_ToggleSelection(int row);
    QCoro::Task<> ShowAddStationsMsg();
    QCoro::Task<bool> ConfirmAddTracks();
    // Selected items of the lists, in list order.
    QList<RadioStationRef> SelectedStations() const;
    QList<TrackRef> SelectedTracks() const;
    bool HasSelectedStations() const { return !SelectedStations().isEmpty(); }
    bool HasSelectedTracks() const { return !SelectedTracks().isEmpty(); }
    QVariantList SelectedStationRows() const;
    QVariantList SelectedTrackRows() const;
    std::optional<RadioPlaylist> SelectedRadioPlaylist() const;
    CustomPlaylistRef SelectedMusicPlaylist() const;
    // The dialogs while they are open (tests drive them).
    ::Velmora::Views::Modals::AddEditNameContentDialog* NameDialog() const { return _nameDialog; }
    ::Velmora::Views::Modals::AddEditRadioStationContentDialog* StationDialog() const { return _stationDialog; }
    ::Velmora::Views::Modals::AddBuiltInStationsContentDialog* BuiltInStationsDialog() const { return _builtInStationsDialog; }
    ::Velmora::Views::Modals::AddStationsMessageContentDialog* AddStationsDialog() const { return _addStationsDialog; }
    // No management command is running.
    bool IsIdle() const { return _runningCommands == 0; }

    // ---- Media element and transport controls events ---------------------------------------
    void MediaPlayer_MediaOpened();
    void MediaPlayer_MediaEnded();
    void MediaPlayer_MediaFailed();
    void MediaPlayer_CurrentStateChanged();
    void RegisterTransportControls();
    void UnRegisterTransportControls();
    void SetTransportControlsState(bool isPlaylistHasMultipleItems);
    void SetMediaControlProperties();
    void SystemTransportControls_ButtonPressed(Platform::SystemMediaTransportControlsButton button);

    // ---- State read by the markup and tests -------------------------------------------------
    bool IsCommandBarOpen() const { return _commandBarOpen; }
    void SetCommandBarOpen(bool open);
    bool PlaylistsGridVisible() const { return _playlistsGridVisible; }
    QString PlayPauseGlyph() const { return _playPauseGlyph; }
    QString NowPlaying() const { return _nowPlaying; }
    bool ShuffleChecked() const { return _shuffleChecked; }
    bool LoopChecked() const { return _loopChecked; }
    int MainPivotIndex() const { return _mainPivotIndex; }
    void SetMainPivotIndex(int index);
    bool IsBusy() const { return _busy; }
    void SetBusy(bool busy);
    QStringList RadioPlaylistNames() const;
    int RadioPlaylistIndex() const { return _radioPlaylistIndex; }
    QVariantList StationRows() const;
    int StationIndex() const { return _stationIndex; }
    QStringList MusicPlaylistNames() const;
    int MusicPlaylistIndex() const { return _musicPlaylistIndex; }
    QVariantList TrackRows() const;
    int TrackIndex() const { return _trackIndex; }
    double PositionSeconds() const;
    double DurationSeconds() const;
    QString CurrentTimeText() const;
    QString LengthText() const;
    // Matches MediaPositionSlider_OnMoved, which ignores a move in radio mode.
    bool SliderEnabled() const { return _isMusicMode; }
    static QUrl IconsFolder();

    // Null until InitializePlayer has run or a test has supplied an element.
    Platform::MediaElementBase* Player() const { return _player; }
    const QList<RadioPlaylist>& RadioPlaylists() const { return _radioPlaylists; }
    const QList<CustomPlaylistRef>& MusicPlaylists() const { return _musicPlaylists; }
    RadioStationRef NowPlayingStation() const { return _nowPlayingStation; }
    std::optional<RadioPlaylist> NowPlayingRadioPlaylist() const { return _nowPlayingRadioPlaylist; }
    TrackRef NowPlayingTrack() const { return _nowPlayingTrack; }
    CustomPlaylistRef NowPlayingMusicPlaylist() const { return _nowPlayingMusicPlaylist; }
    // The stations / tracks the lists show now.
    const QList<RadioStationRef>& ShownStations() const { return _shownStations; }
    const QList<TrackRef>& ShownTracks() const { return _shownTracks; }
    Helpers::ClockTimer* SleepTimer() const { return _sleepTimer.get(); }
    bool IsVolumeFadeModeStarted() const { return _isVolumeFadeModeStarted; }
    QDateTime SleepMusicStopTime() const { return _sleepMusicStopTime; }
    // May be null, and the event handlers check for that before they use it.
    static Platform::SystemMediaTransportControls* TransportControls() { return _transportControls; }

    // ---- Test seams --------------------------------------------------------------------------
    // Replaces the media element (owned by the caller); call before InitializePlayer.
    void SetMediaElementForTesting(Platform::MediaElementBase* element);

signals:
    void ViewChanged();
    void ListsChanged();
    void SelectionChanged();
    void PositionChanged();
    // The last running management command has ended.
    void Idle();
    // The list scrolls the current item into view.
    void scrollIntoView(bool musicList, int row);

protected:
    void componentComplete() override;

private:
    void runCommand(QCoro::Task<> task, const char* what);
    QCoro::Task<> message(const char* titleKey, const char* contentKey, bool awaited = false);
    QCoro::Task<std::optional<QString>> askPlaylistName(QString name);
    QCoro::Task<std::optional<NetRadio::RadioStation>> askStation(NetRadio::RadioStation station);
    QCoro::Task<bool> radioNameAccepted(QString name);
    QCoro::Task<bool> musicNameAccepted(QString name);
    void selectRadioPlaylistById(const QString& id);
    void selectRadioPlaylistByName(const QString& name);
    void selectMusicPlaylistByName(const QString& name);
    QCoro::Task<> saveStations(RadioPlaylist playlist, QList<NetRadio::RadioStation> stations);
    QCoro::Task<> newRadioPlaylist();
    QCoro::Task<> editRadioPlaylist();
    QCoro::Task<> deleteRadioPlaylist();
    QCoro::Task<> addBuiltInStations();
    QCoro::Task<> addStationFromPlaylistFile();
    QCoro::Task<> editRadioStation(RadioStationRef station);
    QCoro::Task<> deleteStations();
    QCoro::Task<> newMusicPlaylist();
    QCoro::Task<> editMusicPlaylist();
    QCoro::Task<> deleteMusicPlaylist();
    QCoro::Task<> addTracks();
    QCoro::Task<> deleteTracks();
    static QCoro::Task<> runLogged(QCoro::Task<> task, const char* what);
    void StartPhase1SleepTimer();
    void StartPhase2SleepTimer();
    void SleepTimer_Tick();
    QCoro::Task<> StopSleepTimer();
    QCoro::Task<> playNextAfterFailedStart(int itemCount);
    QCoro::Task<> startSleepRun();
    void connectElement();
    void setPlayPauseGlyph(const QString& glyph);
    void setNowPlaying(const QString& text);
    void setMusicPlaylistSelection(int index);
    void setRadioPlaylistSelection(int index);
    void savePrefs();
    void setTransportStatus(Platform::MediaPlaybackStatus status);

    bool _isMusicMode = false;
    bool _commandBarVisible = true;
    static inline Platform::SystemMediaTransportControls* _transportControls = nullptr;
    bool _transportControlsSubscribed = false;
    RadioStationRef _nowPlayingStation;
    QList<RadioPlaylist> _radioPlaylists;
    std::optional<RadioPlaylist> _nowPlayingRadioPlaylist;
    TrackRef _nowPlayingTrack;
    QList<CustomPlaylistRef> _musicPlaylists;
    CustomPlaylistRef _nowPlayingMusicPlaylist;
    std::unique_ptr<Helpers::ClockTimer> _sleepTimer;
    QDateTime _sleepMusicStopTime;
    bool _isVolumeFadeModeStarted = false;
    QMetaObject::Connection _sleepTickConnection;
    enum class InitState { NotStarted, Starting, Ready };
    InitState _initState = InitState::NotStarted;
    // Sleep mode began before the player was ready: its music starts when it is.
    bool _sleepPending = false;

    Platform::MediaElementBase* _player = nullptr;
    bool _elementConnected = false;
    // Starts that failed one after another: the automatic moving on ends after one round.
    int _failedStartsInRow = 0;
    bool _commandBarOpen = false;
    bool _playlistsGridVisible = false;
    QString _playPauseGlyph;
    QString _nowPlaying;
    bool _shuffleChecked = false;
    bool _loopChecked = false;
    int _mainPivotIndex = 0;
    bool _busy = false;
    int _radioPlaylistIndex = -1;
    int _stationIndex = -1;
    int _musicPlaylistIndex = -1;
    int _trackIndex = -1;
    QList<RadioStationRef> _shownStations;
    QList<TrackRef> _shownTracks;
    // The selected items (the very records shown).
    QList<RadioStationRef> _selectedStations;
    QList<TrackRef> _selectedTracks;
    int _runningCommands = 0;
    QPointer<::Velmora::Views::Modals::AddEditNameContentDialog> _nameDialog;
    QPointer<::Velmora::Views::Modals::AddEditRadioStationContentDialog> _stationDialog;
    QPointer<::Velmora::Views::Modals::AddBuiltInStationsContentDialog> _builtInStationsDialog;
    QPointer<::Velmora::Views::Modals::AddStationsMessageContentDialog> _addStationsDialog;
};

} // namespace Velmora::Views::SubViews
