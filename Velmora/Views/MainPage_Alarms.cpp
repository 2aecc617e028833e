// Alarm hosting of the main page: the minute check, stale snoozes, the hand-over to
// scheduled notifications and the next alarm.
#include "Velmora/Views/MainPage.h"

// Provided by the alarms work; no-op until then.
void MainPage::MinuteElapsed_CheckAlarms() {}

// Provided by the alarms work (AlarmClockOps::DeleteStaleSnoozedAlarms); no-op until then.
void MainPage::AlarmsDeleteStaleSnoozed() {}

// Provided by the alarms work (AlarmClockOps::StopToastNotifications); no-op until then.
void MainPage::AlarmsStopToasts() {}

// Provided by the alarms work (AlarmClockOps::StartToastNotifications); no-op until then.
void MainPage::AlarmsStartToasts() {}

// Provided by the alarms work (AlarmClockOps::GetNextAlarmForDisplay(true)); no-op until then.
std::shared_ptr<AlarmOps::Models::Alarm> MainPage::AlarmsNextForDisplay() { return nullptr; }
