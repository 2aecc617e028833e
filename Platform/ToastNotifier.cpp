#include "Platform/ToastNotifier.h"
#include "Platform/AgentClient.h"
#include "Platform/BackgroundTaskDatabase.h"
#include "Platform/Clock.h"

#include <sqlite3.h>

namespace Platform {

namespace {
QString wallText(const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")); }
} // namespace

ScheduledToastNotification::ScheduledToastNotification(const QDomDocument& content, const QDateTime& deliveryTime)
    : m_xml(content.toString(-1)), m_deliveryTime(deliveryTime)
{
}

ScheduledToastNotification::ScheduledToastNotification(const QString& contentXml, const QDateTime& deliveryTime,
                                                       const QString& id, qint64 rowId)
    : m_xml(contentXml), m_deliveryTime(deliveryTime), m_id(id), m_rowId(rowId)
{
}

QDomDocument ScheduledToastNotification::Content() const
{
    QDomDocument d;
    d.setContent(m_xml);
    return d;
}

void ToastNotifier::AddToSchedule(const ScheduledToastNotification& toast)
{
    BackgroundTaskDatabase::Write([&](sqlite3* db) {
        SqlStatement st(db, "INSERT INTO toast_schedule(id, due_ms, due_text, xml) VALUES(?1, ?2, ?3, ?4)");
        st.Bind(1, toast.Id()).Bind(2, WallClockMs(toast.DeliveryTime())).Bind(3, wallText(toast.DeliveryTime())).Bind(4, toast.ContentXml());
        st.Run();
    });
    AgentClient::Nudge();
}

QList<ScheduledToastNotification> ToastNotifier::GetScheduledToastNotifications() const
{
    QList<ScheduledToastNotification> out;
    BackgroundTaskDatabase::Read([&](sqlite3* db) {
        SqlStatement st(db, "SELECT rowid, id, due_ms, xml FROM toast_schedule ORDER BY due_ms, rowid");
        while (st.Next()) out.append(ScheduledToastNotification(st.Text(3), FromWallClockMs(st.Int64(2)), st.Text(1), st.Int64(0)));
    });
    return out;
}

void ToastNotifier::RemoveFromSchedule(const ScheduledToastNotification& toast)
{
    BackgroundTaskDatabase::Write([&](sqlite3* db) {
        SqlStatement st(db, "DELETE FROM toast_schedule WHERE rowid = ?1");
        st.Bind(1, toast.RowId()).Run();
    });
    AgentClient::Nudge();
}

void ToastNotifier::Show(const ToastNotification& toast)
{
    const QDateTime now = Clock::Current().Now();
    BackgroundTaskDatabase::Write([&](sqlite3* db) {
        SqlStatement st(db, "INSERT INTO toast_schedule(id, due_ms, due_text, xml) VALUES('', ?1, ?2, ?3)");
        st.Bind(1, WallClockMs(now)).Bind(2, wallText(now)).Bind(3, toast.ContentXml()).Run();
    });
    AgentClient::Nudge();
}

void ToastNotificationHistory::Clear()
{
    BackgroundTaskDatabase::Write([](sqlite3* db) { SqlStatement(db, "DELETE FROM toast_active").Run(); });
    AgentClient::Nudge();
}

QList<ActiveToast> ToastDeliveryStore::TakeDue(const QDateTime& now)
{
    QList<ActiveToast> out;
    const qint64 nowMs = WallClockMs(now);
    BackgroundTaskDatabase::Write([&](sqlite3* db) {
        QList<qint64> rows;
        {
            SqlStatement st(db, "SELECT rowid, id, xml FROM toast_schedule WHERE due_ms <= ?1 ORDER BY due_ms, rowid");
            st.Bind(1, nowMs);
            while (st.Next()) {
                rows.append(st.Int64(0));
                ActiveToast a;
                a.Id = st.Text(1);
                a.Xml = st.Text(2);
                a.Delivered = now;
                out.append(a);
            }
        }
        for (int i = 0; i < rows.size(); ++i) {
            SqlStatement del(db, "DELETE FROM toast_schedule WHERE rowid = ?1");
            del.Bind(1, rows[i]).Run();
            SqlStatement ins(db, "INSERT INTO toast_active(id, xml, delivered_ms) VALUES(?1, ?2, ?3)");
            ins.Bind(1, out[i].Id).Bind(2, out[i].Xml).Bind(3, nowMs).Run();
            out[i].RowId = sqlite3_last_insert_rowid(db);
        }
    });
    return out;
}

int ToastDeliveryStore::DropDueAlarmToasts(const QDateTime& now)
{
    int n = 0;
    BackgroundTaskDatabase::Write([&](sqlite3* db) {
        SqlStatement st(db, "DELETE FROM toast_schedule WHERE due_ms <= ?1 AND id <> ''");
        st.Bind(1, WallClockMs(now)).Run();
        n = sqlite3_changes(db);
    });
    return n;
}

QDateTime ToastDeliveryStore::NextDue()
{
    QDateTime t;
    BackgroundTaskDatabase::Read([&](sqlite3* db) {
        SqlStatement st(db, "SELECT MIN(due_ms) FROM toast_schedule");
        if (st.Next() && !st.IsNull(0)) t = FromWallClockMs(st.Int64(0));
    });
    return t;
}

QList<ActiveToast> ToastDeliveryStore::Active()
{
    QList<ActiveToast> out;
    BackgroundTaskDatabase::Read([&](sqlite3* db) {
        SqlStatement st(db, "SELECT rowid, id, xml, delivered_ms, notification_id FROM toast_active ORDER BY rowid");
        while (st.Next()) {
            ActiveToast a;
            a.RowId = st.Int64(0);
            a.Id = st.Text(1);
            a.Xml = st.Text(2);
            a.Delivered = FromWallClockMs(st.Int64(3));
            a.NotificationId = quint32(st.Int64(4));
            out.append(a);
        }
    });
    return out;
}

void ToastDeliveryStore::SetNotificationId(qint64 rowId, quint32 notificationId)
{
    BackgroundTaskDatabase::Write([&](sqlite3* db) {
        SqlStatement st(db, "UPDATE toast_active SET notification_id = ?2 WHERE rowid = ?1");
        st.Bind(1, rowId).Bind(2, qint64(notificationId)).Run();
    });
}

void ToastDeliveryStore::RemoveActive(qint64 rowId)
{
    BackgroundTaskDatabase::Write([&](sqlite3* db) {
        SqlStatement st(db, "DELETE FROM toast_active WHERE rowid = ?1");
        st.Bind(1, rowId).Run();
    });
}

} // namespace Platform
