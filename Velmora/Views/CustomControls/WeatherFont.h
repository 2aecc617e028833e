#pragma once
#include <QString>

// The weather glyph font shipped in Assets/Fonts, loaded once. The glyphs of the condition
// tables ("v" clear by day, "/" clear by night, …) are drawn in this family.
class WeatherFont {
public:
    // The family name; the default family when the font file cannot be loaded (logged once).
    static QString Family();
};
