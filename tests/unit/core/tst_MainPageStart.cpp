// The main page's start: a step that fails is logged and every later step still runs, in order,
// so that the clock shows and alarms ring; and an occurrence that neither process rang, at most
// the late limit overdue, rings in the window at the start and on a restart.
#include "AlarmOps/AlarmClockOps.h"
#include "AlarmOps/G.h"
#include "AlarmOps/Models/Preferences.h"
#include "Helpers/ClockTimer.h"
#include "Platform/AppData.h"
#include "Platform/Clock.h"
#include "Platform/Database.h"
#include "Platform/LightSensor.h"
#include "Platform/OccurrenceLedger.h"
#include "MainPageHost.h"
#include "TestSupport.h"
#include "Velmora/Views/AlarmPopup.h"
#include "Velmora/Views/MainPage.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>
#include <stdexcept>

using AlarmOps::AlarmClockOps;
using AlarmOps::Models::Alarm;
using namespace AlarmOps::Models::Enums;

namespace {
const QDate kMonday(2026, 5, 4);

// The cold start's steps in their order (the home location is set, so its dialog is not shown).
const QStringList kColdStartSteps{"LoadPreferences",
                                  "DeleteStaleSnoozedAlarms",
                                  "StopToastNotifications",
                                  "StartMainTimer",
                                  "SetClockOpacity",
                                  "StartClock",
                                  "LoadNextAlarmForDisplay",
                                  "LoadMainClock",
                                  "DoFirstStartTasks",
                                  "RequestPermissionAndStartBgndTasks",
                                  "UpdateHomeCountryCode",
                                  "ReloadWeather",
                                  "InitializePlayer",
                                  "StartThemes",
                                  "ShowRatingMessage"};

struct Page : TestSupport::MainPageHost {
    Page() : MainPageHost(NotLoaded) {}
};

Alarm makeAlarm(const QString& title, QTime t) { return TestSupport::StoreDailyAlarm(title, QDateTime(kMonday, t)); }

void runFor(Platform::ManualClock& clock, int seconds)
{
    for (int i = 0; i < seconds; ++i) {
        clock.Advance(1000);
        QCoreApplication::processEvents();
    }
}

QString ringing(const TestSupport::MainPageHost& p)
{
    AlarmPopup* popup = p.popup();
    return popup ? popup->CurrentAlarm().Title : QString();
}
} // namespace

