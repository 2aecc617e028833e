#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The second provider's reply, as far as the client reads it.
namespace Weather::Models::OWM {

struct Coord {
    std::optional<double> Lon;   // "lon"
    std::optional<double> Lat;   // "lat"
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

struct OWMWeatherData {
    std::optional<OWM::Coord> Coord;                 // "coord"
    std::optional<QList<OWM::Weather>> Weather;      // "weather"
    std::optional<OWM::Main> Main;                   // "main"
    QString Name;                                    // "name"

    // Throws Platform::FormatError when the text is not JSON of this shape.
    static OWMWeatherData FromJson(const QByteArray& json);
};

} // namespace Weather::Models::OWM
