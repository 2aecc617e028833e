// Hand-over of alarms to scheduled toasts.
#include "AlarmOps/AlarmToastOps.h"
#include "AlarmCore/C.h"
#include "AlarmCore/Toasts.h"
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

bool allAlarmsDisabled() { return G::Prefs && G::Prefs->AllAlarmsDisabled; }
qint64 nowUtcMs() { return Platform::Clock::Current().Now().toMSecsSinceEpoch(); }
} // namespace

void AlarmToastOps::UpdateToastNotification(const Models::Alarm& alarm)
{
    Notifications::ToastManager::DeleteScheduledToastNotification(alarm.AlarmId);
    const QDateTime t = AlarmClockOps::GetTodaysAlarmTime(alarm);
    if (!t.isValid() || t <= Platform::Clock::Current().Now()) return;
    const AlarmCore::StoredRecord r{AlarmClockOps::GetAlarmStorageKey(alarm.AlarmId, alarm.Type), alarm.Type, alarm, QString()};
    const Platform::Occurrence o = alarm.Type == Models::Enums::AlarmType::Snoozed
                                       ? AlarmCore::SnoozedOccurrence(r.Key, alarm)
                                       : AlarmCore::RegularOccurrence(r.Key, alarm, Platform::Clock::Current().Now().date());
    AlarmCore::ScheduleToast(AlarmCore::PlannedOccurrence{r, o, t.toMSecsSinceEpoch()});
}

void AlarmToastOps::StartToastNotifications()
{
    if (allAlarmsDisabled()) {
        for (const Alarm& a : AlarmClockOps::GetAllAlarms()) Notifications::ToastManager::DeleteScheduledToastNotification(a.AlarmId);
    } else {
        // Today's remaining alarms, tomorrow's within the horizon and every snoozed copy still
        // ahead, from the same plan the agent renews; nothing already rung.
        AlarmCore::ApplyPlan(AlarmCore::PlanStoredToasts(nowUtcMs(), false));
    }
    // The schedule is written before the lease goes.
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
    alarm.ImageSrc = AlarmCore::C::DefaultAlarmImageSrc;
    Notifications::ToastManager::ShowToastNotification(alarm.Title, alarm.Content, alarm.ImageSrc, alarm.ToastSoundId, audio);
}

} // namespace AlarmOps
