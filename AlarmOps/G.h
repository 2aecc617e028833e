#pragma once
#include "AlarmOps/Models/Fwd.h"
#include "Platform/ResourceLoader.h"

#include <QString>
#include <memory>

// Shared state of the running application. Members start empty; start-up and the main page fill them.
// UI thread only.
class G {
public:
    // The live preferences record (null until loaded).
    static inline std::shared_ptr<AlarmOps::Models::Preferences> Prefs;
    static inline QString HomeCountryCode;
    // The alarm shown as the next one (null when none).
    static inline std::shared_ptr<AlarmOps::Models::Alarm> NextAlarm;
    // The home weather last loaded (null when none).
    static inline std::shared_ptr<Weather::Models::CurrentConditionOverview> CurrentHomeWeather;
    static inline bool IsInSleepMode = false;

    // The resource loader, created on first use.
    static Platform::ResourceLoader& ResLoader();

    // Button texts, looked up on every call.
    static QString Yes();
    static QString No();
    static QString Ok();
    static QString Cancel();
};
