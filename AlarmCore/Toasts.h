#pragma once
#include "AlarmCore/Plan.h"
#include "Platform/ToastNotifier.h"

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

// The occurrences left ringing in the window of the process whose bus name was `ringingIn`, now
// gone, become the agent's: in one transaction each is marked rung by the agent and its toast is
// added to the delivered ones, to be shown at once. With lateLimited (the process was never seen
// alive) only those whose ringing began at most the late limit ago. Answers the delivered toasts.
QList<Platform::ActiveToast> TakeOverRinging(const QString& ringingIn, qint64 nowUtcMs, bool lateLimited);

// The stored preference "AllAlarmsDisabled".
bool AreAllAlarmsDisabled();

} // namespace AlarmCore
