#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The second provider's reply. Leaves are text unless said otherwise; members that are absent
// from the reply stay null.
namespace Weather::Models::OWM {

struct Coord {
    std::optional<double> Lon;   // "lon"
    std::optional<double> Lat;   // "lat"
};

struct Sys {
    QString Type;      // "type"
    QString Id;        // "id"
    QString Message;   // "message"
    QString Country;   // "country"
    QString Sunrise;   // "sunrise"
    QString Sunset;    // "sunset"
};

struct Weather {
    std::optional<qint32> Id;   // "id"
    QString Main;               // "main"
    QString Description;        // "description"
    QString Icon;               // "icon"
};

struct Main {
    QString Temp;       // "temp"
    QString Pressure;   // "pressure"
    QString Humidity;   // "humidity"
    QString TempMin;    // "temp_min"
    QString TempMax;    // "temp_max"
};

struct Wind {
    QString Speed;   // "speed"
    QString Deg;     // "deg"
};

struct Clouds {
    QString All;   // "all"
};

struct OWMWeatherData {
    std::optional<OWM::Coord> Coord;              // "coord"
    std::optional<OWM::Sys> Sys;                  // "sys"
    std::optional<QList<OWM::Weather>> Weather;   // "weather"
    QString Base;                                 // "base"
    std::optional<OWM::Main> Main;                // "main"
    QString Visibility;                           // "visibility"
    std::optional<OWM::Wind> Wind;                // "wind"
    std::optional<OWM::Clouds> Clouds;            // "clouds"
    QString Dt;                                   // "dt"
    QString Id;                                   // "id"
    QString Name;                                 // "name"
    QString Cod;                                  // "cod"

    // Throws Platform::FormatError when the text is not JSON of this shape.
    static OWMWeatherData FromJson(const QByteArray& json);
};

} // namespace Weather::Models::OWM
