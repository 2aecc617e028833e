#pragma once
#include "Platform/BackgroundTask.h"

namespace BgndNotifications {

// Entry point "BgndNotifications.AlarmBackgroundTask": renews the alarm toasts.
class AlarmBackgroundTask : public Platform::IBackgroundTask {
public:
    void Run(Platform::BackgroundTaskInstance& taskInstance) override;
    static void OnCanceled(Platform::BackgroundTaskInstance* sender, Platform::BackgroundTaskCancellationReason reason);
};

} // namespace BgndNotifications
