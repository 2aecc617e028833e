/*
 * Runs the main page's life: a start sequence when the page loads or its window comes back, a stop
 * when the window is hidden or minimized, and a one-second tick in between. StartApp runs its
 * steps one by one through startStep and startStepAsync, and StopApp ends a start still in
 * progress by raising _runGeneration. The tick drives the minute check, the alarms, the hourly
 * weather and the background slideshow, which cross-fades two image elements. Many methods are
 * coroutines that can outlive the page, so they hold a QPointer to it and test it after an await
 * before touching members. G::Prefs is shared state that may be null, and App::ClockStarted tells
 * whether a start has been made and not yet stopped.
 */
#include "Velmora/Views/MainPage.h"
#include "Platform/Log.h"
#include "Velmora/App.h"

#include "AlarmOps/G.h"
#include "AlarmOps/LocalSettingsOps.h"
#include "AlarmOps/Models/C.h"
#include "AlarmOps/Models/Preferences.h"
#include "AlarmOps/Ops/HomeLocationOps.h"
#include "AlarmOps/PreferenceOps.h"
#include "Helpers/ClockTimer.h"
#include "Helpers/ListManager.h"
#include "Platform/Clock.h"
#include "Platform/DeviceInfo.h"
#include "Platform/Launcher.h"
#include "Platform/LocalSettings.h"

#include <QColor>
#include <QQuickWindow>

using AlarmOps::Interfaces::IClockView;
using AlarmOps::Models::C;
using Platform::LocalSettings;
using Platform::PropertyValue;

namespace {
const QString kPopupCountKey = QStringLiteral("PopupCount");
const QString kRateAppUrlKey = QStringLiteral("RateAppUrl");

// Text of spaces alone counts as blank too, so a home city of two spaces still brings up the home
// location dialog.
bool isBlank(const QString& s) { return s.trimmed().isEmpty(); }

// A null animation is passed over, so a markup without the named element only loses the fade. The
// method is found by name at run time, so the element must offer a "start" that needs no
// arguments.
void startAnimation(QObject* animation)
{
    if (animation) QMetaObject::invokeMethod(animation, "start");
}
} // namespace

// The timer is only created here. StartApp starts it and StopApp stops it, so no tick arrives
// before the first start.
MainPage::MainPage(QQuickItem* parent) : QQuickItem(parent), _mainTimer(std::make_unique<Helpers::ClockTimer>(1000, Helpers::ClockTimer::Phase::WallClock))
{
    connect(_mainTimer.get(), &Helpers::ClockTimer::Tick, this, &MainPage::MainTimer_Tick);
    App::RegisterMainPage(this);
}

MainPage::~MainPage()
{
    App::UnregisterMainPage(this);
}

// Searches the whole object tree below the page by objectName and gives null when nothing matches.
// Renaming an element in the markup therefore breaks no build; the callers that test for null just
// skip their work.
QObject* MainPage::Element(const QString& name) const { return findChild<QObject*>(name); }

// ---- Loading and window visibility ------------------------------------------------------------

void MainPage::componentComplete()
{
    QQuickItem::componentComplete();
    // "Loaded": once the page is in place, on the next turn of the event loop.
    QMetaObject::invokeMethod(this, &MainPage::MainPage_Loaded, Qt::QueuedConnection);
}

void MainPage::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    // The window is null when the page leaves its scene; watchWindow then drops the old connection
    // and keeps no window.
    if (change == ItemSceneChange) watchWindow(value.window);
}

void MainPage::watchWindow(QQuickWindow* window)
{
    // The scene change can name the window already watched; returning here keeps its visibility
    // signal from being connected a second time, which would run each stop and start handler
    // twice.
    if (_window == window) return;
    if (_visibilityConnection) disconnect(_visibilityConnection);
    _window = window;
    if (!window) return;
    window->setMinimumSize(QSize(320, 640));
    _visibilityConnection = connect(window, &QWindow::visibilityChanged, this, &MainPage::Current_VisibilityChanged);
    // The full-screen button follows the real mode (the window manager, Escape, sleep mode).
    connect(window, &QWindow::windowStateChanged, this, &MainPage::UpdateFullScreenButtonContent, Qt::UniqueConnection);
}

