#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The first provider's reply, as far as the client reads it. Members that are absent from the
// reply stay null; members the models do not declare are ignored.
namespace Weather::Models::WWO {

struct WeatherIconUrl {
    QString Value;   // "value"
};

struct CurrentCondition {
    QString TempF;                                      // "temp_F"
    QString WeatherCode;                                // "weatherCode"
    std::optional<QList<WWO::WeatherIconUrl>> WeatherIconUrl;   // "weatherIconUrl"
};

struct Request {
    QString Query;   // "query"
    QString Type;    // "type"
};

struct Weather {
    QString Date;       // "date"
    QString MaxtempF;   // "maxtempF"
    QString MintempF;   // "mintempF"
};

struct Data {
    std::optional<QList<WWO::CurrentCondition>> CurrentCondition;   // "current_condition"
    std::optional<QList<WWO::Request>> Request;                     // "request"
    std::optional<QList<WWO::Weather>> Weather;                // "weather"
};

struct WWOWeatherData {
    std::optional<WWO::Data> Data;   // "data"

    // Throws Platform::FormatError when the text is not JSON of this shape.
    static WWOWeatherData FromJson(const QByteArray& json);
};

} // namespace Weather::Models::WWO
