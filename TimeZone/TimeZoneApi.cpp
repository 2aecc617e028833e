/*
 * A stateless forwarding layer: zone and country queries go to ZoneDataOps, and the region code
 * comes from Platform::Globalization.
 */
#include "TimeZone/TimeZoneApi.h"

#include "TimeZone/ZoneDataOps.h"

#include "Platform/Clock.h"
#include "Platform/Globalization.h"

namespace TimeZone {

const Platform::Clock& TimeZoneApi::Clock() { return Platform::Clock::Current(); }

QDateTime TimeZoneApi::GetCurrentTimeInTimeZone(const QString& timeZoneId)
{
    // The clock is handed over here, whereas the zone list below takes none: ZoneDataOps reads the
    // current clock itself for that.
    return ZoneDataOps::GetCurrentTimeInTimeZone(timeZoneId, Clock());
}

QList<Models::CountryModel> TimeZoneApi::GetCountriesList() { return ZoneDataOps::GetCountriesList(); }

QList<Models::TimeZoneModel> TimeZoneApi::GetTimeZonesForCountry(const QString& countryCode, bool getWindowsTimeZoneIds)
{
    return ZoneDataOps::GetTimeZonesForCountry(countryCode, getWindowsTimeZoneIds);
}

QString TimeZoneApi::GetCurrentSystemRegionCountryCode() { return Platform::Globalization::GeographicRegionCode(); }

} // namespace TimeZone
