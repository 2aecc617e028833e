// The sleep clocks: digits and colour, brightness and size, the next-alarm line and its switch,
// the analog dial without second hand, and the timer that stops when the clock is removed.
#include "FacesTestUtil.h"

#include "AlarmOps/AlarmClockOps.h"
#include "AlarmOps/G.h"
#include "AlarmOps/Models/Preferences.h"
#include "AlarmOps/PreferenceOps.h"
#include "Platform/Clock.h"
#include "TestSupport.h"
#include "Velmora/Views/Clocks/AnalogSleepClock.h"
#include "Velmora/Views/Clocks/SleepClockLed.h"

using AlarmOps::AlarmClockOps;
using AlarmOps::Models::Alarm;
using AlarmOps::Models::ClockStyle;
using AlarmOps::Models::Preferences;
using namespace FacesTest;

namespace {
// A property that the object lacks reads as an empty string here, because property() then returns
// an invalid QVariant.
QString text(QObject* root, const char* name) { return el(root, name)->property("text").toString(); }
bool shown(QObject* root, const char* name) { return el(root, name)->property("visible").toBool(); }

// Recurring alarms are dated 6 March 2026, the day the manual clock shows in these tests, and
// one-time alarms 10 March, so a one-time alarm lies ahead of the clock.
Alarm makeAlarm(const QString& title, QTime time, const QString& schedule, bool oneTime = false)
{
    Alarm a;
    a.IsOn = true;
    a.Title = title;
    a.TimeOfDay = QDateTime(QDate(2026, 3, oneTime ? 10 : 6), time);
    a.SnoozeIntervalInMinutes = 5;
    a.AlarmSchedule = schedule;
    if (oneTime) a.RecurrenceType = AlarmOps::Models::Enums::AlarmRecurrenceType::OneTime;
    AlarmClockOps::CreateAlarm(a, std::nullopt, AlarmOps::Models::Enums::AlarmType::Regular, false);
    return a;
}

// Call this after the alarms are created and before ShowNextAlarm. Without a next alarm the shared
// pointer becomes null, otherwise it holds its own copy.
void useNextAlarm()
{
    auto next = AlarmClockOps::GetNextAlarmForDisplay(true);
    G::NextAlarm = next ? std::make_shared<Alarm>(*next) : nullptr;
}
} // namespace

// Tests share one QML engine and the global state in G. Each declares the data folder and the
// manual clock before the face, so the face is destroyed first, while both still exist.
// Preferences are set before the face is created, and InitializeClock is awaited before the time
// is advanced.
class TestSleepClocks : public QObject {
    Q_OBJECT
    std::unique_ptr<QQmlEngine> engine;

    // Adjust runs last, so a test can override the values pinned here as well as the defaults. An
    // empty function is skipped.
    void usePrefs(const std::function<void(Preferences&)>& adjust = {})
    {
        G::Prefs = std::make_shared<Preferences>(AlarmOps::PreferenceOps::CreateDefaultPreferences());
        G::Prefs->Use12HourFormat = true;
        G::Prefs->ShowFullDate = true;
        G::Prefs->SleepClockColor = QStringLiteral("Orange");
        if (adjust) adjust(*G::Prefs);
    }

private slots:
    void initTestCase()
    {
        // Pins the default locale, so that texts formatted through QLocale don't depend on the
        // machine running the tests.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/"));
    }
    // Qt Test runs this after each test function and data row, even after a failed check, which
    // returns early from the function. The face is a local of the test, so it is already gone when
    // the preferences are reset.
    void cleanup()
    {
        G::Prefs.reset();
        G::NextAlarm.reset();
        G::IsInSleepMode = false;
    }

