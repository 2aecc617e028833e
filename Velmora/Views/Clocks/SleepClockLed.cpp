/*
 * Turns the current time into the strings of the LED face. InitializeClock starts the timer,
 * applies the sleep preferences and runs one tick by hand, so the face has text at once. Later
 * ticks rebuild the strings from freshly read preferences.
 */
#include "Velmora/Views/Clocks/SleepClockLed.h"
#include "Velmora/Views/Clocks/LedFonts.h"

#include "AlarmOps/Models/Preferences.h"

SleepClockLed::SleepClockLed(QQuickItem* parent) : SleepClockBase(parent) {}

QString SleepClockLed::LedFontFamily() { return LedFonts::SevenSegmentFamily(); }
QString SleepClockLed::LedTextFontFamily() { return LedFonts::FourteenSegmentFamily(); }

QCoro::Task<> SleepClockLed::InitializeClock()
{
    StartTimer();
    m_amPmVisible = Prefs().Use12HourFormat;
    ApplySleepPrefs();
    Timer_Tick();
    co_return;
}

void SleepClockLed::Timer_Tick()
{
    const auto& p = Prefs();
    const QTime now = Now().time();
    m_hour = FormatHour(now.hour(), p.Use12HourFormat);
    m_minute = TwoDigits(now.minute());
    m_amPmVisible = p.Use12HourFormat;
    // In 24-hour mode the old AM/PM text is left in place; amPmVisible is false then.
    if (p.Use12HourFormat) m_amPm = FormatAmPm(now.hour());
    if (p.ShowFullDate) UpdateFullDate();
    emit textChanged();
}
