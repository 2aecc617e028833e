// The clock menu and sleep mode on the main page: the sliders' live preview and debounced store
// (injectable clock), the style list, the full-screen button, and the order of entering and
// leaving sleep mode, also when it is toggled quickly.
#include "FacesTestUtil.h"

#include "AlarmOps/G.h"
#include "AlarmOps/Models/Preferences.h"
#include "AlarmOps/PreferenceOps.h"
#include "MainPageHost.h"
#include "Platform/Clock.h"
#include "TestSupport.h"
#include "Velmora/Views/Clocks/AnalogMainClock.h"
#include "Velmora/Views/Clocks/ClockFaceBase.h"
#include "Velmora/Views/Clocks/DigitalClockViewLed.h"
#include "Velmora/Views/Clocks/SleepClockLed.h"
#include "Velmora/Views/MainPage.h"

#include <QSignalSpy>

using AlarmOps::Models::ClockStyle;
using AlarmOps::PreferenceOps;
using namespace FacesTest;

namespace {
// Drives the loaded main page through its clock menu, sleep settings and sleep mode, and checks
// what shows on screen, what is held in G::Prefs and what PreferenceOps reads back. Each test
// builds its own Page, which puts a manual clock, a fresh data folder and known preferences in
// place before the main page exists. Debounce delays pass only when a test advances that clock, so
// they can be checked to the millisecond. View loading and sleep mode transitions are awaited in
// real time with the QTRY macros instead. The G globals are shared by the tests and are reset
// after each one.
const QDateTime kStart(QDate(2026, 3, 6), QTime(21, 7, 10));

// Reads through PreferenceOps and not G::Prefs, so a check sees what was stored even while the
// copy in memory differs. The flags select one of four values: stored(true, false) is
// ClockBrightness and stored(false, true) is SleepClockSize.
double stored(bool brightness, bool sleep)
{
    const auto p = PreferenceOps::GetPreferences();
    return brightness ? (sleep ? p.SleepClockBrightness : p.ClockBrightness) : (sleep ? p.SleepClockSize : p.ClockSize);
}

// Takes the first argument of each recorded signal in the order of emission, so a whole transition
// can be compared as one list. A missing, extra or swapped step then fails the comparison.
QStringList stepsOf(const QSignalSpy& spy)
{
    QStringList steps;
    for (const auto& args : spy) steps << args.at(0).toString();
    return steps;
}
} // namespace

// Qt Test runs each private slot as a test, apart from the reserved names such as cleanup. A slot
// ending in _data fills the table for the slot of the same name, which then runs once per row.
class TestClockMenu : public QObject {
    Q_OBJECT

    // A fresh data folder and preferences at brightness 0.6, the page loaded with the LED face.
    struct Page {
        // The order of these members matters. The folder and the manual clock exist before the
        // host creates the page, and since members are destroyed in reverse, the page's host goes
        // before both of them.
        TestSupport::TempDataDir data;
        TestSupport::ScopedManualClock clock{kStart};
        std::unique_ptr<TestSupport::MainPageHost> host;
        // Borrowed from the host, so it is valid only as long as host is.
        MainPage* page = nullptr;
        Page()
        {
            // Has to come before the host is created, so that the page loads with these
            // preferences.
            TestSupport::ResetMainPageState([](AlarmOps::Models::Preferences& p) {
                p.ClockBrightness = 0.6;
                p.Theme = QStringLiteral("Single Color Background");
            });
            // Makes the stored preferences equal to G::Prefs at the start; the tests take their
            // "before" values from the store.
            PreferenceOps::SavePreferences(*G::Prefs);
            host = std::make_unique<TestSupport::MainPageHost>();
            page = host->page;
            // A null page is let through here and caught by QVERIFY(p.page) at the start of each
            // test. The accessors below use the pointer unchecked, so that check has to come
            // first.
            if (page) page->setSize(host->window.size());
        }
        QQuickItem* container() const { return page->SubViewContainer(); }
        QQuickItem* sleepContainer() const { return item(page, "SleepClockContainer"); }
    };

