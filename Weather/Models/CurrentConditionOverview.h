#pragma once
#include <QString>

namespace Weather::Models {

// The current weather of one place, reduced to a glyph and Fahrenheit temperatures, with the
// display texts in the unit in force. A null member means "no value". Its JSON form (the home
// weather cache) names the members "wc", "ct", "mt", "mxt", "lat", "lng", "ctd", "mtd", "mxtd",
// in this order.
class CurrentConditionOverview {
public:
    QString WeatherIconCode;
    QString CurrentTemperature;
    QString MinTemperature;
    QString MaxTemperature;
    QString Latitude;
    QString Longitude;
    QString CurrentTempForDisplay;
    QString MinTempForDisplay;
    QString MaxTempForDisplay;

    bool operator==(const CurrentConditionOverview&) const = default;

    QString ToJson() const;
    // Throws Platform::FormatError when the text is not a JSON object of this shape.
    static CurrentConditionOverview FromJson(const QString& json);
};

} // namespace Weather::Models
