// Clock menu, sleep mode, torch and full screen of the main page.
#include "Velmora/Views/MainPage.h"

// Provided by the display work; no-op until then.
QCoro::Task<> MainPage::ReloadThemesInMenu() { co_return; }

// Provided by the display work (the sleep clock); no-op until then.
void MainPage::SleepClockSetBrightness(double /*value*/) {}

// Provided by the display work (the sleep clock); no-op until then.
void MainPage::SleepClockShowNextAlarm() {}
