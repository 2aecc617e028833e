// Reading the providers' JSON replies into their models.
#include "Weather/Models/OWM.h"
#include "Weather/Models/WWO.h"

#include "Platform/Errors.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLocale>
#include <cmath>

namespace Weather::Models {

namespace {
// Marked noreturn, so functions that must yield a value, such as text and number, can end in a
// call to it without a dummy return.
[[noreturn]] void fail(const QString& what)
{
    throw Platform::FormatError(QStringLiteral("The weather reply cannot be read: ") + what);
}

// A text leaf: a string as it is, a number or a boolean as its text, null when absent or null.
QString text(const QJsonObject& o, const char* name)
{
    // A missing key comes back as Undefined and not as an error, which is why absent and null
    // share one outcome here and in the helpers below.
    const QJsonValue v = o.value(QLatin1String(name));
    switch (v.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined: return {};
    case QJsonValue::String: return v.toString();
    // The shortest digits that read back to the same double: 71.60 in the reply becomes "71.6" and
    // 75.0 becomes "75".
    case QJsonValue::Double: return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QJsonValue::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // Arrays and objects end here, so a change in the reply's structure is reported and does not
    // pass as a missing text.
    default: fail(QStringLiteral("\"%1\" is not a value").arg(QLatin1String(name)));
    }
}

// Takes a JSON number or a string holding one, since a reply may quote its figures. Absent and
// null give nullopt, but a string with other text throws.
std::optional<double> number(const QJsonObject& o, const char* name)
{
    const QJsonValue v = o.value(QLatin1String(name));
    if (v.isNull() || v.isUndefined()) return std::nullopt;
    if (v.isDouble()) return v.toDouble();
    if (v.isString()) {
        bool ok = false;
        // The C locale keeps the point as decimal sign whatever the user's language; under a
        // German locale "12.5" would not read as twelve and a half.
        const double d = QLocale::c().toDouble(v.toString().trimmed(), &ok);
        if (ok) return d;
    }
    fail(QStringLiteral("\"%1\" is not a number").arg(QLatin1String(name)));
}

std::optional<qint32> integer(const QJsonObject& o, const char* name)
{
    const auto d = number(o, name);
    if (!d) return std::nullopt;
    // The range is tested before the cast because converting an out-of-range double to qint32 is
    // undefined. 800.0 passes and 800.5 fails; a NaN read from a string fails the first test, as
    // it never equals itself, and an infinity fails the range.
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
    const QJsonValue v = o.value(QLatin1String(name));
    if (v.isNull() || v.isUndefined()) return std::nullopt;
    if (!v.isArray()) fail(QStringLiteral("\"%1\" is not a list").arg(QLatin1String(name)));
    QList<T> out;
    for (const QJsonValue& e : v.toArray()) {
        if (e.isNull()) {
            // A null entry keeps its place as a default model, so later entries do not move up.
            out.append(T{});
            continue;
        }
        if (!e.isObject()) fail(QStringLiteral("an entry of \"%1\" is not an object").arg(QLatin1String(name)));
        out.append(read(e.toObject()));
    }
    // An empty array gives an engaged optional with an empty list, which callers can tell from the
    // nullopt of an absent one.
    return out;
}

QJsonObject root(const QByteArray& json)
{
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (err.error != QJsonParseError::NoError) fail(err.errorString());
    // A bare array is valid JSON too and passes the parser, so the top level is checked
    // separately.
    if (!doc.isObject()) fail(QStringLiteral("the reply is not a JSON object"));
    return doc.object();
}
} // namespace

WWO::WWOWeatherData WWO::WWOWeatherData::FromJson(const QByteArray& json)
{
    WWOWeatherData reply;
    const auto data = object(root(json), "data");
    // A reply without "data" is no error: the caller gets a model whose Data is null.
    if (!data) return reply;
    WWO::Data d;
    d.CurrentCondition = list<WWO::CurrentCondition>(*data, "current_condition", [](const QJsonObject& o) {
        WWO::CurrentCondition c;
        c.TempF = text(o, "temp_F");
        c.WeatherCode = text(o, "weatherCode");
        c.WeatherIconUrl = list<WWO::WeatherIconUrl>(o, "weatherIconUrl", [](const QJsonObject& u) {
            return WWO::WeatherIconUrl{text(u, "value")};
        });
        return c;
    });
    d.Request = list<WWO::Request>(*data, "request", [](const QJsonObject& o) {
        return WWO::Request{text(o, "query"), text(o, "type")};
    });
    d.Weather = list<WWO::Weather>(*data, "weather", [](const QJsonObject& o) {
        return WWO::Weather{text(o, "date"), text(o, "maxtempF"), text(o, "mintempF")};
    });
    // Reached only when all three lists were read; a failure in one of them throws and leaves no
    // half-filled reply.
    reply.Data = std::move(d);
    return reply;
}

OWM::OWMWeatherData OWM::OWMWeatherData::FromJson(const QByteArray& json)
{
    const QJsonObject r = root(json);
    OWMWeatherData reply;
    // The values are matched by position, not by name, so their order must follow the members of
    // the model.
    if (const auto c = object(r, "coord")) reply.Coord = OWM::Coord{number(*c, "lon"), number(*c, "lat")};
    reply.Weather = list<OWM::Weather>(r, "weather", [](const QJsonObject& o) {
        return OWM::Weather{integer(o, "id"), text(o, "main"), text(o, "description"), text(o, "icon")};
    });
    if (const auto m = object(r, "main"))
        reply.Main = OWM::Main{text(*m, "temp"), text(*m, "pressure"), text(*m, "humidity"), text(*m, "temp_min"),
                               text(*m, "temp_max")};
    reply.Name = text(r, "name");
    return reply;
}

} // namespace Weather::Models
