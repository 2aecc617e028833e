// Clock menu, sleep mode, torch and full screen of the main page.
#include "Velmora/Views/MainPage.h"
#include "Velmora/Views/Clocks/AnalogClock.h"
#include "Velmora/Views/Clocks/AnalogSleepClock.h"
#include "Velmora/Views/Clocks/ClockFaceBase.h"
#include "Velmora/Views/Clocks/SleepClockLed.h"
#include "Velmora/Views/MainMenuBar.h"
#include "Velmora/Views/Modals/AboutContentDialog.h"

#include "AlarmOps/G.h"
#include "AlarmOps/Interfaces/Animations.h"
#include "AlarmOps/Interfaces/ISleepClock.h"
#include "AlarmOps/Models/Enums.h"
#include "AlarmOps/Models/Preferences.h"
#include "AlarmOps/PreferenceOps.h"
#include "Helpers/ColorUtil.h"
#include "Platform/DeviceInfo.h"
#include "Platform/DispatcherTimer.h"
#include "Platform/Lamp.h"
#include "Platform/Launcher.h"
#include "Platform/Log.h"
#include "Platform/ServiceSettings.h"

#include <QPropertyAnimation>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

using AlarmOps::Interfaces::Animations;
using AlarmOps::Interfaces::ISleepClock;
using AlarmOps::Models::ClockStyle;

// Steps reported through SleepModeStep, in the order they run.
//   entering: "Started", "MainLayoutFadedOut", "MenuBarCollapsed", "ThemesStopped", "SubViewsRemoved",
//             "SleepClockLoaded", "SleepLayerFadingIn", "PlayerSleepMode"
//   leaving:  "Leaving", "SleepLayerFadedOut", "SleepClockRemoved", "MenuBarShown", "ThemesStarted",
//             "MainLayoutFadingIn", "PlayerSleepModeEnded", "Ended", "ClockFaceLoaded"
struct MainPage::ClockMenuState {
    // One debounce timer per kind (brightness, size), shared by both menus; `sleep` tells for
    // which mode the pending value is stored.
    struct Debounce {
        // Null until debounce() is first called for this kind, so code that looks at a pending
        // value tests the pointer before IsEnabled().
        std::unique_ptr<Platform::DispatcherTimer> timer;
        bool sleep = false;
    };
    Debounce brightness, size;
    // While false, the two clock menu slider handlers return at once. This is how the page sets
    // slider values itself without dimming the layout, resizing the clock or starting a debounce.
    bool menuSlidersSubscribed = false;
    // The same gate for the two sleep sliders, opened by InitializeSleepSettingsSplitView and
    // closed by BtnExitSleepMode_OnClick.
    bool sleepSlidersSubscribed = false;

    // A weak pointer: it turns null by itself when the item is deleted, which is why SleepClock()
    // can be asked at any time.
    QPointer<QQuickItem> sleepClock;
    SleepState sleepState = SleepState::Off;
    bool sleepWanted = false;   // the mode the user asked for last
    // Number of the latest change of mode, raised by each beginEnterSleepMode and
    // beginExitSleepMode. A fade callback or resumed coroutine holding an older number stops
    // instead of acting on the newer change.
    quint64 sleepRun = 0;
    // The two halves of leaving, which end in no fixed order: the layout's fade-in and the steps
    // up to "Ended". finishExitSleepMode waits for both.
    bool exitFadeInDone = false, exitStepsDone = false;

    std::unique_ptr<Platform::Lamp> lamp;
    // Raised by every switch-on and switch-off, so that a lamp search can tell on its return
    // whether a later request has replaced it.
    quint64 torchRun = 0;
    std::function<std::unique_ptr<Platform::Lamp>()> lampProvider;
};

