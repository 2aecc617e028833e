/*
 * Exercises the SQLite store through its public calls: settings, the toast schedule, delivered
 * toasts and the ledger of rung occurrences. Each test opens its own temporary data directory
 * first, so it starts from an empty store and leaves nothing to the next. Times are offsets from
 * one fixed instant that is passed in as "now", so no result depends on the machine's clock.
 * Toasts enter through schedule(), TakeDue moves due ones to the active list or discards them, and
 * the ledger decides whether an occurrence may still ring. Closing the connection inside a test
 * forces the later reads to come from the stored data.
 */
#include "Platform/Database.h"
#include "Platform/LocalSettings.h"
#include "Platform/OccurrenceLedger.h"
#include "Platform/ToastNotifier.h"
#include "TestSupport.h"

#include <QtTest>
#include <sqlite3.h>
#include <stdexcept>

using namespace Platform;

namespace {

// Given in UTC so that the instant is the same in whatever zone the tests run; expected local
// times are converted from it.
const QDateTime kNow(QDate(2026, 6, 10), QTime(7, 0), Qt::UTC);
constexpr qint64 kMinute = 60000;
// Lateness limit handed to TakeDue, 600000 ms. The takeDue rows sit just inside it, on it and
// beyond it.
constexpr qint64 kMaxLate = 10 * kMinute;

// The text is put into the markup unescaped, so it must not contain characters such as < or &,
// which would make setContent reject the document.
QDomDocument toastXml(const QString& text)
{
    QDomDocument d;
    d.setContent(QStringLiteral("<toast><visual><binding><text>%1</text></binding></visual></toast>").arg(text));
    return d;
}

// Leaving out the last argument gives an invalid Occurrence, and the toast is then stored
// untagged.
void schedule(const QString& id, qint64 dueUtcMs, const QString& text, const Occurrence& o = {})
{
    ScheduledToastNotification t(toastXml(text), QDateTime::fromMSecsSinceEpoch(dueUtcMs));
    t.SetId(id);
    if (o.IsValid()) t.SetOccurrence(o);
    ToastNotifier().AddToSchedule(t);
}

int scheduledCount() { return int(ToastNotifier().GetScheduledToastNotifications().size()); }

// Reads the ledger table directly because WasRung answers only yes or no, not who rang first.
// Without a matching row the string stays unset.
QString rungBy(const Occurrence& o)
{
    QString by;
    Database::Read([&](sqlite3* db) {
        SqlStatement st(db, "SELECT rung_by FROM alarm_occurrences WHERE key = ?1 AND wall_date = ?2 AND wall_time = ?3");
        // An occurrence is identified by key, wall date and wall time together. The formats must
        // match the stored text exactly, e.g. 2026-06-10 and 07:00:00, or the row is not found.
        st.Bind(1, o.Key).Bind(2, o.Date.toString("yyyy-MM-dd")).Bind(3, o.Time.toString("HH:mm:ss"));
        if (st.Next()) by = st.Text(0);
    });
    return by;
}

} // namespace

class TestDatabaseStore : public QObject {
    Q_OBJECT
private slots:
    // A setting and a toast-schedule row written in one transaction land together or not at all,
    // whichever of the two transaction calls is the outer one.
    void settingAndToastRowShareOneTransaction_data()
    {
        // The two flags give four rows: each nesting order is run once to a commit and once to an
        // exception.
        QTest::addColumn<bool>("settingsOuter");
        QTest::addColumn<bool>("fail");
        QTest::newRow("settings outer, commit") << true << false;
        QTest::newRow("settings outer, throw") << true << true;
        QTest::newRow("database outer, commit") << false << false;
        QTest::newRow("database outer, throw") << false << true;
    }
    void settingAndToastRowShareOneTransaction()
    {
        QFETCH(bool, settingsOuter);
        QFETCH(bool, fail);
        TestSupport::TempDataDir dir;
        auto& s = LocalSettings::Current();
        auto body = [&] {
            s.Insert("RK1", PropertyValue::FromString("record"));
            schedule("1", kNow.toMSecsSinceEpoch(), "alarm 1");
            // Still true after both writes, which shows that neither of them ended the surrounding
            // transaction.
            QVERIFY(Database::InWrite());
            if (fail) throw std::runtime_error("stop");
        };
        try {
            if (settingsOuter)
                s.Transaction([&] { Database::Write([&](sqlite3*) { body(); }); });
            else
                Database::Write([&](sqlite3*) { s.Transaction(body); });
            // Reached only when nothing was thrown. With fail set, the exception has to pass
            // through both transaction calls, whichever is outer, and arrive below with its
            // message intact.
            QVERIFY(!fail);
        } catch (const std::runtime_error& e) {
            QVERIFY(fail);
            QCOMPARE(QString(e.what()), QString("stop"));
        }
        // Rollback must clear the write state as well as commit, or later writes would believe
        // they were inside a transaction.
        QVERIFY(!Database::InWrite());
        LocalSettings::CloseForTesting();   // read back through a new connection
        // With fail set, neither the key nor the toast may remain; otherwise both must be there.
        // One without the other means the two writes were not atomic.
        QCOMPARE(s.HasKey("RK1"), !fail);
        QCOMPARE(scheduledCount(), fail ? 0 : 1);
    }

