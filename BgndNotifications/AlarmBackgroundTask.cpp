#include "BgndNotifications/AlarmBackgroundTask.h"
#include "BgndNotifications/Ops.h"

namespace BgndNotifications {

void AlarmBackgroundTask::Run(Platform::BackgroundTaskInstance& taskInstance)
{
    QObject::connect(&taskInstance, &Platform::BackgroundTaskInstance::Canceled, &taskInstance,
                     [](Platform::BackgroundTaskInstance* s, Platform::BackgroundTaskCancellationReason r) { OnCanceled(s, r); });
    // Today's remaining alarms, tomorrow's within the renewal horizon, and snoozed copies, each
    // identifier withdrawn once before its toasts are added again.
    Ops::RenewToastNotifications();
}

void AlarmBackgroundTask::OnCanceled(Platform::BackgroundTaskInstance*, Platform::BackgroundTaskCancellationReason) {}

} // namespace BgndNotifications
