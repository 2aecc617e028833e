/*
 * Maps the overview to and from JSON through one table of short names, which both directions
 * share, so a text written by ToJson reads back into the same members.
 */
#include "Weather/Models/CurrentConditionOverview.h"

#include "Weather/Models/ItemElementJson.h"

namespace Weather::Models {

namespace {
using Member = ItemElement::Member<CurrentConditionOverview>;
// A field without a row here would be dropped on writing and stay null on reading. Changing a
// short name makes texts stored under the old one lose that member, without an error.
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

QString CurrentConditionOverview::ToJson() const { return ItemElement::ToJson(*this, kMembers); }

CurrentConditionOverview CurrentConditionOverview::FromJson(const QString& json)
{
    return ItemElement::FromJson(json, kMembers, QStringLiteral("weather overview"));
}

} // namespace Weather::Models