void MainPage::MainPage_Loaded()
{
    // Guards against a second run, and also opens the way for Current_VisibilityChanged: until
    // _loaded is set, a window that becomes visible starts nothing there, so the first start is
    // made here with isRestart false.
    if (_loaded) return;
    _loaded = true;
    if (Platform::DeviceInfo::IsMobile()) {
        if (_window) _window->showFullScreen();
        if (QObject* btn = Element(QStringLiteral("BtnFullScreen"))) btn->setProperty("visible", false);
    }
    if (!App::ClockStarted) StartApp(false);
}

void MainPage::Current_VisibilityChanged(QWindow::Visibility visibility)
{
    if (visibility == QWindow::Hidden || visibility == QWindow::Minimized) {
        App::EndFirstFrameWait();
        // A window that is minimized and then hidden reports both states. StopApp sets _stopped,
        // so the second report does not save the preferences and schedule the alarms again.
        if (!_stopped) StopApp();
        return;
    }
    // The first showing is the page's loaded event; later ones resume.
    if (_loaded && !App::ClockStarted && !(App::Current() && App::Current()->IsShuttingDown())) StartApp(true);
}

// ---- Start and stop ---------------------------------------------------------------------------

QCoro::Task<> MainPage::StartApp(bool isRestart)
{
    QPointer<MainPage> self(this);
    // A StopApp while this start awaits something ends the start there: a hidden window must
    // not get its timer started again by a start that was still running.
    const quint64 run = ++_runGeneration;
    // Example: a start takes run 5, StopApp raises the counter to 6 and a restart takes 7. When
    // the first start wakes from its await it finds 7 instead of 5 and ends, leaving the work to
    // the newer one. The page pointer is tested first because the counter is a member and must not
    // be read once the page is gone.
    auto cancelled = [&] { return !self || _runGeneration != run; };
    // Set before the first await: MainPage_Loaded and Current_VisibilityChanged test this flag,
    // and would otherwise begin a second start while this one is suspended.
    App::ClockStarted = true;
    _stopped = false;
    // Every step stands on its own: one that fails is logged and the next one runs, so that no
    // failure leaves the window without its clock, its minute check or the alarm hand-over.
    startStep("LoadPreferences", [] {
        if (!G::Prefs) App::LoadPreferences();
    });
    // Has to follow LoadPreferences, which fills G::Prefs. One blank value of the three is enough
    // to ask, and the remaining steps, the timer included, wait until the dialog step has
    // completed.
    if (G::Prefs && (isBlank(G::Prefs->HomeCity) || isBlank(G::Prefs->HomeCountryCode) || isBlank(G::Prefs->HomeTimeZoneId))) {
        co_await startStepAsync("ShowSetHomeLocationDialog", [this] { return ShowSetHomeLocationDialog(); });
        if (cancelled()) co_return;
    }
    // While the window is visible alarms ring here, not as scheduled notifications.
    startStep("DeleteStaleSnoozedAlarms", [this] { AlarmsDeleteStaleSnoozed(); });
    // The counterpart of AlarmsStartToasts in StopApp. A change to one side has to keep the pair
    // matched, or an alarm could be announced twice or not at all.
    startStep("StopToastNotifications", [this] { AlarmsStopToasts(); });
    startStep("StartMainTimer", [this] {
        if (!_mainTimer->IsRunning()) _mainTimer->Start();
    });
    startStep("SetClockOpacity", [this] {
        if (G::Prefs) SetClockOpacity(G::Prefs->ClockBrightness);
    });
    if (G::IsInSleepMode) {
        // Cleared before the await, so a tick that arrives during the exit already sees normal
        // mode, and the flag stays cleared even if the exit step fails.
        G::IsInSleepMode = false;
        co_await startStepAsync("ExitSleepMode", [this] { return PlayerExitSleepMode(); });
        if (cancelled()) co_return;
    }
    startStep("StartClock", [this] {
        if (IClockView* clock = GetClockView()) clock->StartClock();
    });
    startStep("LoadNextAlarmForDisplay", [this] { LoadNextAlarmForDisplay(); });
    if (!isRestart) {
        startStep("LoadMainClock", [this] { LoadMainClock(false); });
        // The rest of the first start does not change how alarms ring: it waits until the
        // window shows its first frame. That wait never ends the first start by itself.
        co_await App::WhenFirstFrameSwapped();
        // Tests only that the page still exists, not cancelled(). A window hidden during the wait
        // therefore still gets the first-start tasks and the permission request; the cancelled()
        // test after those two ends the start.
        if (!self) co_return;
        startStep("DoFirstStartTasks", [this] { DoFirstStartTasks(); });
        co_await startStepAsync("RequestPermissionAndStartBgndTasks", [this] { return RequestPermissionAndStartBgndTasks(); });
        if (cancelled()) co_return;
        startStep("UpdateHomeCountryCode", [] { UpdateHomeCountryCode(); });
        co_await startStepAsync("ReloadWeather", [this] { return reloadWeather(false); });
        if (cancelled()) co_return;
        App::TraceStartStep("InitializePlayer");
        co_await startStepAsync("InitializePlayer", [this] { return InitializePlayer(); });
        if (cancelled()) co_return;
        co_await startStepAsync("StartThemes", [this] { return StartThemes(); });
        if (cancelled()) co_return;
        co_await startStepAsync("ShowRatingMessage", [this] { return ShowRatingMessage(); });
        if (cancelled()) co_return;
    } else if (_themeImages) {
        startStep("ResumeThemes", [this] { _startBgndThemeTimer = true; });   // the slideshow resumes where it was
    } else {
        // Reached on a restart that holds no picture list: a single-color theme, whose StopThemes
        // dropped the list, or a first start that was ended before its StartThemes step.
        co_await startStepAsync("StartThemes", [this] { return StartThemes(); });
        if (cancelled()) co_return;
    }
    // A start that was cut short returns earlier, so listeners hear this signal only for a start
    // that went through its whole sequence, whether or not single steps failed.
    if (self) emit StartAppFinished(isRestart);
}

