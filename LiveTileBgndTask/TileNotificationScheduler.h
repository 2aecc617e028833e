#pragma once
#include "Notifications/TileNotificationScheduler.h"

namespace LiveTileBgndTask {
// The schedule builder lives in Notifications so that the app can build the first schedule
// without depending on this component; the component's name for it stays.
using Notifications::ITileNotificationSchedulerStatic;
using Notifications::TileNotificationScheduler;
} // namespace LiveTileBgndTask
