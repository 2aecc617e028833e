#pragma once
#include "Platform/BackgroundTask.h"

namespace LiveTileBgndTask {

// Entry point "LiveTileBgndTask.TileUpdaterTask": extends the live-tile schedule.
class TileUpdaterTask : public Platform::IBackgroundTask {
public:
    void Run(Platform::BackgroundTaskInstance& taskInstance) override;
    static void taskInstance_Canceled(Platform::BackgroundTaskInstance* sender, Platform::BackgroundTaskCancellationReason reason);
};

} // namespace LiveTileBgndTask
