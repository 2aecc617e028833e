#pragma once
#include "AlarmOps/Models/Enums.h"

#include <QColor>

namespace AlarmOps::Interfaces {

// One analog dial: its look, its hands and its colour.
class IAnalogClock {
public:
    virtual ~IAnalogClock() = default;
    // The look of the style (Style2 to Style6) in the given colour; Style1 (and anything else) does nothing.
    virtual void LoadClockStyle(AlarmOps::Models::ClockStyle style, const QColor& brush) = 0;
    // Sets the three hands (hour 0 to 23).
    virtual void UpdateClock(int hour, int minute, int second) = 0;
    virtual void SetClockColor(const QColor& brush) = 0;
};

} // namespace AlarmOps::Interfaces
