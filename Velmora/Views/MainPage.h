#pragma once
#include "AlarmOps/Interfaces/IClockView.h"
#include "AlarmOps/Interfaces/IMainMenuBar.h"
#include "AlarmOps/Interfaces/IThemeSource.h"
#include "AlarmOps/Interfaces/ISubView.h"
#include "AlarmOps/Interfaces/SubViewType.h"
#include "AlarmOps/Models/Fwd.h"
#include "AlarmOps/Models/Alarm.h"
#include "Platform/Occurrence.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <limits>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QUrl>
#include <QWindow>
#include <functional>
#include <memory>
#include <optional>

namespace Helpers { class ClockTimer; }
namespace Platform { class Lamp; }
namespace AlarmOps::Interfaces { class ISleepClock; }
namespace Velmora::Views::SubViews { class MediaPlayer; }
class MainMenuBar;
class AlarmPopup;

// The application's only page: the one-second main timer (alarm check, hourly weather reload,
// background slideshow), start and stop of the clock machinery with the window's visibility,
// and the first-start tasks with the rating prompt.
//
// Other features extend the page in their own files (see the sections below); each of those
// files starts out as no-op stubs that the feature replaces as a whole.
class MainPage : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(MainPageBase)
public:
    using SubViewType = AlarmOps::Interfaces::SubViewType;
    enum class CurrentBgnd { Image1, Image2 };

    explicit MainPage(QQuickItem* parent = nullptr);
    ~MainPage() override;

    // ---- Life cycle and main timer (MainPage.cpp) -------------------------------------------
    Q_INVOKABLE void MainPage_Loaded();
    void Current_VisibilityChanged(QWindow::Visibility visibility);
    QCoro::Task<> StartApp(bool isRestart);
    void StopApp();
    // StopApp ran after the latest StartApp (or nothing started yet counts as not stopped).
    bool IsStopped() const { return _stopped; }
    void MainTimer_Tick();
    Helpers::ClockTimer& MainTimer() const { return *_mainTimer; }
    void DoFirstStartTasks();
    static void UpdateHomeCountryCode();
    QCoro::Task<> ShowRatingMessage();
    QCoro::Task<> RateThisApp();
    // The web address behind RateThisApp: $VELMORA_RATE_URL, else the setting "RateAppUrl";
    // empty (no prompt) unless it is an http/https address.
    static QString RateAppUrl();
    Q_INVOKABLE void SetClockOpacity(double value);
    AlarmOps::Interfaces::IClockView* GetClockView() const;
    void LoadNextAlarmForDisplay();

    // Named element of the page markup (objectName), or null.
    QObject* Element(const QString& name) const;

    // ---- Theme background and slideshow (MainPage.cpp; the catalogue in MainPage_Themes.cpp) -
    QCoro::Task<> StartThemes();
    void StopThemes();
    QCoro::Task<> LoadThemeImages();
    QCoro::Task<> ChangeBgndImage();
    // The theme catalogue the slideshow reads (MainPage_Themes.cpp).
    AlarmOps::Interfaces::IThemeSource& ThemeSource();
    bool IsSingleColorTheme() const { return _isSingleColorTheme; }
    bool IsBgndThemeTimerStarted() const { return _startBgndThemeTimer; }
    std::optional<QStringList> ThemeImages() const { return _themeImages; }
    CurrentBgnd CurrentBackground() const { return _currentBgnd; }
    std::optional<AlarmOps::Interfaces::ThemeImageRef> CurrentThemeImage() const { return _currentImage; }

    // ---- Sub views, keys and back (MainPage_SubViews.cpp) ------
    void LoadMainClock(bool force);
    void LoadView(SubViewType type, bool force = false);
    void ShowView(SubViewType type);
    // True when the back request was handled here.
    Q_INVOKABLE bool MainPage_BackRequested();
    Q_INVOKABLE void CoreWindow_KeyDown(int key, int modifiers);
    Q_INVOKABLE void CoreWindow_KeyUp(int key, int modifiers);
    Q_INVOKABLE void RootGrid_KeyDown(int key, int modifiers);
    SubViewType CurrentSubViewType() const { return _currentSubViewType; }
    // LoadView<T> / ShowView<T> of the hosted view classes ("DigitalClockViewLed", "ManageAlarms" ...).
    void LoadViewOfClass(const QString& className, bool force = false);
    void ShowViewOfClass(const QString& className);
    static SubViewType GetViewType(QObject* element);
    // Adds or replaces a hosted view: its C++ class name, kind and markup. The built-in table
    // already names every view of the application at its markup path.
    static void RegisterSubView(const QString& className, SubViewType type, const QUrl& qml);
    // The hosted view class an element is ("" for none).
    static QString GetViewClassName(QObject* element);
    void SetCurrentViewType();
    // The view that last finished loading, while it is still a child of SubViewContainer; null
    // once it has been removed (during the fade-in of its successor) or deleted.
    AlarmOps::Interfaces::ISubView* CurrentSubView() const;
    QQuickItem* SubViewContainer() const;

    // ---- Menu bar (MainPage_MenuBar.cpp) ----------------------
    AlarmOps::Interfaces::IMainMenuBar& MenuBar();
    // The MenuBar element of the markup, or null.
    MainMenuBar* MenuBarControl() const;
    // Subscribes the page to the menu bar's events (once per menu bar).
    void ConnectMenuBar();
    void MainMenuBar_OnHomeButtonClicked();
    void MainMenuBar_OnAlarmsButtonClicked();
    void MainMenuBar_OnCalendarButtonClicked();
    void MainMenuBar_OnWorldClocksButtonClicked();
    void MainMenuBar_OnMenuButtonClicked();
    void MainMenuBar_OnTorchSwitchedOn();
    void MainMenuBar_OnTorchSwitchedOff();

    // ---- Clock menu, sleep mode, torch and full screen (MainPage_ClockMenu.cpp) -
    enum class SleepState { Off, Entering, On, Leaving };
    // Debounce of the brightness and size sliders before the value is stored.
    static constexpr int ClockMenuDebounceMs = 2000;
    static constexpr int SleepMenuDebounceMs = 1000;
    QCoro::Task<> InitializeSplitViewMenu();
    Q_INVOKABLE void SplitViewMenu_OnUnloaded();
    // Closes the clock menu's pane (and drops its slider subscriptions).
    Q_INVOKABLE void CloseSplitViewMenu();
    QCoro::Task<> ReloadThemesInMenu();
    Q_INVOKABLE void ApplyClockStyle_OnClick();
    Q_INVOKABLE void ApplyTheme_OnClick();
    Q_INVOKABLE void ClockBrightnessSlider_OnValueChanged(double value);
    Q_INVOKABLE void ClockSizeSlider_ValueChanged(double value);
    Q_INVOKABLE void SettingsButton_OnClick();
    Q_INVOKABLE void ManageThemesButton_OnClick();
    Q_INVOKABLE void BtnMusicRadio_OnClick();
    Q_INVOKABLE void SleepButton_OnClick();
    Q_INVOKABLE void FullScreen_OnClick();
    Q_INVOKABLE void UpdateFullScreenButtonContent();
    Q_INVOKABLE void BtnAbout_OnClick();
    Q_INVOKABLE void BtnTechSupport_OnClick();
    // The support page: the service setting "SupportUrl" when it is an http/https address, else "".
    Q_INVOKABLE static QString SupportUrl();
    void StartSleepMode();
    void ExitSleepMode();
    QCoro::Task<> ReLoadSleepClock();
    void InitializeSleepSettingsSplitView();
    Q_INVOKABLE void BtnShowSleepClockSettings_OnClick();
    Q_INVOKABLE void SleepClockBrightnessSlider_ValueChanged(double value);
    Q_INVOKABLE void SleepClockSizeSlider_ValueChanged(double value);
    Q_INVOKABLE void ApplySleepClockColor_OnClick();
    Q_INVOKABLE void ApplySleepClockStyle_OnClick();
    Q_INVOKABLE void BtnExitSleepMode_OnClick();
    QCoro::Task<> SwitchOnTorch();
    void SwitchOffTorch();
    Q_INVOKABLE void SwitchOffScreenTorch_OnClick();
    QCoro::Task<std::unique_ptr<Platform::Lamp>> GetDeviceLamp();
    void SetClockSize(double size);
    void SleepClockSetBrightness(double value);
    void SleepClockShowNextAlarm();
    // The sleep clock of the current or last sleep mode (null before the first, or once removed).
    AlarmOps::Interfaces::ISleepClock* SleepClock() const;
    SleepState CurrentSleepState() const;
    // The lamp lit now (null with the screen torch or the torch off).
    Platform::Lamp* CurrentLamp() const;
    Q_INVOKABLE QString GetString(const QString& key) const;

    // ---- Alarm hosting (MainPage_Alarms.cpp) --------------------
    // Runs once for every new wall-clock minute (the second-0 tick, or the first later tick
    // that sees the minute); a repeated call in the same minute does nothing.
    void MinuteElapsed_CheckAlarms();
    // Called on every main-timer tick: a minute whose second-0 tick came late is still checked.
    void AlarmsMainTimerTick();
    void AlarmsDeleteStaleSnoozed();
    void AlarmsStopToasts();
    void AlarmsStartToasts();
    std::shared_ptr<AlarmOps::Models::Alarm> AlarmsNextForDisplay();
    void InitializeAndShowAlarm();
    void ShowAlarmPopup(AlarmPopup* alarmPopup);
    void HideAlarmPopup();
    void DismissAlarm(AlarmOps::Models::Alarm alarm);
    QCoro::Task<> SnoozeAlarm(AlarmOps::Models::Alarm alarm);
    void ShowAlarmsThisMinute();
    // The ringing screen shown now, or null.
    AlarmPopup* CurrentAlarmPopup() const;
    QList<AlarmOps::Models::Alarm> AlarmsThisMinute() const { return _alarmsThisMinute.value_or(QList<AlarmOps::Models::Alarm>()); }

    // ---- Background tasks (MainPage_BgndTasks.cpp) ---------------
    QCoro::Task<> RequestPermissionAndStartBgndTasks();

    // ---- Media player (MainPage_Player.cpp) ---------------------
    QCoro::Task<> InitializePlayer();
    // The player's sleep run: the sleep music or station for the chosen minutes, then the fade.
    QCoro::Task<> PlayerStartSleepMode();
    QCoro::Task<> PlayerExitSleepMode();
    Q_INVOKABLE void ShowPlayerCommandBar();
    // The Player element of the markup, or null.
    Velmora::Views::SubViews::MediaPlayer* Player() const;

    // ---- Home location (MainPage_HomeLocation.cpp) -------
    // Shows the home-location dialog and waits until it is closed.
    QCoro::Task<> ShowSetHomeLocationDialog();

    // ---- Test seams ---------------------------------------------------------------------------
    void SetMenuBarForTesting(AlarmOps::Interfaces::IMainMenuBar* menuBar) { _menuBarOverride = menuBar; }
    void SetThemeSourceForTesting(AlarmOps::Interfaces::IThemeSource* source) { _themeSourceOverride = source; }
    // What GetDeviceLamp answers instead of the device's lamp.
    void SetLampProviderForTesting(std::function<std::unique_ptr<Platform::Lamp>()> provider);
    // Called with each start step's name just before the step; a throw from it fails that step.
    void SetStartStepHookForTesting(std::function<void(const char* step)> hook) { _startStepHook = std::move(hook); }