// Returns false when the step threw. The hook runs inside the try as well, so a hook that throws
// skips the step and is logged like a failure of the step itself.
bool MainPage::startStep(const char* name, const std::function<void()>& step)
{
    try {
        if (_startStepHook) _startStepHook(name);
        step();
        return true;
    } catch (const std::exception& e) {
        qCWarning(Platform::Log::Shell(), "Start of the main page: step %s failed: %s; the start goes on", name, e.what());
    } catch (...) {
        qCWarning(Platform::Log::Shell(), "Start of the main page: step %s failed; the start goes on", name);
    }
    return false;
}

// The step is taken by value so that the coroutine's frame owns the function while it is
// suspended. The name is kept only as a pointer and is read after the await for the log, so pass a
// string literal.
QCoro::Task<> MainPage::startStepAsync(const char* name, std::function<QCoro::Task<>()> step)
{
    // Nothing of the page is touched after the await: the page may be gone by then.
    try {
        if (_startStepHook) _startStepHook(name);
        co_await step();
    } catch (const std::exception& e) {
        qCWarning(Platform::Log::Shell(), "Start of the main page: step %s failed: %s; the start goes on", name, e.what());
    } catch (...) {
        qCWarning(Platform::Log::Shell(), "Start of the main page: step %s failed; the start goes on", name);
    }
}

void MainPage::StopApp()
{
    // Raising the counter is what ends a suspended StartApp. This and the flags below are set
    // ahead of the try, so they hold even if a later step throws. The theme's picture list is
    // kept, which lets a restart resume the slideshow.
    ++_runGeneration;
    App::ClockStarted = false;
    _startBgndThemeTimer = false;
    _stopped = true;
    try {
        if (_mainTimer->IsRunning()) _mainTimer->Stop();
        if (IClockView* clock = GetClockView()) clock->StopClock();
        if (G::Prefs) AlarmOps::PreferenceOps::SavePreferences(*G::Prefs);
        // Today's remaining alarms become scheduled notifications while the window is away.
        AlarmsStartToasts();
    } catch (...) {
        qCWarning(Platform::Log::Shell(), "Stop of the main page stopped at a failed step");
    }
    emit AppStopped();
}

