#pragma once
#include <QString>
#include <QStringList>

namespace Helpers::Utilities {

// A font weight by number (100 thin … 950 extra black); usable with QFont::setWeight.
struct FontWeight {
    quint16 Weight = 400;
    friend bool operator==(FontWeight a, FontWeight b) { return a.Weight == b.Weight; }
};

namespace FontWeights {
inline constexpr FontWeight Thin{100}, ExtraLight{200}, Light{300}, SemiLight{350}, Normal{400}, Medium{500},
    SemiBold{600}, Bold{700}, ExtraBold{800}, Black{900}, ExtraBlack{950};
}

namespace FontUtil {
// The display name of a weight ("Normal" for one the table does not hold).
QString ConvertFontWeightToString(FontWeight weight);
// The weight of a display name (exact, case-sensitive); Normal for any other text.
FontWeight ConvertStringToFontWeight(const QString& weight);
// The names offered for choice, lightest first.
QStringList GetFontWeightsList();
// The weight of a table number; Normal for any other number.
FontWeight GetFontWeight(quint16 value);
} // namespace FontUtil
} // namespace Helpers::Utilities
