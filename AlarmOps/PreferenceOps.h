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
    // GetPreferences, or the defaults (not saved) when the stored record cannot be read. The damaged
    // record is left in place; its stored text is also kept under "LocalPrefs" + DamagedCopySuffix,
    // so the next save does not lose it. A busy database still reaches the caller.
    static Models::Preferences GetPreferencesOrDefaults();
    static inline const QString DamagedCopySuffix = QStringLiteral(".damaged");
    static Models::Preferences CreateDefaultPreferences();
    static Platform::CompositeValue MapPreferencesToCompositeValue(const Models::Preferences& prefs);
    static Models::Preferences MapCompositeValueToPreferences(const Platform::CompositeValue& composite);
    // Saves the defaults, then sets G::Prefs to what GetPreferences reads back.
    static void ResetPreferences();
};

} // namespace AlarmOps
