/*
 * Checks how the background task turns stored alarm records into scheduled toasts, and how Ops
 * reads, snoozes and dismisses those records. A test opens a fresh data folder, most then install
 * a manual clock, store alarms with putAlarm, call run and compare the outcome with scheduled.
 * Regular alarms sit under "RK" keys and snoozed copies under "SZ" keys, and both carry the same
 * alarm id. The folder and clock must exist before the alarms are stored and the task runs,
 * because the records and the current time are reached through shared objects.
 */
#include "BgndNotifications/AlarmBackgroundTask.h"
#include "BgndNotifications/Ops.h"
#include "Platform/Clock.h"
#include "Platform/LocalSettings.h"
#include "StoredValues.h"
#include "Platform/ToastNotifier.h"
#include "TestSupport.h"

#include <QtTest>

using namespace Platform;
using BgndNotifications::Ops;

namespace {
// 2026-12-19 is a Saturday.
const QDate kSaturday(2026, 12, 19);

// The key and the id are separate arguments so that a regular alarm and its snoozed copy can share
// an id, as RK1 and SZ1 do with "1".
void putAlarm(const QString& key, const QString& id, const QDateTime& time, const QString& schedule, bool on = true,
              const QString& recurrence = "Repeating")
{
    CompositeValue c = TestSupport::AlarmRecord(id, time.toString("MM/dd/yyyy HH:mm:ss"));
    // These inserts rely on Insert replacing the values that AlarmRecord has already set under the
    // same names.
    c.Insert("IsOn", PropertyValue::FromBoolean(on));
    c.Insert("AlarmContent", PropertyValue::FromString("Content " + id));
    c.Insert("AlarmSchedule", PropertyValue::FromString(schedule));
    c.Insert("AlarmRecurrenceType", PropertyValue::FromString(recurrence));
    LocalSettings::Current().Insert(key, PropertyValue::FromComposite(c));
}

// Renders toasts as "id@time", for example "1@2026-12-19 07:00:00". Nothing is sorted here, so the
// comparisons also pin the notifier's order, which the tests expect to be by delivery time.
QStringList scheduled()
{
    QStringList out;
    for (const auto& t : ToastNotificationManager::CreateToastNotifier().GetScheduledToastNotifications())
        out << t.Id() + "@" + t.DeliveryTime().toString("yyyy-MM-dd HH:mm:ss");
    return out;
}

void run()
{
    BackgroundTaskInstance instance("t");
    BgndNotifications::AlarmBackgroundTask().Run(instance);
}
} // namespace