    void ledDigitsColourBrightnessSize()
    {
        TestSupport::TempDataDir data;
        // One second before the minute changes, so a single tick must rewrite the minute text.
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 3, 6), QTime(13, 7, 59)));
        usePrefs([](Preferences& p) {
            p.SleepClockBrightness = 0.3;
            p.SleepClockSize = 0.6;
        });
        auto face = CreateFace<SleepClockLed>(*engine, QStringLiteral("SleepClockLed"));
        QVERIFY(face);
        TestSupport::Await(face->InitializeClock());
        clock->Advance(1000);   // 13:08:00
        // 13:08 in 12-hour form is hour "1" without a leading zero, minute "08" with one, and PM.
        QCOMPARE(text(face.get(), "TbHour"), QStringLiteral("1"));
        QCOMPARE(text(face.get(), "TbMinute"), QStringLiteral("08"));
        QCOMPARE(text(face.get(), "TbAMPM"), QStringLiteral("PM"));
        QVERIFY(shown(face.get(), "TbFullDate"));
        QCOMPARE(face->ClockColor(), QColor(0xff, 0xa5, 0x00));
        QCOMPARE(el(face.get(), "TbHour")->property("color").value<QColor>(), QColor(0xff, 0xa5, 0x00));
        // Brightness is the opacity of the whole clock, date and next-alarm line included.
        QVERIFY(qAbs(el(face.get(), "MainContainer")->property("opacity").toDouble() - 0.3) < 1e-9);
        // The search starts at the container, so it finds the line only if it is a descendant; Qt
        // Quick applies an item's opacity to its children too.
        QVERIFY(el(face.get(), "MainContainer")->findChild<QObject*>("TbNextAlarm"));
        // Size 0.6 leaves 0.4 of the whole, and 0.2 is half of that. The tolerance absorbs binary
        // rounding.
        QVERIFY(qAbs(face->LeftColumnWidth() - 0.2) < 1e-9);
        face->SetClockBrightness(0.7);
        QVERIFY(qAbs(el(face.get(), "MainContainer")->property("opacity").toDouble() - 0.7) < 1e-9);
        // 24-hour form: two digits, no designator.
        G::Prefs->Use12HourFormat = false;
        // 13:08:01 is in the same minute as the last tick, so the changed preference must be
        // picked up by an ordinary second's tick, without a new InitializeClock.
        clock->Advance(1000);
        QCOMPARE(text(face.get(), "TbHour"), QStringLiteral("13"));
        QVERIFY(!face->AmPmVisible());
    }

    // The sleep size slider's values in ascending order give a growing clock on every window
    // shape: the digits' height, the dial's side.
    void sizeGrowsTheClock_data()
    {
        QTest::addColumn<bool>("led");
        QTest::addColumn<QSize>("window");
        // Two clocks on three windows (portrait, 16:9 and very wide) give six rows, named like
        // "LED 360x640".
        for (bool led : {true, false})
            for (const QSize& s : {QSize(360, 640), QSize(1280, 720), QSize(2560, 720)})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2x%3").arg(led ? "LED" : "analog").arg(s.width()).arg(s.height())))
                    << led << s;
    }
    void sizeGrowsTheClock()
    {
        QFETCH(bool, led);
        QFETCH(QSize, window);
        TestSupport::TempDataDir data;
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 3, 6), QTime(13, 7, 59)));
        usePrefs();
        std::unique_ptr<SleepClockBase> face;
        if (led)
            face = CreateFace<SleepClockLed>(*engine, QStringLiteral("SleepClockLed"));
        else
            face = CreateFace<AnalogSleepClock>(*engine, QStringLiteral("AnalogSleepClock"));
        QVERIFY(face);
        TestSupport::Await(face->InitializeClock());
        // The window size is set once, before the loop, so only SetClockSize can change the
        // measurements that follow.
        face->setSize(window);
        QQuickItem* box = item(face.get(), led ? "ClockViewBox" : "MainClockGrid");
        QVERIFY(box);
        QStringList table;
        double last = 0;
        // The values must stay in ascending order, because each size is compared with the one
        // before. Starting from 0 also requires the smallest clock to have a positive size.
        for (double value : {0.2, 0.3, 0.5, 0.7, 0.9, 1.0}) {
            face->SetClockSize(value);
            // Read straight after SetClockSize with no event loop between, so the layout must
            // follow the new value at once.
            const double size = led ? box->height() : box->width();
            table << QStringLiteral("%1: %2").arg(value).arg(size);
            // On failure the message lists every value and size measured so far, for instance
            // "0.2: ..., 0.3: ...".
            QVERIFY2(size > last, qPrintable(table.join(QStringLiteral(", "))));
            last = size;
        }
    }

    void nextAlarmLine()
    {
        TestSupport::TempDataDir data;
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 3, 6), QTime(21, 0, 0)));   // a Friday
        usePrefs();
        auto face = CreateFace<SleepClockLed>(*engine, QStringLiteral("SleepClockLed"));
        QVERIFY(face);

        face->ShowNextAlarm();
        QCOMPARE(text(face.get(), "TbNextAlarm"), G::ResLoader().GetString(QStringLiteral("LblNoAlarms")));
        QVERIFY(!face->ToggleVisible());

        // On Friday at 21:00 the 07:00 alarm has passed for the day and the weekend is not in its
        // schedule, so "Work" is next due on Monday 9 March. "Trip" follows on Tuesday 10 March at
        // 09:30.
        makeAlarm(QStringLiteral("Work"), QTime(7, 0), QStringLiteral("Mon,Tue,Wed,Thu,Fri"));
        makeAlarm(QStringLiteral("Trip"), QTime(9, 30), QString(), true);
        useNextAlarm();
        face->ShowNextAlarm();
        QVERIFY(face->ToggleVisible());
        QVERIFY(face->ToggleOn());
        const QString first = text(face.get(), "TbNextAlarm");
        // Only the start is compared, so the line may carry more text after the date and time.
        QVERIFY2(first.startsWith(*AlarmClockOps::GetAlarmDateTimeInDisplayFormat(*G::NextAlarm)), qPrintable(first));

        // All alarms off: the text says so and the switch is hidden whatever the next alarm is.
        G::Prefs->AllAlarmsDisabled = true;
        // G::NextAlarm is still set here, so the disabled state has to win over an existing next
        // alarm.
        face->ShowNextAlarm();
        QCOMPARE(text(face.get(), "TbNextAlarm"), G::ResLoader().GetString(QStringLiteral("LblAllAlarmsDisabled")));
        QVERIFY(!face->ToggleVisible());
        G::Prefs->AllAlarmsDisabled = false;

        // Switching the shown alarm off stores it and moves the line to the next one still on.
        face->ShowNextAlarm();
        // The title is copied first, because the toggle handler replaces G::NextAlarm.
        const QString shownTitle = G::NextAlarm->Title;
        face->TsToggleAlarm_OnToggled(false);
        for (const Alarm& a : AlarmClockOps::GetAllAlarms())
            if (a.Title == shownTitle) QVERIFY(!a.IsOn);
        // useNextAlarm is not called again: the handler itself has to find the following alarm.
        QVERIFY(G::NextAlarm);
        QVERIFY(G::NextAlarm->Title != shownTitle);
        // The switch now stands for the other alarm, which is still on, so it must not stay in the
        // off position just chosen.
        QVERIFY(face->ToggleOn());
        face->TsToggleAlarm_OnToggled(false);
        QCOMPARE(text(face.get(), "TbNextAlarm"), G::ResLoader().GetString(QStringLiteral("LblNoAlarms")));
        QVERIFY(!face->ToggleVisible());
        for (const Alarm& a : AlarmClockOps::GetAllAlarms()) QVERIFY2(!a.IsOn, qPrintable(a.Title));
    }

    void analogDialWithoutSecondHand()
    {
        TestSupport::TempDataDir data;
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 3, 6), QTime(6, 15, 29)));
        // ShowSeconds is switched on deliberately: the second hand must stay hidden even when the
        // preference asks for it.
        usePrefs([](Preferences& p) {
            p.ShowSeconds = true;
            p.SleepClockStyle = ClockStyle::Style3;
            p.ForegroundOpacity = 0.8;
        });
        G::IsInSleepMode = true;
        auto face = CreateFace<AnalogSleepClock>(*engine, QStringLiteral("AnalogSleepClock"));
        QVERIFY(face);
        TestSupport::Await(face->InitializeClock());
        QVERIFY(face->Dial());
        QQuickItem* second = item(face->Dial(), "SecondCanvas");
        QVERIFY(second);
        QVERIFY(!second->isVisible());
        clock->Advance(1000);
        QObject* hour = AnalogClock::RotationOf(item(face->Dial(), "HourCanvas"));
        // At 06:15:30 the hour hand stands at 6 × 30 + 15 × 0.5 = 187.5 degrees. Seconds don't
        // count; with them it would be 187.75.
        QCOMPARE(hour->property("angle").toDouble(), 187.5);
        // The expected 0.8 is the ForegroundOpacity set above; SleepClockBrightness keeps its
        // default in this test.
        QVERIFY(qAbs(el(face.get(), "MainClockGrid")->property("opacity").toDouble() - 0.8) < 1e-9);
        QCOMPARE(item(face->Dial(), "DialFace")->property("color").value<QColor>(), QColor(0xff, 0xa5, 0x00));
        // A new colour reaches the dial and the lines under it.
        G::Prefs->SleepClockColor = QStringLiteral("Red");
        // SetClockColor takes no argument: it reads the stored colour again and returns the one it
        // applied.
        QCOMPARE(face->SetClockColor(), QColor(Qt::red));
        QCOMPARE(item(face->Dial(), "DialFace")->property("color").value<QColor>(), QColor(Qt::red));
        QCOMPARE(el(face.get(), "TbFullDate")->property("color").value<QColor>(), QColor(Qt::red));
    }

    void timerStopsWhenRemoved_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("LED") << "SleepClockLed";
        QTest::newRow("analog") << "AnalogSleepClock";
    }
    void timerStopsWhenRemoved()
    {
        QFETCH(QString, type);
        TestSupport::TempDataDir data;
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 3, 6), QTime(6, 0, 0)));
        usePrefs([](Preferences& p) { p.SleepClockStyle = ClockStyle::Style2; });
        G::IsInSleepMode = true;
        // Declared before the face, so the face is destroyed first even when a check fails while
        // it still has this parent.
        QQuickItem host;
        QQmlComponent c(engine.get());
        c.setData(QStringLiteral("import Velmora\n%1 {}").arg(type).toUtf8(), QUrl(QStringLiteral("qrc:/sleep.qml")));
        // The caller owns what create() returns. If the QML fails to load or yields another type,
        // the cast gives null and the next check stops the test.
        std::unique_ptr<SleepClockBase> face(qobject_cast<SleepClockBase*>(c.create()));
        QVERIFY(face);
        face->setParentItem(&host);
        // StartClock and StopClock do nothing; InitializeClock starts the timer.
        face->StartClock();
        QVERIFY(!face->IsClockRunning());
        TestSupport::Await(face->InitializeClock());
        QVERIFY(face->IsClockRunning());
        face->StopClock();
        QVERIFY(face->IsClockRunning());
        // Losing the parent item is what counts as removal, and it has to stop the timer where
        // StopClock did not.
        face->setParentItem(nullptr);
        QVERIFY(!face->IsClockRunning());
        face->StartClock();
        // Three seconds pass to show that nothing starts the timer again after removal.
        clock->Advance(3000);
        QVERIFY(!face->IsClockRunning());
    }
};

// QTEST_MAIN creates the application object before the test object. The .moc include is needed
// because a class with Q_OBJECT is defined in this .cpp file.
QTEST_MAIN(TestSleepClocks)
#include "tst_SleepClocks.moc"
