#pragma once

namespace Weather::Enums {

enum class WeatherProvider { WWO = 0, WUG = 1, HAM = 2, OWM = 3 };
enum class GeoLookupType { Coords = 0, CityCountry = 1 };
// Unit system of the shown temperatures: US is Fahrenheit, Metric is Celsius.
enum class Units { US = 0, Metric = 1 };

} // namespace Weather::Enums
