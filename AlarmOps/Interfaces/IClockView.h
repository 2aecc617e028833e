#pragma once

namespace AlarmOps::Interfaces {

// The contract of the main clock faces (LED and analog).
class IClockView {
public:
    virtual ~IClockView() = default;
    virtual void SetClockSize(double size) = 0;
    virtual void StartClock() = 0;
    virtual void StopClock() = 0;
};

} // namespace AlarmOps::Interfaces
