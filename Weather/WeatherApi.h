#pragma once
#include "Weather/Enums.h"
#include "Weather/Models/CurrentConditionOverview.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace Weather {

// The weather client's facade: the current conditions of a place from the chosen provider, and
// the display texts of Fahrenheit temperatures.
class WeatherApi {
public:
    // The text shown for a temperature the service did not give, or gave as no number.
    static inline const QString NotAvailable = QStringLiteral("-NA-");

    // WWO and OWM ask their provider (an empty overview when it had nothing usable); any other
    // provider answers nullopt without a request. A connection failure, a reply that cannot be
    // read or a condition code that is not an integer throws.
    static QCoro::Task<std::optional<Models::CurrentConditionOverview>> GetCurrentConditionsOverview(
        Enums::WeatherProvider provider, Enums::GeoLookupType lookupType, QString lat, QString lng, QString city,
        QString countryCode, QString clientId, QString clientSecret);

    // Sets the three display texts from the Fahrenheit temperatures.
    static Models::CurrentConditionOverview& GetDisplayData(Models::CurrentConditionOverview& currentCondition,
                                                            Enums::Units units);
    // "75 °F", "24 °C"; NotAvailable for a missing or non-numeric temperature, and for a number
    // no whole temperature can be (infinite, not a number, beyond the 64-bit range).
    static QString GetTemperatureDisplayString(const QString& temperature, Enums::Units units);
    // (f − 32) × 5 ÷ 9 rounded to a whole number, halves to even. Throws Platform::FormatError
    // when the text is not a number (read in the C locale).
    static double ConvertFahrenheitToCelcius(const QString& fahrenheit);
    static double ConvertCelciusToFahrenheit(const QString& celcius);

    // The service settings read at run time.
    static inline const QString ApiKeySetting = QStringLiteral("WeatherApiKey");
    static inline const QString WWOUrlSetting = QStringLiteral("WWOWeatherUrl");
    static inline const QString OWMUrlSetting = QStringLiteral("OWMWeatherUrl");
    // The access key from the service settings (empty when none is set).
    static QString ApiKey();
};

} // namespace Weather
