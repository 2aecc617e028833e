/*
 * Turns a provider's numeric condition code into the glyphs and descriptions shown for it. Two
 * constant tables, one per provider, hold the rows as plain literals; build copies a table into a
 * list of the provider's own map type, and firstWithCode scans that list from the top. Both public
 * lookups combine these two steps and share no mutable state, so nothing has to be initialised
 * before the first call. The codes belong to their provider: 200 is in both tables but stands for
 * a different condition in each, so a code must be looked up in its own table.
 */
#include "Weather/Models/CodeIconMaps.h"

namespace Weather::Models {

namespace {
// One table row as literals, which lets both tables be constexpr and need no construction at
// start-up. The QString members of the public map types are made from it in build.
struct Row {
    // Need not be unique within a table. Where it repeats, the position of the row decides which
    // glyphs a lookup returns.
    qint32 code;
    // The provider's condition text; it takes no part in the lookup, which compares codes alone.
    const char* original;
    const char* shortText;
    // A glyph is a single character that the weather font draws as a picture, so "\\" in the
    // source is one backslash. Many rows use the same character for day and night, such as "9" for
    // heavy rain.
    const char* day;
    const char* night;
};

// The first provider's conditions, in list order.
constexpr Row kWwoRows[] = {
    {395, "Moderate or heavy snow in area with thunder", "Moderate/heavy snow with thunder", "u", "i"},
    {392, "Patchy light snow in area with thunder", "Patchy light snow with thunder", "x", "c"},
    {389, "Moderate or heavy rain in area with thunder", "Moderate/heavy rain with thunder", "z", "z"},
    {386, "Patchy light rain in area with thunder", "Patchy light rain with thunder", "x", "c"},
    {377, "Moderate or heavy showers of ice pellets", "Moderate/heavy ice pellet showers", "o", "["},
    {374, "Light showers of ice pellets", "Light ice pellet showers", "o", "["},
    {371, "Moderate or heavy snow showers", "Moderate/heavy snow showers", "\\", "a"},
    {368, "Light snow showers", "Light snow showers", "r", "t"},
    {365, "Moderate or heavy sleet showers", "Moderate/heavy sleet showers", "o", "["},
    {362, "Light sleet showers", "Light sleet showers", "p", "["},
    {359, "Torrential rain shower", "Torrential rain showers", "9", "9"},
    {356, "Moderate or heavy rain shower", "Moderate/heavy rain showers", "0", "-"},
    {353, "Light rain shower", "Light rain showers", "4", "5"},
    {350, "Ice pellets", "Ice pellets", "o", "["},
    {338, "Heavy snow", "Heavy snow", "]", "]"},
    {335, "Patchy heavy snow", "Patchy heavy snow", "\\", "a"},
    {332, "Moderate snow", "Moderate snow", "]", "]"},
    {329, "Patchy moderate snow", "Patchy moderate snow", "\\", "a"},
    {326, "Light snow", "Light snow", "\\", "a"},
    {323, "Patchy light snow", "Patchy light snow", "\\", "a"},
    {320, "Moderate or heavy sleet", "Moderate/heavy sleet", "]", "]"},
    {317, "Light sleet", "Light sleet", "o", "["},
    {314, "Moderate or Heavy freezing rain", "Moderate/heavy freezing rain", "o", "["},
    {311, "Light freezing rain", "Light freezing rain", "o", "["},
    {308, "Heavy rain", "Heavy rain", "9", "9"},
    {305, "Heavy rain at times", "Occasional heavy rain", "0", "-"},
    {302, "Moderate rain", "Moderate rain", "9", "9"},
    {299, "Moderate rain at times", "Occasional moderate rain", "0", "-"},
    {296, "Light rain", "Light rain", "9", "9"},
    {293, "Patchy light rain", "Patchy light rain", "6", "6"},
    {284, "Heavy freezing drizzle", "Heavy freezing drizzle", "o", "["},
    {281, "Freezing drizzle", "Freezing drizzle", "o", "["},
    {266, "Light drizzle", "Light drizzle", "6", "6"},
    {263, "Patchy light drizzle", "Patchy light drizzle", "7", "8"},
    {260, "Freezing fog", "Freezing fog", "g", "g"},
    {248, "Fog", "Fog", "h", "j"},
    {230, "Blizzard", "Blizzard", "]", "]"},
    {227, "Blowing snow", "Blowing snow", "]", "]"},
    {200, "Thundery outbreaks in nearby", "Thunder outbreaks nearby", "x", "c"},
    {185, "Patchy freezing drizzle nearby", "Patchy freezing drizzle nearby", "o", "["},
    {182, "Patchy sleet nearby", "Patchy sleet nearby", "o", "["},
    {179, "Patchy snow nearby", "Patchy snow nearby", "r", "t"},
    {176, "Patchy rain nearby", "Patchy rain nearby", "7", "8"},
    {143, "Mist", "Mist", "d", "f"},
    {122, "Overcast", "Overcast", "`", "`"},
    {119, "Cloudy", "Cloudy", "`", "`"},
    {116, "Partly Cloudy", "Partly cloudy", "1", "2"},
    {113, "Clear/Sunny", "Clear/Sunny", "v", "/"},
};

// The second provider's conditions, in list order: the first table's rows re-coded, without
// 320, 317, 281, 182, 179 and 176, with a second "Cloudy" row for 802.
constexpr Row kOwmRows[] = {
    {622, "Heavy shower snow", "Moderate/heavy snow with thunder", "u", "i"},
    {600, "Light snow", "Patchy light snow with thunder", "x", "c"},
    {202, "Thunderstorm with heavy rain", "Moderate/heavy rain with thunder", "z", "z"},
    {200, "Thunderstorm with light rain", "Patchy light rain with thunder", "x", "c"},
    {906, "Hail", "Moderate/heavy ice pellet showers", "o", "["},
    {906, "Hail", "Light ice pellet showers", "o", "["},
    {622, "Heavy shower snow", "Moderate/heavy snow showers", "\\", "a"},
    {620, "Light shower snow", "Light snow showers", "r", "t"},
    {612, "Shower sleet", "Moderate/heavy sleet showers", "o", "["},
    {611, "Sleet", "Light sleet showers", "p", "["},
    {522, "Heavy intensity shower rain", "Torrential rain showers", "9", "9"},
    {501, "Moderate rain", "Moderate/heavy rain showers", "0", "-"},
    {500, "Light rain", "Light rain showers", "4", "5"},
    {611, "Sleet", "Ice pellets", "o", "["},
    {602, "Heavy snow", "Heavy snow", "]", "]"},
    {622, "Heavy shower snow", "Patchy heavy snow", "\\", "a"},
    {601, "Snow", "Moderate snow", "]", "]"},
    {621, "Shower snow", "Patchy moderate snow", "\\", "a"},
    {600, "Light snow", "Light snow", "\\", "a"},
    {600, "Light snow", "Patchy light snow", "\\", "a"},
    {511, "Freezing rain", "Moderate/heavy freezing rain", "o", "["},
    {511, "Freezing rain", "Light freezing rain", "o", "["},
    {502, "Heavy intensity rain", "Heavy rain", "9", "9"},
    {531, "Ragged shower rain", "Occasional heavy rain", "0", "-"},
    {501, "Moderate rain", "Moderate rain", "9", "9"},
    {501, "Moderate rain", "Occasional moderate rain", "0", "-"},
    {500, "Light rain", "Light rain", "9", "9"},
    {500, "Light rain", "Patchy light rain", "6", "6"},
    {511, "Freezing rain", "Heavy freezing drizzle", "o", "["},
    {300, "Light intensity drizzle", "Light drizzle", "6", "6"},
    {310, "Light intensity drizzle rain", "Patchy light drizzle", "7", "8"},
    {741, "Fog", "Freezing fog", "g", "g"},
    {741, "Fog", "Fog", "h", "j"},
    {622, "Heavy shower snow", "Blizzard", "]", "]"},
    {621, "Shower snow", "Blowing snow", "]", "]"},
    {211, "Thunderstorm", "Thunder outbreaks nearby", "x", "c"},
    {200, "Thunderstorm with light rain", "Patchy freezing drizzle nearby", "o", "["},
    {701, "Mist", "Mist", "d", "f"},
    {804, "Overcast clouds", "Overcast", "`", "`"},
    {803, "Broken clouds", "Cloudy", "`", "`"},
    {802, "Scattered clouds", "Cloudy", "`", "`"},
    {801, "Few clouds", "Partly cloudy", "1", "2"},
    {800, "Clear sky", "Clear/Sunny", "v", "/"},
};

// Works for both map types because they name the members set here alike. The row count N is
// deduced from the array, so a row added to a table is picked up without changing a number
// elsewhere.
template <typename Map, std::size_t N>
QList<Map> build(const Row (&rows)[N])
{
    QList<Map> list;
    // Reserving the known size up front avoids reallocation while appending; the cast is there
    // because QList counts with a signed type.
    list.reserve(qsizetype(N));
    for (const Row& r : rows) {
        Map m;
        // Five of the members are set. The two icon address members of either map type have no
        // column in the tables and stay null, so callers cannot read an address from them.
        m.Code = r.code;
        m.OriginalDescription = QString::fromLatin1(r.original);
        m.ShortDescription = QString::fromLatin1(r.shortText);
        // The literals are plain ASCII, so fromLatin1 turns each glyph into exactly one UTF-16
        // character, the one the font is asked for.
        m.CustomDayIcon = QString::fromLatin1(r.day);
        m.CustomNightIcon = QString::fromLatin1(r.night);
        list.append(std::move(m));
    }
    return list;
}

// Returns a copy, not a pointer or reference, since both callers pass a temporary list that is
// gone when their return statement ends.
template <typename Map>
std::optional<Map> firstWithCode(const QList<Map>& list, qint32 code)
{
    // The scan stops at the first hit, which makes row order part of the result. Code 622 has four
    // rows in the second table; the first gives "u" and "i", so the later ones with "\\" or "]"
    // are not reached by a lookup. Moving rows would change the glyph shown.
    for (const Map& m : list)
        if (m.Code == code) return m;
    return std::nullopt;
}
} // namespace

QList<WWO::WWOCodeIconMap> WWO::WWOCodeIconMap::GetWeatherCodeIconMap() { return build<WWOCodeIconMap>(kWwoRows); }

// The codes of this table strictly descend and none repeats, so at most one row can match. Code
// 116 gives "1" by day and "2" by night; code 0 matches nothing.
std::optional<WWO::WWOCodeIconMap> WWO::WWOCodeIconMap::GetMapByCode(qint32 code)
{
    // A lookup builds the whole list and then searches it, so its cost grows with the table; a
    // caller with many codes can fetch the list once instead.
    return firstWithCode(GetWeatherCodeIconMap(), code);
}

QList<OWM::OWMCodeIconMap> OWM::OWMCodeIconMap::GetWeatherCodeIconMap() { return build<OWMCodeIconMap>(kOwmRows); }

// Repeated codes matter here: 500 has three rows and gives "4" and "5" from the first, and 501
// likewise gives "0" and "-" instead of the later "9".
std::optional<OWM::OWMCodeIconMap> OWM::OWMCodeIconMap::GetMapByCode(qint32 code)
{
    return firstWithCode(GetWeatherCodeIconMap(), code);
}

} // namespace Weather::Models