class TestMainPageStart : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        TestSupport::ResetMainPageState();
        Platform::LightSensor::SetBackendFactoryForTesting([] { return nullptr; });
    }
    void cleanup() { Platform::LightSensor::SetBackendFactoryForTesting(nullptr); }

    void failedStepLeavesTheRestRunning_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::newRow("none") << QString();
        for (const QString& step : kColdStartSteps) QTest::newRow(qPrintable(step)) << step;
    }

    // Whichever step throws, every step after it runs in the same order: the timer ticks, the
    // clock face shows, the next alarm is shown, and the alarm of the next minute rings.
    void failedStepLeavesTheRestRunning()
    {
        QFETCH(QString, failing);
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(kMonday, QTime(7, 29, 50)));
        makeAlarm("Wake up", QTime(7, 30));
        Page p;
        QVERIFY(p.page);
        QStringList attempted;
        p.page->SetStartStepHookForTesting([&](const char* step) {
            attempted << QString::fromLatin1(step);
            if (failing == QLatin1String(step)) throw std::runtime_error("made to fail");
        });
        QSignalSpy finished(p.page, &MainPage::StartAppFinished);
        if (!failing.isEmpty()) QTest::ignoreMessage(QtWarningMsg, QRegularExpression("step " + failing + " failed: made to fail"));
        p.page->MainPage_Loaded();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
        QCOMPARE(attempted, kColdStartSteps);

        QCOMPARE(p.page->MainTimer().IsRunning(), failing != "StartMainTimer");
        QCOMPARE(p.page->GetClockView() != nullptr, failing != "LoadMainClock");
        QCOMPARE(p.menu.ShowNextAlarmCalls > 0, failing != "LoadNextAlarmForDisplay");
        if (failing == "StartMainTimer") return;
        runFor(*clock, 11);
        QCOMPARE(ringing(p), QString("Wake up"));
    }

    // The store cannot be opened at all: every step that reads it fails, and the page still
    // starts its timer and shows its clock face.
    void unreadableStoreStillShowsTheClock()
    {
        TestSupport::TempDataDir dir;
        Platform::Database::CloseForTesting();
        QVERIFY(QDir().mkpath(Platform::AppData::SettingsDatabasePath()));   // a folder where the file belongs
        TestSupport::ScopedManualClock clock(QDateTime(kMonday, QTime(7, 29, 50)));
        Page p;
        QVERIFY(p.page);
        QSignalSpy finished(p.page, &MainPage::StartAppFinished);
        p.page->MainPage_Loaded();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
        QVERIFY(p.page->MainTimer().IsRunning());
        QVERIFY(p.page->GetClockView());
        Platform::Database::CloseForTesting();
    }

    void missedAlarmRingsAtTheStart_data()
    {
        QTest::addColumn<QTime>("alarmAt");
        QTest::addColumn<bool>("rungByAgent");
        QTest::addColumn<bool>("restart");
        QTest::addColumn<bool>("rings");
        // The start is at 07:30:20.
        QTest::newRow("5 minutes overdue") << QTime(7, 25) << false << false << true;
        QTest::newRow("9 minutes overdue") << QTime(7, 21) << false << false << true;
        QTest::newRow("11 minutes overdue") << QTime(7, 19) << false << false << false;
        QTest::newRow("3 hours overdue") << QTime(4, 30) << false << false << false;
        QTest::newRow("rung by the agent") << QTime(7, 25) << true << false << false;
        QTest::newRow("restart, 5 minutes overdue") << QTime(7, 25) << false << true << true;
        QTest::newRow("restart, rung by the agent") << QTime(7, 25) << true << true << false;
    }

    void missedAlarmRingsAtTheStart()
    {
        QFETCH(QTime, alarmAt);
        QFETCH(bool, rungByAgent);
        QFETCH(bool, restart);
        QFETCH(bool, rings);
        TestSupport::TempDataDir dir;
        const QDateTime start(kMonday, QTime(7, 30, 20));
        TestSupport::ScopedManualClock clock(restart ? start.addSecs(-30 * 60) : start);
        const Alarm a = makeAlarm("Missed", alarmAt);
        Page p;
        QVERIFY(p.page);
        if (restart) {
            // The window was shown long before and hidden; nothing rang while it was away.
            p.page->MainPage_Loaded();
            runFor(*clock, 3);
            QVERIFY(ringing(p).isEmpty());
            p.page->StopApp();
            clock->SetNow(start);
        }
        if (rungByAgent) {
            const auto o = AlarmClockOps::GetRingingOccurrence(AlarmClockOps::GetAlarmById(a.AlarmId).value());
            QVERIFY(o);
            QCOMPARE(o->Time, alarmAt);
            QVERIFY(Platform::OccurrenceLedger::TryMarkRung(*o, start.addSecs(-60).toMSecsSinceEpoch(), "agent"));
        }
        if (restart)
            p.page->StartApp(true);
        else
            p.page->MainPage_Loaded();
        runFor(*clock, 3);
        QCOMPARE(ringing(p), rings ? QString("Missed") : QString());
        if (!rings) return;
        // Rung once: the next minute's check does not ring it again.
        p.popup()->BtnDismiss_OnClick();
        QCoreApplication::processEvents();
        runFor(*clock, 60);
        QVERIFY(ringing(p).isEmpty());
    }
};

QTEST_MAIN(TestMainPageStart)
#include "tst_MainPageStart.moc"
