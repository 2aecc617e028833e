#pragma once
#include <QColor>
#include <QList>
#include <QString>

namespace Helpers {

// A named colour of the colour table: its name and ARGB value.
struct NamedColor {
    QString Name;
    QColor Color;
};

class ColorUtil {
public:
    // The named-colour table in its declaration order (AliceBlue ... YellowGreen, Transparent among them).
    static const QList<NamedColor>& NamedColors();
    // True when `name` (case-sensitive) is in the table.
    static bool IsColorName(const QString& name);
    // The colour of that exact name; throws Platform::NotFoundError for a name not in the table.
    static QColor GetColorFromName(const QString& name);
    // The colour of `name`, or of `fallbackName` when `name` is not in the table; opaque white when
    // neither is. Views use this with the preference's default colour so a damaged name never fails.
    static QColor GetColorFromName(const QString& name, const QString& fallbackName);
    // Removes every "#", then reads alpha, red, green, blue from the first eight hex digits.
    // Throws Platform::FormatError on fewer than eight characters or a non-hex pair.
    static QColor GetColorFromHexString(const QString& hex);
};

} // namespace Helpers
