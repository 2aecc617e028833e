#pragma once
#include "AlarmCore/Plan.h"

#include <optional>

namespace AlarmCore {

// The sound's application URI; none for radio or for a file name that is not a plain name.
std::optional<QString> SoundUri(const Record& alarm);

// The toast plan of the stored records at nowUtcMs, leaving out occurrences already rung.
QList<PlannedOccurrence> PlanStoredToasts(qint64 nowUtcMs, bool includeOverdue);
// Schedules one planned occurrence: the alarm's own picture and sound, five-minute snooze
// choice, tagged with its occurrence.
void ScheduleToast(const PlannedOccurrence& planned);
// Withdraws the toasts of each identifier in the plan once, then schedules the plan (a regular
// alarm and its snoozed copy share the identifier).
void ApplyPlan(const QList<PlannedOccurrence>& plan);

// The stored preference "AllAlarmsDisabled".
bool AreAllAlarmsDisabled();

} // namespace AlarmCore
