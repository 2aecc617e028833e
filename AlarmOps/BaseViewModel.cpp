/*
 * Hands view models their own copy of the stored preferences, so a change to it stores nothing
 * until it goes back through SetPrefs.
 */
#include "AlarmOps/BaseViewModel.h"
#include "Platform/Log.h"

#include "AlarmOps/PreferenceOps.h"

namespace AlarmOps {

std::shared_ptr<Models::Preferences> BaseViewModel::Prefs() const
{
    try {
        return std::make_shared<Models::Preferences>(PreferenceOps::GetPreferencesOrDefaults());
    } catch (const std::exception& e) {
        qCWarning(Platform::Log::Store(), "Reading the preferences failed (%s); the defaults are used", e.what());
        // Nothing remembers the failure, so the next call tries the stored record again.
        return std::make_shared<Models::Preferences>(PreferenceOps::CreateDefaultPreferences());
    }
}

void BaseViewModel::SetPrefs(const std::shared_ptr<Models::Preferences>& value)
{
    // Unlike a failed read, an exception from saving is not caught here and reaches the caller.
    if (value) PreferenceOps::SavePreferences(*value);
}

void BaseViewModel::SetPrefs(const Models::Preferences& value) { PreferenceOps::SavePreferences(value); }

} // namespace AlarmOps