signals:
    // Raised on the main-timer tick at second 0, just before the alarm check.
    void MinuteElapsed();
    // Raised when a StartApp run has finished (a failed step does not end it).
    void StartAppFinished(bool isRestart);
    // Raised by every StopApp run.
    void AppStopped();
    // Raised at each step of entering and leaving sleep mode (names in MainPage_ClockMenu.cpp).
    void SleepModeStep(const QString& step);

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    // One step of StartApp: run, or logged when it throws. True when it ran through.
    bool startStep(const char* name, const std::function<void()>& step);
    QCoro::Task<> startStepAsync(const char* name, std::function<QCoro::Task<>()> step);
    QCoro::Task<> firstSlideshowStep();
    // The next picture after `current` that can be shown; pictures that cannot are dropped from
    // _themeImages on the way. nullopt when none is left (or the page went away).
    QCoro::Task<std::optional<AlarmOps::Interfaces::ThemeImageRef>> fetchShowableImage(QString current);
    void dropThemeImage(const QString& fileName);
    // No picture of the theme can be shown: "Nature" once per theme start, else stepping stops.
    QCoro::Task<> themePicturesFailed();
    QCoro::Task<> reloadWeather(bool force);
    void watchWindow(QQuickWindow* window);
    AlarmOps::Interfaces::IMainMenuBar& menuBar();
    AlarmOps::Interfaces::IThemeSource& themeSource();

    // Life cycle and slideshow state.
    std::unique_ptr<Helpers::ClockTimer> _mainTimer;
    bool _stopped = false;
    quint64 _runGeneration = 0;   // bumped by every StartApp and StopApp
    bool _loaded = false;
    bool _isSingleColorTheme = false;
    bool _startBgndThemeTimer = false;
    CurrentBgnd _currentBgnd = CurrentBgnd::Image1;
    std::optional<QStringList> _themeImages;
    std::optional<AlarmOps::Interfaces::ThemeImageRef> _currentImage;
    bool _isFirstLoad = false;
    bool _isImageLoading = false;
    bool _themeFallbackDone = false;   // this theme start already fell back to "Nature"
    QPointer<QQuickWindow> _window;
    QMetaObject::Connection _visibilityConnection;

    // ---- State: sub views, keys and back ----
    QPointer<QQuickItem> _currentSubView;   // changes only when a view has finished its fade-in
    SubViewType _currentSubViewType = SubViewType::ClockView;
    bool _isCtrlKeyPressed = false;
    void onUnloadCompleted(QObject* sender);
    void ensureBackButtonFilter();
    QPointer<QQuickItem> _unloadingView;   // the view fading out during a switch
    QString _pendingViewClass;             // the latest request, shown when that fade completes
    bool _themesStoppedForSwitch = false;  // the running switch stopped the slideshow
    QObject* _backFilter = nullptr;
    QPointer<QQuickWindow> _backFilterWindow;

    // ---- State: clock menu, sleep mode, torch and full screen ----
    struct ClockMenuState;
    ClockMenuState& clockMenu();
    void beginEnterSleepMode();
    void beginExitSleepMode();
    QCoro::Task<> enterSleepModeFadedOut(quint64 run);
    QCoro::Task<> exitSleepModeFadedOut(quint64 run);
    void finishExitSleepMode();
    void debounce(bool brightness, bool sleep);
    void storeDebounced(bool brightness, bool sleep);
    std::shared_ptr<ClockMenuState> _clockMenu;

    // ---- State: menu bar ----
    QPointer<QObject> _menuBarConnected;

    // ---- State: alarm hosting ----
    QQuickItem* alarmPopupGrid() const;
    void onAlarmPopupSnoozed(const AlarmOps::Models::Alarm& alarm);
    void onAlarmPopupDismissed(const AlarmOps::Models::Alarm& alarm);
    std::optional<QList<AlarmOps::Models::Alarm>> _alarmsThisMinute;
    qint64 _lastAlarmCheckMinute = std::numeric_limits<qint64>::min();   // instant, in minutes
    QDateTime _lastAlarmCheck;   // the latest wall-clock time checked while visible
    // The occurrence of the ringing screen shown now, held in the ledger as ringing here.
    std::optional<Platform::Occurrence> _ringingOccurrence;
    // The ringing of the screen shown ends (snooze, dismiss, replacement).
    void endRinging();

    // ---- State: background tasks ----

    // ---- State: media player ----

    // ---- State: home location ----

    // Test seams.
    AlarmOps::Interfaces::IMainMenuBar* _menuBarOverride = nullptr;
    AlarmOps::Interfaces::IThemeSource* _themeSourceOverride = nullptr;
    std::function<void(const char*)> _startStepHook;
};
