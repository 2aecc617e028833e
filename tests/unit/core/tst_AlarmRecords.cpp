// One table of stored alarm records read by the app's and the agent's readers alike.
#include "AlarmCore/C.h"
#include "StoredValues.h"
#include "AlarmCore/Record.h"
#include "AlarmOps/AlarmClockOps.h"
#include "AlarmOps/G.h"
#include "AlarmOps/Models/C.h"
#include "AlarmOps/Models/Preferences.h"
#include "BgndNotifications/AlarmBackgroundTask.h"
#include "BgndNotifications/C.h"
#include "BgndNotifications/Ops.h"
#include "Platform/Clock.h"
#include "Platform/LocalSettings.h"
#include "Platform/ToastNotifier.h"
#include "TestSupport.h"

#include <QtTest>
#include <ctime>

using AlarmOps::AlarmClockOps;
using namespace Platform;

namespace {
// 2026-03-29: clocks go from 02:00 to 03:00 (Europe/Berlin); 2026-10-25: from 03:00 back to 02:00.
CompositeValue record(const QString& id, const QString& time)
{
    // The picture's file name comes from the id, so record("1", ...) carries ".../alarms/1.png"
    // and a toast's image shows which record it was built from.
    CompositeValue c = TestSupport::AlarmRecord(id, time);
    c.Insert("AlarmImageSrc", PropertyValue::FromString("ms-appdata:///local/alarms/" + id + ".png"));
    return c;
}

// Flattens each pending toast to "id@delivery time", such as "1@2026-03-07 06:30:00", in the order
// the notifier returns them. Comparing the whole list therefore checks count, order and times at
// once.
QStringList scheduled()
{
    QStringList out;
    for (const auto& t : ToastNotificationManager::CreateToastNotifier().GetScheduledToastNotifications())
        out << t.Id() + "@" + t.DeliveryTime().toString("yyyy-MM-dd HH:mm:ss");
    return out;
}

QStringList messages;
// qInstallMessageHandler takes a plain function pointer, so the handler cannot capture anything
// and collects into the list above. While it is installed, messages of other categories are
// dropped.
void capture(QtMsgType, const QMessageLogContext& ctx, const QString& msg)
{
    if (QByteArray(ctx.category) == "velmora.alarm") messages << msg;
}
} // namespace

