/*
 * Translates between weight numbers, display names and FontWeight values by scanning one small
 * table from the top. A lookup that finds no row falls back to Normal instead of reporting an
 * error.
 */
#include "Helpers/Utilities/FontUtil.h"

#include <array>

namespace Helpers::Utilities::FontUtil {
namespace {
struct Row {
    quint16 Number;
    const char* Name;
    // Differs from Number in the 300 row alone, which yields 350.
    FontWeight Weight;
};
// 300 and 350 both read "Semi Light", which is weight 350.
constexpr std::array<Row, 11> kTable{{
    {100, "Thin", FontWeights::Thin},
    {200, "Extra Light", FontWeights::ExtraLight},
    {300, "Semi Light", FontWeights::SemiLight},
    {350, "Semi Light", FontWeights::SemiLight},
    {400, "Normal", FontWeights::Normal},
    {500, "Medium", FontWeights::Medium},
    {600, "Semi Bold", FontWeights::SemiBold},
    {700, "Bold", FontWeights::Bold},
    {800, "Extra Bold", FontWeights::ExtraBold},
    {900, "Black", FontWeights::Black},
    {950, "Extra Black", FontWeights::ExtraBlack},
}};
} // namespace

QString ConvertFontWeightToString(FontWeight weight)
{
    for (const Row& r : kTable)
        if (r.Number == weight.Weight) return QString::fromLatin1(r.Name);
    return QStringLiteral("Normal");
}

FontWeight ConvertStringToFontWeight(const QString& weight)
{
    // The first row with the name wins. "Semi Light" stops at the 300 row but still returns 350,
    // so a weight of 300 turned into text and back comes out as 350.
    for (const Row& r : kTable)
        if (weight == QLatin1String(r.Name)) return r.Weight;
    return FontWeights::Normal;
}

QStringList GetFontWeightsList()
{
    // Black and Extra Black are not offered here, although the conversions above accept both.
    return {QStringLiteral("Thin"), QStringLiteral("Extra Light"), QStringLiteral("Semi Light"), QStringLiteral("Normal"),
            QStringLiteral("Medium"), QStringLiteral("Semi Bold"), QStringLiteral("Bold"), QStringLiteral("Extra Bold")};
}

FontWeight GetFontWeight(quint16 value)
{
    for (const Row& r : kTable)
        if (r.Number == value) return r.Weight;
    return FontWeights::Normal;
}
} // namespace Helpers::Utilities::FontUtil