    // The schedule keeps the instant and the occurrence; the delivery time reads as local time.
    void scheduledToastKeepsInstantAndOccurrence()
    {
        TestSupport::TempDataDir dir;
        const Occurrence o{"RK4", QDate(2026, 6, 10), QTime(9, 0)};
        // Added with the later one first, so the order checked below (plain at +1 minute, tagged
        // at +5) comes from the due time and not from insertion.
        schedule("4", kNow.toMSecsSinceEpoch() + 5 * kMinute, "tagged", o);
        schedule("", kNow.toMSecsSinceEpoch() + kMinute, "plain");
        const auto all = ToastNotifier().GetScheduledToastNotifications();
        QCOMPARE(all.size(), 2);
        QCOMPARE(all[0].Id(), QString());
        QVERIFY(!all[0].GetOccurrence().IsValid());
        QCOMPARE(all[1].Id(), QString("4"));
        QCOMPARE(all[1].DueUtcMs(), kNow.toMSecsSinceEpoch() + 5 * kMinute);
        QCOMPARE(all[1].DeliveryTime(), kNow.addSecs(300).toLocalTime());
        // Checked separately because QDateTime equality compares instants: a UTC value for 07:05
        // would pass the comparison above too.
        QCOMPARE(all[1].DeliveryTime().timeSpec(), Qt::LocalTime);
        QCOMPARE(all[1].GetOccurrence(), o);
        const auto next = ToastDeliveryStore::NextDueUtcMs();
        QVERIFY(next.has_value());
        // The earliest due time wins although that toast was added second.
        QCOMPARE(*next, kNow.toMSecsSinceEpoch() + kMinute);
    }

    void emptyScheduleHasNoNextDue()
    {
        TestSupport::TempDataDir dir;
        QVERIFY(!ToastDeliveryStore::NextDueUtcMs().has_value());
    }

    // One row per case: a toast at now + offset, with or without an occurrence (already rung or not).
    void takeDue_data()
    {
        QTest::addColumn<bool>("tagged");
        QTest::addColumn<qint64>("offsetMs");
        QTest::addColumn<bool>("rungBefore");
        QTest::addColumn<bool>("delivered");
        QTest::addColumn<bool>("stillScheduled");
        QTest::addColumn<QString>("rungByAfter");
        QTest::newRow("plain, due now") << false << qint64(0) << false << true << false << "";
        // Plain toasts have no lateness limit, so this one is still shown after 180 minutes.
        QTest::newRow("plain, three hours late") << false << -180 * kMinute << false << true << false << "";
        QTest::newRow("plain, in a minute") << false << kMinute << false << false << true << "";
        QTest::newRow("alarm, due now") << true << qint64(0) << false << true << false << "agent";
        QTest::newRow("alarm, 9 minutes late") << true << -9 * kMinute << false << true << false << "agent";
        // The limit is inclusive: 600000 ms late is still delivered, while the next row at 660000
        // ms is not.
        QTest::newRow("alarm, exactly 10 minutes late") << true << -kMaxLate << false << true << false << "agent";
        // Too late to ring: the row leaves the schedule, but nothing is shown and the ledger gets
        // no entry.
        QTest::newRow("alarm, 11 minutes late") << true << -11 * kMinute << false << false << false << "";
        QTest::newRow("alarm, three hours late") << true << -180 * kMinute << false << false << false << "";
        // The existing mark suppresses delivery and keeps its owner; the due row is removed from
        // the schedule all the same.
        QTest::newRow("alarm, already rung by the app") << true << qint64(0) << true << false << false << "app";
        QTest::newRow("alarm, in a minute") << true << kMinute << false << false << true << "";
    }
    void takeDue()
    {
        QFETCH(bool, tagged);
        QFETCH(qint64, offsetMs);
        QFETCH(bool, rungBefore);
        QFETCH(bool, delivered);
        QFETCH(bool, stillScheduled);
        QFETCH(QString, rungByAfter);
        TestSupport::TempDataDir dir;
        const qint64 now = kNow.toMSecsSinceEpoch();
        const Occurrence o{"RK2", QDate(2026, 6, 10), QTime(7, 0)};
        // Marked a minute earlier under another name, so the final ledger check can tell the first
        // mark from one made by TakeDue.
        if (rungBefore) QVERIFY(OccurrenceLedger::TryMarkRung(o, now - kMinute, "app"));
        schedule(tagged ? "2" : "", now + offsetMs, "the toast", tagged ? o : Occurrence{});
        const QList<ActiveToast> shown = ToastDeliveryStore::TakeDue(now, kMaxLate, "agent");
        QCOMPARE(shown.size(), delivered ? 1 : 0);
        QCOMPARE(ToastDeliveryStore::Active().size(), delivered ? 1 : 0);
        if (delivered) {
            QVERIFY(shown[0].Xml.contains("the toast"));
            QCOMPARE(shown[0].Id, QString(tagged ? "2" : ""));
            // The returned toast must carry the row id of its stored active entry, so that callers
            // can refer to the same row.
            QCOMPARE(shown[0].RowId, ToastDeliveryStore::Active()[0].RowId);
            // The delivery stamp is the "now" passed in, not the due time: the toast that is 9
            // minutes late is stamped 07:00 UTC, not 06:51.
            QCOMPARE(shown[0].Delivered, kNow.toLocalTime());
        }
        QCOMPARE(scheduledCount(), stillScheduled ? 1 : 0);
        QCOMPARE(rungBy(o), rungByAfter);
    }

