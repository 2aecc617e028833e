/*
 * Formats clock times and exchange-rate lines, and passes name checks on to NameRule. The two rate
 * functions differ in their source: one parses invariant text from a record, the other the number
 * in an already formatted line, using the current locale. Both then go through formatRateLine,
 * which settles the direction, and FormatRate, which rounds and localises.
 */
#include "Helpers/Utility.h"

#include "Helpers/NameRule.h"

#include "Platform/Errors.h"

#include <QLocale>
#include <cmath>

namespace Helpers {

namespace {

QString twoDigits(int n) { return n < 10 ? QStringLiteral("0") + QString::number(n) : QString::number(n); }

// Rounds the shortest decimal form of v to 3 decimals, a tie going to the even digit.
double roundHalfEven3(double v)
{
    if (!std::isfinite(v)) return v;
    // Ties are judged on the shortest text that reads back as v, not on the binary value. 1.0015
    // therefore counts as an exact tie, although a double cannot hold it exactly.
    QString s = QString::number(std::fabs(v), 'f', QLocale::FloatingPointShortest);
    const bool negative = v < 0;
    const qsizetype dot = s.indexOf(QLatin1Char('.'));
    // Three decimals or fewer need no rounding; past this point rest holds at least one digit.
    if (dot < 0 || s.size() - dot - 1 <= 3) return v;
    QString digits = s.left(dot) + s.mid(dot + 1, 3);   // the kept digits, without the dot
    const QString rest = s.mid(dot + 4);
    bool up = false;
    if (rest[0] > QLatin1Char('5')) up = true;
    else if (rest[0] == QLatin1Char('5')) {
        bool beyond = false;
        for (qsizetype i = 1; i < rest.size(); ++i) beyond = beyond || rest[i] != QLatin1Char('0');
        // Any non-zero digit after the 5 breaks the tie upwards. Otherwise the last kept digit
        // decides: 1.0005 stays 1.000, while 1.0015 becomes 1.002.
        up = beyond || (digits.back().digitValue() % 2 == 1);
    }
    if (up) {
        // Carries through trailing nines. For 9.9996 the kept digits 9999 turn into 0000, the
        // index runs off the front, and the prepended 1 makes 10000, read below as 10.000.
        qsizetype i = digits.size() - 1;
        while (i >= 0) {
            if (digits[i] == QLatin1Char('9')) { digits[i] = QLatin1Char('0'); --i; }
            else { digits[i] = QChar(digits[i].unicode() + 1); break; }
        }
        if (i < 0) digits.prepend(QLatin1Char('1'));
    }
    const QString rounded = digits.left(digits.size() - 3) + QLatin1Char('.') + digits.right(3);
    const double r = rounded.toDouble();
    return negative ? -r : r;
}

QString formatLine(const QString& from, double rate, const QString& to)
{
    return QStringLiteral("1 ") + from + QStringLiteral(" = ") + Utility::FormatRate(rate) + QLatin1Char(' ') + to;
}

QString formatRateLine(const QString& base, const QString& target, double rate, bool reverse)
{
    // A rate of 0, which a null record value also gives, makes this division infinite, and
    // FormatRate writes it as the infinity sign.
    if (reverse) return formatLine(target, 1.0 / rate, base);
    return formatLine(base, rate, target);
}

} // namespace

QString Utility::ConvertDateTimeToHHMMTime(const QTime& time, bool use12Hour)
{
    const QLocale locale;
    if (!use12Hour) return twoDigits(time.hour()) + QLatin1Char(':') + twoDigits(time.minute());
    const QString designator = time.hour() < 12 ? locale.amText() : locale.pmText();
    // Hours 0 and 12 both show as 12; 13 shows as 01.
    const int h12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return twoDigits(h12) + QLatin1Char(':') + twoDigits(time.minute()) + QLatin1Char(' ') + designator;
}

QString Utility::ConvertDateTimeToHHMMTime(const QDateTime& dateTime, bool use12Hour)
{
    return ConvertDateTimeToHHMMTime(dateTime.time(), use12Hour);
}

QString Utility::FormatRate(double value)
{
    if (std::isinf(value)) return value > 0 ? QStringLiteral("\u221E") : QStringLiteral("-\u221E");
    if (std::isnan(value)) return QStringLiteral("NaN");
    QLocale locale;
    // Leaves 1234.5 without a thousands separator.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(roundHalfEven3(value), 'f', QLocale::FloatingPointShortest);
}

QString Utility::GetFormattedExchangeRate(const CurrencyRate& currency, bool reverse)
{
    double rate = 0;
    if (!currency.TargetCurrencyValue.isNull()) {
        bool ok = false;
        rate = QLocale::c().toDouble(currency.TargetCurrencyValue.trimmed(), &ok);
        if (!ok)
            throw Platform::FormatError(
                QStringLiteral("Input string '%1' was not in a correct format.").arg(currency.TargetCurrencyValue));
    }
    return formatRateLine(currency.BaseCurrencyCode, currency.TargetCurrencyCode, rate, reverse);
}

QString Utility::GetTrimmedExchangeRate(const QString& fromCode, const QString& toCode, const QString& rateText,
                                        bool reverse)
{
    const QStringList halves = rateText.split(QLatin1Char('='));
    if (halves.size() < 2) throw Platform::FormatError(QStringLiteral("No rate in '%1'.").arg(rateText));
    const QStringList pieces = halves[1].split(QLatin1Char(' '));
    QString number = pieces.value(0);
    // In "1 USD = 0.92 EUR" the space after "=" makes the first piece empty, so the number is the
    // second; "=0.92 EUR" has it in the first. If neither exists, value() yields an empty string
    // and the parse below fails.
    if (number.trimmed().isEmpty()) number = pieces.value(1);
    bool ok = false;
    const double rate = QLocale().toDouble(number.trimmed(), &ok);
    if (!ok) throw Platform::FormatError(QStringLiteral("No rate in '%1'.").arg(rateText));
    // The rate has just the precision of the text: reversing a line that shows 0.333 gives 3.003,
    // not 3.
    return formatRateLine(fromCode, toCode, rate, reverse);
}

QString Utility::GetTwoDigitNumberString(int number) { return twoDigits(number); }

} // namespace Helpers

namespace Helpers {

bool Utility::IsValidName(const QString& name)
{
    return NameRule::IsValid(name);
}

} // namespace Helpers