// ---- Main timer -------------------------------------------------------------------------------

void MainPage::MainTimer_Tick()
{
    const int second = Platform::Clock::Current().Now().time().second();
    if (second == 0) {
        emit MinuteElapsed();
        MinuteElapsed_CheckAlarms();
        // On the full hour only: 14:00:00 reloads the weather, 14:01:00 does not. The call is
        // queued so that the tick finishes its alarm work first.
        if (Platform::Clock::Current().Now().time().minute() == 0) {
            QPointer<MainPage> self(this);
            QMetaObject::invokeMethod(
                this, [self] { if (self) self->reloadWeather(false); }, Qt::QueuedConnection);
        }
    }
    // Stands above the slideshow's early return so that it runs on every tick, whatever the theme
    // or mode.
    AlarmsMainTimerTick();
    // A theme of one picture shows it (the first step) and never steps again.
    if (G::IsInSleepMode || _isSingleColorTheme || !_startBgndThemeTimer || !_themeImages || _themeImages->isEmpty()
        || (!_isFirstLoad && _themeImages->size() < 2) || !G::Prefs || _isImageLoading)
        return;
    // A delay of 0 (never offered by the settings) is taken as 1 second.
    const quint32 delay = qMax<quint32>(1, G::Prefs->ImageChangeDelay);
    // The test uses the second within the minute, not the time since the last change. A delay of
    // 20 steps at 0, 20 and 40; a delay of 25 steps at 0, 25 and 50 and then again 10 seconds
    // later; any delay of 60 or more steps once a minute, at second 0.
    if (quint32(second) % delay != 0) return;
    // Neither coroutine is awaited. Both set _isImageLoading before their first await, and the
    // test above then keeps later ticks from starting an overlapping step while a picture loads.
    if (_isFirstLoad)
        firstSlideshowStep();
    else
        ChangeBgndImage();
}

QCoro::Task<> MainPage::reloadWeather(bool force)
{
    // MainTimer_Tick drops the returned task, so nobody there would see an exception; it is caught
    // and logged here instead.
    try {
        co_await menuBar().ReloadWeather(force);
    } catch (...) {
        qCWarning(Platform::Log::Shell(), "Reloading the weather failed");
    }
}

// ---- Theme background -------------------------------------------------------------------------

QCoro::Task<> MainPage::firstSlideshowStep()
{
    QPointer<MainPage> self(this);
    // Cleared before the fetch, not after it: themePicturesFailed sets it again when it falls back
    // to the default theme, and clearing it afterwards would lose that fresh start.
    _isFirstLoad = false;
    _isImageLoading = true;
    auto image = co_await fetchShowableImage(QString());
    if (!self) co_return;
    if (image) {
        _currentImage = image;
        // The first picture shows at once in front, whatever an earlier slideshow left.
        if (QObject* other = Element(QStringLiteral("ImgBgnd2"))) {
            other->setProperty("opacity", 0.0);
            other->setProperty("z", 0.0);
        }
        if (QObject* img = Element(QStringLiteral("ImgBgnd1"))) {
            img->setProperty("opacity", 1.0);
            img->setProperty("z", 1.0);
            img->setProperty("source", image->Image);
        }
        _currentBgnd = CurrentBgnd::Image1;
    } else {
        co_await themePicturesFailed();
        if (!self) co_return;
    }
    _isImageLoading = false;
}

