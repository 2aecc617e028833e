#pragma once

// The three background-task registrations of the main page (MainPage_BgndTasks.cpp). Each
// registers its task unless a registration with the task's name exists.
namespace MainPageBgndTasks {
// "AlarmsRenewalTask" -> "BgndNotifications.AlarmBackgroundTask", every 60 minutes.
void StartAlarmBackgroundTask();
// "TileNotificationUpdaterTimerTask" -> "LiveTileBgndTask.TileUpdaterTask", every 180 minutes.
void RegisterTimerBackgroundTask();
// "TileSchedulerTaskUserPresent" -> "LiveTileBgndTask.TileUpdaterTask", when the user is present.
void RegisterUserIsPresentBackgroundTask();
// The first tile schedule, then the user-present and the timer registrations.
void StartLiveTileBackgroundTask();
// What RequestPermissionAndStartBgndTasks runs once access is allowed: in line, on the calling
// thread, as one database transaction.
void RegisterAll();
} // namespace MainPageBgndTasks
