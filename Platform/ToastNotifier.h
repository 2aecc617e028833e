#pragma once
#include <QDateTime>
#include <QDomDocument>
#include <QList>
#include <QString>

namespace Platform {

// A toast shown at once.
class ToastNotification {
public:
    explicit ToastNotification(const QDomDocument& content) : m_xml(content.toString(-1)) {}
    QString ContentXml() const { return m_xml; }
private:
    QString m_xml;
};

// A toast delivered at a local date and time. Its Id groups toasts for withdrawal.
class ScheduledToastNotification {
public:
    ScheduledToastNotification(const QDomDocument& content, const QDateTime& deliveryTime);
    ScheduledToastNotification(const QString& contentXml, const QDateTime& deliveryTime, const QString& id, qint64 rowId);

    QString Id() const { return m_id; }
    void SetId(const QString& id) { m_id = id; }
    QDateTime DeliveryTime() const { return m_deliveryTime; }
    QString ContentXml() const { return m_xml; }
    QDomDocument Content() const;
    qint64 RowId() const { return m_rowId; }

private:
    QString m_xml;
    QDateTime m_deliveryTime;
    QString m_id;
    qint64 m_rowId = 0;
};

// The application's toast schedule, kept in the shared database; the agent delivers it.
// Every change nudges the agent (an asynchronous D-Bus call; nothing waits for it).
class ToastNotifier {
public:
    void AddToSchedule(const ScheduledToastNotification& toast);
    QList<ScheduledToastNotification> GetScheduledToastNotifications() const;
    void RemoveFromSchedule(const ScheduledToastNotification& toast);
    // Shows a toast now (delivered by the agent at once, even while the window is visible).
    void Show(const ToastNotification& toast);
};

// Delivered toasts still on screen.
class ToastNotificationHistory {
public:
    // Closes every delivered toast of the application (the agent withdraws them and stops their sound).
    void Clear();
};

class ToastNotificationManager {
public:
    static ToastNotifier CreateToastNotifier() { return ToastNotifier(); }
    static ToastNotificationHistory History() { return ToastNotificationHistory(); }
};

// A delivered toast as the agent keeps it until it is snoozed, dismissed or closed.
struct ActiveToast {
    qint64 RowId = 0;
    QString Id;
    QString Xml;
    QDateTime Delivered;
    quint32 NotificationId = 0;
};

// The agent's side of the schedule.
class ToastDeliveryStore {
public:
    // Moves every toast due at `now` (wall clock) from the schedule to the delivered list, in one
    // transaction, and answers them in delivery order.
    static QList<ActiveToast> TakeDue(const QDateTime& now);
    // Removes due alarm toasts (those with an id) without delivering them; answers how many went.
    static int DropDueAlarmToasts(const QDateTime& now);
    // The earliest delivery time in the schedule, or an invalid date-time when it is empty.
    static QDateTime NextDue();
    static QList<ActiveToast> Active();
    static void SetNotificationId(qint64 rowId, quint32 notificationId);
    static void RemoveActive(qint64 rowId);
};

} // namespace Platform
