// Daylight-saving days. This executable sets TZ=Europe/Berlin for itself (qputenv + tzset in
// main, before Qt reads the zone).
#include "AlarmOps/AlarmClockOps.h"
#include "AlarmOps/G.h"
#include "AlarmOps/Models/Preferences.h"
#include "Platform/Clock.h"
#include "Platform/LocalSettings.h"
#include "AlarmTestUtil.h"
#include "TestSupport.h"

#include <QtTest>
#include <ctime>

using AlarmOps::AlarmClockOps;
using AlarmOps::Models::Alarm;
using namespace AlarmOps::Models::Enums;

namespace {
const QDate kSpring(2026, 3, 29);   // 02:00 -> 03:00
const QDate kAutumn(2026, 10, 25);  // 03:00 -> 02:00

// Stores a daily alarm through CreateAlarm, as the app would, and returns the local copy. The five
// minute snooze interval goes into the record, but the autumn test works out its own snooze time.
Alarm daily(const QString& title, const QDateTime& t)
{
    Alarm a;
    a.IsOn = true;
    a.Title = title;
    a.TimeOfDay = t;
    a.AlarmSchedule = "Daily";
    a.SnoozeIntervalInMinutes = 5;
    AlarmClockOps::CreateAlarm(a, std::nullopt, AlarmType::Regular, false);
    return a;
}

QStringList titles(const QList<Alarm>& list) { return AlarmTest::Titles(list); }
} // namespace

class TestAlarmDst : public QObject {
    Q_OBJECT
private slots:
    // Fresh preferences for each test, so that a setting changed by one cannot reach the next.
    void init() { G::Prefs = std::make_shared<AlarmOps::Models::Preferences>(); }

    // Guards the premise of the other tests: one hour ahead of UTC before the change and two hours
    // after it. If the zone setting had not taken effect, the daylight-saving cases below would
    // prove nothing.
    void zoneIsBerlin()
    {
        QCOMPARE(QDateTime(kSpring, QTime(1, 0)).offsetFromUtc(), 3600);
        QCOMPARE(QDateTime(kSpring, QTime(4, 0)).offsetFromUtc(), 7200);
    }

