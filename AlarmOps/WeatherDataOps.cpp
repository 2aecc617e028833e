/*
 * Gets the home weather from the cache or the service and prepares it for display. GetHomeWeather
 * picks the way, GetOnlineHomeWeatherData fetches and caches, and both pass the record through
 * SetDisplayData. Exceptions from these steps are logged rather than thrown; the cache stamp is
 * then reset, and the caller may get null.
 */
#include "AlarmOps/WeatherDataOps.h"

#include "AlarmOps/LocalSettingsOps.h"
#include "AlarmOps/Models/C.h"
#include "AlarmOps/Models/Preferences.h"
#include "Platform/Log.h"
#include "Weather/Models/CurrentConditionOverview.h"
#include "Weather/WeatherApi.h"

namespace AlarmOps {

using Weather::WeatherApi;
using Weather::Models::CurrentConditionOverview;

namespace {
bool hasHomeLocation(const WeatherDataOps::PrefsPtr& prefs)
{
    return prefs && !prefs->HomeCity.trimmed().isEmpty() && !prefs->HomeCountryCode.trimmed().isEmpty();
}

// Called from catch blocks, so Guard logs a failure here instead of letting it escape from them.
void resetStamp()
{
    Platform::Log::Guard(Platform::Log::World(), "Removing the home weather's cache stamp",
                         [] { LocalSettingsOps::ResetHomeWeatherCacheDateTime(); });
}
} // namespace

QCoro::Task<WeatherDataOps::WeatherPtr> WeatherDataOps::GetHomeWeather(PrefsPtr prefs, bool reloadFromServer)
{
    WeatherPtr overview;
    try {
        if (reloadFromServer || LocalSettingsOps::CanRefreshHomeWeatherData()) {
            overview = co_await GetOnlineHomeWeatherData(prefs);
        } else {
            if (const auto cached = LocalSettingsOps::GetCachedHomeWeatherData())
                overview = std::make_shared<CurrentConditionOverview>(CurrentConditionOverview::FromJson(*cached));
            // An empty cache falls back to the service even though no refresh is due.
            if (!overview) overview = co_await GetOnlineHomeWeatherData(prefs);
        }
        // Needed for a cached record too, because the unit may have changed since it was stored.
        // If this throws, overview still holds the record and is returned.
        overview = SetDisplayData(overview, prefs);
    } catch (const std::exception& e) {
        qCWarning(Platform::Log::World(), "Loading the home weather failed: %s", e.what());
        resetStamp();
    }
    co_return overview;
}

QCoro::Task<WeatherDataOps::WeatherPtr> WeatherDataOps::GetOnlineHomeWeatherData(PrefsPtr prefs)
{
    if (!hasHomeLocation(prefs)) co_return WeatherPtr();
    try {
        const auto reply = co_await WeatherApi::GetCurrentConditionsOverview(
            Weather::Enums::WeatherProvider(int(Models::C::WProvider)), Weather::Enums::GeoLookupType::CityCountry,
            QString(), QString(), prefs->HomeCity, prefs->HomeCountryCode, WeatherApi::ApiKey(), QString());
        if (!reply) co_return WeatherPtr();
        auto overview = std::make_shared<CurrentConditionOverview>(*reply);
        // A reply without a glyph is returned but not cached.
        if (!overview->WeatherIconCode.trimmed().isEmpty()) {
            overview = SetDisplayData(overview, prefs);
            LocalSettingsOps::CacheHomeWeatherData(overview->ToJson());
        }
        co_return overview;
    } catch (const std::exception& e) {
        qCWarning(Platform::Log::World(), "The home weather could not be fetched: %s", e.what());
        resetStamp();
        co_return WeatherPtr();
    }
}

WeatherDataOps::WeatherPtr WeatherDataOps::SetDisplayData(WeatherPtr homeWeather, const PrefsPtr& prefs)
{
    // Without a home location the record goes back unchanged. The check also rules out null prefs,
    // which the next step dereferences. Otherwise the given object itself is altered, so its other
    // holders see the change.
    if (!homeWeather || !hasHomeLocation(prefs)) return homeWeather;
    WeatherApi::GetDisplayData(*homeWeather, prefs->Unit == Models::Enums::Units::Metric ? Weather::Enums::Units::Metric
                                                                                           : Weather::Enums::Units::US);
    return homeWeather;
}

} // namespace AlarmOps
