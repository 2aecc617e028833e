/*
 * Turns the stored alarm records into scheduled toasts and keeps the snoozed copies that ringing
 * notifications create or remove. A renewal has the core plan from the stored records, applies
 * that plan and then prunes the occurrence ledger. Snooze and dismiss first change the stored copy
 * and then renew, inside one database write, because the plan is computed from what is stored. The
 * functions keep no state of their own between calls.
 */
#include "BgndNotifications/Ops.h"
#include "AlarmCore/AlarmTime.h"
#include "AlarmCore/C.h"
#include "AlarmCore/Plan.h"
#include "AlarmCore/Record.h"
#include "AlarmCore/Toasts.h"
#include "BgndNotifications/C.h"
#include "Notifications/ToastManager.h"
#include "Platform/Clock.h"
#include "Platform/Database.h"
#include "Platform/LocalSettings.h"
#include "Platform/OccurrenceLedger.h"

#include <QSet>

namespace BgndNotifications {

using Platform::PropertyValue;

namespace {

QDateTime now() { return Platform::Clock::Current().Now(); }

// The records the app reads, as the component's alarms: one reader for both processes.
QList<Alarm> readAlarms(bool regular, bool snoozed, bool onlySwitchedOn)
{
    QList<Alarm> out;
    for (const AlarmCore::StoredRecord& r : AlarmCore::ReadStoredRecords(regular, snoozed)) {
        // The switch filters regular alarms only; a snoozed copy is kept whatever its IsOn says.
        if (onlySwitchedOn && r.Type == AlarmCore::AlarmType::Regular && !r.Alarm.IsOn) continue;
        out.append(Alarm(r.Alarm, r.Key));
    }
    return out;
}

// Turns an alarm back into the form the core plans with. The type comes from the key's prefix, so
// an alarm without a key counts as regular and gets the regular key built from its id.
AlarmCore::StoredRecord stored(const Alarm& a)
{
    const bool snoozed = a.Key().startsWith(C::SnoozedAlarmStorageKeyPrefix);
    const AlarmCore::AlarmType type = snoozed ? AlarmCore::AlarmType::Snoozed : AlarmCore::AlarmType::Regular;
    return AlarmCore::StoredRecord{a.Key().isEmpty() ? AlarmCore::StorageKey(a.AlarmId(), type) : a.Key(), type, a.Stored(), QString()};
}

} // namespace

QList<Alarm> Ops::GetActiveRegularAlarms() { return readAlarms(true, false, true); }

QList<Alarm> Ops::GetSnoozedAlarms() { return readAlarms(false, true, false); }

QList<Alarm> Ops::GetNextActiveAlarms(bool getOnlyTodaysAlarms)
{
    QList<Alarm> out;
    if (!getOnlyTodaysAlarms) return out;
    for (const Alarm& a : GetActiveRegularAlarms()) {
        if (a.IsOn() && IsAlarmDayToday(a) && !IsAlarmTimeInPast(a.TimeOfDay())) out.append(a);
    }
    return out;
}

bool Ops::IsAlarmDayOn(const Alarm& alarm, const QDate& date) { return AlarmCore::IsAlarmDayOn(alarm.Stored(), date); }

bool Ops::IsAlarmDayToday(const Alarm& alarm) { return IsAlarmDayOn(alarm, now().date()); }

// Compares times of day and ignores the dates: a record dated last week at 07:30 is not past when
// it is 07:00 now. It therefore makes sense only after the day has been checked, as
// GetNextActiveAlarms does.
bool Ops::IsAlarmTimeInPast(const QDateTime& time) { return AlarmCore::IsTimeInPast(time.time(), now().time()); }

QDateTime Ops::GetTodaysAlarmTime(const Alarm& alarm)
{
    // Only the hour and minute of the record count: 07:30:45 on some earlier date gives 07:30:00
    // today.
    const QTime t = alarm.Stored().TimeOfDay.time();
    return QDateTime::fromMSecsSinceEpoch(AlarmCore::ResolveWallTimeUtcMs(now().date(), QTime(t.hour(), t.minute(), 0)));
}

std::optional<QString> Ops::GetAlarmSoundFileNameWithPath(const Alarm& alarm) { return AlarmCore::SoundUri(alarm.Stored()); }

QString Ops::GetAlarmImageName(const QString& id) { return id + QStringLiteral(".png"); }

std::optional<Alarm> Ops::MapCompositeToAlarm(const PropertyValue& alarmComposite)
{
    const auto r = AlarmCore::ReadRecord(alarmComposite);
    if (!r) return std::nullopt;
    return Alarm(*r);
}

// Reschedules one alarm for today only. The caller decides that the alarm is on and rings today;
// neither is checked here.
void Ops::UpdateToastNotification(const Alarm& alarm)
{
    // Withdrawn before the time is checked, so an alarm whose time has already passed does not
    // keep an outdated toast. A time equal to now counts as passed.
    Notifications::ToastManager::DeleteScheduledToastNotification(alarm.AlarmId());
    const QDateTime t = GetTodaysAlarmTime(alarm);
    if (!t.isValid() || t <= now()) return;
    const AlarmCore::StoredRecord r = stored(alarm);
    ScheduleToast(PlannedToast{alarm, t, AlarmCore::RegularOccurrence(r.Key, r.Alarm, now().date())});
}

void Ops::ScheduleToast(const PlannedToast& toast)
{
    const AlarmCore::StoredRecord r = stored(toast.Record);
    AlarmCore::ScheduleToast(AlarmCore::PlannedOccurrence{r, toast.Occurrence, toast.When.toMSecsSinceEpoch()});
}

QList<Ops::PlannedToast> Ops::PlanToasts(const QDateTime& at, bool includeOverdue)
{
    QList<PlannedToast> plan;
    if (AreAllAlarmsDisabled()) return plan;
    for (const AlarmCore::PlannedOccurrence& p : AlarmCore::PlanStoredToasts(at.toMSecsSinceEpoch(), includeOverdue))
        plan.append(PlannedToast{Alarm(p.Source.Alarm, p.Source.Key), p.Due(), p.Occurrence});
    return plan;
}

void Ops::RenewToastNotifications(bool includeOverdue)
{
    const QDateTime at = now();
    if (AreAllAlarmsDisabled()) {
        // A regular alarm and its snoozed copy share one id, so the set withdraws each id once.
        // Switched-off alarms are included, since they may still have toasts.
        QSet<QString> ids;
        for (const Alarm& a : readAlarms(true, true, false)) ids.insert(a.AlarmId());
        for (const QString& id : ids) Notifications::ToastManager::DeleteScheduledToastNotification(id);
        return;
    }
    AlarmCore::ApplyPlan(AlarmCore::PlanStoredToasts(at.toMSecsSinceEpoch(), includeOverdue));
    // The ledger keeps a week: far more than any occurrence can still come up again.
    Platform::OccurrenceLedger::PruneBefore(at.toMSecsSinceEpoch() - qint64(7) * 86400 * 1000);
}

bool Ops::AreAllAlarmsDisabled() { return AlarmCore::AreAllAlarmsDisabled(); }

bool Ops::SnoozeAlarm(const QString& id, int minutes, const QDateTime& at)
{
    std::optional<AlarmCore::Record> source = AlarmCore::ReadStoredRecord(AlarmCore::StorageKey(id, AlarmCore::AlarmType::Regular));
    // The regular record comes first; an existing snoozed copy serves as the source when the
    // regular one cannot be read, so it can be snoozed again.
    if (!source) source = AlarmCore::ReadStoredRecord(AlarmCore::StorageKey(id, AlarmCore::AlarmType::Snoozed));
    if (!source) return false;
    AlarmCore::Record copy = *source;
    const QDateTime until = at.addSecs(qint64(minutes) * 60);
    // Date and time are both taken from the new instant, so a snooze may cross midnight: 23:55
    // plus 10 minutes is stored as 00:05 of the next day.
    copy.TimeOfDay = AlarmCore::WallDateTime(until.date(), until.time());
    copy.ImageSrc = AlarmCore::C::DefaultAlarmImageSrc;
    AlarmCore::StoreRecord(AlarmCore::StorageKey(id, AlarmCore::AlarmType::Snoozed), copy, true);
    return true;
}

void Ops::DismissAlarm(const QString& id)
{
    Platform::LocalSettings::Current().Remove(AlarmCore::StorageKey(id, AlarmCore::AlarmType::Snoozed));
}

bool Ops::SnoozeFromNotification(const QString& id, int minutes, const QDateTime& now)
{
    bool written = false;
    Platform::Database::Write([&](sqlite3*) {
        // The result leaves the callback through the captured flag. When no record was found, the
        // schedule stays untouched.
        written = SnoozeAlarm(id, minutes, now);
        if (!written) return;
        // The copy is scheduled with the alarm's other toasts, its identifier withdrawn first.
        Notifications::ToastManager::DeleteScheduledToastNotification(id);
        RenewToastNotifications();
    });
    return written;
}

void Ops::DismissFromNotification(const QString& id)
{
    Platform::Database::Write([&](sqlite3*) {
        // The copy must go before the renewal, or it would be planned again. The explicit
        // withdrawal covers an alarm with nothing left in the plan, since a renewal withdraws only
        // the identifiers it plans.
        DismissAlarm(id);
        Notifications::ToastManager::DeleteScheduledToastNotification(id);
        RenewToastNotifications();
    });
}

} // namespace BgndNotifications
