/*
 * Holds the task's deferral while the tile schedule is renewed and completes it only afterwards;
 * the cancellation handler is connected first but does nothing, so it leaves a running renewal
 * alone.
 */
#include "LiveTileBgndTask/TileUpdaterTask.h"
#include "LiveTileBgndTask/TileNotificationScheduler.h"

namespace LiveTileBgndTask {

void TileUpdaterTask::Run(Platform::BackgroundTaskInstance& taskInstance)
{
    QObject::connect(&taskInstance, &Platform::BackgroundTaskInstance::Canceled, &taskInstance, &TileUpdaterTask::taskInstance_Canceled);
    Platform::BackgroundTaskDeferral deferral = taskInstance.GetDeferral();
    TileNotificationScheduler::CreateNotificationSchedule();
    deferral.Complete();
}

void TileUpdaterTask::taskInstance_Canceled(Platform::BackgroundTaskInstance*, Platform::BackgroundTaskCancellationReason) {}

} // namespace LiveTileBgndTask
