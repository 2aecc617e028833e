/*
 * Parses the date notations of feeds and web replies into a QDateTime. The text is first
 * normalised, then its leading characters pick one of two regular-expression parsers, with no
 * second try by the other. Both reduce their match to plain numbers and an optional offset in
 * seconds, and one shared builder checks the ranges and creates the value. An absent offset means
 * local time, while a zone that cannot be read rejects the whole text.
 */
#include "Platform/InternetDate.h"

#include <QRegularExpression>
#include <QHash>
#include <QStringList>
#include <limits>

namespace Platform {
namespace {

std::optional<QDateTime> make(int y, int mo, int d, int h, int mi, int s, int msec, std::optional<int> offsetSecs)
{
    // "23:59:60" becomes 23:59:59, since QTime has no second 60.
    if (s == 60) s = 59;   // a leap second reads as the second before it
    const QDate date(y, mo, d);
    const QTime time(h, mi, s, msec);
    // Range checks are left to Qt: the expressions let through a day 31 in February or an hour 25,
    // and both end here.
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    // Needed for numeric RFC 822 zones, whose hours are not limited earlier: "+2400" is 86400
    // seconds and is refused.
    if (offsetSecs && (*offsetSecs <= -24 * 3600 || *offsetSecs >= 24 * 3600)) return std::nullopt;
    QDateTime dt = offsetSecs ? QDateTime(date, time, Qt::OffsetFromUTC, *offsetSecs) : QDateTime(date, time);
    if (!dt.isValid()) return std::nullopt;
    return dt;
}

// The optional groups are nested, so a part can only appear when the larger ones before it do.
// Missing month and day count as 1 and missing time as 0: "2003-06" reads as 1 June 2003, 00:00
// local time.
std::optional<QDateTime> parseRfc3339(const QString& text)
{
    static const QRegularExpression re(QStringLiteral(
        R"(^(\d{4})(?:-(\d{2})(?:-(\d{2})(?:[Tt ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d+))?)?\s*([Zz]|[+-]\d{2}:?\d{2})?)?)?)?$)"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const int y = m.captured(1).toInt();
    const int mo = m.hasCaptured(2) ? m.captured(2).toInt() : 1;
    const int d = m.hasCaptured(3) ? m.captured(3).toInt() : 1;
    const int h = m.hasCaptured(4) ? m.captured(4).toInt() : 0;
    const int mi = m.hasCaptured(5) ? m.captured(5).toInt() : 0;
    const int s = m.hasCaptured(6) ? m.captured(6).toInt() : 0;
    // Pads or cuts the fraction to three digits: "5" becomes "500", thus 500 ms, and "123456"
    // becomes 123 ms without rounding.
    const int ms = m.hasCaptured(7) ? (m.captured(7) + QStringLiteral("00")).left(3).toInt() : 0;
    std::optional<int> offset;
    if (m.hasCaptured(8)) {
        const QString z = m.captured(8);
        if (z.compare(QLatin1String("z"), Qt::CaseInsensitive) == 0) offset = 0;
        else {
            // "+05:30" and "+0530" both give the digits 0530, so 5 * 3600 + 30 * 60 = 19800
            // seconds.
            QString digits = z.mid(1);
            digits.remove(QLatin1Char(':'));
            const int hh = digits.left(2).toInt(), mm = digits.mid(2, 2).toInt();
            if (hh > 23 || mm > 59) return std::nullopt;
            offset = (z.startsWith(QLatin1Char('-')) ? -1 : 1) * (hh * 3600 + mm * 60);
        }
    }
    return make(y, mo, d, h, mi, s, ms, offset);
}

// Returns the offset in seconds, with the smallest int marking a zone that is present but
// unreadable. The caller must test for that marker before using the number.
std::optional<int> rfc822Zone(const QString& zone)
{
    if (zone.isEmpty()) return std::nullopt;
    static const QRegularExpression numeric(QStringLiteral(R"(^([+-])(\d{2})(\d{2})$)"));
    if (const auto m = numeric.match(zone); m.hasMatch()) {
        const int hh = m.captured(2).toInt(), mm = m.captured(3).toInt();
        if (mm > 59) return std::numeric_limits<int>::min();
        return (m.captured(1) == QLatin1String("-") ? -1 : 1) * (hh * 3600 + mm * 60);
    }
    const QString z = zone.toUpper();
    static const QHash<QString, int> named = {
        {QStringLiteral("UT"), 0},      {QStringLiteral("UTC"), 0},     {QStringLiteral("GMT"), 0},
        {QStringLiteral("Z"), 0},       {QStringLiteral("EST"), -5},    {QStringLiteral("EDT"), -4},
        {QStringLiteral("CST"), -6},    {QStringLiteral("CDT"), -5},    {QStringLiteral("MST"), -7},
        {QStringLiteral("MDT"), -6},    {QStringLiteral("PST"), -8},    {QStringLiteral("PDT"), -7},
    };
    if (auto it = named.constFind(z); it != named.constEnd()) return it.value() * 3600;
    // Military letters: their signs are unreliable in practice, so they count as UTC.
    if (z.size() == 1 && z[0] >= QLatin1Char('A') && z[0] <= QLatin1Char('Z') && z[0] != QLatin1Char('J')) return 0;
    // "CET", for example, is not in the table, so its date is rejected instead of being silently
    // taken as local time.
    return std::numeric_limits<int>::min();
}

std::optional<QDateTime> parseRfc822(const QString& text)
{
    static const QRegularExpression re(
        QStringLiteral(R"(^(?:([A-Za-z]{3,9})\s*,?\s*)?(\d{1,2})\s+([A-Za-z]{3,9})\.?\s+(\d{2}|\d{4})\s+(\d{1,2}):(\d{2})(?::(\d{2}))?\s*([A-Za-z]{1,5}|[+-]\d{4})?$)"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    static const QStringList days = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};
    // Only the first three letters of the weekday are checked; whether it agrees with the date is
    // not.
    if (m.hasCaptured(1) && !days.contains(m.captured(1).left(3).toLower())) return std::nullopt;
    static const QStringList months = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
    // indexOf gives -1 for an unknown name, which the + 1 turns into 0; "June" is cut to "jun" and
    // gives 6.
    const int month = int(months.indexOf(m.captured(3).left(3).toLower())) + 1;
    if (month == 0) return std::nullopt;
    int year = m.captured(4).toInt();
    // Two-digit years split at 50: "49" is 2049 and "50" is 1950.
    if (m.captured(4).size() == 2) year += year < 50 ? 2000 : 1900;
    std::optional<int> offset;
    if (m.hasCaptured(8)) {
        offset = rfc822Zone(m.captured(8));
        if (!offset || *offset == std::numeric_limits<int>::min()) return std::nullopt;
    }
    return make(year, month, m.captured(2).toInt(), m.captured(5).toInt(), m.captured(6).toInt(),
                m.hasCaptured(7) ? m.captured(7).toInt() : 0, 0, offset);
}

} // namespace

std::optional<QDateTime> ParseInternetDate(const QString& text)
{
    // The expressions are anchored at both ends, so outer blanks and line breaks must go first.
    const QString t = text.simplified();
    if (t.isEmpty()) return std::nullopt;
    // Four leading digits mean a year in front; "10 Jun 2003" has a blank in third place and goes
    // to the RFC 822 parser.
    if (t[0].isDigit() && t.size() >= 4 && t[1].isDigit() && t[2].isDigit() && t[3].isDigit()) return parseRfc3339(t);
    return parseRfc822(t);
}

} // namespace Platform
