/*
 * The constructor parses the template once into an ordered list of pieces, and Format walks that
 * list and appends the text of each, so template errors surface at construction and not while
 * formatting. A literal piece carries its own text; a placeholder piece carries only its field.
 * Day names, month names and the day-period texts come from the locale, while numbers are built
 * without it and so keep plain digits in every language.
 */
#include "Platform/DateTimeFormatter.h"
#include "Platform/Errors.h"

#include <QHash>

namespace Platform {

namespace {
// Pads on the left to at least two digits (7 gives "07") but does not shorten longer numbers, so
// the caller has to reduce a year first.
QString twoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }
} // namespace

DateTimeFormatter::DateTimeFormatter(const QString& formatTemplate, const QLocale& locale)
    : m_template(formatTemplate), m_locale(locale)
{
    // Built on the first construction and shared by all formatters. The lookup is exact, so
    // "{Month.Full}" is refused, though blanks just inside the braces are trimmed away.
    static const QHash<QString, Field> fields = {
        {QStringLiteral("dayofweek.full"), Field::DayOfWeekFull},
        {QStringLiteral("dayofweek.abbreviated"), Field::DayOfWeekAbbr},
        {QStringLiteral("month.full"), Field::MonthFull},
        {QStringLiteral("month.abbreviated"), Field::MonthAbbr},
        {QStringLiteral("month.integer"), Field::MonthInt},
        {QStringLiteral("month.integer(2)"), Field::MonthInt2},
        {QStringLiteral("day.integer"), Field::DayInt},
        {QStringLiteral("day.integer(2)"), Field::DayInt2},
        {QStringLiteral("year.full"), Field::YearFull},
        {QStringLiteral("year.abbreviated"), Field::YearAbbr},
        {QStringLiteral("hour.integer"), Field::HourInt},
        {QStringLiteral("hour.integer(2)"), Field::HourInt2},
        {QStringLiteral("hour.integer12"), Field::Hour12},
        {QStringLiteral("minute.integer(2)"), Field::MinuteInt2},
        {QStringLiteral("second.integer(2)"), Field::SecondInt2},
        {QStringLiteral("period.abbreviated"), Field::Period},
    };
    // Gathers a run of ordinary characters so that it becomes one piece.
    QString literal;
    for (qsizetype i = 0; i < formatTemplate.size(); ++i) {
        const QChar ch = formatTemplate.at(i);
        if (ch != QLatin1Char('{')) {
            literal.append(ch);
            continue;
        }
        // The first closing brace ends the name, so placeholders cannot nest. A closing brace with
        // no opening one is copied as text.
        const qsizetype close = formatTemplate.indexOf(QLatin1Char('}'), i + 1);
        if (close < 0) throw FormatError(QStringLiteral("Unclosed placeholder in date template"));
        const QString name = formatTemplate.mid(i + 1, close - i - 1).trimmed();
        const auto it = fields.constFind(name);
        if (it == fields.constEnd()) throw FormatError(QStringLiteral("Unknown date placeholder: ") + name);
        // The text before a placeholder must be stored ahead of it, or the output order would
        // change.
        if (!literal.isEmpty()) {
            m_pieces.append({Field::Literal, literal});
            literal.clear();
        }
        m_pieces.append({it.value(), QString()});
        // Leaves i on the closing brace, and the loop's increment steps past it: "{day.integer}."
        // closes at 12 and goes on with the full stop at 13.
        i = close;
    }
    if (!literal.isEmpty()) m_pieces.append({Field::Literal, literal});
}

QString DateTimeFormatter::Format(const QDateTime& value) const
{
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    for (const Piece& p : m_pieces) {
        switch (p.field) {
        case Field::Literal: out += p.text; break;
        case Field::DayOfWeekFull: out += m_locale.dayName(d.dayOfWeek(), QLocale::LongFormat); break;
        case Field::DayOfWeekAbbr: out += m_locale.dayName(d.dayOfWeek(), QLocale::ShortFormat); break;
        case Field::MonthFull: out += m_locale.standaloneMonthName(d.month(), QLocale::LongFormat); break;
        case Field::MonthAbbr: out += m_locale.standaloneMonthName(d.month(), QLocale::ShortFormat); break;
        case Field::MonthInt: out += QString::number(d.month()); break;
        case Field::MonthInt2: out += twoDigits(d.month()); break;
        case Field::DayInt: out += QString::number(d.day()); break;
        case Field::DayInt2: out += twoDigits(d.day()); break;
        case Field::YearFull: out += QString::number(d.year()); break;
        // 2005 % 100 is 5, which is padded to "05".
        case Field::YearAbbr: out += twoDigits(d.year() % 100); break;
        case Field::HourInt: out += QString::number(t.hour()); break;
        case Field::HourInt2: out += twoDigits(t.hour()); break;
        // Maps 0 to 23 onto 12, 1 ... 11: hour 0 gives 11 % 12 + 1 = 12, and hour 13 gives 24 % 12
        // + 1 = 1.
        case Field::Hour12: out += QString::number((t.hour() + 11) % 12 + 1); break;
        case Field::MinuteInt2: out += twoDigits(t.minute()); break;
        case Field::SecondInt2: out += twoDigits(t.second()); break;
        case Field::Period: out += t.hour() < 12 ? m_locale.amText() : m_locale.pmText(); break;
        }
    }
    return out;
}

} // namespace Platform