    static bool settledSleep(MainPage* page, MainPage::SleepState state)
    {
        return page->CurrentSleepState() == state;
    }

private slots:
    void cleanup()
    {
        // Runs after every test and every data row, also after a failed one. The test's Page is
        // already destroyed by then, so the globals are still there while the page shuts down. A
        // row that ends in sleep mode would otherwise hand the flag to the next test.
        G::IsInSleepMode = false;
        G::Prefs.reset();
    }

    void sliderDebounce_data()
    {
        QTest::addColumn<bool>("brightness");
        QTest::addColumn<bool>("sleep");
        // Milliseconds from the last movement to the store: the clock menu waits twice as long as
        // the sleep settings.
        QTest::addColumn<int>("interval");
        QTest::newRow("clock menu brightness") << true << false << 2000;
        QTest::newRow("clock menu size") << false << false << 2000;
        QTest::newRow("sleep brightness") << true << true << 1000;
        QTest::newRow("sleep size") << false << true << 1000;
    }
    void sliderDebounce()
    {
        QFETCH(bool, brightness);
        QFETCH(bool, sleep);
        QFETCH(int, interval);
        Page p;
        QVERIFY(p.page);
        // The clock face loads asynchronously, and the size rows need it for their preview check.
        QTRY_VERIFY(p.page->GetClockView());
        if (sleep)
            p.page->InitializeSleepSettingsSplitView();
        else
            TestSupport::Await(p.page->InitializeSplitViewMenu());
        const double before = stored(brightness, sleep), otherBefore = stored(brightness, !sleep);
        const char* name = brightness ? (sleep ? "SleepClockBrightnessSlider" : "ClockBrightnessSlider")
                                      : (sleep ? "SleepClockSizeSlider" : "ClockSizeSlider");
        QObject* slider = el(p.page, name);
        QVERIFY(slider);
        // Opening the menu set the slider without storing anything.
        p.clock->Advance(3000);
        QCOMPARE(stored(brightness, sleep), before);

        // Five seconds of movement: the screen follows at once, nothing is stored meanwhile.
        double value = 0;
        // Moves the slider from 0.3 to 0.75 in ten steps of 0.05. The 500 ms after each step is
        // shorter than either delay, so each movement has to restart the delay: one counted from
        // the first movement would store within the loop and fail the check at its end.
        for (int i = 0; i < 10; ++i) {
            value = 0.3 + i * 0.05;
            slider->setProperty("value", value);
            if (brightness && !sleep) p.page->ClockBrightnessSlider_OnValueChanged(value);
            if (!brightness && !sleep) p.page->ClockSizeSlider_ValueChanged(value);
            if (brightness && sleep) p.page->SleepClockBrightnessSlider_ValueChanged(value);
            if (!brightness && sleep) p.page->SleepClockSizeSlider_ValueChanged(value);
            // The preview is visible in a different place for each slider: the opacity of the
            // layout root for the clock's brightness, that of the sleep settings button for the
            // sleep brightness, and the centre column's width on the LED face for the clock's
            // size.
            if (brightness && !sleep) QVERIFY(qAbs(el(p.page, "LayoutRootGrid")->property("opacity").toDouble() - value) < 1e-9);
            if (brightness && sleep) QVERIFY(qAbs(el(p.page, "BtnSleepSettings")->property("opacity").toDouble() - value) < 1e-9);
            if (!brightness && !sleep) {
                auto* face = dynamic_cast<DigitalClockViewLed*>(p.page->GetClockView());
                QVERIFY(face);
                QVERIFY(qAbs(face->CenterColumnWidth() - value) < 1e-9);
            }
            p.clock->Advance(500);
            QCOMPARE(stored(brightness, sleep), before);
        }
        // The loop already let 500 ms pass after the last movement. With an interval of 2000 this
        // adds 1499 ms and stops at 1999, where nothing may be stored yet; the single millisecond
        // after it completes the delay.
        p.clock->Advance(interval - 500 - 1);
        QCOMPARE(stored(brightness, sleep), before);
        p.clock->Advance(1);
        QVERIFY(qAbs(stored(brightness, sleep) - value) < 1e-9);
        // The other mode's value is untouched.
        QCOMPARE(stored(brightness, !sleep), otherBefore);
        // The copy in memory must hold the new value too, or the next save of G::Prefs would write
        // the old one back.
        QVERIFY(qAbs((brightness ? (sleep ? G::Prefs->SleepClockBrightness : G::Prefs->ClockBrightness)
                                 : (sleep ? G::Prefs->SleepClockSize : G::Prefs->ClockSize)) - value) < 1e-9);
    }

