/*
 * Maps a reverse-geocoding JSON reply onto text fields; a reply that is not an object throws,
 * while an absent member just becomes a null string.
 */
#include "TimeZone/Models/OSM.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <stdexcept>

namespace TimeZone::Models {
namespace {

// Members are text; the service writes some ids as numbers.
QString text(const QJsonObject& o, const char* name)
{
    const QJsonValue v = o.value(QLatin1String(name));
    // Seventeen significant digits keep an id such as 123456789 whole; the default of six would
    // give 1.23457e+08.
    if (v.isDouble()) return QString::number(v.toDouble(), 'g', 17);
    return v.toString();
}

} // namespace

OSM OSM::FromJson(const QByteArray& json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw std::runtime_error("the reverse-geocoding reply is not a JSON object");
    const QJsonObject o = doc.object();
    // A missing address yields an empty object, and so null address fields.
    const QJsonObject a = o.value(QLatin1String("address")).toObject();
    // Both initialisers are positional, so their order must match the member order in the structs.
    OSM osm{text(o, "place_id"), text(o, "licence"), text(o, "osm_type"), text(o, "osm_id"),
            text(o, "lat"), text(o, "lon"), text(o, "display_name"), {}};
    osm.Address = {text(a, "house_number"), text(a, "road"), text(a, "suburb"), text(a, "village"),
                   text(a, "county"), text(a, "state_district"), text(a, "state"), text(a, "postcode"),
                   text(a, "country"), text(a, "country_code")};
    return osm;
}

} // namespace TimeZone::Models
