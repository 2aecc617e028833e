#include "BgndNotifications/Ops.h"
#include "BgndNotifications/C.h"
#include "Notifications/ToastManager.h"
#include "Platform/Clock.h"
#include "Platform/Errors.h"
#include "Platform/LocalSettings.h"

#include <QSet>

namespace BgndNotifications {

using Platform::CompositeValue;
using Platform::LocalSettings;
using Platform::PropertyValue;

namespace {

const QString kTimeFormat = QStringLiteral("MM/dd/yyyy HH:mm:ss");

QDateTime now() { return Platform::Clock::Current().Now(); }

QDateTime parseInvariant(const QString& text)
{
    QDateTime t = QDateTime::fromString(text, kTimeFormat);
    if (!t.isValid()) t = QDateTime::fromString(text, QStringLiteral("M/d/yyyy H:mm:ss"));
    return t;
}

QString englishDay(const QDate& d)
{
    static const char* const names[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    return QString::fromLatin1(names[d.dayOfWeek() - 1]);
}

QDateTime atMinute(const QDate& date, const QDateTime& timeOfDay)
{
    return QDateTime(date, QTime(timeOfDay.time().hour(), timeOfDay.time().minute(), 0));
}

QList<Alarm> readAlarms(const QString& prefix, bool onlySwitchedOn)
{
    QList<Alarm> out;
    LocalSettings& s = LocalSettings::Current();
    for (const QString& key : s.Keys()) {
        if (!key.contains(prefix)) continue;
        const auto value = s.Lookup(key);
        if (!value || value->GetType() != PropertyValue::Type::Composite) continue;
        if (onlySwitchedOn) {
            const auto on = value->GetComposite().Lookup(C::AlarmIsOnKey);
            bool isOn = false;
            try {
                isOn = on && on->GetBoolean();
            } catch (const Platform::PlatformError&) {
                isOn = false;
            }
            if (!isOn) continue;
        }
        if (auto alarm = Ops::MapCompositeToAlarm(*value)) out.append(*alarm);
    }
    return out;
}

} // namespace

QList<Alarm> Ops::GetActiveRegularAlarms() { return readAlarms(C::RegularAlarmStorageKeyPrefix, true); }

QList<Alarm> Ops::GetSnoozedAlarms() { return readAlarms(C::SnoozedAlarmStorageKeyPrefix, false); }

QList<Alarm> Ops::GetNextActiveAlarms(bool getOnlyTodaysAlarms)
{
    QList<Alarm> out;
    if (!getOnlyTodaysAlarms) return out;
    for (const Alarm& a : GetActiveRegularAlarms()) {
        if (a.IsOn() && IsAlarmDayToday(a) && !IsAlarmTimeInPast(a.TimeOfDay())) out.append(a);
    }
    return out;
}

bool Ops::IsAlarmDayOn(const Alarm& alarm, const QDate& date)
{
    if (alarm.RecurrenceType() == AlarmRecurrenceType::OneTime) return alarm.TimeOfDay().date() == date;
    const QString schedule = alarm.AlarmSchedule();
    if (schedule.isEmpty()) return false;
    if (schedule.contains(QLatin1String("Daily"))) return true;
    return schedule.contains(englishDay(date));
}

bool Ops::IsAlarmDayToday(const Alarm& alarm) { return IsAlarmDayOn(alarm, now().date()); }

bool Ops::IsAlarmTimeInPast(const QDateTime& time)
{
    const QTime n = now().time();
    const QTime t = time.time();
    return t.hour() < n.hour() || (t.hour() == n.hour() && t.minute() < n.minute());
}

QDateTime Ops::GetTodaysAlarmTime(const Alarm& alarm) { return atMinute(now().date(), alarm.TimeOfDay()); }

std::optional<QString> Ops::GetAlarmSoundFileNameWithPath(const Alarm& alarm)
{
    switch (alarm.SoundType()) {
    case AlarmSoundType::CustomMusic: return QStringLiteral("ms-appdata:///local/alarms/") + alarm.AlarmSoundFileName();
    case AlarmSoundType::BuiltIn: return QStringLiteral("ms-appx:///Assets/AlarmMusic/") + alarm.AlarmSoundFileName();
    case AlarmSoundType::Radio: break;
    }
    return std::nullopt;
}

QString Ops::GetAlarmImageName(const QString& id) { return id + QStringLiteral(".png"); }

std::optional<Alarm> Ops::MapCompositeToAlarm(const PropertyValue& alarmComposite)
{
    try {
        const CompositeValue& c = alarmComposite.GetComposite();
        Alarm a;
        a.SetIsOn(c.At(C::AlarmIsOnKey).GetBoolean());
        a.SetAlarmId(c.At(C::AlarmIdKey).ToString());
        a.SetTitle(c.At(C::AlarmTitleKey).ToString());
        a.SetContent(c.At(C::AlarmContentKey).ToString());
        const QDateTime t = parseInvariant(c.At(C::AlarmTimeKey).ToString());
        if (!t.isValid()) return std::nullopt;
        a.SetTimeOfDay(t.toOffsetFromUtc(t.offsetFromUtc()));
        a.SetAlarmSchedule(c.At(C::AlarmScheduleKey).ToString());
        a.SetAlarmSoundFileName(c.At(C::AlarmSoundFileKey).ToString());

        a.SetToastSoundId(1);
        if (const auto v = c.Lookup(C::AlarmToastSoundIdKey)) {
            bool ok = false;
            const int id = v->ToString().toInt(&ok);
            if (!ok) return std::nullopt;
            a.SetToastSoundId(id);
        }
        if (const auto v = c.Lookup(C::AlarmRecurrenceType)) {
            const QString s = v->ToString();
            if (s == QLatin1String("Repeating") || s == QLatin1String("0")) a.SetRecurrenceType(AlarmRecurrenceType::Repeating);
            else if (s == QLatin1String("OneTime") || s == QLatin1String("1")) a.SetRecurrenceType(AlarmRecurrenceType::OneTime);
            else return std::nullopt;
        }
        if (const auto v = c.Lookup(C::AlarmSoundTypeKey)) {
            const QString s = v->ToString();
            if (s == QLatin1String("BuiltIn") || s == QLatin1String("0")) a.SetSoundType(AlarmSoundType::BuiltIn);
            else if (s == QLatin1String("CustomMusic") || s == QLatin1String("1")) a.SetSoundType(AlarmSoundType::CustomMusic);
            else if (s == QLatin1String("Radio") || s == QLatin1String("2")) a.SetSoundType(AlarmSoundType::Radio);
            else return std::nullopt;
        }
        return a;
    } catch (const Platform::PlatformError&) {
        return std::nullopt;
    }
}

void Ops::UpdateToastNotification(const Alarm& alarm)
{
    Notifications::ToastManager::DeleteScheduledToastNotification(alarm.AlarmId());
    const QDateTime t = GetTodaysAlarmTime(alarm);
    if (t.isValid() && t > now()) ScheduleToast(PlannedToast{alarm, t});
}

void Ops::ScheduleToast(const PlannedToast& toast)
{
    const Alarm& a = toast.Record;
    const QString picture = QStringLiteral("ms-appdata:///local/Alarms/") + GetAlarmImageName(a.AlarmId());
    Notifications::ToastManager::CreateNewScheduledToastNotification(a.AlarmId(), toast.When, a.Title(), a.Content(), picture,
                                                                     Notifications::SnoozeInterval::FiveMins, a.ToastSoundId(),
                                                                     GetAlarmSoundFileNameWithPath(a).value_or(QString()));
}

QList<Ops::PlannedToast> Ops::PlanToasts(const QDateTime& at)
{
    QList<PlannedToast> plan;
    if (AreAllAlarmsDisabled()) return plan;
    const QDate today = at.date();
    const QDate tomorrow = today.addDays(1);
    const QDateTime horizon = at.addSecs(qint64(RenewalHorizonMinutes) * 60);
    for (const Alarm& a : GetActiveRegularAlarms()) {
        // Today's remaining alarms (the current minute is not past, but only a later instant is scheduled).
        const QDateTime t = atMinute(today, a.TimeOfDay());
        if (IsAlarmDayOn(a, today) && t.isValid() && t > at) plan.append({a, t});
        const QDateTime t2 = atMinute(tomorrow, a.TimeOfDay());
        if (IsAlarmDayOn(a, tomorrow) && t2.isValid() && t2 < horizon) plan.append({a, t2});
    }
    for (const Alarm& s : GetSnoozedAlarms()) {
        if (s.TimeOfDay() > at) plan.append({s, QDateTime(s.TimeOfDay().date(), s.TimeOfDay().time())});
    }
    return plan;
}

void Ops::RenewToastNotifications()
{
    const QDateTime at = now();
    if (AreAllAlarmsDisabled()) {
        QSet<QString> ids;
        for (const Alarm& a : readAlarms(C::RegularAlarmStorageKeyPrefix, false)) ids.insert(a.AlarmId());
        for (const Alarm& a : GetSnoozedAlarms()) ids.insert(a.AlarmId());
        for (const QString& id : ids) Notifications::ToastManager::DeleteScheduledToastNotification(id);
        return;
    }
    const QList<PlannedToast> plan = PlanToasts(at);
    QSet<QString> withdrawn;
    for (const PlannedToast& p : plan) {
        if (withdrawn.contains(p.Record.AlarmId())) continue;
        withdrawn.insert(p.Record.AlarmId());
        Notifications::ToastManager::DeleteScheduledToastNotification(p.Record.AlarmId());
    }
    for (const PlannedToast& p : plan) ScheduleToast(p);
}

bool Ops::AreAllAlarmsDisabled()
{
    try {
        const auto prefs = LocalSettings::Current().Lookup(C::LocalPreferencesStorageKey);
        if (!prefs || prefs->GetType() != PropertyValue::Type::Composite) return false;
        const auto v = prefs->GetComposite().Lookup(C::AllAlarmsDisabledKey);
        if (!v) return false;
        if (v->GetType() == PropertyValue::Type::Boolean) return v->GetBoolean();
        return v->ToString() == QLatin1String("1");
    } catch (const Platform::PlatformError&) {
        return false;
    }
}

bool Ops::SnoozeAlarm(const QString& id, int minutes, const QDateTime& at)
{
    LocalSettings& s = LocalSettings::Current();
    std::optional<PropertyValue> source = s.Lookup(C::RegularAlarmStorageKeyPrefix + id);
    if (!source || source->GetType() != PropertyValue::Type::Composite) source = s.Lookup(C::SnoozedAlarmStorageKeyPrefix + id);
    if (!source || source->GetType() != PropertyValue::Type::Composite) return false;
    CompositeValue copy = source->GetComposite();
    copy.Insert(C::AlarmTimeKey, PropertyValue::FromString(at.addSecs(qint64(minutes) * 60).toString(kTimeFormat)));
    copy.Insert(C::AlarmImageSrcKey, PropertyValue::FromString(C::DefaultAlarmImageSrc));
    s.Insert(C::SnoozedAlarmStorageKeyPrefix + id, PropertyValue::FromComposite(copy));
    return true;
}

void Ops::DismissAlarm(const QString& id) { LocalSettings::Current().Remove(C::SnoozedAlarmStorageKeyPrefix + id); }

} // namespace BgndNotifications
