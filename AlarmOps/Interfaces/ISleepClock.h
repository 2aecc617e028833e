#pragma once
#include <QColor>
#include <QCoroTask>

namespace AlarmOps::Interfaces {

// The contract of the sleep-mode clocks (LED and analog); they are IClockView faces as well.
class ISleepClock {
public:
    virtual ~ISleepClock() = default;
    // Refreshes the next-alarm line and its switch from G::NextAlarm.
    virtual void ShowNextAlarm() = 0;
    // Applies the sleep preferences and starts the clock.
    virtual QCoro::Task<> InitializeClock() = 0;
    // Recolours the clock from SleepClockColor; answers the colour used.
    virtual QColor SetClockColor() = 0;
    // Opacity of the whole clock, 0 to 1.
    virtual void SetClockBrightness(double brightness) = 0;
    // Share of the width, 0 to 1.
    virtual void SetClockSize(double size) = 0;
};

} // namespace AlarmOps::Interfaces