QCoro::Task<> MainPage::ChangeBgndImage()
{
    // Works one picture ahead. With ImgBgnd1 in front and picture B held in _currentImage, B goes
    // into the hidden ImgBgnd2, the following picture C is fetched and held, and then ImgBgnd2
    // fades in with B. The fade thus starts only after the fetch, which gives the hidden image
    // that time to load B.
    if (!_currentImage || !_themeImages || !G::Prefs) co_return;
    QPointer<MainPage> self(this);
    _isImageLoading = true;
    const bool firstShown = _currentBgnd == CurrentBgnd::Image1;
    // The hidden image receives the picture fetched at the previous step.
    if (QObject* hidden = Element(firstShown ? QStringLiteral("ImgBgnd2") : QStringLiteral("ImgBgnd1")))
        hidden->setProperty("source", _currentImage->Image);
    auto next = co_await fetchShowableImage(_currentImage->FileName);
    if (!self) co_return;
    if (next) {
        _currentImage = next;
    } else if (!_themeImages || _themeImages->isEmpty()) {
        // No picture is left in the list, so the step ends without a fade and the front image
        // stays as it is.
        co_await themePicturesFailed();
        if (!self) co_return;
        _isImageLoading = false;
        co_return;
    }
    _isImageLoading = false;
    if (firstShown) {
        startAnimation(Element(QStringLiteral("SbFadeOutBgnd1")));
        startAnimation(Element(QStringLiteral("SbFadeInBgnd2")));
        _currentBgnd = CurrentBgnd::Image2;
    } else {
        startAnimation(Element(QStringLiteral("SbFadeOutBgnd2")));
        startAnimation(Element(QStringLiteral("SbFadeInBgnd1")));
        _currentBgnd = CurrentBgnd::Image1;
    }
}

// Returns the next picture that can be shown, or nothing when the list runs out or the page or
// preferences are gone. A picture that fails is dropped from the list before the next try, so a
// failing list shrinks until it is empty. The current name is taken by value because
// _currentImage, where a caller gets it, may be reset during the await.
QCoro::Task<std::optional<AlarmOps::Interfaces::ThemeImageRef>> MainPage::fetchShowableImage(QString current)
{
    QPointer<MainPage> self(this);
    while (self && _themeImages && !_themeImages->isEmpty() && G::Prefs) {
        const QString theme = G::Prefs->Theme;
        // Copied because _themeImages can be replaced or reset while the fetch is suspended.
        const QStringList names = *_themeImages;
        // This name is used for the log and the drop only. The source gets the list and the
        // current name instead, so its choice must agree with GetNextInList, or a different
        // picture than the failed one would be dropped.
        const QString name = Helpers::ListManager::GetNextInList(names, current);
        try {
            auto image = co_await themeSource().GetNextThemeImage(theme, names, current);
            if (!self) co_return std::nullopt;
            if (!image.Image.isEmpty()) co_return image;
            qCWarning(Platform::Log::Faces(), "Theme picture %s cannot be shown: left out", qPrintable(name));
        } catch (const std::exception& e) {
            qCWarning(Platform::Log::Faces(), "Theme picture %s cannot be loaded (%s): left out", qPrintable(name), e.what());
        } catch (...) {
            qCWarning(Platform::Log::Faces(), "Theme picture %s cannot be loaded: left out", qPrintable(name));
        }
        // Needed after the catch blocks too: the fetch may have thrown after the page was
        // destroyed, and dropThemeImage touches a member.
        if (!self) co_return std::nullopt;
        dropThemeImage(name);
    }
    co_return std::nullopt;
}

void MainPage::dropThemeImage(const QString& fileName)
{
    // Removes every entry of that name, but only from this page's list in memory. Loading the
    // theme's names again can bring the picture back.
    if (_themeImages) _themeImages->removeAll(fileName);
}

QCoro::Task<> MainPage::themePicturesFailed()
{
    QPointer<MainPage> self(this);
    if (!G::Prefs) co_return;
    // Falls back at most once per StartThemes, which clears the flag. If the default theme fails
    // as well, or was already the chosen one, control goes on to the end of the method and the
    // slideshow is switched off, so there is no endless reloading.
    if (!_themeFallbackDone && G::Prefs->Theme != C::DefaultTheme) {
        _themeFallbackDone = true;
        qCWarning(Platform::Log::Faces(), "No picture of theme %s can be shown: showing \"%s\"",
                  qPrintable(G::Prefs->Theme), qPrintable(C::DefaultTheme));
        G::Prefs->Theme = C::DefaultTheme;
        AlarmOps::PreferenceOps::SavePreferences(*G::Prefs);
        auto names = co_await themeSource().GetThemeImageNames(C::DefaultTheme);
        if (!self) co_return;
        _themeImages = names;
        _currentImage.reset();
        // Makes the next due tick run firstSlideshowStep, which puts a picture of the new theme
        // straight in front instead of fading from the old one.
        _isFirstLoad = true;
        co_await ReloadThemesInMenu();
        co_return;
    }
    qCWarning(Platform::Log::Faces(), "No theme picture can be shown: the background stays plain");
    _startBgndThemeTimer = false;
}

