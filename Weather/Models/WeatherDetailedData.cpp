/*
 * Converts the detailed weather model to and from JSON text by handing one shared member table to
 * the ItemElement helpers, so writing and reading use the same names.
 */
#include "Weather/Models/WeatherDetailedData.h"

#include "Weather/Models/ItemElementJson.h"

namespace Weather::Models {

namespace {
using D = WeatherDetailedData;
// An entry added here takes effect in both directions. Its position matters, because the members
// are written in table order.
constexpr ItemElement::Member<D> kMembers[] = {
    {"wc", &D::WeatherCode},       {"wi", &D::WeatherIcon},      {"wd", &D::WeatherDesc},
    {"ct", &D::CurrentTemperature}, {"mt", &D::MinTemperature},   {"mxt", &D::MaxTemperature},
    {"ws", &D::WindSpeed},         {"wdir", &D::WindDirection},  {"wico", &D::WindDirectionIcon},
    {"vi", &D::Visibility},        {"hu", &D::Humidity},         {"pr", &D::Precipitation},
    {"pre", &D::Pressure},         {"cc", &D::CloudCover},       {"al", &D::Altitude},
};
} // namespace

QString WeatherDetailedData::ToJson() const { return ItemElement::ToJson(*this, kMembers); }

WeatherDetailedData WeatherDetailedData::FromJson(const QString& json)
{
    return ItemElement::FromJson(json, kMembers, QStringLiteral("detailed weather"));
}

} // namespace Weather::Models
