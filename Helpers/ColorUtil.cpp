/*
 * Resolves colour names and hexadecimal text to QColor values. One constant table is the source
 * for everything: NamedColors converts it to a list in table order, and byName indexes that list
 * for the lookups by name. Each of the three is built on first use and then kept unchanged for the
 * life of the process, so returned references stay valid. Parsing of hexadecimal text is
 * independent of the table.
 */
#include "Helpers/ColorUtil.h"
#include "Platform/Errors.h"

#include <QHash>

namespace Helpers {

namespace {
// One row of the table; argb is laid out as 0xAARRGGBB, the layout QColor::fromRgba expects, with
// alpha in the top byte.
struct Entry {
    QString name;
    quint32 argb;
};

// The static sits inside the function so that it is built when first asked for, whatever the
// initialisation order of other globals. To add a colour, add a row here; the list and the name
// index both follow from it.
const QList<Entry>& entries()
{
    // Names must be distinct because they become hash keys, but values may repeat: Aqua and Cyan
    // are the same colour, as are Fuchsia and Magenta. A colour therefore can't be mapped back to
    // one single name.
    static const QList<Entry> table = {
    {QStringLiteral("AliceBlue"), 0xFFF0F8FFu},
    {QStringLiteral("AntiqueWhite"), 0xFFFAEBD7u},
    {QStringLiteral("Aqua"), 0xFF00FFFFu},
    {QStringLiteral("Aquamarine"), 0xFF7FFFD4u},
    {QStringLiteral("Azure"), 0xFFF0FFFFu},
    {QStringLiteral("Beige"), 0xFFF5F5DCu},
    {QStringLiteral("Bisque"), 0xFFFFE4C4u},
    {QStringLiteral("Black"), 0xFF000000u},
    {QStringLiteral("BlanchedAlmond"), 0xFFFFEBCDu},
    {QStringLiteral("Blue"), 0xFF0000FFu},
    {QStringLiteral("BlueViolet"), 0xFF8A2BE2u},
    {QStringLiteral("Brown"), 0xFFA52A2Au},
    {QStringLiteral("BurlyWood"), 0xFFDEB887u},
    {QStringLiteral("CadetBlue"), 0xFF5F9EA0u},
    {QStringLiteral("Chartreuse"), 0xFF7FFF00u},
    {QStringLiteral("Chocolate"), 0xFFD2691Eu},
    {QStringLiteral("Coral"), 0xFFFF7F50u},
    {QStringLiteral("CornflowerBlue"), 0xFF6495EDu},
    {QStringLiteral("Cornsilk"), 0xFFFFF8DCu},
    {QStringLiteral("Crimson"), 0xFFDC143Cu},
    {QStringLiteral("Cyan"), 0xFF00FFFFu},
    {QStringLiteral("DarkBlue"), 0xFF00008Bu},
    {QStringLiteral("DarkCyan"), 0xFF008B8Bu},
    {QStringLiteral("DarkGoldenrod"), 0xFFB8860Bu},
    {QStringLiteral("DarkGray"), 0xFFA9A9A9u},
    {QStringLiteral("DarkGreen"), 0xFF006400u},
    {QStringLiteral("DarkKhaki"), 0xFFBDB76Bu},
    {QStringLiteral("DarkMagenta"), 0xFF8B008Bu},
    {QStringLiteral("DarkOliveGreen"), 0xFF556B2Fu},
    {QStringLiteral("DarkOrange"), 0xFFFF8C00u},
    {QStringLiteral("DarkOrchid"), 0xFF9932CCu},
    {QStringLiteral("DarkRed"), 0xFF8B0000u},
    {QStringLiteral("DarkSalmon"), 0xFFE9967Au},
    {QStringLiteral("DarkSeaGreen"), 0xFF8FBC8Fu},
    {QStringLiteral("DarkSlateBlue"), 0xFF483D8Bu},
    {QStringLiteral("DarkSlateGray"), 0xFF2F4F4Fu},
    {QStringLiteral("DarkTurquoise"), 0xFF00CED1u},
    {QStringLiteral("DarkViolet"), 0xFF9400D3u},
    {QStringLiteral("DeepPink"), 0xFFFF1493u},
    {QStringLiteral("DeepSkyBlue"), 0xFF00BFFFu},
    {QStringLiteral("DimGray"), 0xFF696969u},
    {QStringLiteral("DodgerBlue"), 0xFF1E90FFu},
    {QStringLiteral("Firebrick"), 0xFFB22222u},
    {QStringLiteral("FloralWhite"), 0xFFFFFAF0u},
    {QStringLiteral("ForestGreen"), 0xFF228B22u},
    {QStringLiteral("Fuchsia"), 0xFFFF00FFu},
    {QStringLiteral("Gainsboro"), 0xFFDCDCDCu},
    {QStringLiteral("GhostWhite"), 0xFFF8F8FFu},
    {QStringLiteral("Gold"), 0xFFFFD700u},
    {QStringLiteral("Goldenrod"), 0xFFDAA520u},
    {QStringLiteral("Gray"), 0xFF808080u},
    {QStringLiteral("Green"), 0xFF008000u},
    {QStringLiteral("GreenYellow"), 0xFFADFF2Fu},
    {QStringLiteral("Honeydew"), 0xFFF0FFF0u},
    {QStringLiteral("HotPink"), 0xFFFF69B4u},
    {QStringLiteral("IndianRed"), 0xFFCD5C5Cu},
    {QStringLiteral("Indigo"), 0xFF4B0082u},
    {QStringLiteral("Ivory"), 0xFFFFFFF0u},
    {QStringLiteral("Khaki"), 0xFFF0E68Cu},
    {QStringLiteral("Lavender"), 0xFFE6E6FAu},
    {QStringLiteral("LavenderBlush"), 0xFFFFF0F5u},
    {QStringLiteral("LawnGreen"), 0xFF7CFC00u},
    {QStringLiteral("LemonChiffon"), 0xFFFFFACDu},
    {QStringLiteral("LightBlue"), 0xFFADD8E6u},
    {QStringLiteral("LightCoral"), 0xFFF08080u},
    {QStringLiteral("LightCyan"), 0xFFE0FFFFu},
    {QStringLiteral("LightGoldenrodYellow"), 0xFFFAFAD2u},
    {QStringLiteral("LightGray"), 0xFFD3D3D3u},
    {QStringLiteral("LightGreen"), 0xFF90EE90u},
    {QStringLiteral("LightPink"), 0xFFFFB6C1u},
    {QStringLiteral("LightSalmon"), 0xFFFFA07Au},
    {QStringLiteral("LightSeaGreen"), 0xFF20B2AAu},
    {QStringLiteral("LightSkyBlue"), 0xFF87CEFAu},
    {QStringLiteral("LightSlateGray"), 0xFF778899u},
    {QStringLiteral("LightSteelBlue"), 0xFFB0C4DEu},
    {QStringLiteral("LightYellow"), 0xFFFFFFE0u},
    {QStringLiteral("Lime"), 0xFF00FF00u},
    {QStringLiteral("LimeGreen"), 0xFF32CD32u},
    {QStringLiteral("Linen"), 0xFFFAF0E6u},
    {QStringLiteral("Magenta"), 0xFFFF00FFu},
    {QStringLiteral("Maroon"), 0xFF800000u},
    {QStringLiteral("MediumAquamarine"), 0xFF66CDAAu},
    {QStringLiteral("MediumBlue"), 0xFF0000CDu},
    {QStringLiteral("MediumOrchid"), 0xFFBA55D3u},
    {QStringLiteral("MediumPurple"), 0xFF9370DBu},
    {QStringLiteral("MediumSeaGreen"), 0xFF3CB371u},
    {QStringLiteral("MediumSlateBlue"), 0xFF7B68EEu},
    {QStringLiteral("MediumSpringGreen"), 0xFF00FA9Au},
    {QStringLiteral("MediumTurquoise"), 0xFF48D1CCu},
    {QStringLiteral("MediumVioletRed"), 0xFFC71585u},
    {QStringLiteral("MidnightBlue"), 0xFF191970u},
    {QStringLiteral("MintCream"), 0xFFF5FFFAu},
    {QStringLiteral("MistyRose"), 0xFFFFE4E1u},
    {QStringLiteral("Moccasin"), 0xFFFFE4B5u},
    {QStringLiteral("NavajoWhite"), 0xFFFFDEADu},
    {QStringLiteral("Navy"), 0xFF000080u},
    {QStringLiteral("OldLace"), 0xFFFDF5E6u},
    {QStringLiteral("Olive"), 0xFF808000u},
    {QStringLiteral("OliveDrab"), 0xFF6B8E23u},
    {QStringLiteral("Orange"), 0xFFFFA500u},
    {QStringLiteral("OrangeRed"), 0xFFFF4500u},
    {QStringLiteral("Orchid"), 0xFFDA70D6u},
    {QStringLiteral("PaleGoldenrod"), 0xFFEEE8AAu},
    {QStringLiteral("PaleGreen"), 0xFF98FB98u},
    {QStringLiteral("PaleTurquoise"), 0xFFAFEEEEu},
    {QStringLiteral("PaleVioletRed"), 0xFFDB7093u},
    {QStringLiteral("PapayaWhip"), 0xFFFFEFD5u},
    {QStringLiteral("PeachPuff"), 0xFFFFDAB9u},
    {QStringLiteral("Peru"), 0xFFCD853Fu},
    {QStringLiteral("Pink"), 0xFFFFC0CBu},
    {QStringLiteral("Plum"), 0xFFDDA0DDu},
    {QStringLiteral("PowderBlue"), 0xFFB0E0E6u},
    {QStringLiteral("Purple"), 0xFF800080u},
    {QStringLiteral("Red"), 0xFFFF0000u},
    {QStringLiteral("RosyBrown"), 0xFFBC8F8Fu},
    {QStringLiteral("RoyalBlue"), 0xFF4169E1u},
    {QStringLiteral("SaddleBrown"), 0xFF8B4513u},
    {QStringLiteral("Salmon"), 0xFFFA8072u},
    {QStringLiteral("SandyBrown"), 0xFFF4A460u},
    {QStringLiteral("SeaGreen"), 0xFF2E8B57u},
    {QStringLiteral("SeaShell"), 0xFFFFF5EEu},
    {QStringLiteral("Sienna"), 0xFFA0522Du},
    {QStringLiteral("Silver"), 0xFFC0C0C0u},
    {QStringLiteral("SkyBlue"), 0xFF87CEEBu},
    {QStringLiteral("SlateBlue"), 0xFF6A5ACDu},
    {QStringLiteral("SlateGray"), 0xFF708090u},
    {QStringLiteral("Snow"), 0xFFFFFAFAu},
    {QStringLiteral("SpringGreen"), 0xFF00FF7Fu},
    {QStringLiteral("SteelBlue"), 0xFF4682B4u},
    {QStringLiteral("Tan"), 0xFFD2B48Cu},
    {QStringLiteral("Teal"), 0xFF008080u},
    {QStringLiteral("Thistle"), 0xFFD8BFD8u},
    {QStringLiteral("Tomato"), 0xFFFF6347u},
    {QStringLiteral("Transparent"), 0x00FFFFFFu},
    {QStringLiteral("Turquoise"), 0xFF40E0D0u},
    {QStringLiteral("Violet"), 0xFFEE82EEu},
    {QStringLiteral("Wheat"), 0xFFF5DEB3u},
    {QStringLiteral("White"), 0xFFFFFFFFu},
    {QStringLiteral("WhiteSmoke"), 0xFFF5F5F5u},
    {QStringLiteral("Yellow"), 0xFFFFFF00u},
    {QStringLiteral("YellowGreen"), 0xFF9ACD32u},
    };
    return table;
}

// The index behind the name lookups. Keys are compared exactly, so "AliceBlue" is found while
// "aliceblue" or a name with surrounding spaces is not.
const QHash<QString, QColor>& byName()
{
    static const QHash<QString, QColor> map = [] {
        QHash<QString, QColor> m;
        // Reads the public list rather than the raw table, so a lookup and the list give the same
        // QColor for a name. Were a name listed twice, the later row would win here while the list
        // would show both.
        for (const NamedColor& c : ColorUtil::NamedColors()) m.insert(c.Name, c.Color);
        return m;
    }();
    return map;
}
} // namespace

const QList<NamedColor>& ColorUtil::NamedColors()
{
    static const QList<NamedColor> list = [] {
        QList<NamedColor> l;
        // fromRgba keeps the alpha byte, whereas the QColor constructor taking a QRgb ignores it
        // and makes the colour opaque. Transparent depends on this: 0x00FFFFFF has to come out as
        // white with alpha 0, not as solid white.
        for (const Entry& e : entries()) l.append({e.name, QColor::fromRgba(e.argb)});
        return l;
    }();
    return list;
}

bool ColorUtil::IsColorName(const QString& name) { return byName().contains(name); }

// The strict lookup, for names that must exist: an unknown or empty name throws NotFoundError.
// Check with IsColorName first, or use the overload with a fallback, when the name may be unknown.
QColor ColorUtil::GetColorFromName(const QString& name)
{
    const auto it = byName().constFind(name);
    // The explicit end check matters, since QHash::value would answer a missing key with an
    // invalid QColor instead of reporting it.
    if (it == byName().constEnd()) throw Platform::NotFoundError(QStringLiteral("Unknown colour name: ") + name);
    return it.value();
}

// The lenient lookup tries name, then fallbackName, and doesn't throw for unknown names. The
// fallback is itself a colour name and follows the same exact matching.
QColor ColorUtil::GetColorFromName(const QString& name, const QString& fallbackName)
{
    auto it = byName().constFind(name);
    if (it != byName().constEnd()) return it.value();
    it = byName().constFind(fallbackName);
    if (it != byName().constEnd()) return it.value();
    // Reached when neither name is known, so the caller still gets a valid, opaque colour.
    return QColor(Qt::white);
}

// Reads text in the order alpha, red, green, blue, two digits each. "#80FF0000" gives the parts
// 128, 255, 0, 0 and so a half-transparent red. Either letter case works for the digits.
QColor ColorUtil::GetColorFromHexString(const QString& hex)
{
    QString digits = hex;
    // Drops every '#', wherever it stands, so the prefix is optional and the length check below
    // counts what remains.
    digits.remove(QLatin1Char('#'));
    // The short form without alpha is refused: "#FF0000" leaves six characters and throws. With
    // more than eight characters, only the first eight are read, as the loop takes exactly four
    // pairs.
    if (digits.size() < 8) throw Platform::FormatError(QStringLiteral("Colour text needs eight hex digits"));
    int parts[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const QString pair = digits.mid(i * 2, 2);
        parts[i] = pair.toInt(&ok, 16);
        // toInt accepts a sign, so "+F" would pass as 15 without the two extra checks; a pair has
        // to be digits alone.
        if (!ok || pair.startsWith(QLatin1Char('+')) || pair.startsWith(QLatin1Char('-')))
            throw Platform::FormatError(QStringLiteral("Not a hexadecimal pair: ") + pair);
    }
    // The text leads with alpha but QColor takes it last, hence parts[0] at the end. Each part
    // comes from two hex digits and so lies within the 0 to 255 that QColor requires.
    return QColor(parts[1], parts[2], parts[3], parts[0]);
}

} // namespace Helpers