QCoro::Task<> MainPage::StartThemes()
{
    if (!G::Prefs) co_return;
    QObject* canvas = Element(QStringLiteral("SingleColorCanvas"));
    if (G::Prefs->Theme == C::SingleColorThemeName) {
        _isSingleColorTheme = true;
        _startBgndThemeTimer = false;
        if (canvas) {
            canvas->setProperty("visible", true);
            canvas->setProperty("color", QColor::fromString(G::Prefs->SingleBackgroundColor));
        }
        // Also hides both image elements, which leaves the colored canvas as the background.
        StopThemes();
        co_return;
    }
    QPointer<MainPage> self(this);
    _isSingleColorTheme = false;
    _themeFallbackDone = false;
    if (canvas) canvas->setProperty("visible", false);
    for (const char* name : {"ImgBgnd2", "ImgBgnd1"}) {
        if (QObject* img = Element(QLatin1String(name))) img->setProperty("visible", true);
    }
    co_await LoadThemeImages();
    // Set last: on a first start, ticks skip the slideshow until the picture names are loaded and
    // _isFirstLoad is set.
    if (self) _startBgndThemeTimer = true;
}

void MainPage::StopThemes()
{
    _startBgndThemeTimer = false;
    // Besides freeing the list, this makes a later restart go through StartThemes instead of
    // merely resuming.
    _themeImages.reset();
    _currentImage.reset();
    for (const char* name : {"ImgBgnd1", "ImgBgnd2"}) {
        if (QObject* img = Element(QLatin1String(name))) {
            img->setProperty("source", QUrl());
            img->setProperty("visible", false);
        }
    }
}

QCoro::Task<> MainPage::LoadThemeImages()
{
    QPointer<MainPage> self(this);
    // Stays true when the theme does not exist, gives no list or gives an empty one. In each case
    // the default theme is saved as the user's choice and its names are loaded. G::Prefs must be
    // set on entry; StartThemes tests it.
    bool reset = true;
    const QString theme = G::Prefs->Theme;
    if (co_await themeSource().ThemeExists(theme)) {
        if (!self) co_return;
        auto names = co_await themeSource().GetThemeImageNames(theme);
        if (!self) co_return;
        if (names && !names->isEmpty()) {
            _themeImages = names;
            reset = false;
        }
    }
    if (!self) co_return;
    if (reset) {
        G::Prefs->Theme = C::DefaultTheme;
        AlarmOps::PreferenceOps::SavePreferences(*G::Prefs);
        auto names = co_await themeSource().GetThemeImageNames(C::DefaultTheme);
        if (!self) co_return;
        _themeImages = names;
        co_await ReloadThemesInMenu();
        if (!self) co_return;
    }
    _isFirstLoad = true;
}

// ---- First start, home country, rating prompt -------------------------------------------------

void MainPage::DoFirstStartTasks()
{
    if (AlarmOps::LocalSettingsOps::IsFirstStartTasksCompleted()) return;
    ShowPlayerCommandBar();
    // Recorded last, so if showing the command bar throws, the tasks are tried again at the next
    // first start.
    AlarmOps::LocalSettingsOps::SetFirstStartTasksCompletedStatus();
}

void MainPage::UpdateHomeCountryCode() { AlarmOps::Ops::HomeLocationOps::UpdateHomeCountryCode(); }