    // A slider moved in one mode and then the other one's: each value is stored for its own mode.
    void slidersStoreForTheirMode()
    {
        Page p;
        QVERIFY(p.page);
        TestSupport::Await(p.page->InitializeSplitViewMenu());
        p.page->InitializeSleepSettingsSplitView();
        el(p.page, "ClockBrightnessSlider")->setProperty("value", 0.5);
        p.page->ClockBrightnessSlider_OnValueChanged(0.5);
        p.clock->Advance(800);
        el(p.page, "SleepClockBrightnessSlider")->setProperty("value", 0.25);
        p.page->SleepClockBrightnessSlider_ValueChanged(0.25);
        // Only 800 ms of the clock slider's 2000 have passed, yet its value must be stored
        // already: moving the other mode's slider may not drop or postpone the pending one.
        QVERIFY(qAbs(stored(true, false) - 0.5) < 1e-9);
        // Completes the sleep slider's 1000 ms. It is now 1800 ms since the clock slider moved,
        // still short of its own delay.
        p.clock->Advance(1000);
        QVERIFY(qAbs(stored(true, true) - 0.25) < 1e-9);
        QVERIFY(qAbs(stored(true, false) - 0.5) < 1e-9);
    }

    // The menu closed and opened again before the debounce delay ends: the last movement shows
    // and is stored, and the store that was due does not bring the old value back.
    void reopeningWithinTheDelayKeepsTheMovement_data()
    {
        QTest::addColumn<bool>("brightness");
        QTest::newRow("brightness") << true;
        QTest::newRow("size") << false;
    }
    void reopeningWithinTheDelayKeepsTheMovement()
    {
        QFETCH(bool, brightness);
        Page p;
        QVERIFY(p.page);
        QTRY_VERIFY(p.page->GetClockView());
        QObject* menu = el(p.page, "SplitViewMenu");
        p.page->MainMenuBar_OnMenuButtonClicked();
        QTRY_VERIFY(menu->property("visible").toBool());
        QObject* slider = el(p.page, brightness ? "ClockBrightnessSlider" : "ClockSizeSlider");
        // 0.42 differs from the starting brightness of 0.6, so an old value coming back would be
        // noticed.
        const double before = stored(brightness, false), moved = 0.42;
        QVERIFY(qAbs(slider->property("value").toDouble() - before) < 1e-9);
        slider->setProperty("value", moved);
        if (brightness)
            p.page->ClockBrightnessSlider_OnValueChanged(moved);
        else
            p.page->ClockSizeSlider_ValueChanged(moved);
        p.clock->Advance(800);
        // The same handler opens and closes the menu, depending on whether it is open.
        p.page->MainMenuBar_OnMenuButtonClicked();   // closes
        QVERIFY(!menu->property("visible").toBool());
        p.clock->Advance(400);
        p.page->MainMenuBar_OnMenuButtonClicked();   // opens again, 1.2 s after the movement
        QTRY_VERIFY(menu->property("visible").toBool());
        QVERIFY(qAbs(slider->property("value").toDouble() - moved) < 1e-9);
        // At 1.2 s the 2 s delay has not run out, so closing and reopening must have stored the
        // value without waiting for it.
        QVERIFY(qAbs(stored(brightness, false) - moved) < 1e-9);
        // Goes well past the moment when the original store was due; slider, store and screen must
        // all still show 0.42 afterwards.
        p.clock->Advance(3000);
        QVERIFY(qAbs(slider->property("value").toDouble() - moved) < 1e-9);
        QVERIFY(qAbs(stored(brightness, false) - moved) < 1e-9);
        if (brightness)
            QVERIFY(qAbs(item(p.page, "LayoutRootGrid")->opacity() - moved) < 1e-9);
        else
            QVERIFY(qAbs(dynamic_cast<ClockFaceBase*>(p.page->GetClockView())->CenterColumnWidth() - moved) < 1e-9);
    }

