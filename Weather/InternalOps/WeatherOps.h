#pragma once
#include "Weather/Enums.h"
#include "Weather/Models/CurrentConditionOverview.h"
#include "Weather/Models/OWM.h"
#include "Weather/Models/WWO.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace Weather::InternalOps {

// The first provider: current conditions and today's forecast by city and country or by coordinates.
class WWOWeatherOps {
public:
    static QCoro::Task<Models::CurrentConditionOverview> GetCurrentConditionsOverview(
        Enums::GeoLookupType lookupType, QString lat, QString lng, QString city, QString countryCode, QString apiKey);
    // Nullopt on a failure status, an empty body, or when no key or service address is set.
    static QCoro::Task<std::optional<Models::WWO::WWOWeatherData>> GetWeatherByCityAndCountry(QString city,
                                                                                             QString countryCode,
                                                                                             QString apiKey);
    static QCoro::Task<std::optional<Models::WWO::WWOWeatherData>> GetWeatherByCoordinates(QString latitude,
                                                                                          QString longitude,
                                                                                          QString apiKey);
    // The overview of a reply (also of none: then empty).
    static Models::CurrentConditionOverview Overview(const std::optional<Models::WWO::WWOWeatherData>& reply);
    // "GB" is asked as "UK", "VN" as "VNM".
    static QString AdjustCountryCode(const QString& countryCode);
};

// The second provider (current weather only, always in Fahrenheit).
class OWMWeatherOps {
public:
    static QCoro::Task<Models::CurrentConditionOverview> GetCurrentConditionsOverview(
        Enums::GeoLookupType lookupType, QString lat, QString lng, QString city, QString countryCode, QString apiKey);
    static QCoro::Task<std::optional<Models::OWM::OWMWeatherData>> GetWeatherByCityAndCountry(QString city,
                                                                                             QString countryCode,
                                                                                             QString apiKey,
                                                                                             QString units);
    static QCoro::Task<std::optional<Models::OWM::OWMWeatherData>> GetWeatherByCoordinates(QString latitude,
                                                                                          QString longitude,
                                                                                          QString apiKey,
                                                                                          QString units);
    static Models::CurrentConditionOverview Overview(const std::optional<Models::OWM::OWMWeatherData>& reply);
};

} // namespace Weather::InternalOps
