/*
 * Keeps toasts in two database tables: toast_schedule for those still to come and toast_active for
 * those delivered. AddToSchedule and Show insert into the first, and TakeDue moves due rows to the
 * second; AddActive writes to the second directly. No state is held here outside the database. The
 * writing methods of ToastNotifier and ToastNotificationHistory nudge the agent after their write,
 * while those of ToastDeliveryStore do not.
 */
#include "Platform/ToastNotifier.h"
#include "Platform/AgentClient.h"
#include "Platform/Clock.h"
#include "Platform/Database.h"
#include "Platform/OccurrenceLedger.h"

#include <sqlite3.h>

namespace Platform {

namespace {
QString wallText(const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")); }

// Both forms write and read the occurrence columns, so changing one makes rows already stored
// unreadable. Times are kept to the second.
const QString kDateForm = QStringLiteral("yyyy-MM-dd");
const QString kTimeForm = QStringLiteral("HH:mm:ss");

// The occurrence columns: empty texts when the toast has none.
Occurrence occurrenceFrom(const QString& key, const QString& date, const QString& time)
{
    // The counterpart of an untagged row in insertScheduled: without a key, the date and time are
    // not looked at.
    if (key.isEmpty()) return {};
    return Occurrence{key, QDate::fromString(date, kDateForm), QTime::fromString(time, kTimeForm)};
}

// Rows keep the wall-clock columns of the first schema beside the instant.
void insertScheduled(sqlite3* db, const QString& id, qint64 dueUtcMs, const QString& xml, const Occurrence& o)
{
    // In a zone one hour ahead of UTC at that moment, dueUtcMs 0 gives the due_text
    // 1970-01-01T01:00:00.000. The queries here select and sort by due_utc_ms alone, so a later
    // change of time zone does not move a toast.
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(dueUtcMs);
    const bool tagged = o.IsValid();
    SqlStatement st(db, "INSERT INTO toast_schedule(id, due_ms, due_text, xml, due_utc_ms, occ_key, occ_date, occ_time)"
                        " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    st.Bind(1, id).Bind(2, WallClockMs(local)).Bind(3, wallText(local)).Bind(4, xml).Bind(5, dueUtcMs)
        .Bind(6, tagged ? o.Key : QString()).Bind(7, tagged ? o.Date.toString(kDateForm) : QString())
        .Bind(8, tagged ? o.Time.toString(kTimeForm) : QString());
    st.Run();
}
} // namespace

ScheduledToastNotification::ScheduledToastNotification(const QString& contentXml, qint64 dueUtcMs,
                                                       const QString& id, qint64 rowId)
    : m_xml(contentXml), m_dueUtcMs(dueUtcMs), m_id(id), m_rowId(rowId)
{
}

void ToastNotifier::AddToSchedule(const ScheduledToastNotification& toast)
{
    Database::Write([&](sqlite3* db) {
        insertScheduled(db, toast.Id(), toast.DueUtcMs(), toast.ContentXml(), toast.GetOccurrence());
    });
    // Comes after the write and not within it, so that the agent is not told to look before the
    // row is there.
    AgentClient::Nudge();
}

QList<ScheduledToastNotification> ToastNotifier::GetScheduledToastNotifications() const
{
    QList<ScheduledToastNotification> out;
    Database::Read([&](sqlite3* db) {
        SqlStatement st(db, "SELECT rowid, id, due_utc_ms, xml, occ_key, occ_date, occ_time FROM toast_schedule"
                            " ORDER BY due_utc_ms, rowid");
        while (st.Next()) {
            // The indexes follow the SELECT list, counted from 0, and not the order of the
            // constructor's parameters. The rowid has to be carried along, since
            // RemoveFromSchedule deletes by it.
            ScheduledToastNotification t(st.Text(3), st.Int64(2), st.Text(1), st.Int64(0));
            t.SetOccurrence(occurrenceFrom(st.Text(4), st.Text(5), st.Text(6)));
            out.append(t);
        }
    });
    return out;
}

void ToastNotifier::RemoveFromSchedule(const ScheduledToastNotification& toast)
{
    Database::Write([&](sqlite3* db) {
        // The id would not do as a key: rows added by Show all have an empty one. A rowid that is
        // already gone deletes nothing.
        SqlStatement st(db, "DELETE FROM toast_schedule WHERE rowid = ?1");
        st.Bind(1, toast.RowId()).Run();
    });
    AgentClient::Nudge();
}

void ToastNotifier::Show(const ToastNotification& toast)
{
    // A toast shown at once is a scheduled one that is due now, so it is delivered through TakeDue
    // like the others. Having neither id nor occurrence, it is passed over by DropDueAlarmToasts
    // and is not subject to the lateness limit.
    const qint64 now = Clock::Current().Now().toMSecsSinceEpoch();
    Database::Write([&](sqlite3* db) { insertScheduled(db, QString(), now, toast.ContentXml(), Occurrence{}); });
    AgentClient::Nudge();
}

void ToastNotificationHistory::Clear()
{
    // Only delivered toasts go; the schedule stays as it is.
    Database::Write([](sqlite3* db) { SqlStatement(db, "DELETE FROM toast_active").Run(); });
    AgentClient::Nudge();
}

QList<ActiveToast> ToastDeliveryStore::TakeDue(qint64 nowUtcMs, qint64 maxLateMs, const QString& by)
{
    QList<ActiveToast> out;
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(nowUtcMs);
    Database::Write([&](sqlite3* db) {
        struct Due {
            qint64 rowId;
            qint64 dueUtcMs;
            QString id, xml;
            Occurrence occurrence;
        };
        // Due rows are gathered first, and the inner block ends the SELECT before the loop deletes
        // from the same table. SQLite leaves it undefined whether a SELECT still running sees such
        // changes.
        QList<Due> due;
        {
            SqlStatement st(db, "SELECT rowid, id, xml, due_utc_ms, occ_key, occ_date, occ_time FROM toast_schedule"
                                " WHERE due_utc_ms <= ?1 ORDER BY due_utc_ms, rowid");
            st.Bind(1, nowUtcMs);
            while (st.Next())
                due.append(Due{st.Int64(0), st.Int64(3), st.Text(1), st.Text(2), occurrenceFrom(st.Text(4), st.Text(5), st.Text(6))});
        }
        for (const Due& d : due) {
            // Deleted before the checks below, so that an alarm refused by them also leaves the
            // schedule and does not come up again on the next call.
            SqlStatement(db, "DELETE FROM toast_schedule WHERE rowid = ?1").Bind(1, d.rowId).Run();
            // With maxLateMs 60000, an alarm 60000 ms late still rings and one 60001 ms late is
            // dropped. The lateness test comes first, so a dropped alarm is not marked as rung
            // here. Toasts without an occurrence skip both tests and are delivered however late.
            if (d.occurrence.IsValid()) {
                // An alarm ringing rings once, and not when it has come too late.
                if (nowUtcMs - d.dueUtcMs > maxLateMs) continue;
                if (!OccurrenceLedger::TryMarkRung(d.occurrence, nowUtcMs, by)) continue;
            }
            SqlStatement ins(db, "INSERT INTO toast_active(id, xml, delivered_ms) VALUES(?1, ?2, ?3)");
            ins.Bind(1, d.id).Bind(2, d.xml).Bind(3, WallClockMs(now)).Run();
            ActiveToast a;
            // Must follow the insert directly, since it reports the connection's latest insert,
            // whichever table that went to.
            a.RowId = sqlite3_last_insert_rowid(db);
            a.Id = d.id;
            a.Xml = d.xml;
            a.Delivered = now;
            out.append(a);
        }
    });
    return out;
}

// Records a toast as delivered without passing through the schedule, the lateness limit or the
// occurrence ledger. The returned toast carries its new rowid, which SetNotificationId and
// RemoveActive need.
ActiveToast ToastDeliveryStore::AddActive(const QString& id, const QString& xml, qint64 nowUtcMs)
{
    ActiveToast a;
    a.Id = id;
    a.Xml = xml;
    a.Delivered = QDateTime::fromMSecsSinceEpoch(nowUtcMs);
    Database::Write([&](sqlite3* db) {
        SqlStatement ins(db, "INSERT INTO toast_active(id, xml, delivered_ms) VALUES(?1, ?2, ?3)");
        ins.Bind(1, id).Bind(2, xml).Bind(3, WallClockMs(a.Delivered)).Run();
        a.RowId = sqlite3_last_insert_rowid(db);
    });
    return a;
}

int ToastDeliveryStore::DropDueAlarmToasts(qint64 nowUtcMs)
{
    int n = 0;
    Database::Write([&](sqlite3* db) {
        // Rows without an id, such as those from Show, are left for TakeDue.
        SqlStatement st(db, "DELETE FROM toast_schedule WHERE due_utc_ms <= ?1 AND id <> ''");
        st.Bind(1, nowUtcMs).Run();
        n = sqlite3_changes(db);
    });
    return n;
}

std::optional<qint64> ToastDeliveryStore::NextDueUtcMs()
{
    std::optional<qint64> t;
    Database::Read([&](sqlite3* db) {
        SqlStatement st(db, "SELECT MIN(due_utc_ms) FROM toast_schedule");
        // MIN over an empty table still yields one row, holding NULL. Without the null test an
        // empty schedule would read as due at 0, in 1970.
        if (st.Next() && !st.IsNull(0)) t = st.Int64(0);
    });
    return t;
}

QList<ActiveToast> ToastDeliveryStore::Active()
{
    QList<ActiveToast> out;
    Database::Read([&](sqlite3* db) {
        SqlStatement st(db, "SELECT rowid, id, xml, delivered_ms, notification_id FROM toast_active ORDER BY rowid");
        while (st.Next()) {
            ActiveToast a;
            a.RowId = st.Int64(0);
            a.Id = st.Text(1);
            a.Xml = st.Text(2);
            // delivered_ms holds wall-clock milliseconds, unlike due_utc_ms, so it must be
            // converted back and not read as an instant.
            a.Delivered = FromWallClockMs(st.Int64(3));
            a.NotificationId = quint32(st.Int64(4));
            out.append(a);
        }
    });
    return out;
}

void ToastDeliveryStore::SetNotificationId(qint64 rowId, quint32 notificationId)
{
    Database::Write([&](sqlite3* db) {
        SqlStatement st(db, "UPDATE toast_active SET notification_id = ?2 WHERE rowid = ?1");
        // Widened to 64 bits so that ids above 2147483647 are stored as positive numbers; Active()
        // narrows them again.
        st.Bind(1, rowId).Bind(2, qint64(notificationId)).Run();
    });
}

void ToastDeliveryStore::RemoveActive(qint64 rowId)
{
    Database::Write([&](sqlite3* db) {
        SqlStatement st(db, "DELETE FROM toast_active WHERE rowid = ?1");
        st.Bind(1, rowId).Run();
    });
}

} // namespace Platform
