// Clock menu, sleep mode, torch and full screen of the main page.
#include "Velmora/Views/MainPage.h"

// The clock menu has no theme list yet: nothing to reload.
QCoro::Task<> MainPage::ReloadThemesInMenu() { co_return; }

// No sleep clock face is built: nothing to dim.
void MainPage::SleepClockSetBrightness(double /*value*/) {}

// No sleep clock face is built: nothing shows the next alarm.
void MainPage::SleepClockShowNextAlarm() {}
