#pragma once
#include "AlarmOps/Models/HomeLocation.h"

namespace AlarmOps::Ops {

// The home location and what follows it: the home country of the world clocks' currency and of
// the news, and the world clocks cached for the old one. UI thread only.
class HomeLocationOps {
public:
    // Puts the location into G::Prefs and stores the preferences, then drops the cached world
    // clocks (their rates were worked out against the old home currency) and moves
    // G::HomeCountryCode to the new country. Throws when the preferences cannot be stored;
    // nothing has changed then.
    static void SaveHomeLocation(const Models::HomeLocation& location);
    // G::HomeCountryCode = the preferences' home country; without one, the device's region, but
    // only while G::HomeCountryCode is unset.
    static void UpdateHomeCountryCode();
};

} // namespace AlarmOps::Ops
