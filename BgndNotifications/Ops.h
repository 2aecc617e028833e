#pragma once
#include "AlarmCore/C.h"
#include "BgndNotifications/Alarm.h"
#include "Platform/Occurrence.h"
#include "Platform/PropertyValue.h"

#include <QDateTime>
#include <QList>
#include <optional>

namespace BgndNotifications {

// Reads the alarm records of the settings container and schedules their toasts.
class Ops {
public:
    // The renewal runs every 60 minutes; toasts are scheduled this far ahead so that no alarm falls
    // between two renewals (a late or missed run included), across midnight too.
    static constexpr int RenewalHorizonMinutes = AlarmCore::C::PlanHorizonMinutes;

    static QList<Alarm> GetNextActiveAlarms(bool getOnlyTodaysAlarms);
    static QList<Alarm> GetActiveRegularAlarms();
    // Snoozed copies ("SZ"), whose TimeOfDay is the exact snooze-until instant.
    static QList<Alarm> GetSnoozedAlarms();
    static bool IsAlarmDayToday(const Alarm& alarm);
    static bool IsAlarmDayOn(const Alarm& alarm, const QDate& date);
    static bool IsAlarmTimeInPast(const QDateTime& time);
    static QDateTime GetTodaysAlarmTime(const Alarm& alarm);
    static void UpdateToastNotification(const Alarm& alarm);
    static std::optional<QString> GetAlarmSoundFileNameWithPath(const Alarm& alarm);
    static std::optional<Alarm> MapCompositeToAlarm(const Platform::PropertyValue& alarmComposite);
    static QString GetAlarmImageName(const QString& id);

    // One toast to schedule: the alarm, its delivery instant and the occurrence it rings for.
    struct PlannedToast {
        BgndNotifications::Alarm Record;
        QDateTime When;
        Platform::Occurrence Occurrence;
    };
    // What a renewal at `now` schedules (the app's hand-over plan): today's remaining regular
    // alarms, the regular alarms of tomorrow due before now + RenewalHorizonMinutes, and every
    // snoozed copy still ahead, by their instants; no occurrence already rung. With
    // includeOverdue (the agent starts, resumes, or the app leaves), occurrences at most
    // MaxLateMinutes overdue and never rung are planned for now. Nothing when all alarms are disabled.
    static QList<PlannedToast> PlanToasts(const QDateTime& now, bool includeOverdue = false);
    // Renews the schedule: withdraws the toasts of each planned identifier once, then schedules the
    // plan. With all alarms disabled it withdraws the toasts of every stored alarm instead.
    static void RenewToastNotifications(bool includeOverdue = false);
    static constexpr int MaxLateMinutes = AlarmCore::C::MaxLateMinutes;
    static void ScheduleToast(const PlannedToast& toast);

    static bool AreAllAlarmsDisabled();

    // The system snooze: writes the alarm's snoozed copy ("SZ" + id, every field of the record,
    // the exact snooze-until time, the default picture) replacing an earlier copy. False when the
    // alarm has no readable record.
    static bool SnoozeAlarm(const QString& id, int minutes, const QDateTime& now);
    // The system dismiss: removes the snoozed copy.
    static void DismissAlarm(const QString& id);

    // Snooze from a ringing notification: in one transaction, the snoozed copy and the renewed
    // schedule (the copy's toast among it). False when the alarm has no readable record.
    static bool SnoozeFromNotification(const QString& id, int minutes, const QDateTime& now);
    // Dismiss from a ringing notification: the copy goes and the schedule is renewed; the
    // occurrence that rang is in the ledger, so it is not planned again.
    static void DismissFromNotification(const QString& id);
};

} // namespace BgndNotifications
