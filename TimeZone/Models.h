#pragma once
#include <QString>

namespace TimeZone::Models {

// One row of a zone list.
struct TimeZoneModel {
    QString CountryCode;
    QString CountryName;
    QString TimeZoneId;
    QString TimeZoneDisplayName;   // "(+05:30) Asia/Kolkata": the standard offset, then the id
    QString WindowsTimeZoneId;     // null unless asked for
    bool operator==(const TimeZoneModel&) const = default;
};

struct CountryModel {
    QString CountryCode;
    QString CountryName;
    bool operator==(const CountryModel&) const = default;
};

} // namespace TimeZone::Models
