#pragma once
#include <QString>

namespace AlarmOps::Models {

// The home location the user chose: a city, its country and one of that country's time zones.
struct HomeLocation {
    QString HomeCity;
    QString HomeCountryCode;
    QString HomeTimeZoneId;
    bool operator==(const HomeLocation&) const = default;
};

} // namespace AlarmOps::Models
