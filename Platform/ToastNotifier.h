#pragma once
#include <QDateTime>
#include <QDomDocument>
#include <QList>
#include <QString>
#include <optional>

#include "Platform/Occurrence.h"

namespace Platform {

// A toast shown at once.
class ToastNotification {
public:
    explicit ToastNotification(const QDomDocument& content) : m_xml(content.toString(-1)) {}
    explicit ToastNotification(const QString& contentXml) : m_xml(contentXml) {}
    QString ContentXml() const { return m_xml; }
private:
    QString m_xml;
};

// A toast delivered at an instant (kept as UTC milliseconds). Its Id groups toasts for
// withdrawal; its occurrence, when set, names the alarm ringing it stands for, which rings once.
class ScheduledToastNotification {
public:
    // The document forms are inline: code that only passes XML texts along needs no Qt Xml.
    ScheduledToastNotification(const QDomDocument& content, const QDateTime& deliveryTime)
        : ScheduledToastNotification(content.toString(-1), deliveryTime) {}
    ScheduledToastNotification(const QString& contentXml, const QDateTime& deliveryTime)
        : m_xml(contentXml), m_dueUtcMs(deliveryTime.toMSecsSinceEpoch()) {}
    ScheduledToastNotification(const QString& contentXml, qint64 dueUtcMs, const QString& id, qint64 rowId);

    QString Id() const { return m_id; }
    void SetId(const QString& id) { m_id = id; }
    // The delivery instant as a local date-time.
    QDateTime DeliveryTime() const { return QDateTime::fromMSecsSinceEpoch(m_dueUtcMs); }
    qint64 DueUtcMs() const { return m_dueUtcMs; }
    void SetOccurrence(const Occurrence& occurrence) { m_occurrence = occurrence; }
    // An invalid occurrence when none is set.
    Occurrence GetOccurrence() const { return m_occurrence; }
    QString ContentXml() const { return m_xml; }
    QDomDocument Content() const
    {
        QDomDocument d;
        d.setContent(m_xml);
        return d;
    }
    qint64 RowId() const { return m_rowId; }

private:
    QString m_xml;
    qint64 m_dueUtcMs = 0;
    QString m_id;
    Occurrence m_occurrence;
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
    // In one transaction: moves every toast due at nowUtcMs from the schedule to the delivered
    // list and answers them in delivery order. A toast whose occurrence has already rung, or that
    // is more than maxLateMs late, is removed without delivery; the occurrence of each delivered
    // toast is marked rung by `by` ("agent" / "app"). Toasts without an occurrence always deliver.
    static QList<ActiveToast> TakeDue(qint64 nowUtcMs, qint64 maxLateMs, const QString& by);
    // Removes due alarm toasts (those with an id) without delivering them; answers how many went.
    static int DropDueAlarmToasts(qint64 nowUtcMs);
    // Adds a toast to the delivered list at once, past the schedule (an alarm taken over while it
    // rang elsewhere); answers it as delivered.
    static ActiveToast AddActive(const QString& id, const QString& xml, qint64 nowUtcMs);
    // The earliest delivery instant in the schedule (UTC ms), none when it is empty.
    static std::optional<qint64> NextDueUtcMs();
    static QList<ActiveToast> Active();
    static void SetNotificationId(qint64 rowId, quint32 notificationId);
    static void RemoveActive(qint64 rowId);
};

} // namespace Platform
