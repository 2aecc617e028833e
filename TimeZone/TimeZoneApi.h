#pragma once
#include "TimeZone/Models.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace Platform { class Clock; }

namespace TimeZone {

// The app's one layer over the time-zone database.
class TimeZoneApi {
public:
    // The source of the current instant: the installed Platform clock.
    static const Platform::Clock& Clock();

    // The zone's wall-clock date and time now (date() and time() are the zone's own values).
    // Platform::NotFoundError for an identifier this machine does not know (a zone that an older
    // tzdata had): callers show their unavailable text for that clock.
    static QDateTime GetCurrentTimeInTimeZone(const QString& timeZoneId);
    // Every country that has zones, once, by name (the current locale's order).
    static QList<Models::CountryModel> GetCountriesList();
    // The zones of a country (ignoring case), or of every country for a null or empty code, by
    // standard offset now (wall offset minus daylight saving, so summer time still shows the
    // winter offset), then by identifier. Platform::IoError when tzdata's tables are missing.
    static QList<Models::TimeZoneModel> GetTimeZonesForCountry(const QString& countryCode, bool getWindowsTimeZoneIds);
    // The device's region code.
    static QString GetCurrentSystemRegionCountryCode();
};

} // namespace TimeZone