QString MainPage::RateAppUrl()
{
    // The environment variable wins over the stored setting, which is read only when the variable
    // is blank. A variable that holds no web address gives an empty result; the setting is not
    // tried in its place.
    QString url = qEnvironmentVariable("VELMORA_RATE_URL").trimmed();
    if (url.isEmpty()) {
        try {
            if (auto v = LocalSettings::Current().Lookup(kRateAppUrlKey); v && v->GetType() == PropertyValue::Type::String)
                url = v->GetString().trimmed();
        } catch (...) {
            qCWarning(Platform::Log::Store(), "Reading the rating address failed");
        }
    }
    return Platform::Launcher::IsWebAddress(QUrl(url, QUrl::StrictMode)) ? url : QString();
}

QCoro::Task<> MainPage::ShowRatingMessage()
{
    QPointer<MainPage> self(this);
    LocalSettings& settings = LocalSettings::Current();
    int count = 0;
    // The count goes up by one per first start. Counts 0 and 1 show nothing, 2 and 3 (the third
    // and fourth start) may prompt, and at 4 the method returns without writing, so the number
    // stays there. A stored value that is no integer ends the method unchanged.
    if (auto stored = settings.Lookup(kPopupCountKey)) {
        bool ok = false;
        count = stored->ToString().toInt(&ok);
        if (!ok) co_return;
    } else {
        settings.Insert(kPopupCountKey, PropertyValue::FromInt32(0));
    }
    if (count >= 4) co_return;
    // Written before the tests below, so a start counts even when no rating address is set or the
    // user declines.
    settings.Insert(kPopupCountKey, PropertyValue::FromInt32(count + 1));
    if (count != 2 && count != 3) co_return;
    // No store on this platform: without a rating page to open, the prompt is not shown.
    if (RateAppUrl().isEmpty()) co_return;
    const bool accepted = co_await App::ShowOkCancelConfirmDialog(
        G::ResLoader().GetString(QStringLiteral("MsgRateAppTitle")), G::ResLoader().GetString(QStringLiteral("MsgRateAppContent")),
        G::Ok(), G::Cancel(), true);
    if (self && accepted) co_await RateThisApp();
}

QCoro::Task<> MainPage::RateThisApp()
{
    const QString url = RateAppUrl();
    if (!url.isEmpty()) Platform::Launcher::LaunchUri(url);   // the result is not needed
    co_return;
}

// ---- Clock opacity, clock face, next alarm ----------------------------------------------------

void MainPage::SetClockOpacity(double value)
{
    // In sleep mode the value goes to the sleep clock and its settings button, and the opacity of
    // the normal layout is left alone.
    if (G::IsInSleepMode) {
        SleepClockSetBrightness(value);
        if (QObject* btn = Element(QStringLiteral("BtnSleepSettings"))) btn->setProperty("opacity", value);
    } else if (QObject* grid = Element(QStringLiteral("LayoutRootGrid"))) {
        grid->setProperty("opacity", value);
    }
}

IClockView* MainPage::GetClockView() const
{
    auto* container = qobject_cast<QQuickItem*>(Element(QStringLiteral("SubViewContainer")));
    if (!container) return nullptr;
    for (QQuickItem* child : container->childItems()) {
        // The cast yields null for children that are no clock, so they are passed over and the
        // first clock found wins. The item belongs to the scene and can be replaced, so callers
        // should ask again rather than keep the pointer.
        if (auto* clock = dynamic_cast<IClockView*>(child)) return clock;
    }
    return nullptr;
}

void MainPage::LoadNextAlarmForDisplay()
{
    // The order matters: stale snoozed alarms go first so that they cannot be picked as the next
    // one, and G::NextAlarm is set before the menu bar builds its text from it.
    AlarmsDeleteStaleSnoozed();
    G::NextAlarm = AlarmsNextForDisplay();
    menuBar().ShowNextAlarm();
    if (G::IsInSleepMode) SleepClockShowNextAlarm();
}

// The override is looked up on each call, so one that is set or removed later takes effect at the
// next use.
AlarmOps::Interfaces::IMainMenuBar& MainPage::menuBar() { return _menuBarOverride ? *_menuBarOverride : MenuBar(); }

AlarmOps::Interfaces::IThemeSource& MainPage::themeSource()
{
    return _themeSourceOverride ? *_themeSourceOverride : ThemeSource();
}