    // The size slider's values in ascending order give a growing clock on every window shape:
    // the dial's side on the analog faces, the digits' height on the LED face.
    void sizeSliderGrowsTheClock_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QSize>("window");
        // These are ClockStyle values, which start at 0 for the LED face, while the row names
        // count from 1: value 3 is Style4 and gives a row such as "analog 4 360x640".
        for (int style : {0, 1, 3}) {
            for (const QSize& s : {QSize(360, 640), QSize(1280, 720), QSize(2560, 720)}) {
                const QByteArray name = QByteArray(style == 0 ? "LED" : "analog ") + (style == 0 ? "" : QByteArray::number(style + 1))
                                        + " " + QByteArray::number(s.width()) + "x" + QByteArray::number(s.height());
                QTest::newRow(name.constData()) << style << s;
            }
        }
    }
    void sizeSliderGrowsTheClock()
    {
        QFETCH(int, style);
        QFETCH(QSize, window);
        Page p;
        QVERIFY(p.page);
        p.host->window.resize(window);
        p.page->setSize(window);
        G::Prefs->ClockStyle = static_cast<ClockStyle>(style);
        p.page->LoadMainClock(true);
        // Both branches are cast to QObject because the two face classes are different pointer
        // types and the conditional needs a common one.
        QTRY_VERIFY_WITH_TIMEOUT(style == 0 ? dynamic_cast<QObject*>(dynamic_cast<DigitalClockViewLed*>(p.page->GetClockView()))
                                            : dynamic_cast<QObject*>(dynamic_cast<AnalogMainClock*>(p.page->GetClockView())), 5000);
        auto* face = dynamic_cast<QQuickItem*>(p.page->GetClockView());
        // The face must have taken the container's size before anything is measured, or the first
        // sizes would belong to an unfinished layout.
        QTRY_COMPARE(face->size(), p.container()->size());
        TestSupport::Await(p.page->InitializeSplitViewMenu());
        QObject* slider = el(p.page, "ClockSizeSlider");
        QQuickItem* box = item(face, "ClockViewBox");
        QVERIFY(box);
        QStringList table;
        double last = 0;
        for (double value : {0.2, 0.3, 0.5, 0.7, 0.9, 1.0}) {
            slider->setProperty("value", value);
            p.page->ClockSizeSlider_ValueChanged(value);
            const double size = style == 0 ? box->height() : box->width();
            table << QStringLiteral("%1: %2").arg(value).arg(size);
            // Each size must be strictly larger than the one before, and the first larger than 0.
            // On failure the message lists all sizes measured so far, the offending one last.
            QVERIFY2(size > last, qPrintable(table.join(QStringLiteral(", "))));
            last = size;
        }
        qInfo().noquote() << table.join(QStringLiteral(", "));
    }

    void applyClockStyle()
    {
        Page p;
        QVERIFY(p.page);
        QTRY_VERIFY(p.page->GetClockView());
        // Kept only as an address to compare with. It must not be dereferenced once the style is
        // applied, as the face is replaced then.
        auto* led = dynamic_cast<QQuickItem*>(p.page->GetClockView());
        TestSupport::Await(p.page->InitializeSplitViewMenu());
        QObject* combo = el(p.page, "CmbClockStyle");
        QCOMPARE(combo->property("currentIndex").toInt(), 0);
        // The LED style applied while the LED face is shown still rebuilds the face.
        p.page->ApplyClockStyle_OnClick();
        QTRY_VERIFY_WITH_TIMEOUT(p.page->GetClockView() && dynamic_cast<QQuickItem*>(p.page->GetClockView()) != led, 5000);
        QVERIFY(dynamic_cast<DigitalClockViewLed*>(p.page->GetClockView()));
        combo->setProperty("currentIndex", 3);
        p.page->ApplyClockStyle_OnClick();
        // Checked without advancing the clock: unlike the sliders, the style is stored at once.
        QCOMPARE(PreferenceOps::GetPreferences().ClockStyle, ClockStyle::Style4);
        QTRY_VERIFY_WITH_TIMEOUT(dynamic_cast<AnalogMainClock*>(p.page->GetClockView()), 5000);
        // An index outside the list changes nothing.
        combo->setProperty("currentIndex", -1);
        p.page->ApplyClockStyle_OnClick();
        QCOMPARE(G::Prefs->ClockStyle, ClockStyle::Style4);
    }

    // A style stored by a later version shows the LED face rather than no clock.
    void unknownStyleShowsLed()
    {
        Page p;
        QVERIFY(p.page);
        // Only G::Prefs is changed, which is where the page takes the style from when it loads the
        // clock.
        G::Prefs->ClockStyle = static_cast<ClockStyle>(7);
        p.page->LoadMainClock(true);
        QTRY_VERIFY_WITH_TIMEOUT(dynamic_cast<DigitalClockViewLed*>(p.page->GetClockView()), 5000);
    }

    void fullScreenButtonFollowsTheMode()
    {
        Page p;
        QVERIFY(p.page);
        TestSupport::Await(p.page->InitializeSplitViewMenu());
        QObject* btn = el(p.page, "BtnFullScreen");
        QCOMPARE(btn->property("text").toString(), QStringLiteral("Go Full Screen"));
        p.page->FullScreen_OnClick();
        QCOMPARE(p.host->window.visibility(), QWindow::FullScreen);
        QCOMPARE(btn->property("text").toString(), QStringLiteral("Exit Full Screen"));
        // Escape leaves full screen without the button, and the text has to follow that as well.
        // The next click then goes to full screen again, which shows that the button acts on the
        // actual mode and not on a count of its own clicks.
        p.page->RootGrid_KeyDown(Qt::Key_Escape, 0);
        QTRY_COMPARE(btn->property("text").toString(), QStringLiteral("Go Full Screen"));
        p.page->FullScreen_OnClick();
        QCOMPARE(btn->property("text").toString(), QStringLiteral("Exit Full Screen"));
        p.page->FullScreen_OnClick();
        QCOMPARE(btn->property("text").toString(), QStringLiteral("Go Full Screen"));
    }

    void sleepModeEntryAndExitOrder()
    {
        Page p;
        QVERIFY(p.page);
        // From the alarms view: sleep mode removes it without its fade.
        p.page->LoadView(MainPage::SubViewType::Alarms, false);
        QTRY_COMPARE_WITH_TIMEOUT(p.page->CurrentSubViewType(), MainPage::SubViewType::Alarms, 5000);
        // Created after the alarms view has loaded and before sleep mode starts, so the list
        // begins exactly with "Started".
        QSignalSpy steps(p.page, &MainPage::SleepModeStep);

        p.page->StartSleepMode();
        // The flag is set before StartSleepMode returns, ahead of the fades, so other code sees
        // sleep mode from the first moment.
        QVERIFY(G::IsInSleepMode);
        // "PlayerSleepMode" is the last step of entering, so once it has arrived the whole list
        // can be compared.
        QTRY_VERIFY_WITH_TIMEOUT(stepsOf(steps).contains("PlayerSleepMode"), 5000);
        QCOMPARE(stepsOf(steps), QStringList({"Started", "MainLayoutFadedOut", "MenuBarCollapsed", "ThemesStopped", "SubViewsRemoved",
                                              "SleepClockLoaded", "SleepLayerFadingIn", "PlayerSleepMode"}));
        QVERIFY(G::IsInSleepMode);
        QCOMPARE(p.page->CurrentSleepState(), MainPage::SleepState::On);
        QVERIFY(p.container()->childItems().isEmpty());
        QCOMPARE(p.sleepContainer()->childItems().size(), 1);
        QVERIFY(qobject_cast<SleepClockLed*>(p.sleepContainer()->childItems().first()));
        QVERIFY(!item(p.page, "MenuBar")->isVisible());
        QVERIFY(!item(p.page, "BtnShowMediaPlayer")->isVisible());
        QVERIFY(item(p.page, "SleepClockGrid")->isVisible());
        QCOMPARE(p.host->window.visibility(), QWindow::FullScreen);

        // Drops the steps of entering, so that the next list holds those of leaving alone.
        steps.clear();
        // Loading the page may already have asked for the next alarm, so only the increase after
        // this point counts.
        const int nextAlarmCalls = p.host->menu.ShowNextAlarmCalls;
        p.page->BtnExitSleepMode_OnClick();
        QTRY_COMPARE_WITH_TIMEOUT(p.page->CurrentSleepState(), MainPage::SleepState::Off, 5000);
        QCOMPARE(stepsOf(steps), QStringList({"Leaving", "SleepLayerFadedOut", "SleepClockRemoved", "MenuBarShown", "ThemesStarted",
                                              "MainLayoutFadingIn", "PlayerSleepModeEnded", "Ended", "ClockFaceLoaded"}));
        QVERIFY(!G::IsInSleepMode);
        QVERIFY(p.host->menu.ShowNextAlarmCalls > nextAlarmCalls);
        QVERIFY(p.sleepContainer()->childItems().isEmpty());
        QVERIFY(!item(p.page, "SleepClockGrid")->isVisible());
        QVERIFY(item(p.page, "MenuBar")->isVisible());
        // Back at the clock's brightness, with the clock face (not the alarms view).
        QVERIFY(qAbs(item(p.page, "LayoutRootGrid")->opacity() - 0.6) < 1e-9);
        // Sleep mode was entered from the alarms view, but leaving it leads to the clock face.
        QTRY_VERIFY_WITH_TIMEOUT(dynamic_cast<DigitalClockViewLed*>(p.page->GetClockView()), 5000);
        QVERIFY(p.host->window.visibility() != QWindow::FullScreen);
    }

    void quickTogglesEndInTheLastMode_data()
    {
        QTest::addColumn<int>("toggles");
        QTest::newRow("in, out, in, out") << 4;
        QTest::newRow("in, out, in") << 3;
    }
    void quickTogglesEndInTheLastMode()
    {
        QFETCH(int, toggles);
        Page p;
        QVERIFY(p.page);
        QTRY_VERIFY(p.page->GetClockView());
        // Even turns enter and odd turns leave, so four toggles end outside sleep mode and three
        // end in it.
        for (int i = 0; i < toggles; ++i) {
            if (i % 2 == 0)
                p.page->StartSleepMode();
            else
                p.page->ExitSleepMode();
            // Keeps the event loop running, so a transition can get under way before the next
            // toggle arrives.
            QTest::qWait(150);
        }
        const bool sleeping = toggles % 2 == 1;
        const auto finalState = sleeping ? MainPage::SleepState::On : MainPage::SleepState::Off;
        QTRY_VERIFY_WITH_TIMEOUT(settledSleep(p.page, finalState), 15000);
        QTest::qWait(1300);   // any fade still running ends
        // Checked again after the wait, since a leftover step of an earlier toggle could still
        // change a state that looked final.
        QCOMPARE(p.page->CurrentSleepState(), finalState);
        QCOMPARE(G::IsInSleepMode, sleeping);
        // The two containers take turns: one holds a single clock and the other is empty. A toggle
        // that overlapped another and loaded its clock twice, or failed to remove one, would show
        // in these counts.
        QCOMPARE(p.sleepContainer()->childItems().size(), sleeping ? 1 : 0);
        QCOMPARE(p.container()->childItems().size(), sleeping ? 0 : 1);
        if (sleeping) {
            QVERIFY(qAbs(item(p.page, "SleepClockGrid")->opacity() - 1.0) < 1e-9);
        } else {
            QVERIFY(qAbs(item(p.page, "LayoutRootGrid")->opacity() - 0.6) < 1e-9);
            QVERIFY(!item(p.page, "SleepClockGrid")->isVisible());
        }
    }
};

// Supplies this test's main(). The moc file is included after it because the Q_OBJECT class is
// defined in a .cpp file and not in a header.
QTEST_MAIN(TestClockMenu)
#include "tst_ClockMenu.moc"
