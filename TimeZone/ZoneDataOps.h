#pragma once
#include "TimeZone/Models.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

namespace Platform { class Clock; }

namespace TimeZone {

// The computations behind TimeZoneApi (its only caller).
class ZoneDataOps {
public:
    static QList<Models::CountryModel> GetCountriesList();
    static QList<Models::TimeZoneModel> GetTimeZonesForCountry(const QString& countryCode, bool getWindowsTimeZoneIds);
    // The Windows identifier of the first mapping entry that lists the zone; null when none does.
    static QString IanaToWindows(const QString& ianaZoneId);
    // Platform::NotFoundError for an identifier this machine does not know.
    static QDateTime GetCurrentTimeInTimeZone(const QString& timeZoneId, const Platform::Clock& clock);
    static QDateTime GetCurrentSystemTime(const Platform::Clock& clock);
    static QTimeZone GetCurrentSystemTimeZone();

    // "(+HH:mm) id": the sign always written ("+" for zero), two-digit hours and minutes.
    static QString DisplayName(int standardOffsetSeconds, const QString& zoneId);
};

} // namespace TimeZone
