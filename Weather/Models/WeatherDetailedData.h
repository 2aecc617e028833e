#pragma once
#include <QDateTime>
#include <QString>

namespace Weather::Models {

// The weather of one place in detail, for a detailed forecast view (nothing fills it yet). Its
// JSON form names the text members "wc", "wi", "wd", "ct", "mt", "mxt", "ws", "wdir", "wico",
// "vi", "hu", "pr", "pre", "cc", "al", in this order; ObservationDateTime is not part of it.
class WeatherDetailedData {
public:
    QDateTime ObservationDateTime;
    QString WeatherCode;
    QString WeatherIcon;
    QString WeatherDesc;
    QString CurrentTemperature;
    QString MinTemperature;
    QString MaxTemperature;
    QString WindSpeed;
    QString WindDirection;
    QString WindDirectionIcon;
    QString Visibility;
    QString Humidity;
    QString Precipitation;
    QString Pressure;
    QString CloudCover;
    QString Altitude;

    bool operator==(const WeatherDetailedData&) const = default;

    QString ToJson() const;
    // Throws Platform::FormatError when the text is not a JSON object of this shape.
    static WeatherDetailedData FromJson(const QString& json);
};

} // namespace Weather::Models
