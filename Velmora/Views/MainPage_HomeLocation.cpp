// The home-location step of the start: asked for while no home location is set.
#include "Velmora/Views/MainPage.h"

#include "AlarmOps/G.h"
#include "AlarmOps/LocalSettingsOps.h"
#include "AlarmOps/Models/Preferences.h"
#include "AlarmOps/PreferenceOps.h"
#include "Platform/Log.h"
#include "Velmora/Views/SubViews/Modals/SetHomeLocationContentDialog.h"

#include <QPointer>

using Velmora::Views::SubViews::Modals::SetHomeLocationContentDialog;

// The new values are stored in the handler for SaveButtonClicked, not after the wait, so a dialog
// closed without that signal leaves the preferences as they were.
QCoro::Task<> MainPage::ShowSetHomeLocationDialog()
{
    auto* dialog = SetHomeLocationContentDialog::Create(this);
    if (!dialog) co_return;
    connect(dialog, &SetHomeLocationContentDialog::SaveButtonClicked, this,
            [this](const AlarmOps::Models::HomeLocation& location) {
                if (!G::Prefs) return;
                // The three fields go into G::Prefs first, because the save below writes that
                // object, and the country code and weather updates should find the new location
                // there.
                G::Prefs->HomeCity = location.HomeCity;
                G::Prefs->HomeCountryCode = location.HomeCountryCode;
                G::Prefs->HomeTimeZoneId = location.HomeTimeZoneId;
                Platform::Log::Guard(Platform::Log::Shell(), "Saving the home location",
                                     [] { AlarmOps::PreferenceOps::SavePreferences(*G::Prefs); });
                // The cached rates were worked out against the old home currency.
                Platform::Log::Guard(Platform::Log::World(), "Clearing the cached world clocks",
                                     [] { AlarmOps::LocalSettingsOps::ClearCachedWorldClocksData(); });
                UpdateHomeCountryCode();
                reloadWeather(true);
            });
    // The dialog can be destroyed while this coroutine is suspended. The QPointer turns null then,
    // so deleteLater is not called on a dead object.
    QPointer<SetHomeLocationContentDialog> guard(dialog);
    co_await dialog->ShowAsync();
    if (guard) guard->deleteLater();
}
