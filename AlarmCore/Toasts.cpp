/*
 * Turns the stored alarm records into scheduled toasts and keeps that schedule in step with what
 * has already rung. PlanStoredToasts reads the records and has the planner drop the occurrences
 * the ledger knows as rung; ApplyPlan then replaces the pending toasts with that plan, through
 * ScheduleToast. TakeOverRinging works from the ledger instead, building toasts for alarms that
 * were ringing in a process now gone. Changes of several steps run inside one database write.
 */
#include "AlarmCore/Toasts.h"
#include "AlarmCore/C.h"
#include "Notifications/ToastManager.h"
#include "Platform/AppData.h"
#include "Platform/Database.h"
#include "Platform/Errors.h"
#include "Platform/LocalSettings.h"
#include "Platform/Log.h"
#include "Platform/OccurrenceLedger.h"

#include <QSet>
#include <limits>

namespace AlarmCore {

std::optional<QString> SoundUri(const Record& alarm)
{
    // The name comes from the store: only a plain file name may become a path.
    if (alarm.SoundType == AlarmSoundType::Radio || !Platform::IsSafeFileName(alarm.AlarmSoundFileName)) return std::nullopt;
    if (alarm.SoundType == AlarmSoundType::CustomMusic) return QStringLiteral("ms-appdata:///local/alarms/") + alarm.AlarmSoundFileName;
    return QStringLiteral("ms-appx:///Assets/AlarmMusic/") + alarm.AlarmSoundFileName;
}

QList<PlannedOccurrence> PlanStoredToasts(qint64 nowUtcMs, bool includeOverdue)
{
    PlanRequest q;
    q.NowUtcMs = nowUtcMs;
    q.IncludeOverdue = includeOverdue;
    q.WasRung = [](const Platform::Occurrence& o) { return Platform::OccurrenceLedger::WasRung(o); };
    return PlanToasts(ReadStoredRecords(true, true), q);
}

void ScheduleToast(const PlannedOccurrence& p)
{
    const Record& a = p.Source.Alarm;
    Notifications::ToastManager::CreateNewScheduledToastNotification(a.AlarmId, p.Due(), a.Title, a.Content, a.ImageSrc,
                                                                     Notifications::SnoozeInterval::FiveMins, a.ToastSoundId,
                                                                     SoundUri(a).value_or(QString()), p.Occurrence);
}

void ApplyPlan(const QList<PlannedOccurrence>& plan)
{
    // One transaction: the other process never sees an identifier withdrawn and not yet renewed.
    Platform::Database::Write([&](sqlite3*) {
        // Withdrawing is finished for the whole plan before anything is scheduled. In a single
        // loop, the withdrawal for a snoozed copy would also remove the toast just scheduled for
        // its regular alarm.
        QSet<QString> withdrawn;
        for (const PlannedOccurrence& p : plan) {
            if (withdrawn.contains(p.Source.Alarm.AlarmId)) continue;
            withdrawn.insert(p.Source.Alarm.AlarmId);
            Notifications::ToastManager::DeleteScheduledToastNotification(p.Source.Alarm.AlarmId);
        }
        for (const PlannedOccurrence& p : plan) ScheduleToast(p);
    });
}

QList<Platform::ActiveToast> TakeOverRinging(const QString& ringingIn, qint64 nowUtcMs, bool lateLimited)
{
    QList<Platform::ActiveToast> out;
    Platform::Database::Write([&](sqlite3*) {
        // The lowest qint64 means no lower limit, so each ringing occurrence qualifies however old
        // it is.
        const qint64 notBefore = lateLimited ? nowUtcMs - C::MaxLateMs : std::numeric_limits<qint64>::min();
        for (const Platform::OccurrenceLedger::Ringing& r : Platform::OccurrenceLedger::TakeOverRinging(ringingIn, notBefore, QStringLiteral("agent"))) {
            const std::optional<Record> a = ReadStoredRecord(r.Occurrence.Key);
            // An unreadable record costs only its own toast; the loop goes on with the others.
            if (!a) {
                qCWarning(Platform::Log::Alarm(), "The alarm %s left ringing has no readable record: not taken over", qPrintable(r.Occurrence.Key));
                continue;
            }
            const QString xml = Notifications::ToastManager::CreateToastXml(a->Title, a->Content, a->ImageSrc, Notifications::SnoozeInterval::FiveMins,
                                                                            a->ToastSoundId, SoundUri(*a).value_or(QString()));
            out.append(Platform::ToastDeliveryStore::AddActive(a->AlarmId, xml, nowUtcMs));
        }
    });
    return out;
}

bool AreAllAlarmsDisabled()
{
    try {
        const auto prefs = Platform::LocalSettings::Current().Lookup(C::LocalPreferencesStorageKey);
        // No preferences, or a value of another type, counts as not disabled, so alarms stay on by
        // default.
        if (!prefs || prefs->GetType() != Platform::PropertyValue::Type::Composite) return false;
        const auto v = prefs->GetComposite().Lookup(C::AllAlarmsDisabledKey);
        if (!v) return false;
        if (v->GetType() == Platform::PropertyValue::Type::Boolean) return v->GetBoolean();
        // A value of another type counts as set only when its text is exactly "1".
        return v->ToString() == QLatin1String("1");
    } catch (const Platform::PlatformError& e) {
        qCWarning(Platform::Log::Alarm(), "Reading AllAlarmsDisabled failed: %s", e.what());
        // A store that cannot be read leaves the alarms enabled rather than silencing them.
        return false;
    }
}

} // namespace AlarmCore
