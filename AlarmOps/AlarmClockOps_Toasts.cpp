// Hand-over of alarms to scheduled toasts.
#include "AlarmOps/AlarmToastOps.h"
#include "AlarmOps/AlarmClockOps.h"
#include "AlarmOps/G.h"
#include "AlarmOps/Models/Alarm.h"
#include "AlarmOps/Models/Preferences.h"
#include "Notifications/ToastManager.h"
#include "Platform/AgentClient.h"
#include "Platform/Clock.h"
#include "Platform/ToastNotifier.h"

#include <QSet>

namespace AlarmOps {

namespace Models::Lists {
QList<ToastSound> ToastSound::GetAllToastSounds()
{
    QList<ToastSound> out;
    for (int i = 1; i <= 10; ++i) out.append({i, QStringLiteral("Sound %1").arg(i)});
    return out;
}

std::optional<ToastSound> ToastSound::GetToastSoundById(qint32 id)
{
    for (const ToastSound& s : GetAllToastSounds()) {
        if (s.SoundId == id) return s;
    }
    return std::nullopt;
}
} // namespace Models::Lists

void AlarmToastOps::DeleteToastNotification(const QString& id) { Notifications::ToastManager::DeleteScheduledToastNotification(id); }


namespace {
using Models::Alarm;
using Models::Enums::AlarmRecurrenceType;

QDateTime atMinute(const QDate& date, const QDateTime& timeOfDay)
{
    return QDateTime(date, QTime(timeOfDay.time().hour(), timeOfDay.time().minute(), 0));
}

bool isAlarmDayOn(const Alarm& a, const QDate& date)
{
    if (a.RecurrenceType == AlarmRecurrenceType::OneTime) return a.TimeOfDay.date() == date;
    if (a.AlarmSchedule.isEmpty()) return false;
    if (a.AlarmSchedule.contains(QLatin1String("Daily"))) return true;
    static const char* const names[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    return a.AlarmSchedule.contains(QLatin1String(names[date.dayOfWeek() - 1]));
}

bool allAlarmsDisabled() { return G::Prefs && G::Prefs->AllAlarmsDisabled; }

void schedule(const Alarm& alarm, const QDateTime& when)
{
    Notifications::ToastManager::CreateNewScheduledToastNotification(
        alarm.AlarmId, when, alarm.Title, alarm.Content, alarm.ImageSrc, Notifications::SnoozeInterval::FiveMins, alarm.ToastSoundId,
        AlarmClockOps::GetAlarmSoundFileNameWithPath(alarm).value_or(QString()));
}
} // namespace

void AlarmToastOps::UpdateToastNotification(const Models::Alarm& alarm)
{
    Notifications::ToastManager::DeleteScheduledToastNotification(alarm.AlarmId);
    const QDateTime t = AlarmClockOps::GetTodaysAlarmTime(alarm);
    if (t.isValid() && t > Platform::Clock::Current().Now()) schedule(alarm, t);
}

void AlarmToastOps::StartToastNotifications()
{
    const QDateTime now = Platform::Clock::Current().Now();
    if (allAlarmsDisabled()) {
        for (const Alarm& a : AlarmClockOps::GetAllAlarms()) Notifications::ToastManager::DeleteScheduledToastNotification(a.AlarmId);
        Platform::AgentClient::NotifyVisible(false);
        return;
    }
    // Each identifier is withdrawn once, then all of its toasts are added: a regular alarm and its
    // snoozed copy share the identifier, and withdrawing for one must not drop the other's toast.
    QList<std::pair<Alarm, QDateTime>> plan;
    for (const Alarm& a : AlarmClockOps::GetNextActiveAlarms(true, true, false)) {
        if (a.Type == Models::Enums::AlarmType::Snoozed) {
            // The copy rings at its exact snooze-until time, also when that lies after midnight.
            if (a.TimeOfDay > now) plan.append({a, QDateTime(a.TimeOfDay.date(), a.TimeOfDay.time())});
        } else {
            const QDateTime t = AlarmClockOps::GetTodaysAlarmTime(a);
            if (t.isValid() && t > now) plan.append({a, t});
        }
    }
    const QDate tomorrow = now.date().addDays(1);
    const QDateTime horizon = now.addSecs(qint64(HandOverHorizonMinutes) * 60);
    for (const Alarm& a : AlarmClockOps::GetActiveRegularAlarms()) {
        const QDateTime t = atMinute(tomorrow, a.TimeOfDay);
        if (isAlarmDayOn(a, tomorrow) && t.isValid() && t < horizon) plan.append({a, t});
    }
    QSet<QString> withdrawn;
    for (const auto& [a, t] : plan) {
        if (withdrawn.contains(a.AlarmId)) continue;
        withdrawn.insert(a.AlarmId);
        Notifications::ToastManager::DeleteScheduledToastNotification(a.AlarmId);
    }
    for (const auto& [a, t] : plan) schedule(a, t);
    Platform::AgentClient::NotifyVisible(false);
}

void AlarmToastOps::StopToastNotifications()
{
    Platform::AgentClient::NotifyVisible(true);
    // Called after every minute check: the schedule is listed once and every toast whose
    // identifier belongs to an alarm (a regular alarm or its snoozed copy) is withdrawn.
    QSet<QString> ids;
    for (const Alarm& a : AlarmClockOps::GetAllAlarms()) ids.insert(a.AlarmId);
    if (ids.isEmpty()) return;
    Platform::ToastNotifier notifier = Platform::ToastNotificationManager::CreateToastNotifier();
    for (const Platform::ScheduledToastNotification& t : notifier.GetScheduledToastNotifications()) {
        if (ids.contains(t.Id())) notifier.RemoveFromSchedule(t);
    }
}

void AlarmToastOps::TestToastNotification(Models::Alarm& alarm)
{
    const QString audio = AlarmClockOps::GetAlarmSoundFileNameWithPath(alarm).value_or(QString());
    alarm.ImageSrc = QStringLiteral("ms-appx:///Assets/Images/alarm.png");
    Notifications::ToastManager::ShowToastNotification(alarm.Title, alarm.Content, alarm.ImageSrc, alarm.ToastSoundId, audio);
}

} // namespace AlarmOps
