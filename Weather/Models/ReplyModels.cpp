// Reading the providers' JSON replies into their models.
#include "Weather/Models/OWM.h"
#include "Weather/Models/WWO.h"

#include "Platform/Errors.h"
#include "Weather/Models/ItemElementJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLocale>
#include <cmath>
#include <cstddef>

namespace Weather::Models {

namespace {
// Every reading error in these helpers ends here, so callers meet a single exception type with one
// common prefix. Because it never returns, text() and number() can end in a call to it without a
// return value.
[[noreturn]] void fail(const QString& what)
{
    throw Platform::FormatError(QStringLiteral("The weather reply cannot be read: ") + what);
}

// A text leaf: a string as it is, a number or a boolean as its text, null when absent or null.
QString text(const QJsonObject& o, const char* name)
{
    // A name that is missing from the object yields Undefined rather than an error, so a misspelt
    // name in a table shows up only as a null text.
    const QJsonValue v = o.value(QLatin1String(name));
    switch (v.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined: return {};
    case QJsonValue::String: return v.toString();
    // The shortest form that reads back as the same double is used, so 280.32 becomes "280.32"
    // with no trailing digits.
    case QJsonValue::Double: return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QJsonValue::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // Only arrays and objects reach this branch. One such value under a text name rejects the
    // whole reply.
    default: fail(QStringLiteral("\"%1\" is not a value").arg(QLatin1String(name)));
    }
}

// Accepts a JSON number or a string holding one, so 12.5 and " 12.5 " both give 12.5. Absent or
// null gives nullopt, while an empty or non-numeric string throws; a caller can therefore tell
// "not given" from "unreadable".
std::optional<double> number(const QJsonObject& o, const char* name)
{
    const QJsonValue v = o.value(QLatin1String(name));
    if (v.isNull() || v.isUndefined()) return std::nullopt;
    if (v.isDouble()) return v.toDouble();
    if (v.isString()) {
        bool ok = false;
        // The C locale keeps the point as decimal separator whatever the user's regional settings
        // are.
        const double d = QLocale::c().toDouble(v.toString().trimmed(), &ok);
        if (ok) return d;
    }
    fail(QStringLiteral("\"%1\" is not a number").arg(QLatin1String(name)));
}

std::optional<qint32> integer(const QJsonObject& o, const char* name)
{
    const auto d = number(o, name);
    if (!d) return std::nullopt;
    // The range is tested before the cast because converting a double outside the target's range
    // is undefined in C++. NaN fails too, since it differs from itself. Thus 800 and "800" pass,
    // while 800.5 and 2147483648 throw.
    if (std::trunc(*d) != *d || *d < INT32_MIN || *d > INT32_MAX)
        fail(QStringLiteral("\"%1\" is not an integer").arg(QLatin1String(name)));
    return qint32(*d);
}

// A nested object; nullopt when absent or null.
std::optional<QJsonObject> object(const QJsonObject& o, const char* name)
{
    const QJsonValue v = o.value(QLatin1String(name));
    if (v.isNull() || v.isUndefined()) return std::nullopt;
    if (!v.isObject()) fail(QStringLiteral("\"%1\" is not an object").arg(QLatin1String(name)));
    return v.toObject();
}

// A list of objects, each read by `read`; nullopt when absent or null.
template <typename T, typename F>
std::optional<QList<T>> list(const QJsonObject& o, const char* name, F read)
{
    // Absent or null stays nullopt, but an empty array gives an empty list, so the two cases
    // remain distinct for the caller.
    const QJsonValue v = o.value(QLatin1String(name));
    if (v.isNull() || v.isUndefined()) return std::nullopt;
    if (!v.isArray()) fail(QStringLiteral("\"%1\" is not a list").arg(QLatin1String(name)));
    QList<T> out;
    for (const QJsonValue& e : v.toArray()) {
        if (e.isNull()) {
            // A null entry becomes a default-constructed element instead of being skipped, which
            // keeps the length and the positions of the JSON array.
            out.append(T{});
            continue;
        }
        if (!e.isObject()) fail(QStringLiteral("an entry of \"%1\" is not an object").arg(QLatin1String(name)));
        out.append(read(e.toObject()));
    }
    return out;
}

// The text leaves of a model: JSON name and member.
template <typename T>
using Leaf = ItemElement::Member<T>;

// Builds a fresh T and fills the members its table names; the table's array type supplies both T
// and N. Members outside the table, such as nested lists, keep their defaults, so callers set
// those afterwards on the returned object.
template <typename T, std::size_t N>
T leaves(const QJsonObject& o, const Leaf<T> (&table)[N])
{
    T t;
    // The dot binds tighter than the pointer-to-member operator, so this assigns to the member of
    // t that l.field points at.
    for (const Leaf<T>& l : table) t.*l.field = text(o, l.name);
    return t;
}

// Both FromJson methods start here. Empty or malformed input fails with the parser's own message;
// well-formed JSON whose top level is an array fails the second check, because the models are read
// by name from an object.
QJsonObject root(const QByteArray& json)
{
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (err.error != QJsonParseError::NoError) fail(err.errorString());
    if (!doc.isObject()) fail(QStringLiteral("the reply is not a JSON object"));
    return doc.object();
}
} // namespace

namespace {

using namespace WWO;

// Names are matched with exact case, and the order of entries does not affect reading. The
// description and icon members are left out because they are lists, which text() would reject; the
// reader fills them separately.
constexpr Leaf<CurrentCondition> kCurrentCondition[] = {
    {"cloudcover", &CurrentCondition::Cloudcover},         {"FeelsLikeC", &CurrentCondition::FeelsLikeC},
    {"FeelsLikeF", &CurrentCondition::FeelsLikeF},         {"humidity", &CurrentCondition::Humidity},
    {"observation_time", &CurrentCondition::ObservationTime}, {"precipMM", &CurrentCondition::PrecipMM},
    {"pressure", &CurrentCondition::Pressure},             {"temp_C", &CurrentCondition::TempC},
    {"temp_F", &CurrentCondition::TempF},                  {"visibility", &CurrentCondition::Visibility},
    {"weatherCode", &CurrentCondition::WeatherCode},       {"winddir16Point", &CurrentCondition::Winddir16Point},
    {"winddirDegree", &CurrentCondition::WinddirDegree},   {"windspeedKmph", &CurrentCondition::WindspeedKmph},
    {"windspeedMiles", &CurrentCondition::WindspeedMiles},
};

// The temperature names here are "tempC" and "tempF", unlike "temp_C" and "temp_F" in the current
// conditions, so the two tables cannot share entries.
constexpr Leaf<Hourly> kHourly[] = {
    {"chanceoffog", &Hourly::Chanceoffog},           {"chanceoffrost", &Hourly::Chanceoffrost},
    {"chanceofhightemp", &Hourly::Chanceofhightemp}, {"chanceofovercast", &Hourly::Chanceofovercast},
    {"chanceofrain", &Hourly::Chanceofrain},         {"chanceofremdry", &Hourly::Chanceofremdry},
    {"chanceofsnow", &Hourly::Chanceofsnow},         {"chanceofsunshine", &Hourly::Chanceofsunshine},
    {"chanceofthunder", &Hourly::Chanceofthunder},   {"chanceofwindy", &Hourly::Chanceofwindy},
    {"cloudcover", &Hourly::Cloudcover},             {"DewPointC", &Hourly::DewPointC},
    {"DewPointF", &Hourly::DewPointF},               {"FeelsLikeC", &Hourly::FeelsLikeC},
    {"FeelsLikeF", &Hourly::FeelsLikeF},             {"HeatIndexC", &Hourly::HeatIndexC},
    {"HeatIndexF", &Hourly::HeatIndexF},             {"humidity", &Hourly::Humidity},
    {"precipMM", &Hourly::PrecipMM},                 {"pressure", &Hourly::Pressure},
    {"tempC", &Hourly::TempC},                       {"tempF", &Hourly::TempF},
    {"time", &Hourly::Time},                         {"visibility", &Hourly::Visibility},
    {"weatherCode", &Hourly::WeatherCode},           {"WindChillC", &Hourly::WindChillC},
    {"WindChillF", &Hourly::WindChillF},             {"winddir16Point", &Hourly::Winddir16Point},
    {"winddirDegree", &Hourly::WinddirDegree},       {"WindGustKmph", &Hourly::WindGustKmph},
    {"WindGustMiles", &Hourly::WindGustMiles},       {"windspeedKmph", &Hourly::WindspeedKmph},
    {"windspeedMiles", &Hourly::WindspeedMiles},
};

// The "astronomy" and "hourly" lists are not leaves and are read by the caller of leaves().
constexpr Leaf<WWO::Weather> kWeather[] = {
    {"date", &WWO::Weather::Date},         {"maxtempC", &WWO::Weather::MaxtempC}, {"maxtempF", &WWO::Weather::MaxtempF},
    {"mintempC", &WWO::Weather::MintempC}, {"mintempF", &WWO::Weather::MintempF}, {"uvIndex", &WWO::Weather::UvIndex},
};

constexpr Leaf<Astronomy> kAstronomy[] = {
    {"moonrise", &Astronomy::Moonrise}, {"moonset", &Astronomy::Moonset},
    {"sunrise", &Astronomy::Sunrise},   {"sunset", &Astronomy::Sunset},
};

constexpr Leaf<Request> kRequest[] = {{"query", &Request::Query}, {"type", &Request::Type}};

// A list of {"value": …} entries.
template <typename T>
std::optional<QList<T>> values(const QJsonObject& o, const char* name)
{
    // The text initialises T by position, so T must begin with its text member. An entry without
    // "value" still yields an element, with a null text.
    return list<T>(o, name, [](const QJsonObject& v) { return T{text(v, "value")}; });
}

} // namespace

// Walks down from "data" through three lists, each element built by leaves() and then completed
// with its nested lists. A failure at any depth throws out of the whole call, so a caller never
// receives a partly read reply.
WWO::WWOWeatherData WWO::WWOWeatherData::FromJson(const QByteArray& json)
{
    WWOWeatherData reply;
    const auto data = object(root(json), "data");
    // A reply without "data" is not an error: Data stays nullopt. With {"data":{}} Data is set,
    // and its three lists are nullopt instead.
    if (!data) return reply;
    // The qualification is needed because plain Data would name this class's own member here, not
    // the type.
    WWO::Data d;
    d.CurrentCondition = list<CurrentCondition>(*data, "current_condition", [](const QJsonObject& o) {
        // leaves() must come first, since it returns a new object and would otherwise replace the
        // lists set below.
        CurrentCondition c = leaves(o, kCurrentCondition);
        c.WeatherDesc = values<WeatherDesc>(o, "weatherDesc");
        c.WeatherIconUrl = values<WeatherIconUrl>(o, "weatherIconUrl");
        return c;
    });
    d.Request = list<Request>(*data, "request", [](const QJsonObject& o) { return leaves(o, kRequest); });
    // Two more levels hang below each entry: "astronomy" and "hourly", the latter with its own
    // description and icon lists. A missing inner list leaves just that member nullopt and the
    // rest of the entry is still read.
    d.Weather = list<WWO::Weather>(*data, "weather", [](const QJsonObject& o) {
        WWO::Weather w = leaves(o, kWeather);
        w.Astronomy = list<Astronomy>(o, "astronomy", [](const QJsonObject& a) { return leaves(a, kAstronomy); });
        w.Hourly = list<Hourly>(o, "hourly", [](const QJsonObject& h) {
            Hourly hour = leaves(h, kHourly);
            // Hourly uses the separate types WeatherDesc2 and WeatherIconUrl2, which values()
            // handles alike because they have the same single member.
            hour.WeatherDesc = values<WeatherDesc2>(h, "weatherDesc");
            hour.WeatherIconUrl = values<WeatherIconUrl2>(h, "weatherIconUrl");
            return hour;
        });
        return w;
    });
    reply.Data = std::move(d);
    return reply;
}

namespace {

// Numbers in these fields are stored as text as well, because the table goes through text().
constexpr Leaf<OWM::Sys> kSys[] = {
    {"type", &OWM::Sys::Type},       {"id", &OWM::Sys::Id},           {"message", &OWM::Sys::Message},
    {"country", &OWM::Sys::Country}, {"sunrise", &OWM::Sys::Sunrise}, {"sunset", &OWM::Sys::Sunset},
};

constexpr Leaf<OWM::Main> kMain[] = {
    {"temp", &OWM::Main::Temp},         {"pressure", &OWM::Main::Pressure}, {"humidity", &OWM::Main::Humidity},
    {"temp_min", &OWM::Main::TempMin}, {"temp_max", &OWM::Main::TempMax},
};

constexpr Leaf<OWM::Wind> kWind[] = {{"speed", &OWM::Wind::Speed}, {"deg", &OWM::Wind::Deg}};

// Only the top-level leaves belong here; "coord", "sys", "weather", "main", "wind" and "clouds"
// have structure of their own and are read one by one in FromJson.
constexpr Leaf<OWM::OWMWeatherData> kOwmData[] = {
    {"base", &OWM::OWMWeatherData::Base}, {"visibility", &OWM::OWMWeatherData::Visibility},
    {"dt", &OWM::OWMWeatherData::Dt},     {"id", &OWM::OWMWeatherData::Id},
    {"name", &OWM::OWMWeatherData::Name}, {"cod", &OWM::OWMWeatherData::Cod},
};

} // namespace

// Reads the top-level leaves first, then adds each nested part to the same object. An absent or
// null part is skipped and leaves its member as constructed, but a part of the wrong JSON type
// throws.
OWM::OWMWeatherData OWM::OWMWeatherData::FromJson(const QByteArray& json)
{
    const QJsonObject r = root(json);
    OWMWeatherData reply = leaves(r, kOwmData);
    // Coordinates stay numbers, unlike the table-driven leaves. Either one may be missing on its
    // own.
    if (const auto c = object(r, "coord")) reply.Coord = OWM::Coord{number(*c, "lon"), number(*c, "lat")};
    if (const auto s = object(r, "sys")) reply.Sys = leaves(*s, kSys);
    reply.Weather = list<OWM::Weather>(r, "weather", [](const QJsonObject& o) {
        // Values are given by position, so their order must follow the members of OWM::Weather.
        // Here "main" is a text, whereas "main" at the top level is an object.
        return OWM::Weather{integer(o, "id"), text(o, "main"), text(o, "description"), text(o, "icon")};
    });
    if (const auto m = object(r, "main")) reply.Main = leaves(*m, kMain);
    if (const auto w = object(r, "wind")) reply.Wind = leaves(*w, kWind);
    if (const auto c = object(r, "clouds")) reply.Clouds = OWM::Clouds{text(*c, "all")};
    return reply;
}

} // namespace Weather::Models