class TestRenewal : public QObject {
    Q_OBJECT
private slots:
    // The rows sit on both sides of the start of the alarm's minute. One second before 07:00 the
    // toast is still scheduled; at 07:00:20 the minute has begun, and neither today's nor
    // tomorrow's 07:00 is added.
    void runAroundTheAlarmMinute_data()
    {
        QTest::addColumn<QTime>("runAt");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("06:59 schedules 07:00:00") << QTime(6, 59) << QStringList{"1@2026-12-19 07:00:00"};
        QTest::newRow("06:59:59 schedules 07:00:00") << QTime(6, 59, 59) << QStringList{"1@2026-12-19 07:00:00"};
        QTest::newRow("07:00:20 leaves it") << QTime(7, 0, 20) << QStringList{};
        QTest::newRow("07:00:30 leaves it") << QTime(7, 0, 30) << QStringList{};
    }
    void runAroundTheAlarmMinute()
    {
        QFETCH(QTime, runAt);
        QFETCH(QStringList, expected);
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(kSaturday, runAt));
        // The 2020 date is deliberately far from the clock's date: a repeating alarm contributes
        // its time of day, and the day comes from the schedule.
        putAlarm("RK1", "1", QDateTime(QDate(2020, 1, 1), QTime(7, 0)), "Daily");
        run();
        QCOMPARE(scheduled(), expected);
    }

    // A repeating alarm is decided by its day names and a one-time alarm by its stored date. An
    // empty schedule therefore means no day at all for the first and does not matter for the
    // second.
    void scheduleDays_data()
    {
        QTest::addColumn<QString>("schedule");
        QTest::addColumn<QString>("recurrence");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("renewed");
        QTest::newRow("Daily") << "Daily" << "Repeating" << QDate(2020, 1, 1) << true;
        QTest::newRow("Sat on Saturday") << "Sat" << "Repeating" << QDate(2020, 1, 1) << true;
        QTest::newRow("Mon, Wed on Saturday") << "Mon, Wed" << "Repeating" << QDate(2020, 1, 1) << false;
        QTest::newRow("empty schedule") << "" << "Repeating" << QDate(2020, 1, 1) << false;
        QTest::newRow("one-time today") << "" << "OneTime" << kSaturday << true;
        QTest::newRow("one-time yesterday") << "" << "OneTime" << kSaturday.addDays(-1) << false;
    }
    void scheduleDays()
    {
        QFETCH(QString, schedule);
        QFETCH(QString, recurrence);
        QFETCH(QDate, date);
        QFETCH(bool, renewed);
        TestSupport::TempDataDir dir;
        // At 08:00 the 09:30 alarm is still 90 minutes ahead today, so the row's schedule,
        // recurrence and date alone decide whether it is renewed.
        TestSupport::ScopedManualClock clock(QDateTime(kSaturday, QTime(8, 0)));
        putAlarm("RK9", "9", QDateTime(date, QTime(9, 30)), schedule, true, recurrence);
        run();
        QCOMPARE(scheduled().size(), renewed ? 1 : 0);
    }

    void switchedOffAlarmIsNeitherRenewedNorWithdrawn()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(kSaturday, QTime(8, 0)));
        putAlarm("RK5", "5", QDateTime(QDate(2020, 1, 1), QTime(9, 0)), "Daily", false);
        // The toast is put into the schedule by hand under the alarm's id. If the task withdrew
        // toasts of switched-off alarms, or renewed them, the list compared below would differ.
        ScheduledToastNotification old(QDomDocument(), QDateTime(kSaturday, QTime(9, 0)));
        old.SetId("5");
        ToastNotificationManager::CreateToastNotifier().AddToSchedule(old);
        run();
        QCOMPARE(scheduled(), QStringList{"5@2026-12-19 09:00:00"});
    }

    void noAlarmFallsBetweenRenewalsAcrossMidnight()
    {
        TestSupport::TempDataDir dir;
        // The run is 30 minutes before midnight. Expected are 00:15 and 00:40 on the next day but
        // not 06:00, six and a half hours ahead. The next test does expect a toast 14 hours ahead
        // on the same day, so the horizon limits only what lies past midnight.
        TestSupport::ScopedManualClock clock(QDateTime(kSaturday, QTime(23, 30)));
        putAlarm("RK1", "1", QDateTime(QDate(2020, 1, 1), QTime(0, 15)), "Daily");      // tomorrow, within the horizon
        putAlarm("RK2", "2", QDateTime(QDate(2020, 1, 1), QTime(6, 0)), "Daily");       // tomorrow, beyond it
        // The pair at 00:40 shows that the schedule is matched against the day the alarm rings,
        // Sunday, and not against the Saturday on which the task runs.
        putAlarm("RK3", "3", QDateTime(QDate(2020, 1, 1), QTime(0, 40)), "Sun");        // Sunday only
        putAlarm("RK4", "4", QDateTime(QDate(2020, 1, 1), QTime(0, 40)), "Sat");        // not on Sunday
        // A snoozed copy whose time is after midnight keeps its exact instant.
        putAlarm("SZ7", "7", QDateTime(kSaturday.addDays(1), QTime(0, 3, 27)), "Daily");
        run();
        QCOMPARE(scheduled(), (QStringList{"7@2026-12-20 00:03:27", "1@2026-12-20 00:15:00", "3@2026-12-20 00:40:00"}));
    }

    void snoozedCopyKeepsItsToastNextToTheRegularAlarm()
    {
        // The regular alarm is still in its minute and the copy rings five minutes later:
        // renewing the regular alarm must not withdraw the copy's toast.
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(kSaturday, QTime(7, 0, 30)));
        putAlarm("RK1", "1", QDateTime(QDate(2020, 1, 1), QTime(7, 0)), "Daily");
        // Both records have id "1", so their toasts do too. Withdrawing by id alone while handling
        // RK1 would also take away this one.
        putAlarm("SZ1", "1", QDateTime(kSaturday, QTime(7, 5, 30)), "Daily");
        putAlarm("RK2", "2", QDateTime(QDate(2020, 1, 1), QTime(21, 0)), "Daily");
        putAlarm("SZ2", "2", QDateTime(kSaturday, QTime(7, 9, 0)), "Daily");
        run();
        QCOMPARE(scheduled(), (QStringList{"1@2026-12-19 07:05:30", "2@2026-12-19 07:09:00", "2@2026-12-19 21:00:00"}));
        run();   // a second run changes nothing
        QCOMPARE(scheduled().size(), 3);
    }

    void allAlarmsDisabledWithdrawsEverything()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(kSaturday, QTime(6, 0)));
        putAlarm("RK1", "1", QDateTime(QDate(2020, 1, 1), QTime(7, 0)), "Daily");
        putAlarm("SZ1", "1", QDateTime(kSaturday, QTime(6, 5)), "Daily");
        run();
        // Makes sure there is something to withdraw, as the empty list at the end would otherwise
        // prove nothing.
        QCOMPARE(scheduled().size(), 2);
        CompositeValue prefs;
        // The flag is stored as the Int32 1, not as a boolean, and AreAllAlarmsDisabled must still
        // read it as true.
        prefs.Insert("AllAlarmsDisabled", PropertyValue::FromInt32(1));
        LocalSettings::Current().Insert("LocalPrefs", PropertyValue::FromComposite(prefs));
        QVERIFY(Ops::AreAllAlarmsDisabled());
        run();
        QCOMPARE(scheduled(), QStringList{});
    }

    void unreadableRecordsAreSkipped()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(kSaturday, QTime(6, 0)));
        putAlarm("RK1", "1", QDateTime(QDate(2020, 1, 1), QTime(7, 0)), "Daily");
        // This composite is switched on and has an id but no time or schedule, while RK3 is not a
        // composite at all. Neither may stop the records after them from being renewed.
        CompositeValue bad;
        bad.Insert("IsOn", PropertyValue::FromBoolean(true));
        bad.Insert("AlarmId", PropertyValue::FromString("2"));
        LocalSettings::Current().Insert("RK2", PropertyValue::FromComposite(bad));
        LocalSettings::Current().Insert("RK3", PropertyValue::FromString("not a record"));
        putAlarm("xRKy", "4", QDateTime(QDate(2020, 1, 1), QTime(8, 0)), "Daily");   // "RK" inside the key
        run();
        QCOMPARE(scheduled(), (QStringList{"1@2026-12-19 07:00:00", "4@2026-12-19 08:00:00"}));
    }

    void invariantTimeReadsTheSameInAnyLocale()
    {
        TestSupport::TempDataDir dir;
        // The stored text is "03/07/2017 06:30:00", month first. Reading it with the default
        // locale's rules could fail or swap day and month, so 7 March must come out under German
        // settings too.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        putAlarm("RK1", "1", QDateTime(QDate(2017, 3, 7), QTime(6, 30)), "Daily");
        const auto a = Ops::MapCompositeToAlarm(*LocalSettings::Current().Lookup("RK1"));
        // The default locale is process-wide, so it is put back before the checks: a failing
        // QVERIFY returns at once and would leave German set for later tests.
        QLocale::setDefault(QLocale::c());
        QVERIFY(a.has_value());
        QCOMPARE(a->TimeOfDay().time(), QTime(6, 30));
        QCOMPARE(a->TimeOfDay().date(), QDate(2017, 3, 7));
        QCOMPARE(a->ToastSoundId(), 3);
    }

    void snoozeWritesTheCopyAndDismissRemovesIt()
    {
        TestSupport::TempDataDir dir;
        putAlarm("RK8", "8", QDateTime(QDate(2020, 1, 1), QTime(7, 0)), "Daily");
        // The time is handed to SnoozeAlarm directly, so this test needs no manual clock.
        const QDateTime now(kSaturday, QTime(7, 0, 12));
        QVERIFY(Ops::SnoozeAlarm("8", 10, now));
        QVERIFY(Ops::SnoozeAlarm("8", 5, now));   // a second snooze replaces the copy
        const auto sz = LocalSettings::Current().Lookup("SZ8");
        QVERIFY(sz.has_value());
        // 07:00:12 plus the second snooze of 5 minutes gives 07:05:12, seconds kept. Adding to the
        // first copy instead would have given 07:15:12.
        QCOMPARE(sz->GetComposite().At("AlarmTime").ToString(), QStringLiteral("12/19/2026 07:05:12"));
        // The image and title come from the regular record, so the copy carries its other fields
        // along and not just a new time.
        QCOMPARE(sz->GetComposite().At("AlarmImageSrc").ToString(), QStringLiteral("ms-appx:///Assets/Images/alarm.png"));
        QCOMPARE(sz->GetComposite().At("AlarmTitle").ToString(), QStringLiteral("Alarm 8"));
        QCOMPARE(LocalSettings::Current().KeysWithPrefix("SZ").size(), 1);
        // An id with no stored alarm makes SnoozeAlarm answer false.
        QVERIFY(!Ops::SnoozeAlarm("404", 5, now));
        Ops::DismissAlarm("8");
        QVERIFY(!LocalSettings::Current().HasKey("SZ8"));
        // Dismissing removes the copy only; the regular alarm must stay to ring on its next day.
        QVERIFY(LocalSettings::Current().HasKey("RK8"));
    }
};

QTEST_GUILESS_MAIN(TestRenewal)
#include "tst_Renewal.moc"
