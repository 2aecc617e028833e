/*
 * Checks which alarms the AlarmClockOps queries return at a given moment, and in what order. The
 * helpers write alarms through CreateAlarm and SnoozeAlarm into the settings store, the manual
 * clock fixes the current time, and the tests compare the titles that come back, snoozed copies
 * being marked. A test that stores alarms first creates its own TempDataDir, so its records stay
 * apart from those of other tests. Two tests also edit the stored records directly, to show that
 * listings depend on the store and not on earlier answers. The last two exercise formatting and
 * weekday helpers and need no store.
 */
#include "AlarmOps/AlarmClockOps.h"
#include "AlarmOps/G.h"
#include "AlarmOps/Models/Preferences.h"
#include "Platform/Clock.h"
#include "Platform/LocalSettings.h"
#include "Platform/PropertyValue.h"
#include "AlarmTestUtil.h"
#include "TestSupport.h"

#include <QLocale>
#include <QtTest>

using AlarmOps::AlarmClockOps;
using AlarmOps::Models::Alarm;
using namespace AlarmOps::Models::Enums;

namespace {
// 2026-05-04 is a Monday.
const QDate kMonday(2026, 5, 4);

// The date of 1 January is only a carrier: for a repeating alarm the time of day and the schedule
// decide, so it is due in May as well. Callers use the AlarmId of the returned copy to find the
// stored record under "RK" plus that id.
Alarm repeating(const QString& title, QTime t, const QString& schedule = "Daily", bool on = true)
{
    Alarm a;
    a.IsOn = on;
    a.Title = title;
    a.TimeOfDay = QDateTime(QDate(2026, 1, 1), t);
    a.SnoozeIntervalInMinutes = 5;
    a.AlarmSchedule = schedule;
    a.AlarmSoundFileName = "Morning Chimes.ogg";
    a.RecurrenceType = AlarmRecurrenceType::Repeating;
    AlarmClockOps::CreateAlarm(a, std::nullopt, AlarmType::Regular, false);
    return a;
}

// Here the full date matters, unlike in repeating. No schedule is set.
Alarm oneTime(const QString& title, const QDateTime& when, bool on = true)
{
    Alarm a;
    a.IsOn = on;
    a.Title = title;
    a.TimeOfDay = when;
    a.SnoozeIntervalInMinutes = 5;
    a.RecurrenceType = AlarmRecurrenceType::OneTime;
    AlarmClockOps::CreateAlarm(a, std::nullopt, AlarmType::Regular, false);
    return a;
}

// Takes the alarm by value, so the caller's copy keeps its own time. SnoozeAlarm stores a separate
// snoozed record, and the regular alarm remains in the store beside it.
Alarm snoozeCopy(Alarm a, const QDateTime& until)
{
    a.TimeOfDay = until;
    AlarmClockOps::SnoozeAlarm(a);
    return a;
}

QStringList titles(const QList<Alarm>& list) { return AlarmTest::Titles(list); }
} // namespace

class TestAlarmQueries : public QObject {
    Q_OBJECT
private slots:
    // Fresh preferences for each test, as some of them switch to the 12 hour format.
    void init() { G::Prefs = std::make_shared<AlarmOps::Models::Preferences>(); }