    // The same occurrence scheduled twice (a renewal, the repeated hour) rings once, and a later
    // renewal of it does not ring again.
    void oneOccurrenceDeliversOnce()
    {
        TestSupport::TempDataDir dir;
        const qint64 now = kNow.toMSecsSinceEpoch();
        // The occurrence lies in October while the toasts are due in June. Only equality of key,
        // date and time counts for the ledger, not closeness to the due time.
        const Occurrence o{"RK3", QDate(2026, 10, 25), QTime(2, 59)};
        schedule("3", now - kMinute, "first", o);
        schedule("3", now, "second", o);
        schedule("", now, "plain");
        const auto shown = ToastDeliveryStore::TakeDue(now, kMaxLate, "agent");
        // Three toasts are due but two come back: "first" is a minute earlier and claims the
        // occurrence, "second" finds it taken, and "plain" has none to check.
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown[0].Xml.contains("first"));
        QVERIFY(shown[1].Xml.contains("plain"));
        schedule("3", now + 3600000, "again an hour later", o);
        // The renewal is due exactly at this "now", so lateness cannot be what stops it; the
        // ledger entry does.
        QVERIFY(ToastDeliveryStore::TakeDue(now + 3600000, kMaxLate, "agent").isEmpty());
        QCOMPARE(scheduledCount(), 0);
    }

    // Dropping due alarm toasts keeps plain toasts and everything not yet due.
    void dropDueAlarmToastsKeepsTheRest()
    {
        TestSupport::TempDataDir dir;
        const qint64 now = kNow.toMSecsSinceEpoch();
        schedule("5", now - kMinute, "due alarm");
        schedule("6", now + kMinute, "later alarm");
        schedule("", now - kMinute, "plain");
        // None of these toasts has an occurrence, so it is the non-empty id that makes one an
        // alarm toast here. Only "5" is both due and has an id, hence 1.
        QCOMPARE(ToastDeliveryStore::DropDueAlarmToasts(now), 1);
        const auto left = ToastNotifier().GetScheduledToastNotifications();
        QCOMPARE(left.size(), 2);
        QCOMPARE(left[0].Id(), QString());
        QCOMPARE(left[1].Id(), QString("6"));
    }

    // The ledger answers true once per occurrence, across connections, until pruned.
    void ledgerMarksOnce()
    {
        TestSupport::TempDataDir dir;
        const Occurrence a{"RK1", QDate(2026, 3, 29), QTime(2, 30)};
        const Occurrence b{"SZ1", QDate(2026, 3, 29), QTime(3, 5, 17)};
        const qint64 t = kNow.toMSecsSinceEpoch();
        QVERIFY(!OccurrenceLedger::WasRung(a));
        QVERIFY(OccurrenceLedger::TryMarkRung(a, t, "app"));
        // A refused second mark also leaves the first entry as it was; the later check for "app"
        // relies on that.
        QVERIFY(!OccurrenceLedger::TryMarkRung(a, t + 1000, "agent"));
        QVERIFY(OccurrenceLedger::WasRung(a));
        QVERIFY(!OccurrenceLedger::WasRung(b));
        // Same key and date but one minute later is a separate occurrence.
        QVERIFY(!OccurrenceLedger::WasRung(Occurrence{"RK1", a.Date, QTime(2, 31)}));
        QVERIFY(OccurrenceLedger::TryMarkRung(b, t + 60000, "agent"));
        // Drops the connection so that the answers below come from the database and not from
        // anything held in memory.
        Database::CloseForTesting();
        QVERIFY(OccurrenceLedger::WasRung(a));
        QVERIFY(!OccurrenceLedger::TryMarkRung(a, t, "agent"));
        QCOMPARE(rungBy(a), QString("app"));
        // The cutoff falls between the two marks: a was rung at t and goes, b was rung at t +
        // 60000 and stays.
        OccurrenceLedger::PruneBefore(t + 30000);
        QVERIFY(!OccurrenceLedger::WasRung(a));
        QVERIFY(OccurrenceLedger::WasRung(b));
    }
};

QTEST_GUILESS_MAIN(TestDatabaseStore)
#include "tst_DatabaseStore.moc"
