/*
 * Applies a new home location in a fixed order: store the preferences, publish them in G::Prefs,
 * drop the cached clocks, then update the country. UpdateHomeCountryCode reads G::Prefs, so it has
 * to come last.
 */
#include "AlarmOps/Ops/HomeLocationOps.h"

#include "AlarmOps/G.h"
#include "AlarmOps/LocalSettingsOps.h"
#include "AlarmOps/Models/Preferences.h"
#include "AlarmOps/PreferenceOps.h"
#include "Platform/Globalization.h"
#include "Platform/Log.h"

namespace AlarmOps::Ops {

namespace {
bool isBlank(const QString& s) { return s.trimmed().isEmpty(); }
} // namespace

void HomeLocationOps::SaveHomeLocation(const Models::HomeLocation& location)
{
    // Works on a copy, so that a throw from SavePreferences leaves G::Prefs as it was.
    Models::Preferences next = G::Prefs ? *G::Prefs : PreferenceOps::CreateDefaultPreferences();
    next.HomeCity = location.HomeCity;
    next.HomeCountryCode = location.HomeCountryCode;
    next.HomeTimeZoneId = location.HomeTimeZoneId;
    PreferenceOps::SavePreferences(next);
    // Assigning into the existing object lets other holders of the pointer see the new values.
    if (G::Prefs) *G::Prefs = next;
    else G::Prefs = std::make_shared<Models::Preferences>(next);
    Platform::Log::Guard(Platform::Log::World(), "Clearing the cached world clocks",
                         [] { LocalSettingsOps::ClearCachedWorldClocksData(); });
    UpdateHomeCountryCode();
}

void HomeLocationOps::UpdateHomeCountryCode()
{
    if (G::Prefs && !isBlank(G::Prefs->HomeCountryCode))
        G::HomeCountryCode = G::Prefs->HomeCountryCode;
    else if (isBlank(G::HomeCountryCode))
        G::HomeCountryCode = Platform::Globalization::GeographicRegionCode();
}

} // namespace AlarmOps::Ops
