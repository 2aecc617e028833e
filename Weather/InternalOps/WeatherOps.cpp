/*
 * Fetches the current weather of a place from one of two providers and reduces either reply to the
 * same CurrentConditionOverview. A provider class builds the address with requestUrl, fetchModel
 * runs the GET through fetch and reads the body on the thread pool, and Overview turns the model
 * into a glyph and temperatures. Two outcomes stay apart along this path: no usable reply travels
 * as nullopt and ends as an empty overview, while an unreadable reply or a bad address throws to
 * the awaiting caller. No state is kept between calls; the service address is read from the
 * settings for each request.
 */
#include "Weather/InternalOps/WeatherOps.h"

#include "Weather/Models/CodeIconMaps.h"
#include "Helpers/WebHttpClientOps.h"
#include "Platform/Clock.h"
#include "Platform/Errors.h"
#include "Platform/HttpClient.h"
#include "Platform/Log.h"
#include "Platform/ServiceSettings.h"
#include "Weather/WeatherApi.h"

#include <QCoroFuture>
#include <QFuture>
#include <QLocale>
#include <QtConcurrent/QtConcurrentRun>
#include <cmath>

namespace Weather::InternalOps {

using Models::CurrentConditionOverview;

namespace {

// The result is plain ASCII, so fromLatin1 loses nothing. Reserved characters are escaped too: a
// comma inside a city becomes %2C.
QString encoded(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

// The request address: the service's base address from the settings, the path, and the query
// built from (name, value) pairs with every value percent-encoded. An invalid address when the
// base address is missing or not http(s).
QUrl requestUrl(const QString& baseSetting, const QString& path, const QList<QPair<QString, QString>>& query)
{
    // Trailing slashes go because the paths passed in start with one; joining them as they stand
    // would give a double slash.
    QString base = Platform::ServiceSettings::Value(baseSetting).trimmed();
    while (base.endsWith(u'/')) base.chop(1);
    QUrl url(base + path, QUrl::StrictMode);
    QStringList parts;
    // Values are joined as they come: a caller must encode them first, or a '&' in a city would
    // start a new parameter.
    for (const auto& [name, value] : query) parts.append(name + u'=' + value);
    url.setQuery(parts.join(u'&'), QUrl::StrictMode);
    return url;
}

// One GET of a weather reply: the body on a success status, nullopt on any other status or an
// empty body. Nothing is requested without an access key or a service address. The key is only
// sent over HTTPS (plain HTTP only to this machine). Transport failures throw.
QCoro::Task<std::optional<QByteArray>> fetch(QString baseSetting, QString apiKey, QUrl url, bool secure)
{
    // Key and service address are checked before the URL itself, so an unconfigured service is a
    // quiet nullopt and not the HttpError below.
    if (apiKey.trimmed().isEmpty()) {
        qCInfo(Platform::Log::World(), "No weather access key (%s) is set: nothing requested", qPrintable(WeatherApi::ApiKeySetting));
        co_return std::nullopt;
    }
    if (Platform::ServiceSettings::Value(baseSetting).trimmed().isEmpty()) {
        qCInfo(Platform::Log::World(), "No weather service address (%s) is set: nothing requested", qPrintable(baseSetting));
        co_return std::nullopt;
    }
    if (!url.isValid() || !Platform::HttpClient::IsSecureAddress(url))
        throw Platform::HttpError("The weather service address " + Platform::HttpClient::Loggable(url).toStdString()
                                  + " is not an https address");
    const QString address = url.toString(QUrl::FullyEncoded);
    std::optional<QString> text;
    if (secure) text = co_await Helpers::WebHttpClientOps::GetDataOverSSLConnection(address);
    else text = co_await Helpers::WebHttpClientOps::GetDataOverNormalConnection(address);
    if (!text || text->trimmed().isEmpty()) {
        qCWarning(Platform::Log::World(), "No usable weather reply from %s", qPrintable(Platform::HttpClient::Loggable(url)));
        co_return std::nullopt;
    }
    co_return text->toUtf8();
}

// A reply read into its model, or why it could not be.
template <typename Model>
struct Parsed {
    std::optional<Model> model;
    QString error;
};

// Reads a reply into its model on the thread pool.
template <typename Model>
QFuture<Parsed<Model>> parseOnPool(const QByteArray& json)
{
    // The lambda holds its own copy of the bytes, so it does not depend on the caller's buffer
    // when it runs. A std::exception is turned into text here and thrown again as a FormatError by
    // fetchModel, so a failure crosses the threads as plain data.
    return QtConcurrent::run([json]() -> Parsed<Model> {
        try {
            return {Model::FromJson(json), {}};
        } catch (const std::exception& e) {
            return {std::nullopt, QString::fromUtf8(e.what())};
        }
    });
}

// GET and read: nullopt when there was no usable reply; a reply that cannot be read throws.
// (Intermediate results are kept in locals: g++ 12 mishandles temporaries across co_await.)
template <typename Model>
QCoro::Task<std::optional<Model>> fetchModel(QString baseSetting, QString apiKey, QUrl url, bool secure)
{
    const std::optional<QByteArray> body = co_await fetch(baseSetting, apiKey, url, secure);
    if (!body) co_return std::nullopt;
    QFuture<Parsed<Model>> future = parseOnPool<Model>(*body);
    const Parsed<Model> parsed = co_await future;
    if (!parsed.model) throw Platform::FormatError(parsed.error);
    co_return parsed.model;
}

// A condition code text as an integer: null gives 0; a text that is no integer throws.
qint32 conditionCode(const QString& text)
{
    // Null and empty differ: a missing code becomes 0 and goes on to the table lookup, whereas an
    // empty text fails toInt and throws. " 113 " gives 113.
    if (text.isNull()) return 0;
    bool ok = false;
    const qint32 code = text.trimmed().toInt(&ok);
    if (!ok) throw Platform::FormatError(QStringLiteral("The weather condition code '%1' is not an integer").arg(text));
    return code;
}

// A number text rounded to a whole number (halves to even) and written back; null stays null.
QString rounded(const QString& text)
{
    if (text.isNull()) return {};
    bool ok = false;
    // The C locale fixes '.' as the decimal point whatever the user's language is.
    const double d = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok) throw Platform::FormatError(QStringLiteral("The temperature '%1' is not a number").arg(text));
    // With the default rounding mode 72.5 gives 72 and 73.5 gives 74. Adding 0.0 turns a negative
    // zero, as from -0.4, into plain zero.
    const double r = std::nearbyint(d) + 0.0;
    // No whole number to write (infinite, not a number, out of the 64-bit range): not available.
    if (!std::isfinite(r) || r <= -9.2e18 || r >= 9.2e18) return WeatherApi::NotAvailable;
    // The cast is defined because the bounds above lie inside the qint64 range, which ends near
    // 9.22e18.
    return QString::number(qint64(r));
}

} // namespace

// The match is exact and case-sensitive; any other code, lower-case "gb" included, passes through
// unchanged.
QString WWOWeatherOps::AdjustCountryCode(const QString& countryCode)
{
    if (countryCode == QLatin1String("GB")) return QStringLiteral("UK");
    if (countryCode == QLatin1String("VN")) return QStringLiteral("VNM");
    return countryCode;
}

// Any lookup type other than Coords goes by city and country. Parameters are taken by value
// because a coroutine can outlive its caller's arguments. A nullopt reply is not an error here:
// Overview turns it into an empty overview.
QCoro::Task<CurrentConditionOverview> WWOWeatherOps::GetCurrentConditionsOverview(Enums::GeoLookupType lookupType,
                                                                                 QString lat, QString lng, QString city,
                                                                                 QString countryCode, QString apiKey)
{
    // The code is adjusted only on this path; GetWeatherByCityAndCountry sends what it is given.
    countryCode = AdjustCountryCode(countryCode);
    std::optional<Models::WWO::WWOWeatherData> reply;
    if (lookupType == Enums::GeoLookupType::Coords) reply = co_await GetWeatherByCoordinates(lat, lng, apiKey);
    else reply = co_await GetWeatherByCityAndCountry(city, countryCode, apiKey);
    co_return Overview(reply);
}

namespace {
// Shared by both lookups, which differ only in q. It goes into the query as it is, so it must
// arrive encoded, with its separating comma left bare.
QCoro::Task<std::optional<Models::WWO::WWOWeatherData>> wwoRequest(QString q, QString apiKey)
{
    const QUrl url = requestUrl(WeatherApi::WWOUrlSetting, QStringLiteral("/premium/v1/weather.ashx"),
                                {{QStringLiteral("format"), QStringLiteral("json")},
                                 {QStringLiteral("includeLocation"), QStringLiteral("no")},
                                 {QStringLiteral("date"), QStringLiteral("today")},
                                 {QStringLiteral("key"), encoded(apiKey)},
                                 {QStringLiteral("q"), q}});
    auto reply = co_await fetchModel<Models::WWO::WWOWeatherData>(WeatherApi::WWOUrlSetting, apiKey, url, true);
    co_return reply;
}
} // namespace

QCoro::Task<std::optional<Models::WWO::WWOWeatherData>> WWOWeatherOps::GetWeatherByCityAndCountry(QString city,
                                                                                                 QString countryCode,
                                                                                                 QString apiKey)
{
    // Each part is encoded alone so that the separating comma stays literal: "New York" and "US"
    // give "New%20York,US".
    const QString q = encoded(city) + u',' + encoded(countryCode);
    auto reply = co_await wwoRequest(q, apiKey);
    co_return reply;
}

QCoro::Task<std::optional<Models::WWO::WWOWeatherData>> WWOWeatherOps::GetWeatherByCoordinates(QString latitude,
                                                                                              QString longitude,
                                                                                              QString apiKey)
{
    const QString q = encoded(latitude) + u',' + encoded(longitude);
    auto reply = co_await wwoRequest(q, apiKey);
    co_return reply;
}

// Fills what the reply holds and leaves the rest null. Temperatures are copied as the provider's
// text, without rounding; coordinates and display texts are not set here. A condition code that is
// not an integer throws from conditionCode.
CurrentConditionOverview WWOWeatherOps::Overview(const std::optional<Models::WWO::WWOWeatherData>& reply)
{
    CurrentConditionOverview overview;
    if (!reply || !reply->Data) return overview;
    const Models::WWO::Data& data = *reply->Data;
    if (data.CurrentCondition && !data.CurrentCondition->isEmpty()) {
        const auto& c = data.CurrentCondition->first();
        // Day or night is read from the icon address, so without one no glyph is set, though the
        // temperature below still is.
        if (c.WeatherIconUrl && !c.WeatherIconUrl->isEmpty()) {
            const auto row = Models::WWO::WWOCodeIconMap::GetMapByCode(conditionCode(c.WeatherCode));
            const QString icon = c.WeatherIconUrl->first().Value;
            const bool night = icon.contains(QLatin1String("night")) || icon.contains(QLatin1String("black"));
            overview.WeatherIconCode =
                row ? (night ? row->CustomNightIcon : row->CustomDayIcon) : Models::UnknownConditionGlyph;
        }
        overview.CurrentTemperature = c.TempF;
    }
    if (data.Weather && !data.Weather->isEmpty()) {
        const auto& w = data.Weather->first();
        QDate date = QDate::fromString(w.Date.trimmed(), Qt::ISODate);
        if (!date.isValid()) date = QDateTime::fromString(w.Date.trimmed(), Qt::ISODate).date();
        if (!w.Date.isNull() && !date.isValid())
            qCWarning(Platform::Log::World(), "The weather reply's forecast date '%s' is not a date", qPrintable(w.Date));
        // Minimum and maximum are taken only when the forecast is for the app clock's current day.
        // An entry for another day, or one without a readable date, leaves both null.
        if (date.isValid() && date == Platform::Clock::Current().Now().date()) {
            overview.MinTemperature = w.MintempF;
            overview.MaxTemperature = w.MaxtempF;
        }
    }
    return overview;
}

QCoro::Task<CurrentConditionOverview> OWMWeatherOps::GetCurrentConditionsOverview(Enums::GeoLookupType lookupType,
                                                                                 QString lat, QString lng, QString city,
                                                                                 QString countryCode, QString apiKey)
{
    // Overview stores the numbers without a unit, and CurrentConditionOverview holds Fahrenheit;
    // another unit system here would silently give wrong temperatures.
    const QString units = QStringLiteral("imperial");
    std::optional<Models::OWM::OWMWeatherData> reply;
    if (lookupType == Enums::GeoLookupType::Coords) reply = co_await GetWeatherByCoordinates(lat, lng, apiKey, units);
    else reply = co_await GetWeatherByCityAndCountry(city, countryCode, apiKey, units);
    co_return Overview(reply);
}

QCoro::Task<std::optional<Models::OWM::OWMWeatherData>> OWMWeatherOps::GetWeatherByCityAndCountry(QString city,
                                                                                                 QString countryCode,
                                                                                                 QString apiKey,
                                                                                                 QString units)
{
    const QUrl url = requestUrl(WeatherApi::OWMUrlSetting, QStringLiteral("/data/2.5/weather"),
                                {{QStringLiteral("q"), encoded(city) + u',' + encoded(countryCode)},
                                 {QStringLiteral("APPID"), encoded(apiKey)},
                                 {QStringLiteral("units"), encoded(units)},
                                 {QStringLiteral("cnt"), QStringLiteral("1")}});
    // The false selects GetDataOverNormalConnection; fetch checks the address with IsSecureAddress
    // either way.
    auto reply = co_await fetchModel<Models::OWM::OWMWeatherData>(WeatherApi::OWMUrlSetting, apiKey, url, false);
    co_return reply;
}

QCoro::Task<std::optional<Models::OWM::OWMWeatherData>> OWMWeatherOps::GetWeatherByCoordinates(QString latitude,
                                                                                              QString longitude,
                                                                                              QString apiKey,
                                                                                              QString units)
{
    const QUrl url = requestUrl(WeatherApi::OWMUrlSetting, QStringLiteral("/data/2.5/weather"),
                                {{QStringLiteral("lat"), encoded(latitude)},
                                 {QStringLiteral("lon"), encoded(longitude)},
                                 {QStringLiteral("APPID"), encoded(apiKey)},
                                 {QStringLiteral("units"), encoded(units)},
                                 {QStringLiteral("cnt"), QStringLiteral("1")}});
    auto reply = co_await fetchModel<Models::OWM::OWMWeatherData>(WeatherApi::OWMUrlSetting, apiKey, url, false);
    co_return reply;
}

// Without a condition entry the whole overview stays empty, even if the reply carries temperatures
// or coordinates; the WWO version fills its parts independently. A temperature that is not a
// number throws from rounded.
CurrentConditionOverview OWMWeatherOps::Overview(const std::optional<Models::OWM::OWMWeatherData>& reply)
{
    CurrentConditionOverview overview;
    if (!reply || !reply->Weather || reply->Weather->isEmpty()) return overview;
    const auto& w = reply->Weather->first();
    const auto row = Models::OWM::OWMCodeIconMap::GetMapByCode(w.Id.value_or(0));
    // An 'n' anywhere in the icon name marks night: "01n" picks the night glyph, "01d" the day
    // glyph.
    const bool night = w.Icon.contains(u'n');
    overview.WeatherIconCode = row ? (night ? row->CustomNightIcon : row->CustomDayIcon) : Models::UnknownConditionGlyph;
    if (reply->Main) {
        overview.CurrentTemperature = rounded(reply->Main->Temp);
        overview.MinTemperature = rounded(reply->Main->TempMin);
        overview.MaxTemperature = rounded(reply->Main->TempMax);
    }
    if (reply->Coord) {
        // Writes the fewest digits that read back as the same double, so 51.5 gives "51.5". A
        // missing coordinate gives null.
        const auto shortest = [](const std::optional<double>& d) {
            return d ? QString::number(*d, 'g', QLocale::FloatingPointShortest) : QString();
        };
        overview.Latitude = shortest(reply->Coord->Lat);
        overview.Longitude = shortest(reply->Coord->Lon);
    }
    return overview;
}

} // namespace Weather::InternalOps
