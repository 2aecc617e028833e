/*
 * Routes a request for current conditions to the chosen provider's operations and turns Fahrenheit
 * texts into display texts. The two jobs are separate: fetching does not fill the display texts
 * here, so a caller passes the overview to GetDisplayData afterwards. The class keeps no state
 * between calls, and the strict converters throw where the display method falls back to
 * NotAvailable.
 */
#include "Weather/WeatherApi.h"

#include "Weather/InternalOps/WeatherOps.h"
#include "Platform/Errors.h"
#include "Platform/ServiceSettings.h"

#include <QLocale>
#include <cmath>

namespace Weather {

using Models::CurrentConditionOverview;

namespace {
double numberOf(const QString& text)
{
    bool ok = false;
    // For a null text ok stays false, so it throws like any other non-number instead of counting
    // as 0.
    const double d = text.isNull() ? 0 : QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok) throw Platform::FormatError(QStringLiteral("The temperature '%1' is not a number").arg(text));
    return d;
}

// Whole number, halves to the even neighbour, never "-0".
double roundHalfEven(double d) { return std::nearbyint(d) + 0.0; }

// Whether a number can be written as a whole number (a 64-bit integer): not infinite, not NaN,
// not out of that range.
bool fitsWholeNumber(double d) { return std::isfinite(d) && d > -9.2e18 && d < 9.2e18; }
} // namespace

QString WeatherApi::ApiKey() { return Platform::ServiceSettings::Value(ApiKeySetting); }

// The strings are taken by value so that they live in the coroutine's frame and outlast any
// suspension at co_await.
QCoro::Task<std::optional<CurrentConditionOverview>> WeatherApi::GetCurrentConditionsOverview(
    Enums::WeatherProvider provider, Enums::GeoLookupType lookupType, QString lat, QString lng, QString city,
    QString countryCode, QString clientId, QString /*clientSecret*/)
{
    switch (provider) {
    case Enums::WeatherProvider::WWO: {
        CurrentConditionOverview o = co_await InternalOps::WWOWeatherOps::GetCurrentConditionsOverview(
            lookupType, lat, lng, city, countryCode, clientId);
        co_return o;
    }
    case Enums::WeatherProvider::OWM: {
        CurrentConditionOverview o = co_await InternalOps::OWMWeatherOps::GetCurrentConditionsOverview(
            lookupType, lat, lng, city, countryCode, clientId);
        co_return o;
    }
    default: co_return std::nullopt;
    }
}

double WeatherApi::ConvertFahrenheitToCelcius(const QString& fahrenheit)
{
    // Multiplying before dividing keeps the arithmetic in double: "75" gives 43 × 5 / 9 = 23.9, so
    // 24, and "36.5" gives exactly 2.5, so 2.
    return roundHalfEven((numberOf(fahrenheit) - 32) * 5 / 9);
}

double WeatherApi::ConvertCelciusToFahrenheit(const QString& celcius) { return roundHalfEven(numberOf(celcius) * 9 / 5 + 32); }

QString WeatherApi::GetTemperatureDisplayString(const QString& temperature, Enums::Units units)
{
    if (temperature.trimmed().isEmpty()) return NotAvailable;
    try {
        // A number no temperature can be (out of range, infinite, not a number) is not shown.
        if (!fitsWholeNumber(numberOf(temperature))) return NotAvailable;
        if (units == Enums::Units::Metric) {
            const double celcius = ConvertFahrenheitToCelcius(temperature);
            if (!fitsWholeNumber(celcius)) return NotAvailable;
            // The cast gives plain digits, where formatting the double directly could switch to
            // exponent form.
            return QString::number(qint64(celcius)) + QStringLiteral(" °C");
        }
        // The original text is shown unrounded: "75.6" becomes "75.6 °F".
        return temperature + QStringLiteral(" °F");
    } catch (const Platform::FormatError&) {
        return NotAvailable;
    }
}

// Changes the caller's object in place and returns that same reference; calling it again with
// other units overwrites the texts.
CurrentConditionOverview& WeatherApi::GetDisplayData(CurrentConditionOverview& c, Enums::Units units)
{
    c.CurrentTempForDisplay = GetTemperatureDisplayString(c.CurrentTemperature, units);
    c.MinTempForDisplay = GetTemperatureDisplayString(c.MinTemperature, units);
    c.MaxTempForDisplay = GetTemperatureDisplayString(c.MaxTemperature, units);
    return c;
}

} // namespace Weather