    // An alarm is due for its whole minute, from 07:30:00 to 07:30:59, and counts as upcoming for
    // just as long. At 07:31:00 both lists are empty, although the daily alarm will ring again
    // tomorrow.
    void currentMinuteIsDueAndNotPast()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(kMonday, QTime(7, 30, 0)));
        repeating("a", QTime(7, 30));
        QCOMPARE(titles(AlarmClockOps::GetAlarmsThisMinute()), QStringList{"a"});
        QCOMPARE(titles(AlarmClockOps::GetNextActiveAlarms(false, true, false)), QStringList{"a"});
        clock->SetNow(QDateTime(kMonday, QTime(7, 30, 59)));
        QCOMPARE(titles(AlarmClockOps::GetAlarmsThisMinute()), QStringList{"a"});
        clock->SetNow(QDateTime(kMonday, QTime(7, 31, 0)));
        QVERIFY(AlarmClockOps::GetAlarmsThisMinute().isEmpty());
        QVERIFY(AlarmClockOps::GetNextActiveAlarms(false, true, false).isEmpty());
    }

    // Offsets count from Monday, so 2 is Wednesday, 5 Saturday and 6 Sunday. An empty schedule
    // means no day at all, not every day.
    void scheduleDays_data()
    {
        QTest::addColumn<QString>("schedule");
        QTest::addColumn<int>("dayOffset");   // from Monday
        QTest::addColumn<bool>("due");
        QTest::newRow("Mon,Wed on Mon") << "Mon, Wed" << 0 << true;
        QTest::newRow("Mon,Wed on Tue") << "Mon, Wed" << 1 << false;
        QTest::newRow("Mon,Wed on Wed") << "Mon, Wed" << 2 << true;
        QTest::newRow("Mon,Wed on Sun") << "Mon, Wed" << 6 << false;
        QTest::newRow("empty") << "" << 0 << false;
        QTest::newRow("Daily on Sat") << "Daily" << 5 << true;
    }
    // Clock and alarm both stand at 06:00, so the weekday alone decides the result.
    void scheduleDays()
    {
        QFETCH(QString, schedule);
        QFETCH(int, dayOffset);
        QFETCH(bool, due);
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(kMonday.addDays(dayOffset), QTime(6, 0, 0)));
        repeating("r", QTime(6, 0), schedule);
        QCOMPARE(AlarmClockOps::GetAlarmsThisMinute().size(), due ? 1 : 0);
    }

    // The alarm has the same hour and minute as the clock but yesterday's date, so it is neither
    // due nor upcoming. Its record stays: it is still listed among all regular alarms and under
    // its own day.
    void oneTimeAlarmFromYesterday()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(kMonday, QTime(9, 0, 0)));
        oneTime("old", QDateTime(kMonday.addDays(-1), QTime(9, 0)));
        QVERIFY(AlarmClockOps::GetAlarmsThisMinute().isEmpty());
        QVERIFY(AlarmClockOps::GetNextActiveAlarms(false, false, true).isEmpty());
        QVERIFY(!AlarmClockOps::GetNextAlarmForDisplay(true));
        QCOMPARE(AlarmClockOps::GetAllRegularAlarms().size(), 1);
        // Asked with midnight for an alarm at 09:00: only the calendar day has to match.
        QCOMPARE(AlarmClockOps::GetOneTimeAlarmsForDate(QDateTime(kMonday.addDays(-1), QTime(0, 0))).size(), 1);
        QVERIFY(AlarmClockOps::GetAllFutureOneTimeAlarms().isEmpty());
    }

    // Switching an alarm off hides it from the queries that lead to ringing, while the lists for
    // the calendar still show it. Its time equals the current time here, so the current minute
    // still counts as future.
    void switchedOffAlarmOnlyInCalendarLists()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(kMonday, QTime(8, 0, 0)));
        oneTime("off", QDateTime(kMonday, QTime(8, 0)), false);
        QVERIFY(AlarmClockOps::GetNextActiveAlarms(false, false, false).isEmpty());
        QVERIFY(AlarmClockOps::GetAlarmsThisMinute().isEmpty());
        QCOMPARE(AlarmClockOps::GetOneTimeAlarmsForDate(QDateTime(kMonday, QTime(12, 0))).size(), 1);
        QCOMPARE(AlarmClockOps::GetAllFutureOneTimeAlarms().size(), 1);
    }

    // Time including seconds is compared first, so "b" at 07:00:30 comes last although it was
    // stored first. Only on equal times does the kind decide, which puts "a" before the snoozed
    // "x". The regular "x" at 06:55 is not due and does not appear.
    void sameMinuteOrderRegularBeforeSnoozed()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(kMonday, QTime(7, 0, 0)));
        const Alarm b = repeating("b", QTime(7, 0, 30));
        const Alarm x = repeating("x", QTime(6, 55));
        snoozeCopy(x, QDateTime(kMonday, QTime(7, 0, 0)));
        repeating("a", QTime(7, 0, 0));
        const QStringList got = titles(AlarmClockOps::GetAlarmsThisMinute());
        QCOMPARE(got, (QStringList{"a", "x(SZ)", "b"}));   // a and x(SZ) both at 07:00:00: regular first
    }

    void snoozedCopyIsDueAndStaleByFullDateAndTime()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(kMonday, QTime(23, 58, 10)));
        const Alarm a = repeating("late", QTime(23, 58));
        snoozeCopy(a, QDateTime(kMonday, QTime(23, 58, 10)).addSecs(5 * 60));   // 00:03:10 tomorrow
        clock->SetNow(QDateTime(kMonday, QTime(23, 59, 0)));
        // At 23:59 the copy's clock time of 00:03:10 looks long past; only its date shows that it
        // lies ahead.
        AlarmClockOps::DeleteStaleSnoozedAlarms();
        QCOMPARE(AlarmClockOps::GetSnoozedAlarms().size(), 1);   // not stale before midnight
        clock->SetNow(QDateTime(kMonday.addDays(1), QTime(0, 3, 0)));
        // The clock is at 00:03:00, ten seconds before the copy's exact time. Being due goes by
        // the minute here, too.
        QCOMPARE(titles(AlarmClockOps::GetAlarmsThisMinute()), QStringList{"late(SZ)"});

        // a copy left over from yesterday is stale today and never due at its hour and minute
        clock->SetNow(QDateTime(kMonday.addDays(2), QTime(0, 3, 0)));
        QVERIFY(AlarmClockOps::GetAlarmsThisMinute().isEmpty());
        AlarmClockOps::DeleteStaleSnoozedAlarms();
        QVERIFY(AlarmClockOps::GetSnoozedAlarms().isEmpty());
        // Deleting stale copies leaves the regular alarm they were made from in place.
        QVERIFY(AlarmClockOps::GetAlarmById(a.AlarmId));
    }

    // The search for the next alarm crosses midnight: from Monday 22:00, Tuesday 06:30 comes
    // before next Monday 06:00. Once alarms for the same evening exist, 22:30 wins over 23:15
    // although it was stored later.
    void nextAlarmForDisplay()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(kMonday, QTime(22, 0, 0)));
        oneTime("next week", QDateTime(kMonday.addDays(7), QTime(6, 0)));
        repeating("weekdays", QTime(6, 30), "Tue, Wed");   // nothing left today
        QCOMPARE(AlarmClockOps::GetNextAlarmForDisplay(true)->Title, QString("weekdays"));
        repeating("tonight", QTime(23, 15));
        repeating("sooner", QTime(22, 30));
        QCOMPARE(AlarmClockOps::GetNextAlarmForDisplay(true)->Title, QString("sooner"));
    }

    // Another process (the agent) writes the same records: every listing sees its writes.
    void listingsSeeWritesMadeBehindTheirBack()
    {
        TestSupport::TempDataDir dir;
        const Alarm a = repeating("before", QTime(6, 0));
        QCOMPARE(titles(AlarmClockOps::GetAllRegularAlarms()), QStringList{"before"});
        auto& s = Platform::LocalSettings::Current();
        // The composite is taken out, changed and inserted again under the same key, which stands
        // in for a write by the other process.
        auto c = s.At("RK" + a.AlarmId).GetComposite();
        c.Insert("AlarmTitle", Platform::PropertyValue::FromString("after"));
        s.Insert("RK" + a.AlarmId, Platform::PropertyValue::FromComposite(c));
        QCOMPARE(titles(AlarmClockOps::GetAllRegularAlarms()), QStringList{"after"});
        // The display text follows the current preference as well, so it is made when the list is
        // read and not taken from the time the alarm was saved.
        G::Prefs->Use12HourFormat = true;
        QVERIFY(AlarmClockOps::GetAllRegularAlarms().first().DisplayTime.startsWith("06:00 "));
        s.Remove("RK" + a.AlarmId);
        QVERIFY(AlarmClockOps::GetAllRegularAlarms().isEmpty());
    }

    // A key needs to contain "RK" somewhere, not to begin with it. The second entry has a matching
    // key but plain text as its value, and it must be skipped without disturbing the listing.
    void keyWithRkInTheMiddleIsListed()
    {
        TestSupport::TempDataDir dir;
        Alarm a = repeating("mid", QTime(6, 0));
        auto& s = Platform::LocalSettings::Current();
        const auto v = s.At("RK" + a.AlarmId);
        s.Remove("RK" + a.AlarmId);
        s.Insert("xxRKyy", v);
        s.Insert("notAnAlarmRK", Platform::PropertyValue::FromString("text"));
        QCOMPARE(titles(AlarmClockOps::GetAllRegularAlarms()), QStringList{"mid"});
    }

    // On the 12 hour clock 00:05 becomes 12:05 and 13:45 becomes 1:45, without a leading zero,
    // whereas the listing test above expects DisplayTime to begin with 06:00. The day-half texts
    // come from QLocale, so the rows hold under other locales.
    void displayFormat_data()
    {
        QTest::addColumn<bool>("use12");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("expected");
        const QLocale loc;
        QTest::newRow("12h 00:05") << true << QTime(0, 5) << "12:05 " + loc.amText();
        QTest::newRow("12h 13:45") << true << QTime(13, 45) << "1:45 " + loc.pmText();
        QTest::newRow("24h 00:05") << false << QTime(0, 5) << "00:05";
        QTest::newRow("24h 13:45") << false << QTime(13, 45) << "13:45";
    }
    void displayFormat()
    {
        QFETCH(bool, use12);
        QFETCH(QTime, time);
        QFETCH(QString, expected);
        G::Prefs->Use12HourFormat = use12;
        Alarm a;
        a.TimeOfDay = QDateTime(kMonday, time);
        QCOMPARE(*AlarmClockOps::GetAlarmDateTimeInDisplayFormat(a), expected);
        // No alarm gives no text, which is why the other calls can dereference the result.
        QVERIFY(!AlarmClockOps::GetAlarmDateTimeInDisplayFormat(std::nullopt));
        a.RecurrenceType = AlarmRecurrenceType::OneTime;
        const QString oneTimeText = *AlarmClockOps::GetAlarmDateTimeInDisplayFormat(a);
        // A one-time alarm puts its date in front of the same time text. Only the separator, the
        // ending and the year are checked, as the rest of the date may depend on the locale.
        QVERIFY2(oneTimeText.endsWith(", " + expected), qPrintable(oneTimeText));
        QVERIFY(oneTimeText.contains("2026"));
    }

    // An unknown day name gives 0 and no error. The future day test is strict: Thursday is day 4,
    // so it lies after day 3 but not after day 4, and Monday is behind both.
    void dayOfWeekHelpers()
    {
        QCOMPARE(AlarmClockOps::ConvertStringToDayOfWeek("Sat"), 6);
        QCOMPARE(AlarmClockOps::ConvertStringToDayOfWeek("Xyz"), 0);
        Alarm a;
        a.AlarmSchedule = "Mon, Thu";
        QVERIFY(AlarmClockOps::DoesRecurringAlarmContainFutureDay(a, 3));
        QVERIFY(!AlarmClockOps::DoesRecurringAlarmContainFutureDay(a, 4));
    }
};

// These tests show no windows, so a main function with a plain QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestAlarmQueries)
#include "tst_AlarmQueries.moc"