namespace {

const QString kGoFullScreen = QStringLiteral("Go Full Screen");
const QString kExitFullScreen = QStringLiteral("Exit Full Screen");

// The cast checks nothing; callers pass the index through isStyleIndex first, which also turns
// away the -1 used for a missing combo box.
ClockStyle styleAt(int index) { return static_cast<ClockStyle>(index); }
bool isStyleIndex(int index) { return index >= 0 && index <= 5; }

void showElement(QObject* o, bool visible)
{
    if (o) o->setProperty("visible", visible);
}

// A failed save is logged and not passed on. G::Prefs keeps the new value in memory, so the page
// goes on with it although it was not stored.
void savePrefs()
{
    try {
        if (G::Prefs) AlarmOps::PreferenceOps::SavePreferences(*G::Prefs);
    } catch (...) {
        qCWarning(Platform::Log::Faces(), "Saving the preferences from the clock menu failed");
    }
}

// Starts a fade of the item's opacity; `done` runs when it has completed.
void fade(QQuickItem* item, double from, double to, std::function<void()> done)
{
    // Without an item `done` runs at once, before fade() returns. Sleep mode therefore still moves
    // on when its markup element is missing, but callers must have their state set before they
    // call this.
    if (!item) {
        if (done) done();
        return;
    }
    QPropertyAnimation* animation = Animations::FadeElement(item, 1000, from, to);
    // The item is the connection's context, so `done` is dropped if the item is destroyed before
    // the fade completes.
    if (done) QObject::connect(animation, &QPropertyAnimation::finished, item, std::move(done));
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

// Creates the state on first use and never replaces it, so a reference to it stays valid as long
// as the page does. The const getters test _clockMenu themselves and create nothing.
MainPage::ClockMenuState& MainPage::clockMenu()
{
    if (!_clockMenu) _clockMenu = std::make_shared<ClockMenuState>();
    return *_clockMenu;
}

QString MainPage::GetString(const QString& key) const { return G::ResLoader().GetString(key); }

// ---- Clock menu --------------------------------------------------------------------------------

QCoro::Task<> MainPage::InitializeSplitViewMenu()
{
    UpdateFullScreenButtonContent();
    if (!G::Prefs) co_return;
    auto& s = clockMenu();
    // A movement still waiting for its debounce is stored first, so the sliders show it instead
    // of the old value (which the pending store would then read back and keep).
    for (bool brightness : {true, false}) {
        // A value pending for sleep mode is left to its timer: its sliders are not the ones filled
        // in below.
        auto& d = brightness ? s.brightness : s.size;
        if (d.timer && d.timer->IsEnabled() && !d.sleep) {
            // Stopped before storing, so that the tick does not store the same movement a second
            // time.
            d.timer->Stop();
            storeDebounced(brightness, false);
        }
    }
    // The values are set before the handlers listen, so setting them stores nothing.
    s.menuSlidersSubscribed = false;
    if (QObject* slider = Element(QStringLiteral("ClockBrightnessSlider"))) slider->setProperty("value", G::Prefs->ClockBrightness);
    if (QObject* slider = Element(QStringLiteral("ClockSizeSlider"))) slider->setProperty("value", G::Prefs->ClockSize);
    s.menuSlidersSubscribed = true;
    const int style = int(G::Prefs->ClockStyle);
    if (isStyleIndex(style))
        if (QObject* combo = Element(QStringLiteral("CmbClockStyle"))) combo->setProperty("currentIndex", style);
    showElement(Element(QStringLiteral("BtnTechSupport")), !SupportUrl().isEmpty());
    co_return;
}

// Closes the gate for new slider changes but leaves a running debounce alone: a value moved just
// before the menu closed is still stored when its timer ticks.
void MainPage::SplitViewMenu_OnUnloaded() { clockMenu().menuSlidersSubscribed = false; }

void MainPage::CloseSplitViewMenu()
{
    showElement(Element(QStringLiteral("SplitViewMenu")), false);
    SplitViewMenu_OnUnloaded();
}

QCoro::Task<> MainPage::ReloadThemesInMenu()
{
    // The page can be destroyed while the theme list is awaited, so `self` is tested before any
    // member is used again.
    QPointer<MainPage> self(this);
    QStringList themes;
    try {
        themes = co_await themeSource().GetAllThemes();
    } catch (...) {
        qCWarning(Platform::Log::Faces(), "Listing the themes for the clock menu failed");
    }
    if (!self) co_return;
    if (QObject* combo = Element(QStringLiteral("CmbThemes"))) {
        combo->setProperty("model", themes);
        // Set after the model, because the index counts in the new list. After a failed listing
        // the list is empty and indexOf gives -1, as it does for a theme that is not in the list:
        // nothing is selected.
        combo->setProperty("currentIndex", G::Prefs ? themes.indexOf(G::Prefs->Theme) : -1);
    }
}

void MainPage::ApplyClockStyle_OnClick()
{
    QObject* combo = Element(QStringLiteral("CmbClockStyle"));
    // A missing combo box gives -1, which isStyleIndex refuses, so the stored style stays as it
    // is.
    const int index = combo ? combo->property("currentIndex").toInt() : -1;
    if (!isStyleIndex(index) || !G::Prefs) return;
    G::Prefs->ClockStyle = styleAt(index);
    savePrefs();
    LoadMainClock(true);
}

void MainPage::ApplyTheme_OnClick()
{
    QObject* combo = Element(QStringLiteral("CmbThemes"));
    const QString theme = combo ? combo->property("currentText").toString() : QString();
    if (theme.isEmpty() || !G::Prefs) return;
    G::Prefs->Theme = theme;
    savePrefs();
    // The page is passed as a parameter rather than captured: a coroutine keeps its parameters in
    // its own frame, while captures would die with the temporary lambda at the first suspension.
    // The task is not awaited here.
    [](MainPage* page) -> QCoro::Task<> { co_await page->StartThemes(); }(this);
}

void MainPage::ClockBrightnessSlider_OnValueChanged(double value)
{
    if (!clockMenu().menuSlidersSubscribed) return;
    // Dims the whole main layout at once as a preview; the preference follows when the debounce
    // runs out. Leaving sleep mode fades the same element back to the stored value.
    if (QObject* grid = Element(QStringLiteral("LayoutRootGrid"))) grid->setProperty("opacity", value);
    debounce(true, false);
}

void MainPage::ClockSizeSlider_ValueChanged(double value)
{
    if (!clockMenu().menuSlidersSubscribed) return;
    if (AlarmOps::Interfaces::IClockView* face = GetClockView()) face->SetClockSize(value);
    debounce(false, false);
}

void MainPage::SleepClockBrightnessSlider_ValueChanged(double value)
{
    if (!clockMenu().sleepSlidersSubscribed) return;
    SleepClockSetBrightness(value);
    // The settings button lies on the sleep screen too, so it is dimmed along with the clock.
    if (QObject* btn = Element(QStringLiteral("BtnSleepSettings"))) btn->setProperty("opacity", value);
    debounce(true, true);
}

void MainPage::SleepClockSizeSlider_ValueChanged(double value)
{
    if (!clockMenu().sleepSlidersSubscribed) return;
    if (ISleepClock* clock = SleepClock()) clock->SetClockSize(value);
    debounce(false, true);
}

// Restarts the debounce of one kind. A value still pending for the other mode is stored at once,
// so each slider stores the value for the mode in which it was moved.
void MainPage::debounce(bool brightness, bool sleep)
{
    auto& d = brightness ? clockMenu().brightness : clockMenu().size;
    if (!d.timer) {
        d.timer = std::make_unique<Platform::DispatcherTimer>();
        // The handler captures the kind but not the mode, since one timer serves both menus. It
        // reads `pending.sleep` at the tick, which is the mode of the latest movement.
        connect(d.timer.get(), &Platform::DispatcherTimer::Tick, this, [this, brightness] {
            auto& pending = brightness ? clockMenu().brightness : clockMenu().size;
            pending.timer->Stop();
            storeDebounced(brightness, pending.sleep);
        });
    }
    // For example, the menu's brightness slider moves and within 2000 ms the sleep brightness
    // slider does too: ClockBrightness is stored here at once, then the timer starts again with
    // 1000 ms for SleepClockBrightness.
    if (d.timer->IsEnabled() && d.sleep != sleep) {
        d.timer->Stop();
        storeDebounced(brightness, d.sleep);
    }
    // Each movement starts the full wait again: moves of a clock menu slider at 0 ms and 1500 ms
    // lead to one save at about 3500 ms.
    d.timer->Stop();
    d.sleep = sleep;
    d.timer->SetInterval(sleep ? SleepMenuDebounceMs : ClockMenuDebounceMs);
    d.timer->Start();
}

// Reads the slider as it stands now, not the value that started the debounce, so the last position
// wins. If the slider is missing, the preference is left unchanged.
void MainPage::storeDebounced(bool brightness, bool sleep)
{
    if (!G::Prefs) return;
    const char* sliderName = brightness ? (sleep ? "SleepClockBrightnessSlider" : "ClockBrightnessSlider")
                                        : (sleep ? "SleepClockSizeSlider" : "ClockSizeSlider");
    QObject* slider = Element(QLatin1String(sliderName));
    if (!slider) return;
    const double value = slider->property("value").toDouble();
    // The conditional yields a reference to one of two preference fields, so the assignment writes
    // straight into G::Prefs. The mode comes from the argument, not from G::IsInSleepMode, which
    // may have changed since the slider was moved.
    if (brightness)
        (sleep ? G::Prefs->SleepClockBrightness : G::Prefs->ClockBrightness) = value;
    else
        (sleep ? G::Prefs->SleepClockSize : G::Prefs->ClockSize) = value;
    savePrefs();
}

void MainPage::SettingsButton_OnClick()
{
    CloseSplitViewMenu();
    LoadView(SubViewType::Settings, false);
}

void MainPage::ManageThemesButton_OnClick()
{
    CloseSplitViewMenu();
    LoadView(SubViewType::Themes, false);
}

void MainPage::BtnMusicRadio_OnClick()
{
    CloseSplitViewMenu();
    ShowPlayerCommandBar();
}

void MainPage::SleepButton_OnClick()
{
    CloseSplitViewMenu();
    StartSleepMode();
}

void MainPage::FullScreen_OnClick()
{
    if (QQuickWindow* w = window()) {
        if (w->visibility() == QWindow::FullScreen)
            w->showNormal();
        else
            w->showFullScreen();
    }
    UpdateFullScreenButtonContent();
}

void MainPage::UpdateFullScreenButtonContent()
{
    QQuickWindow* w = window();
    // A page that is not in a window counts as not full screen, so the button then offers to go
    // full screen.
    const bool full = w && w->visibility() == QWindow::FullScreen;
    if (QObject* btn = Element(QStringLiteral("BtnFullScreen"))) btn->setProperty("text", full ? kExitFullScreen : kGoFullScreen);
}

void MainPage::BtnAbout_OnClick()
{
    QQuickWindow* w = window();
    if (!w) return;
    // The host is a parameter for the same reason as in ApplyTheme_OnClick: the coroutine outlives
    // the lambda that started it.
    [](QQuickItem* host) -> QCoro::Task<> { co_await AboutContentDialog::ShowAboutAsync(host); }(w->contentItem());
}

QString MainPage::SupportUrl()
{
    const QString url = Platform::ServiceSettings::Value(QStringLiteral("SupportUrl")).trimmed();
    // StrictMode makes QUrl reject malformed text rather than repair it, so a mistyped setting
    // gives an empty string. InitializeSplitViewMenu then hides the support button.
    return Platform::Launcher::IsWebAddress(QUrl(url, QUrl::StrictMode)) ? url : QString();
}

void MainPage::BtnTechSupport_OnClick()
{
    const QString url = SupportUrl();
    if (!url.isEmpty()) Platform::Launcher::LaunchUri(url);   // the result is not needed
}

void MainPage::SetClockSize(double size)
{
    // The flag is set from the first step of entering until the "Ended" step of leaving. For the
    // part of that time in which there is no sleep clock, a size change does nothing rather than
    // reach the main clock.
    if (G::IsInSleepMode) {
        if (ISleepClock* clock = SleepClock()) clock->SetClockSize(size);
    } else if (AlarmOps::Interfaces::IClockView* face = GetClockView()) {
        face->SetClockSize(size);
    }
}

// ---- Sleep mode --------------------------------------------------------------------------------

ISleepClock* MainPage::SleepClock() const
{
    if (!_clockMenu || !_clockMenu->sleepClock) return nullptr;
    // The item is held as a QQuickItem, so the interface has to be found at run time;
    // ReLoadSleepClock stores only items for which this cast succeeds.
    return dynamic_cast<ISleepClock*>(_clockMenu->sleepClock.data());
}

MainPage::SleepState MainPage::CurrentSleepState() const { return _clockMenu ? _clockMenu->sleepState : SleepState::Off; }

void MainPage::SleepClockSetBrightness(double value)
{
    if (ISleepClock* clock = SleepClock()) clock->SetClockBrightness(value);
}

void MainPage::SleepClockShowNextAlarm()
{
    if (ISleepClock* clock = SleepClock()) clock->ShowNextAlarm();
}

// Requests are serialised: asking for sleep mode while it is being left enters it again once
// the exit has completed (and the other way round), so quick toggles always end in the mode
// asked for last, with one sleep clock.
void MainPage::StartSleepMode()
{
    auto& s = clockMenu();
    s.sleepWanted = true;
    // Only Off starts at once. During Leaving, finishExitSleepMode finds the wish and enters
    // again; during Entering, setting the wish cancels an earlier request to leave.
    if (s.sleepState == SleepState::Off) beginEnterSleepMode();
}

void MainPage::ExitSleepMode()
{
    auto& s = clockMenu();
    s.sleepWanted = false;
    // During Entering only the wish is recorded, and enterSleepModeFadedOut acts on it at its end.
    // Asking again while Leaving starts no second exit.
    if (s.sleepState == SleepState::On) beginExitSleepMode();
}

void MainPage::beginEnterSleepMode()
{
    auto& s = clockMenu();
    s.sleepState = SleepState::Entering;
    // Makes the callbacks of an earlier run stale; the fade below carries this number on to
    // enterSleepModeFadedOut.
    const quint64 run = ++s.sleepRun;
    G::IsInSleepMode = true;
    emit SleepModeStep(QStringLiteral("Started"));
    showElement(Element(QStringLiteral("BtnShowMediaPlayer")), false);
    if (QQuickWindow* w = window(); w && w->visibility() != QWindow::FullScreen) w->showFullScreen();
    auto* layout = qobject_cast<QQuickItem*>(Element(QStringLiteral("LayoutRootGrid")));
    QPointer<MainPage> self(this);
    // Starts from the present opacity, since the layout normally stands at the clock's brightness.
    // Starting from 1.0 would make a dimmed clock flash up first.
    fade(layout, layout ? layout->opacity() : 1.0, 0.0, [self, run] {
        if (self) self->enterSleepModeFadedOut(run);
    });
}

QCoro::Task<> MainPage::enterSleepModeFadedOut(quint64 run)
{
    QPointer<MainPage> self(this);
    auto& s = clockMenu();
    if (run != s.sleepRun) co_return;
    emit SleepModeStep(QStringLiteral("MainLayoutFadedOut"));
    showElement(Element(QStringLiteral("MenuBar")), false);
    // Also closes the gate of the menu's sliders, not just the pane.
    CloseSplitViewMenu();
    emit SleepModeStep(QStringLiteral("MenuBarCollapsed"));
    StopThemes();
    emit SleepModeStep(QStringLiteral("ThemesStopped"));
    // Every sub view leaves without its fade; a switch that was running is dropped.
    _unloadingView = nullptr;
    // Cleared together with the view that was fading out, so no earlier request is left to bring a
    // sub view up under the sleep clock.
    _pendingViewClass.clear();
    _themesStoppedForSwitch = false;
    ClockFaceBase::ClearContainer(SubViewContainer());
    _currentSubView = nullptr;
    _currentSubViewType = SubViewType::ClockView;
    emit SleepModeStep(QStringLiteral("SubViewsRemoved"));
    InitializeSleepSettingsSplitView();
    try {
        // A failure is logged and the run goes on. Stopping here would leave the state at
        // Entering, from which neither StartSleepMode nor ExitSleepMode begins a change.
        co_await ReLoadSleepClock();
    } catch (...) {
        qCWarning(Platform::Log::Faces(), "Loading the sleep clock failed");
    }
    // `self` has to be tested first: `s` belongs to the page and must not be read once the page is
    // gone.
    if (!self || run != s.sleepRun) co_return;
    emit SleepModeStep(QStringLiteral("SleepClockLoaded"));
    auto* sleepGrid = qobject_cast<QQuickItem*>(Element(QStringLiteral("SleepClockGrid")));
    if (sleepGrid) {
        // Made transparent before it is made visible, so the layer does not show at full strength
        // before its fade begins.
        sleepGrid->setOpacity(0.0);
        sleepGrid->setVisible(true);
    }
    fade(sleepGrid, 0.0, 1.0, nullptr);
    emit SleepModeStep(QStringLiteral("SleepLayerFadingIn"));
    // Set before the player is awaited, so that ExitSleepMode can begin leaving while the music is
    // still being started. That raises sleepRun, and this run then ends after the await.
    s.sleepState = SleepState::On;
    try {
        co_await PlayerStartSleepMode();
    } catch (...) {
        qCWarning(Platform::Log::Faces(), "Starting the sleep music failed");
    }
    if (!self || run != s.sleepRun) co_return;
    emit SleepModeStep(QStringLiteral("PlayerSleepMode"));
    // Serves a request to leave that came during Entering, when ExitSleepMode could only record
    // it.
    if (!s.sleepWanted && s.sleepState == SleepState::On) beginExitSleepMode();
}

void MainPage::InitializeSleepSettingsSplitView()
{
    if (!G::Prefs) return;
    auto& s = clockMenu();
    const auto& p = *G::Prefs;
    if (QObject* combo = Element(QStringLiteral("CmbSleepClockColor"))) {
        QStringList names;
        for (const auto& c : Helpers::ColorUtil::NamedColors()) names.append(c.Name);
        combo->setProperty("model", names);
        // A stored colour name that is not in the list gives -1, so no entry is selected.
        combo->setProperty("currentIndex", names.indexOf(p.SleepClockColor));
    }
    if (QObject* btn = Element(QStringLiteral("BtnSleepSettings"))) {
        btn->setProperty("opacity", p.SleepClockBrightness);
        btn->setProperty("foreground", ClockFaceBase::ColorFromName(p.SleepClockColor));
    }
    // Closed while the stored values are written, so that filling the sliders does not count as a
    // movement by the user.
    s.sleepSlidersSubscribed = false;
    if (QObject* slider = Element(QStringLiteral("SleepClockBrightnessSlider"))) slider->setProperty("value", p.SleepClockBrightness);
    if (QObject* slider = Element(QStringLiteral("SleepClockSizeSlider"))) slider->setProperty("value", p.SleepClockSize);
    s.sleepSlidersSubscribed = true;
    const int style = int(p.SleepClockStyle);
    if (isStyleIndex(style))
        if (QObject* combo = Element(QStringLiteral("CmbSleepClockStyle"))) combo->setProperty("currentIndex", style);
    // Each sleep mode starts with the settings pane closed and only its button showing.
    showElement(Element(QStringLiteral("SplitViewSleepClockSettingsMenu")), false);
    showElement(Element(QStringLiteral("BtnSleepSettings")), true);
}

QCoro::Task<> MainPage::ReLoadSleepClock()
{
    auto* container = qobject_cast<QQuickItem*>(Element(QStringLiteral("SleepClockContainer")));
    QQmlEngine* engine = qmlEngine(this);
    if (!container || !engine || !G::Prefs) co_return;
    // Style1, and a style this version does not know, give the LED sleep clock.
    const bool led = AnalogClock::StyleKey(G::Prefs->SleepClockStyle).isEmpty();
    const QUrl url(led ? QStringLiteral("qrc:/Velmora/Views/Clocks/SleepClockLed.qml")
                       : QStringLiteral("qrc:/Velmora/Views/Clocks/AnalogSleepClock.qml"));
    QQmlComponent component(engine, url);
    // Creation is split in two: after beginCreate the item can be put into its container, and
    // completeCreate then finishes it with its parent already in place.
    QObject* created = component.beginCreate(qmlContext(this));
    auto* item = qobject_cast<QQuickItem*>(created);
    // Checked before the container is cleared, so when a newly chosen style cannot be created the
    // clock already shown stays.
    if (!item || !dynamic_cast<ISleepClock*>(item)) {
        qCWarning(Platform::Log::Faces(), "Creating the sleep clock failed: %s", qPrintable(component.errorString()));
        delete created;
        co_return;
    }
    ClockFaceBase::ClearContainer(container);
    ClockFaceBase::FillContainer(item, container);
    component.completeCreate();
    // Recorded before InitializeClock is awaited, so brightness, size and next-alarm updates reach
    // the new clock in the meantime.
    clockMenu().sleepClock = item;
    ISleepClock* clock = dynamic_cast<ISleepClock*>(item);
    // Applying another style or leaving sleep mode can remove this clock during the await, and
    // `clock` points into the same object. Nothing after the await uses the page, which may be
    // gone as well.
    QPointer<QQuickItem> guard(item);
    co_await clock->InitializeClock();
    if (guard) clock->ShowNextAlarm();
}

void MainPage::BtnShowSleepClockSettings_OnClick()
{
    if (QObject* pane = Element(QStringLiteral("SplitViewSleepClockSettingsMenu")))
        pane->setProperty("visible", !pane->property("visible").toBool());
}

void MainPage::ApplySleepClockColor_OnClick()
{
    QObject* combo = Element(QStringLiteral("CmbSleepClockColor"));
    const QString name = combo ? combo->property("currentText").toString() : QString();
    // Only a known colour name is stored; otherwise the preference stays. The clock is asked for
    // its colour either way, and the settings button takes the colour it returns.
    if (G::Prefs && Helpers::ColorUtil::IsColorName(name)) {
        G::Prefs->SleepClockColor = name;
        savePrefs();
    }
    if (ISleepClock* clock = SleepClock()) {
        const QColor brush = clock->SetClockColor();
        if (QObject* btn = Element(QStringLiteral("BtnSleepSettings"))) btn->setProperty("foreground", brush);
    }
}

void MainPage::ApplySleepClockStyle_OnClick()
{
    QObject* combo = Element(QStringLiteral("CmbSleepClockStyle"));
    const int index = combo ? combo->property("currentIndex").toInt() : -1;
    if (!isStyleIndex(index) || !G::Prefs) return;
    G::Prefs->SleepClockStyle = styleAt(index);
    savePrefs();
    [](MainPage* page) -> QCoro::Task<> { co_await page->ReLoadSleepClock(); }(this);
}

void MainPage::BtnExitSleepMode_OnClick()
{
    auto& s = clockMenu();
    showElement(Element(QStringLiteral("SplitViewSleepClockSettingsMenu")), false);
    // No new debounce starts while the layer fades out. A value already pending is still stored as
    // a sleep value by its timer.
    s.sleepSlidersSubscribed = false;
    ExitSleepMode();
}

void MainPage::beginExitSleepMode()
{
    auto& s = clockMenu();
    s.sleepState = SleepState::Leaving;
    // Also ends an entering run that is still waiting for PlayerStartSleepMode.
    const quint64 run = ++s.sleepRun;
    // Both are still true from an earlier exit. Without the reset, the first half to end would
    // pass finishExitSleepMode and the mode would be Off too early.
    s.exitFadeInDone = false;
    s.exitStepsDone = false;
    emit SleepModeStep(QStringLiteral("Leaving"));
    auto* sleepGrid = qobject_cast<QQuickItem*>(Element(QStringLiteral("SleepClockGrid")));
    QPointer<MainPage> self(this);
    fade(sleepGrid, sleepGrid ? sleepGrid->opacity() : 1.0, 0.0, [self, run] {
        if (self) self->exitSleepModeFadedOut(run);
    });
}

QCoro::Task<> MainPage::exitSleepModeFadedOut(quint64 run)
{
    QPointer<MainPage> self(this);
    auto& s = clockMenu();
    if (run != s.sleepRun) co_return;
    emit SleepModeStep(QStringLiteral("SleepLayerFadedOut"));
    // On a mobile device the window stays full screen.
    if (QQuickWindow* w = window(); w && w->visibility() == QWindow::FullScreen && !Platform::DeviceInfo::IsMobile()) w->showNormal();
    ClockFaceBase::ClearContainer(qobject_cast<QQuickItem*>(Element(QStringLiteral("SleepClockContainer"))));
    showElement(Element(QStringLiteral("SleepClockGrid")), false);
    showElement(Element(QStringLiteral("SplitViewSleepClockSettingsMenu")), false);
    emit SleepModeStep(QStringLiteral("SleepClockRemoved"));
    showElement(Element(QStringLiteral("MenuBar")), true);
    showElement(Element(QStringLiteral("BtnShowMediaPlayer")), true);
    emit SleepModeStep(QStringLiteral("MenuBarShown"));
    try {
        // As on entering, an error must not end the run: the layout would stay invisible and the
        // state would stay at Leaving.
        co_await StartThemes();
    } catch (...) {
        qCWarning(Platform::Log::Faces(), "Starting the themes after sleep mode failed");
    }
    if (!self || run != s.sleepRun) co_return;
    emit SleepModeStep(QStringLiteral("ThemesStarted"));
    // The main layout comes back at the clock's brightness, not at full opacity.
    auto* layout = qobject_cast<QQuickItem*>(Element(QStringLiteral("LayoutRootGrid")));
    const double brightness = G::Prefs ? G::Prefs->ClockBrightness : 1.0;
    fade(layout, 0.0, brightness, [self, run] {
        // Runs when the fade ends, about a second later, so both the page and the run are checked
        // again.
        if (!self || run != self->clockMenu().sleepRun) return;
        // Entering removed every sub view, so the clock face has to be loaded again.
        self->LoadMainClock(false);
        emit self->SleepModeStep(QStringLiteral("ClockFaceLoaded"));
        self->clockMenu().exitFadeInDone = true;
        self->finishExitSleepMode();
    });
    emit SleepModeStep(QStringLiteral("MainLayoutFadingIn"));
    try {
        co_await PlayerExitSleepMode();
    } catch (...) {
        qCWarning(Platform::Log::Faces(), "Ending the sleep music failed");
    }
    if (!self || run != s.sleepRun) co_return;
    emit SleepModeStep(QStringLiteral("PlayerSleepModeEnded"));
    // Up to this point the minute check and SetClockSize still address the sleep clock, which
    // makes them do nothing once it has been removed.
    G::IsInSleepMode = false;
    LoadNextAlarmForDisplay();
    emit SleepModeStep(QStringLiteral("Ended"));
    s.exitStepsDone = true;
    finishExitSleepMode();
}

// Off once the main layout is back and the exit steps are done; a request to sleep made
// meanwhile starts sleep mode again now.
void MainPage::finishExitSleepMode()
{
    auto& s = clockMenu();
    // Called at the end of each half; the call that comes second gets through. If the player ends
    // after 300 ms, that call returns because exitFadeInDone is false, and the one from the fade
    // at about 1000 ms completes the exit.
    if (s.sleepState != SleepState::Leaving || !s.exitFadeInDone || !s.exitStepsDone) return;
    // Set before entering again, so the new run starts from a completed exit and its Entering
    // state is not overwritten.
    s.sleepState = SleepState::Off;
    if (s.sleepWanted) beginEnterSleepMode();
}

// ---- Torch --------------------------------------------------------------------------------------

void MainPage::SetLampProviderForTesting(std::function<std::unique_ptr<Platform::Lamp>()> provider)
{
    clockMenu().lampProvider = std::move(provider);
}

Platform::Lamp* MainPage::CurrentLamp() const { return _clockMenu ? _clockMenu->lamp.get() : nullptr; }

QCoro::Task<std::unique_ptr<Platform::Lamp>> MainPage::GetDeviceLamp()
{
    // The provider may answer null, which SwitchOnTorch treats like a device without a lamp.
    if (clockMenu().lampProvider) co_return clockMenu().lampProvider();
    co_return co_await Platform::Lamp::GetDefaultAsync();
}

QCoro::Task<> MainPage::SwitchOnTorch()
{
    QPointer<MainPage> self(this);
    auto& s = clockMenu();
    const quint64 run = ++s.torchRun;
    // A lamp still held from an earlier switch-on is used again without a new search.
    if (!s.lamp) {
        std::unique_ptr<Platform::Lamp> lamp;
        try {
            lamp = co_await GetDeviceLamp();
        } catch (...) {
            qCWarning(Platform::Log::Faces(), "Looking for the device's lamp failed");
        }
        if (!self) co_return;
        // Switched off while the lamp was looked for.
        if (run != s.torchRun) {
            // A second switch-on also makes this run stale. Its own search supplies the lamp, and
            // the one found here is closed rather than kept beside it.
            if (lamp) lamp->Close();
            co_return;
        }
        s.lamp = std::move(lamp);
    }
    // Done if the lamp is already lit or lights now. A lamp that refuses is closed and dropped
    // below, so CurrentLamp() is null while the white screen serves as the torch.
    if (s.lamp && (s.lamp->IsEnabled() || s.lamp->SetIsEnabled(true))) co_return;
    // No lamp (or one that did not light): the white screen.
    if (s.lamp) {
        s.lamp->Close();
        s.lamp.reset();
    }
    showElement(Element(QStringLiteral("TorchGrid")), true);
}

void MainPage::SwitchOffTorch()
{
    auto& s = clockMenu();
    // Raised even when no lamp is held: a search still running then closes the lamp it finds
    // instead of lighting it after the switch-off.
    ++s.torchRun;
    if (s.lamp) {
        if (s.lamp->IsEnabled()) s.lamp->SetIsEnabled(false);
        s.lamp->Close();
        s.lamp.reset();
        // With a lamp held, neither the white screen nor the menu bar's torch button is touched.
        return;
    }
    QObject* torch = Element(QStringLiteral("TorchGrid"));
    if (torch && torch->property("visible").toBool()) torch->setProperty("visible", false);
    if (MainMenuBar* bar = MenuBarControl()) bar->SwitchOffTorchButton();
}

// Hides just the white screen and resets the menu bar's button. There is no lamp to close, since
// SwitchOnTorch drops it before showing that screen.
void MainPage::SwitchOffScreenTorch_OnClick()
{
    QObject* torch = Element(QStringLiteral("TorchGrid"));
    if (torch && torch->property("visible").toBool()) torch->setProperty("visible", false);
    if (MainMenuBar* bar = MenuBarControl()) bar->SwitchOffTorchButton();
}
