#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The first provider's reply. Every leaf is text; members that are absent from the reply stay
// null and members the models do not declare are ignored.
namespace Weather::Models::WWO {

struct WeatherDesc {
    QString Value;   // "value"
};

struct WeatherIconUrl {
    QString Value;   // "value"
};

// The same two inside Hourly.
struct WeatherDesc2 {
    QString Value;   // "value"
};

struct WeatherIconUrl2 {
    QString Value;   // "value"
};

struct CurrentCondition {
    QString Cloudcover;                                         // "cloudcover"
    QString FeelsLikeC;                                         // "FeelsLikeC"
    QString FeelsLikeF;                                         // "FeelsLikeF"
    QString Humidity;                                           // "humidity"
    QString ObservationTime;                                    // "observation_time"
    QString PrecipMM;                                           // "precipMM"
    QString Pressure;                                           // "pressure"
    QString TempC;                                              // "temp_C"
    QString TempF;                                              // "temp_F"
    QString Visibility;                                         // "visibility"
    QString WeatherCode;                                        // "weatherCode"
    std::optional<QList<WWO::WeatherDesc>> WeatherDesc;         // "weatherDesc"
    std::optional<QList<WWO::WeatherIconUrl>> WeatherIconUrl;   // "weatherIconUrl"
    QString Winddir16Point;                                     // "winddir16Point"
    QString WinddirDegree;                                      // "winddirDegree"
    QString WindspeedKmph;                                      // "windspeedKmph"
    QString WindspeedMiles;                                     // "windspeedMiles"
};

struct Request {
    QString Query;   // "query"
    QString Type;    // "type"
};

struct Astronomy {
    QString Moonrise;   // "moonrise"
    QString Moonset;    // "moonset"
    QString Sunrise;    // "sunrise"
    QString Sunset;     // "sunset"
};

struct Hourly {
    QString Chanceoffog;                                          // "chanceoffog"
    QString Chanceoffrost;                                        // "chanceoffrost"
    QString Chanceofhightemp;                                     // "chanceofhightemp"
    QString Chanceofovercast;                                     // "chanceofovercast"
    QString Chanceofrain;                                         // "chanceofrain"
    QString Chanceofremdry;                                       // "chanceofremdry"
    QString Chanceofsnow;                                         // "chanceofsnow"
    QString Chanceofsunshine;                                     // "chanceofsunshine"
    QString Chanceofthunder;                                      // "chanceofthunder"
    QString Chanceofwindy;                                        // "chanceofwindy"
    QString Cloudcover;                                           // "cloudcover"
    QString DewPointC;                                            // "DewPointC"
    QString DewPointF;                                            // "DewPointF"
    QString FeelsLikeC;                                           // "FeelsLikeC"
    QString FeelsLikeF;                                           // "FeelsLikeF"
    QString HeatIndexC;                                           // "HeatIndexC"
    QString HeatIndexF;                                           // "HeatIndexF"
    QString Humidity;                                             // "humidity"
    QString PrecipMM;                                             // "precipMM"
    QString Pressure;                                             // "pressure"
    QString TempC;                                                // "tempC"
    QString TempF;                                                // "tempF"
    QString Time;                                                 // "time"
    QString Visibility;                                           // "visibility"
    QString WeatherCode;                                          // "weatherCode"
    std::optional<QList<WWO::WeatherDesc2>> WeatherDesc;          // "weatherDesc"
    std::optional<QList<WWO::WeatherIconUrl2>> WeatherIconUrl;    // "weatherIconUrl"
    QString WindChillC;                                           // "WindChillC"
    QString WindChillF;                                           // "WindChillF"
    QString Winddir16Point;                                       // "winddir16Point"
    QString WinddirDegree;                                        // "winddirDegree"
    QString WindGustKmph;                                         // "WindGustKmph"
    QString WindGustMiles;                                        // "WindGustMiles"
    QString WindspeedKmph;                                        // "windspeedKmph"
    QString WindspeedMiles;                                       // "windspeedMiles"
};

struct Weather {
    std::optional<QList<WWO::Astronomy>> Astronomy;   // "astronomy"
    QString Date;                                     // "date"
    std::optional<QList<WWO::Hourly>> Hourly;         // "hourly"
    QString MaxtempC;                                 // "maxtempC"
    QString MaxtempF;                                 // "maxtempF"
    QString MintempC;                                 // "mintempC"
    QString MintempF;                                 // "mintempF"
    QString UvIndex;                                  // "uvIndex"
};

struct Data {
    std::optional<QList<WWO::CurrentCondition>> CurrentCondition;   // "current_condition"
    std::optional<QList<WWO::Request>> Request;                     // "request"
    std::optional<QList<WWO::Weather>> Weather;                     // "weather"
};

struct WWOWeatherData {
    std::optional<WWO::Data> Data;   // "data"

    // Throws Platform::FormatError when the text is not JSON of this shape.
    static WWOWeatherData FromJson(const QByteArray& json);
};

} // namespace Weather::Models::WWO
