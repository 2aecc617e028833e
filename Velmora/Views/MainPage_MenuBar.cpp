// The main page's menu bar: the MenuBar element and its navigation events.
#include "Velmora/Views/MainPage.h"
#include "Velmora/Views/MainMenuBar.h"

#include <QQuickWindow>

namespace {
// While the markup has no menu bar (tests of the page without one).
class NoMenuBar final : public AlarmOps::Interfaces::IMainMenuBar {
public:
    // The co_return makes this a coroutine that finishes at once, so a caller awaiting it carries
    // on without a weather reload.
    QCoro::Task<> ReloadWeather(bool /*force*/) override { co_return; }
    void ShowNextAlarm() override {}
};
} // namespace

MainMenuBar* MainPage::MenuBarControl() const { return qobject_cast<MainMenuBar*>(Element(QStringLiteral("MenuBar"))); }

AlarmOps::Interfaces::IMainMenuBar& MainPage::MenuBar()
{
    ConnectMenuBar();
    if (MainMenuBar* bar = MenuBarControl()) return *bar;
    static NoMenuBar none;
    return none;
}

// Runs again on each MenuBar() call and each view load. Remembering the connected bar keeps the
// signals from being connected twice, which would run each handler twice per click; a different
// bar object is connected afresh.
void MainPage::ConnectMenuBar()
{
    MainMenuBar* bar = MenuBarControl();
    if (!bar || _menuBarConnected == bar) return;
    _menuBarConnected = bar;
    connect(bar, &MainMenuBar::HomeButtonClicked, this, &MainPage::MainMenuBar_OnHomeButtonClicked);
    connect(bar, &MainMenuBar::AlarmsButtonClicked, this, &MainPage::MainMenuBar_OnAlarmsButtonClicked);
    connect(bar, &MainMenuBar::CalendarButtonClicked, this, &MainPage::MainMenuBar_OnCalendarButtonClicked);
    connect(bar, &MainMenuBar::WorldClocksButtonClicked, this, &MainPage::MainMenuBar_OnWorldClocksButtonClicked);
    connect(bar, &MainMenuBar::MenuButtonClicked, this, &MainPage::MainMenuBar_OnMenuButtonClicked);
    connect(bar, &MainMenuBar::TorchSwitchedOn, this, &MainPage::MainMenuBar_OnTorchSwitchedOn);
    connect(bar, &MainMenuBar::TorchSwitchedOff, this, &MainPage::MainMenuBar_OnTorchSwitchedOff);
}

// With force false, pressing the button of the view already on display leaves that view in place
// instead of rebuilding it.
void MainPage::MainMenuBar_OnHomeButtonClicked() { LoadMainClock(false); }
void MainPage::MainMenuBar_OnAlarmsButtonClicked() { LoadView(SubViewType::Alarms, false); }
void MainPage::MainMenuBar_OnCalendarButtonClicked() { LoadView(SubViewType::Calendar, false); }
void MainPage::MainMenuBar_OnWorldClocksButtonClicked() { LoadView(SubViewType::WorldClocks, false); }

void MainPage::MainMenuBar_OnMenuButtonClicked()
{
    // Opens the clock menu with its controls refreshed (a second press closes it).
    QObject* menu = Element(QStringLiteral("SplitViewMenu"));
    if (menu && menu->property("visible").toBool()) {
        CloseSplitViewMenu();
        return;
    }
    // The page is passed as a parameter and not captured: parameters are copied into the
    // coroutine's frame, while captures would vanish with the temporary lambda at the first
    // suspension.
    [](MainPage* page) -> QCoro::Task<> {
        QPointer<MainPage> self(page);
        co_await page->InitializeSplitViewMenu();
        // The page may be gone after the wait, and page would then dangle.
        if (!self) co_return;
        // The pane is shown before the themes are reloaded, so opening the menu does not wait for
        // that list.
        if (QObject* pane = page->Element(QStringLiteral("SplitViewMenu"))) pane->setProperty("visible", true);
        co_await page->ReloadThemesInMenu();
    }(this);
}

void MainPage::MainMenuBar_OnTorchSwitchedOn()
{
    [](MainPage* page) -> QCoro::Task<> { co_await page->SwitchOnTorch(); }(this);
}

void MainPage::MainMenuBar_OnTorchSwitchedOff() { SwitchOffTorch(); }
