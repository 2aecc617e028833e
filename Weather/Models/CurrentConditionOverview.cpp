/*
 * Writes a weather overview as a JSON object and reads it back. Both directions walk the same
 * member table, so a name and its field cannot drift apart between them. The table order is also
 * the order in which members are written.
 */
#include "Weather/Models/CurrentConditionOverview.h"

#include "Helpers/JsonText.h"
#include "Platform/Errors.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace Weather::Models {

namespace {
struct Member {
    const char* name;
    // A pointer to member, which lets one loop reach each text field of whichever object it is
    // applied to.
    QString CurrentConditionOverview::*field;
};
constexpr Member kMembers[] = {
    {"wc", &CurrentConditionOverview::WeatherIconCode},
    {"ct", &CurrentConditionOverview::CurrentTemperature},
    {"mt", &CurrentConditionOverview::MinTemperature},
    {"mxt", &CurrentConditionOverview::MaxTemperature},
    {"lat", &CurrentConditionOverview::Latitude},
    {"lng", &CurrentConditionOverview::Longitude},
    {"ctd", &CurrentConditionOverview::CurrentTempForDisplay},
    {"mtd", &CurrentConditionOverview::MinTempForDisplay},
    {"mxtd", &CurrentConditionOverview::MaxTempForDisplay},
};

} // namespace

QString CurrentConditionOverview::ToJson() const
{
    Helpers::JsonText::Members members;
    for (const Member& m : kMembers) members.append({QLatin1String(m.name), Helpers::JsonText::Text(this->*m.field)});
    return Helpers::JsonText::Object(members);
}

CurrentConditionOverview CurrentConditionOverview::FromJson(const QString& json)
{
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        throw Platform::FormatError(QStringLiteral("The weather overview is not a JSON object"));
    const QJsonObject o = doc.object();
    CurrentConditionOverview c;
    for (const Member& m : kMembers) {
        const QJsonValue v = o.value(QLatin1String(m.name));
        // A missing or null member leaves the field null, meaning "no value"; names outside the
        // table are ignored.
        if (v.isNull() || v.isUndefined()) continue;
        // A number is accepted as well and written with 17 significant digits, enough to restore
        // the same double: 72.5 gives "72.5".
        if (v.isString()) c.*m.field = v.toString();
        else if (v.isDouble()) c.*m.field = QString::number(v.toDouble(), 'g', 17);
        else throw Platform::FormatError(QStringLiteral("The weather overview member '%1' is not text").arg(QLatin1String(m.name)));
    }
    return c;
}

} // namespace Weather::Models
