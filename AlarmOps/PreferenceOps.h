#pragma once
#include "AlarmOps/Models/Preferences.h"
#include "Platform/PropertyValue.h"

namespace AlarmOps {

// Stores the preferences record as one composite under "LocalPrefs" of the local settings.
// Failures (a missing required key, a value that does not decode) reach the caller as exceptions.
class PreferenceOps {
public:
    // Replaces the stored composite as a whole.
    static void SavePreferences(const Models::Preferences& prefs);
    // The stored record; the defaults (not saved) when nothing, or no composite, is stored.
    static Models::Preferences GetPreferences();
    static Models::Preferences CreateDefaultPreferences();
    static Platform::CompositeValue MapPreferencesToCompositeValue(const Models::Preferences& prefs);
    static Models::Preferences MapCompositeValueToPreferences(const Platform::CompositeValue& composite);
    // Saves the defaults, then sets G::Prefs to what GetPreferences reads back.
    static void ResetPreferences();
};

} // namespace AlarmOps