class TestAlarmRecords : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this before every data row as well as every test, so no row sees preferences
    // changed by an earlier one.
    void init() { G::Prefs = std::make_shared<AlarmOps::Models::Preferences>(); }

    void bothReadersAgree_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("change");   // "member=value", "-member" (removed) or ""
        QTest::addColumn<bool>("reads");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::newRow("valid") << "RK1" << "" << true << QDate(2026, 3, 7) << QTime(6, 30);
        // 02:30 does not exist on this date in Berlin, yet the record must still read as 02:30 and
        // not move to 03:30 or be rejected.
        QTest::newRow("gap time") << "RK1" << "AlarmTime=03/29/2026 02:30:00" << true << QDate(2026, 3, 29) << QTime(2, 30);
        // 02:30 happens twice on this date. Only date and wall time are compared, so the row does
        // not fix which of the two instants is meant.
        QTest::newRow("repeated-hour time") << "RK1" << "AlarmTime=10/25/2026 02:30:00" << true << QDate(2026, 10, 25) << QTime(2, 30);
        QTest::newRow("no seconds") << "RK1" << "AlarmTime=03/07/2026 06:30" << true << QDate(2026, 3, 7) << QTime(6, 30);
        // A number with trailing text must make the whole record unreadable; reading it as 5 would
        // fail this row.
        QTest::newRow("damaged member") << "RK1" << "SnoozeInterval=5x" << false << QDate() << QTime();
        QTest::newRow("damaged toast sound") << "RK1" << "AlarmToastSoundId=three" << false << QDate() << QTime();
        QTest::newRow("damaged time") << "RK1" << "AlarmTime=13/45/2026 06:30:00" << false << QDate() << QTime();
        QTest::newRow("missing member") << "RK1" << "-AlarmSoundFileName" << false << QDate() << QTime();
        QTest::newRow("missing time") << "RK1" << "-AlarmTime" << false << QDate() << QTime();
        QTest::newRow("unknown enum") << "RK1" << "AlarmRecurrenceType=Weekly" << false << QDate() << QTime();
        QTest::newRow("unknown sound type") << "RK1" << "AlarmSoundType=builtin" << false << QDate() << QTime();
        // The SZ key sends this row through the agent's snoozed listing. Its time lies on the day
        // after the clock's 7 March, and the 27 seconds must survive reading and writing back.
        QTest::newRow("snoozed copy over midnight") << "SZ1" << "AlarmTime=03/08/2026 00:03:27" << true << QDate(2026, 3, 8)
                                                    << QTime(0, 3, 27);
    }
    void bothReadersAgree()
    {
        QFETCH(QString, key);
        QFETCH(QString, change);
        QFETCH(bool, reads);
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        // The data root has to exist before the first write to LocalSettings, so that the listings
        // below count this row's record only.
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 3, 7), QTime(5, 0)));
        CompositeValue c = record("1", "03/07/2026 06:30:00");
        // "-AlarmTime" removes that member. "SnoozeInterval=5x" is split at its first "=", giving
        // the member name and its new text; an empty change leaves the record as built.
        if (change.startsWith('-')) c.Remove(change.mid(1));
        else if (!change.isEmpty()) c.Insert(change.section('=', 0, 0), PropertyValue::FromString(change.section('=', 1)));
        LocalSettings::Current().Insert(key, PropertyValue::FromComposite(c));
        const bool snoozed = key.startsWith("SZ");

        // The app: the mapping, the listing and the look-up by id.
        const auto app = AlarmClockOps::MapCompositeToAlarm(c);
        QCOMPARE(app.has_value(), reads);
        // No split by key here: the app's listing is expected to hold the snoozed copy as well as
        // the regular alarm.
        QCOMPARE(AlarmClockOps::GetAllAlarms().size(), reads ? 1 : 0);
        if (!snoozed) QCOMPARE(AlarmClockOps::GetAlarmById("1").has_value(), reads);
        // The agent: its mapping and its listing.
        const auto agent = BgndNotifications::Ops::MapCompositeToAlarm(PropertyValue::FromComposite(c));
        QCOMPARE(agent.has_value(), reads);
        QCOMPARE((snoozed ? BgndNotifications::Ops::GetSnoozedAlarms() : BgndNotifications::Ops::GetActiveRegularAlarms()).size(),
                 reads ? 1 : 0);
        // Rows that must not read end here, since both optionals are empty and the lines below
        // dereference them.
        if (!reads) return;
        QCOMPARE(app->TimeOfDay.date(), date);
        QCOMPARE(app->TimeOfDay.time(), time);
        QCOMPARE(agent->TimeOfDay().date(), date);
        QCOMPARE(agent->TimeOfDay().time(), time);
        // Matching date and time fields do not prove a usable value: a local QDateTime in the
        // skipped hour can hold 02:30 and still be invalid.
        QVERIFY(app->TimeOfDay.isValid());
        // Written back, the record keeps its wall time (and gains its seconds).
        const QString written = AlarmCore::WriteRecord(*app).At("AlarmTime").ToString();
        // For the "no seconds" row, "03/07/2026 06:30" comes back as "03/07/2026 06:30:00".
        QCOMPARE(written, date.toString("MM/dd/yyyy") + " " + time.toString("HH:mm:ss"));
    }

    void keysAreTheCoreSymbols()
    {
        // Addresses are compared, not texts, so a separate constant with the same spelling would
        // fail. A key renamed in one place thus cannot drift apart between app and agent.
        QCOMPARE(&AlarmOps::Models::C::AlarmTimeKey, &AlarmCore::C::AlarmTimeKey);
        QCOMPARE(&BgndNotifications::C::AlarmTimeKey, &AlarmCore::C::AlarmTimeKey);
        QCOMPARE(&BgndNotifications::C::RegularAlarmStorageKeyPrefix, &AlarmOps::Models::C::RegularAlarmStorageKeyPrefix);
        QCOMPARE(&BgndNotifications::C::DefaultAlarmImageSrc, &AlarmClockOps::DefaultAlarmImageSrc);
        QCOMPARE(BgndNotifications::Ops::RenewalHorizonMinutes, AlarmOps::AlarmToastOps::HandOverHorizonMinutes);
        QCOMPARE(AlarmClockOps::MaxCatchUpMinutes, BgndNotifications::Ops::MaxLateMinutes);
    }

    // One damaged record beside two good ones: the agent schedules both good ones, with their own
    // pictures; the damaged one hides itself only and is reported once with its key.
    void damagedRecordHidesItselfOnly()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 3, 7), QTime(5, 0)));
        LocalSettings::Current().Insert("RK1", PropertyValue::FromComposite(record("1", "03/07/2026 06:30:00")));
        CompositeValue bad = record("2", "03/07/2026 06:40:00");
        bad.Insert("SnoozeInterval", PropertyValue::FromString("5x"));
        LocalSettings::Current().Insert("RK2", PropertyValue::FromComposite(bad));
        LocalSettings::Current().Insert("RK3", PropertyValue::FromComposite(record("3", "03/07/2026 06:50:00")));

        messages.clear();
        const QtMessageHandler old = qInstallMessageHandler(capture);
        BackgroundTaskInstance instance("t");
        BgndNotifications::AlarmBackgroundTask().Run(instance);
        // The second run meets the same store, so it must neither schedule the good alarms twice
        // nor report RK2 again.
        BgndNotifications::AlarmBackgroundTask().Run(instance);
        // These app look-ups also run while messages are captured, so a further report of RK2 from
        // them would break the count of one below.
        QCOMPARE(AlarmClockOps::GetAllAlarms().size(), 2);
        QVERIFY(!AlarmClockOps::GetAlarmById("2"));
        qInstallMessageHandler(old);
        QCOMPARE(scheduled(), (QStringList{"1@2026-03-07 06:30:00", "3@2026-03-07 06:50:00"}));
        QCOMPARE(messages.filter("RK2").size(), 1);

        const auto toasts = ToastNotificationManager::CreateToastNotifier().GetScheduledToastNotifications();
        // The list check above has established that the first toast belongs to alarm 1, hence the
        // picture expected here.
        const QDomElement image = toasts.first().Content().documentElement().elementsByTagName("image").at(0).toElement();
        QCOMPARE(image.attribute("src"), QStringLiteral("ms-appdata:///local/alarms/1.png"));

        // A snooze from the notification of a good alarm still schedules its copy.
        QVERIFY(BgndNotifications::Ops::SnoozeAlarm("1", 5, clock->Now()));
        BgndNotifications::Ops::RenewToastNotifications();
        // The clock stands at 05:00 and the snooze is 5 minutes, giving 05:05:00 under the
        // original id. Only membership is checked, because the regular toasts may be in the list
        // too.
        QVERIFY(scheduled().contains("1@2026-03-07 05:05:00"));
    }
};

int main(int argc, char** argv)
{
    // The zone must be set before Qt or the C library first works with local time. In a zone
    // without these clock changes, the gap and repeated-hour rows would be ordinary times and test
    // nothing special.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    QCoreApplication app(argc, argv);
    TestAlarmRecords t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_AlarmRecords.moc"
