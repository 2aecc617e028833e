#pragma once
#include <QCoroTask>

namespace AlarmOps::Interfaces {

// What the main page asks of its menu bar.
class IMainMenuBar {
public:
    virtual ~IMainMenuBar() = default;
    // Reloads the home weather (from its cache unless forced or expired).
    virtual QCoro::Task<> ReloadWeather(bool force) = 0;
    // Refreshes the next-alarm text from G::NextAlarm.
    virtual void ShowNextAlarm() = 0;
};

} // namespace AlarmOps::Interfaces
