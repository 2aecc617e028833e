// Background access and the three task registrations of the main page.
#include "AlarmOps/Models/C.h"
#include "Platform/BackgroundTask.h"
#include "Platform/Errors.h"
#include "Platform/TileUpdater.h"
#include "TestSupport.h"
#include "Velmora/Views/MainPage.h"
#include "Velmora/Views/MainPage_BgndTasks.h"

#include <QCoroTask>
#include <QtTest>

using namespace Platform;

namespace {
// A comparable snapshot of one registration. The defaulted equality covers each field, so a
// changed period, trigger or entry point fails a test just as a missing task does.
struct Row {
    QString Name, EntryPoint;
    bool Time;
    quint32 Period;
    SystemTriggerType System;
    bool OneShot;
    bool operator==(const Row&) const = default;
};

// Sorting by name makes the result independent of the order in which the tasks were registered,
// which differs between the tests below.
QList<Row> rows()
{
    QList<Row> out;
    for (const auto& r : BackgroundTaskRegistration::AllTasks())
        out.append({r.Name(), r.TaskEntryPoint(), r.Kind() == BackgroundTaskRegistration::TriggerKind::Time, r.PeriodMinutes(),
                    r.SystemTrigger(), r.OneShot()});
    std::sort(out.begin(), out.end(), [](const Row& a, const Row& b) { return a.Name < b.Name; });
    return out;
}

// Must stay in name order to match rows(). Fields foreign to a trigger kind hold neutral values:
// Invalid for a time trigger, period 0 for a system trigger.
const QList<Row> kExpected{
    {"AlarmsRenewalTask", "BgndNotifications.AlarmBackgroundTask", true, 60, SystemTriggerType::Invalid, false},
    {"TileNotificationUpdaterTimerTask", "LiveTileBgndTask.TileUpdaterTask", true, 180, SystemTriggerType::Invalid, false},
    {"TileSchedulerTaskUserPresent", "LiveTileBgndTask.TileUpdaterTask", false, 0, SystemTriggerType::UserPresent, false},
};
} // namespace

class TestRegistration : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { BackgroundExecutionManager::SetAccessStatusForTesting(std::nullopt); }

    void startRegistersThreeTasksOnceAndTheFirstTileSchedule()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 12, 19), QTime(10, 17, 42)));
        MainPage page;
        QCoro::waitFor(page.RequestPermissionAndStartBgndTasks());
        QCOMPARE(rows(), kExpected);
        // One tile per minute for four hours makes 240.
        QCOMPARE(TileUpdateManager::CreateTileUpdaterForApplication().GetScheduledTileNotifications().size(), 240);
        // A second start of the app registers nothing twice.
        QCoro::waitFor(page.RequestPermissionAndStartBgndTasks());
        QCOMPARE(rows(), kExpected);
    }

    // Registers the tasks one by one and the alarm task twice. A check that stopped at just any
    // existing task would leave out the later ones; no check at all would double the last.
    void eachRegistrationChecksItsOwnName()
    {
        TestSupport::TempDataDir dir;
        MainPageBgndTasks::RegisterUserIsPresentBackgroundTask();
        MainPageBgndTasks::StartLiveTileBackgroundTask();
        MainPageBgndTasks::StartAlarmBackgroundTask();
        MainPageBgndTasks::StartAlarmBackgroundTask();
        QCOMPARE(rows(), kExpected);
    }

    void timeTriggersRunAtMostEveryFifteenMinutes()
    {
        QVERIFY_THROWS_EXCEPTION(ArgumentOutOfRangeError, TimeTrigger(14, false));
        // Name and entry point are filled in, so the absent trigger is what Register has to
        // refuse.
        BackgroundTaskBuilder noTrigger;
        noTrigger.SetName("x");
        noTrigger.SetTaskEntryPoint("y");
        QVERIFY_THROWS_EXCEPTION(PlatformError, noTrigger.Register());
    }
};

QTEST_MAIN(TestRegistration)
#include "tst_Registration.moc"