    // One minute after 01:59 the wall clock reads 03:00, so no tick ever sees 02:30. The due query
    // must therefore work on the span since the last check, and return the skipped alarm ahead of
    // the one at 03:00.
    void springForwardRingsTheSkippedHour()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(kSpring, QTime(1, 59, 0)));
        // stored on the day itself at a time that does not exist: still readable
        daily("in the gap", QDateTime(kSpring, QTime(1, 30)).addSecs(3600));   // 01:30 + 1 h
        // One hour of elapsed time after 01:30 is 03:30 summer time, not 02:30, so the stored text
        // is overwritten by hand to get a time inside the gap. Taking the first RK key is only
        // right while a single alarm is stored, which is why "three" is created afterwards.
        auto& s = Platform::LocalSettings::Current();
        const QString key = s.KeysWithPrefix("RK").first();
        auto c = s.At(key).GetComposite();
        c.Insert("AlarmTime", Platform::PropertyValue::FromString("03/29/2026 02:30:00"));
        s.Insert(key, Platform::PropertyValue::FromComposite(c));
        daily("three", QDateTime(kSpring, QTime(3, 0)));
        QCOMPARE(AlarmClockOps::GetAllRegularAlarms().size(), 2);

        // Taken before the clock moves: it is the start of the span that the due query covers.
        const QDateTime last = clock->Now();
        clock->Advance(60 * 1000);
        QCOMPARE(clock->Now().time(), QTime(3, 0));
        QCOMPARE(titles(AlarmClockOps::GetAlarmsDueSince(last)), (QStringList{"in the gap", "three"}));
        // next day the 02:30 alarm rings at 02:30 again
        clock->SetNow(QDateTime(kSpring.addDays(1), QTime(2, 30)));
        QCOMPARE(titles(AlarmClockOps::GetAlarmsThisMinute()), QStringList{"in the gap"});
    }

    // The hour from 02:00 to 03:00 happens twice on this day. A daily alarm rings in the first
    // pass only, while a snooze that ends in the second pass must survive and ring there.
    void autumnRepeatedHourRingsOnceAndKeepsSnoozes()
    {
        TestSupport::TempDataDir dir;
        const QDateTime first0258 = QDateTime(kAutumn, QTime(2, 58, 0));   // the first (summer-time) 02:58
        // 02:58 is ambiguous on this day. The check pins it to the summer-time reading, on which
        // the later offsets from first0258 depend.
        QCOMPARE(first0258.offsetFromUtc(), 7200);
        TestSupport::ScopedManualClock clock(first0258.addSecs(-30 * 60));   // 02:28 summer time
        Alarm a = daily("half past two", QDateTime(kAutumn, QTime(2, 30)));

        QDateTime lastChecked = clock->Now();
        clock->Advance(2 * 60 * 1000);   // 02:30 summer time
        QCOMPARE(titles(AlarmClockOps::GetAlarmsDueSince(lastChecked)), QStringList{"half past two"});
        lastChecked = clock->Now();

        clock->AdvanceTo(first0258);
        Alarm s = a;
        s.TimeOfDay = clock->Now().addSecs(5 * 60);   // 02:03 winter time
        AlarmClockOps::SnoozeAlarm(s);
        clock->Advance(60 * 1000);   // 02:59 summer time
        // The wall clock shows 02:59 and the copy 02:03, so a comparison of clock times alone
        // would delete it as past. In elapsed time it is still four minutes ahead.
        AlarmClockOps::DeleteStaleSnoozedAlarms();
        QCOMPARE(AlarmClockOps::GetSnoozedAlarms().size(), 1);   // not past: it lies in the repeated hour
        lastChecked = clock->Now();

        clock->Advance(4 * 60 * 1000);   // 02:03 winter time
        QCOMPARE(clock->Now().time().hour(), 2);
        QCOMPARE(clock->Now().offsetFromUtc(), 3600);
        QCOMPARE(titles(AlarmClockOps::GetAlarmsDueSince(lastChecked)), QStringList{"half past two(SZ)"});
        // 32 minutes after the first 02:58 is the second 02:30. lastChecked still stands at 02:59
        // summer time, so the span also holds the snooze at 02:03, and neither alarm may be
        // returned again.
        clock->AdvanceTo(first0258.addSecs(32 * 60));   // 02:30 winter time
        QCOMPARE(clock->Now().time(), QTime(2, 30));
        QVERIFY(AlarmClockOps::GetAlarmsDueSince(lastChecked).isEmpty());   // rang already this day
        clock->AdvanceTo(QDateTime(kAutumn, QTime(3, 0)));
        QCOMPARE(titles(AlarmClockOps::GetAlarmsDueSince(lastChecked)), QStringList{});
    }

    // The tick comes 72 seconds after 07:30. The query by span still finds the alarm, whereas the
    // query for the current minute looks at 07:31 and finds nothing.
    void lateTickLosesNothing()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 5, 4), QTime(7, 29, 0)));
        daily("seven thirty", QDateTime(QDate(2026, 5, 4), QTime(7, 30)));
        const QDateTime last = clock->Now();
        clock->SetNow(QDateTime(QDate(2026, 5, 4), QTime(7, 31, 12)));   // the 07:30 tick never came
        QCOMPARE(titles(AlarmClockOps::GetAlarmsDueSince(last)), QStringList{"seven thirty"});
        QVERIFY(AlarmClockOps::GetAlarmsThisMinute().isEmpty());
    }
};

// Written out instead of using a QTest main macro, because the zone has to be in place before the
// application object exists.
int main(int argc, char** argv)
{
    qputenv("TZ", "Europe/Berlin");
    tzset();
    QCoreApplication app(argc, argv);
    TestAlarmDst t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_AlarmDst.moc"
