#pragma once
#include "AlarmOps/Models/Fwd.h"

#include <QCoroTask>
#include <memory>

namespace AlarmOps {

// The home weather shown in the menu bar and on the ringing screen: fetched for the home city,
// kept for an hour in the local settings ("WeatherData", "WeatherLastUpdated"), its display
// texts always in the unit the preferences name.
class WeatherDataOps {
public:
    using WeatherPtr = std::shared_ptr<Weather::Models::CurrentConditionOverview>;
    using PrefsPtr = std::shared_ptr<Models::Preferences>;

    // The cached weather while it is less than an hour old, else (or when forced, or when there
    // is no cache) the service's; null when there is none. A failure is logged and removes the
    // cache stamp, so the next call asks the service again.
    static QCoro::Task<WeatherPtr> GetHomeWeather(PrefsPtr prefs, bool reloadFromServer);

private:
    static QCoro::Task<WeatherPtr> GetOnlineHomeWeatherData(PrefsPtr prefs);
    static WeatherPtr SetDisplayData(WeatherPtr homeWeather, const PrefsPtr& prefs);
};

} // namespace AlarmOps
