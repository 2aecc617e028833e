/*
 * Converts the station enumerations to text and back through one name list for each. A name's
 * position in its list is the member's numeric value, so a new member needs its name at the
 * matching position. Both parse functions share one helper and cast the index it returns.
 */
#include "NetRadio/RadioStation.h"

#include <QStringList>

namespace NetRadio {

namespace {
const QStringList& typeNames()
{
    static const QStringList n{QStringLiteral("BuiltIn"), QStringLiteral("Custom")};
    return n;
}
const QStringList& formatNames()
{
    static const QStringList n{QStringLiteral("PLS"), QStringLiteral("M3U"), QStringLiteral("XSPF")};
    return n;
}
std::optional<int> parse(const QString& text, const QStringList& names)
{
    const int i = int(names.indexOf(text));
    if (i >= 0) return i;
    // Names are tried first, then numbers within the list: " 2 " is accepted as a format but not
    // as a type, and "pls" is neither.
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (ok && v >= 0 && v < names.size()) return v;
    return std::nullopt;
}
} // namespace

// A value outside the list gives a null text instead of failing.
QString ToString(StationType v) { return typeNames().value(int(v)); }
QString ToString(StationPlaylistFormat v) { return formatNames().value(int(v)); }

std::optional<StationType> ParseStationType(const QString& text)
{
    const auto v = parse(text, typeNames());
    return v ? std::optional<StationType>(StationType(*v)) : std::nullopt;
}

std::optional<StationPlaylistFormat> ParseStationPlaylistFormat(const QString& text)
{
    const auto v = parse(text, formatNames());
    return v ? std::optional<StationPlaylistFormat>(StationPlaylistFormat(*v)) : std::nullopt;
}

} // namespace NetRadio
