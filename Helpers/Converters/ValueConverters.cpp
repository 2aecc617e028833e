/*
 * Translates between model values carried in QVariant and the visibilities, texts, numbers,
 * brushes and URLs that views show. The converters hold no state: each reads its value, often
 * through the helpers of the unnamed namespace, which decide how strictly a type is checked and
 * what null means, and wraps the result in a QVariant again. Time spans pass through their text
 * form, so ParseTimeSpan and TimeSpanToString have to agree on one format. Directions that cannot
 * be computed throw NotImplementedError.
 */
#include "Helpers/Converters/ValueConverters.h"

#include "Helpers/DateTimeUtil.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QUrl>
#include <cmath>

namespace Helpers::ValueConverters {

namespace {

bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

[[noreturn]] void badCast(const char* what)
{
    throw Platform::InvalidCastError(QStringLiteral("Value is not ") + QLatin1String(what));
}

// Accepts the bool type alone, with no coercion of numbers or text. An invalid value throws here
// too, so converters that give null a meaning test isNull first.
bool toBool(const QVariant& v)
{
    if (v.typeId() != QMetaType::Bool) badCast("a boolean");
    return v.toBool();
}

Visibility toVisibility(const QVariant& v)
{
    // Visibility has no built-in type id, so the whole meta type is compared. An int holding the
    // enum's number is refused.
    if (v.metaType() != QMetaType::fromType<Visibility>()) badCast("a visibility");
    return v.value<Visibility>();
}

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::Char: case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// The value converted to a number: numbers as they are, text parsed in the invariant culture.
double toDouble(const QVariant& v)
{
    // Null has to be tested before the type, because an invalid value would otherwise end in
    // badCast. It counts as zero, so a missing rating, for example, ends up at the lowest picture.
    if (isNull(v)) return 0.0;
    if (isNumber(v) || v.typeId() == QMetaType::Bool) return v.toDouble();
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        // The C locale keeps the decimal point a dot whatever the user's language is. Surrounding
        // blanks are dropped; empty text does not parse and throws.
        const double d = QLocale::c().toDouble(v.toString().trimmed(), &ok);
        if (ok) return d;
        throw Platform::FormatError(QStringLiteral("Not a number: ") + v.toString());
    }
    badCast("a number");
}

int toInt32(const QVariant& v)
{
    const double d = toDouble(v);
    // With halves going to the even neighbour, 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(d); // round half to even
    // The range is tested on the rounded double because casting an out-of-range double to int is
    // undefined. The negated form also catches NaN, for which both comparisons are false.
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw Platform::InvalidCastError(QStringLiteral("Value outside int32"));
    return int(r);
}

// Gives ParseTimeSpan one kind of input: a TimeSpan is written out in its text form first, and
// other values use QVariant's own text conversion.
QString textOf(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<TimeSpan>()) return TimeSpanToString(v.value<TimeSpan>());
    return v.toString();
}

QString twoDigits(qint64 n) { return n < 10 ? QStringLiteral("0") + QString::number(n) : QString::number(n); }

// Expects a non-negative total; callers pass the magnitude. Hours wrap at 24, so 90061 seconds (25
// h 1 min 1 s) gives "01:01:01", and a caller that needs the days must add them itself, as
// TimeSpanToString does.
QString hms(qint64 totalSeconds)
{
    const qint64 h = (totalSeconds / 3600) % 24;
    const qint64 m = (totalSeconds / 60) % 60;
    const qint64 s = totalSeconds % 60;
    return twoDigits(h) + QLatin1Char(':') + twoDigits(m) + QLatin1Char(':') + twoDigits(s);
}

// The enum is stored under its own meta type, which is what toVisibility and the null converters
// compare when a value comes back.
QVariant vis(bool visible) { return QVariant::fromValue(visible ? Visibility::Visible : Visibility::Collapsed); }

} // namespace

// Two parts mean hours and minutes, so "01:30" is 5400000 ms, not ninety seconds. For
// "1.02:03:04.5" the groups give 1 day, 2 h, 3 min and 4 s, or 93784 s, and with the fraction
// 93784500 ms.
TimeSpan ParseTimeSpan(const QString& text)
{
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*(-)?(?:(\d+)\.)?(\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:\.(\d{1,7}))?)?\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch()) throw Platform::FormatError(QStringLiteral("Not a time span: ") + text);
    const qint64 days = m.captured(2).isEmpty() ? 0 : m.captured(2).toLongLong();
    const int hours = m.captured(3).toInt();
    const int minutes = m.captured(4).toInt();
    const int seconds = m.captured(5).isEmpty() ? 0 : m.captured(5).toInt();
    // The pattern limits only the number of digits, so the ranges are checked here. "24:00" is
    // refused; a full day has to be written "1.00:00".
    if (hours > 23 || minutes > 59 || seconds > 59) throw Platform::FormatError(QStringLiteral("Not a time span: ") + text);
    qint64 ms = (((days * 24 + hours) * 60 + minutes) * 60 + seconds) * 1000;
    // Padding with zeros and keeping three digits turns the fraction into milliseconds: "5"
    // becomes 500, and "1234567" becomes 123, the finer digits being cut rather than rounded.
    if (!m.captured(6).isEmpty()) ms += (m.captured(6) + QStringLiteral("000")).left(3).toInt();
    // The sign covers the whole span, days and fraction included, so it is applied after
    // everything has been summed.
    return TimeSpan(m.captured(1).isEmpty() ? ms : -ms);
}

// Writes a form that ParseTimeSpan reads back to the same count: -93784500 ms becomes
// "-1.02:03:04.500".
QString TimeSpanToString(TimeSpan span)
{
    qint64 ms = span.count();
    QString sign;
    // The sign is taken off first because hms and the remainder below need a non-negative count.
    if (ms < 0) {
        sign = QStringLiteral("-");
        ms = -ms;
    }
    const qint64 totalSeconds = ms / 1000;
    const qint64 days = totalSeconds / 86400;
    QString out = sign + (days > 0 ? QString::number(days) + QLatin1Char('.') : QString()) + hms(totalSeconds);
    // The fraction is padded to three digits, since 5 ms must read ".005"; ".5" would be parsed as
    // 500 ms.
    if (ms % 1000) out += QStringLiteral(".%1").arg(ms % 1000, 3, 10, QLatin1Char('0'));
    return out;
}

// --- used by the views ---

QVariant BoolToVisibility::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    // Null collapses the element. The test comes first because toBool would throw on an invalid
    // value.
    return vis(!isNull(value) && toBool(value));
}
QVariant BoolToVisibility::ConvertBack(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    return toVisibility(value) == Visibility::Visible;
}

QVariant BoolToReverseVisibility::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    // Null counts as false, so it shows the element, the exact opposite of BoolToVisibility.
    return vis(isNull(value) || !toBool(value));
}
QVariant BoolToReverseVisibility::ConvertBack(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    return toVisibility(value) != Visibility::Visible;
}

QVariant StringToUpperCase::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    const QString text = isNull(value) ? QString() : value.toString();
    // Blank text yields a null value rather than an empty string. Other text keeps its surrounding
    // blanks and is upper-cased by the current locale's rules.
    if (text.trimmed().isEmpty()) return {};
    return QLocale().toUpper(text);
}
QVariant StringToUpperCase::ConvertBack(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    // The former letter case cannot be recovered, so the text is handed back as it is.
    return value;
}

QVariant NumberToTwoDigitsString::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    const int n = toInt32(value);
    // Only numbers below ten become text: 7 gives "07", while 12 is returned as the value
    // received, with its type unchanged.
    if (n < 10) return QString(QStringLiteral("0") + QString::number(n));
    return value;
}
QVariant NumberToTwoDigitsString::ConvertBack(const QVariant&, QMetaType, const QVariant&, const QString&) const
{
    throw NotImplementedError();
}

QVariant StringToVisibility::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    return vis(!isNull(value) && !value.toString().trimmed().isEmpty());
}
QVariant StringToVisibility::ConvertBack(const QVariant&, QMetaType, const QVariant&, const QString&) const
{
    throw NotImplementedError();
}

QVariant NullToReverseVisibility::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    return vis(isNull(value));
}
QVariant NullToReverseVisibility::ConvertBack(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    // Only Visible is passed through, as a Visibility; Collapsed or a value of another type gives
    // null.
    if (value.metaType() == QMetaType::fromType<Visibility>() && value.value<Visibility>() == Visibility::Visible)
        return value;
    return {};
}

QVariant TimeSpanToSliderPosition::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    // Accepts a TimeSpan or its text. Going through text keeps the milliseconds: 90500 ms is
    // written "00:01:30.500" and comes out as 90.5 seconds.
    return double(ParseTimeSpan(textOf(value)).count()) / 1000.0;
}
QVariant TimeSpanToSliderPosition::ConvertBack(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    if (!isNumber(value)) badCast("a number of seconds");
    // Rounds to the nearest millisecond, since plain truncation could lose one when the product
    // falls just below a whole number.
    return QVariant::fromValue(TimeSpan(qint64(std::llround(value.toDouble() * 1000.0))));
}

QVariant TimeSpanToHHMMSS::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    // Days are dropped by the formatter, so "1.02:03:04" shows as "02:03:04".
    return Helpers::DateTimeUtil::GetHHMMSSFromTimeSpan(ParseTimeSpan(textOf(value)));
}
QVariant TimeSpanToHHMMSS::ConvertBack(const QVariant&, QMetaType, const QVariant&, const QString&) const
{
    throw NotImplementedError();
}

QVariant ReturnHalfOfValue::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    return toDouble(value) * 0.5;
}
QVariant ReturnHalfOfValue::ConvertBack(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    return toDouble(value) * 2.0;
}

// --- further converters ---

QVariant NullToVisibility::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    return vis(!isNull(value));
}
QVariant NullToVisibility::ConvertBack(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    if (value.metaType() == QMetaType::fromType<Visibility>() && value.value<Visibility>() == Visibility::Visible)
        return value;
    return {};
}

QVariant BoolToYesNoString::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    // An invalid value throws here instead of reading as "No".
    return toBool(value) ? QStringLiteral("Yes") : QStringLiteral("No");
}
QVariant BoolToYesNoString::ConvertBack(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    // The comparison is exact, so "yes", any other text and null all give false.
    return !isNull(value) && value.toString() == QStringLiteral("Yes");
}

QVariant BoolToImagesMessage::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    return toBool(value) ? QStringLiteral("+ HAS IMAGES") : QString();
}
QVariant BoolToImagesMessage::ConvertBack(const QVariant&, QMetaType, const QVariant&, const QString&) const
{
    throw NotImplementedError();
}

QVariant ColorToSolidColorBrush::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    if (value.typeId() != QMetaType::QColor) badCast("a colour");
    return QVariant::fromValue(SolidColorBrush{value.value<QColor>()});
}
QVariant ColorToSolidColorBrush::ConvertBack(const QVariant&, QMetaType, const QVariant&, const QString&) const
{
    throw NotImplementedError();
}

QVariant DateTimeToLongDateTimeString::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    QDateTime dt;
    // Text must be in ISO form. Text that does not parse leaves dt invalid, which the check below
    // turns into a FormatError.
    if (value.typeId() == QMetaType::QDateTime) dt = value.toDateTime();
    else if (value.typeId() == QMetaType::QString) dt = QDateTime::fromString(value.toString(), Qt::ISODate);
    else badCast("a date and time");
    if (!dt.isValid()) throw Platform::FormatError(QStringLiteral("Not a date and time"));
    const QLocale loc;
    return loc.toString(dt.date(), QLocale::LongFormat) + QLatin1Char(' ') + loc.toString(dt.time(), QLocale::ShortFormat);
}
QVariant DateTimeToLongDateTimeString::ConvertBack(const QVariant&, QMetaType, const QVariant&, const QString&) const
{
    throw NotImplementedError();
}

QVariant MillisecondsToHoursMinutesSeconds::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    const double ms = toDouble(value);
    // The sign is dropped and part seconds are cut: -90500 gives 90 whole seconds and "00:01:30".
    return hms(qint64(std::fabs(ms)) / 1000);
}
QVariant MillisecondsToHoursMinutesSeconds::ConvertBack(const QVariant&, QMetaType, const QVariant&, const QString&) const
{
    throw NotImplementedError();
}

QVariant SecondsToHoursMinutesSeconds::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    // Cuts part seconds as well, so 59.9 shows "00:00:59".
    return hms(qint64(std::fabs(toDouble(value))));
}
QVariant SecondsToHoursMinutesSeconds::ConvertBack(const QVariant&, QMetaType, const QVariant&, const QString&) const
{
    throw NotImplementedError();
}

QVariant StringUrlToImageUri::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    const QString text = isNull(value) ? QString() : value.toString();
    if (text.trimmed().isEmpty()) return {};
    const QUrl url(text, QUrl::StrictMode);
    // Strict parsing alone would let a relative reference such as "images/a.png" through, so a
    // scheme is required as well.
    if (!url.isValid() || url.isRelative()) throw Platform::FormatError(QStringLiteral("Not an absolute URI: ") + text);
    return url;
}
QVariant StringUrlToImageUri::ConvertBack(const QVariant&, QMetaType, const QVariant&, const QString&) const
{
    throw NotImplementedError();
}

QVariant RatingToRatingImage::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    // Pictures in steps of 0.25 ("000.png" ... "500.png") under Assets/Ratings/.
    const double rating = toDouble(value);
    int step = 0;
    // NaN and infinities stay at step 0, because they cannot be turned into an int.
    if (std::isfinite(rating)) {
        // Rounding to hundredths comes before the quarter steps, so 0.249 becomes 0.25 and reaches
        // step 1, "025.png".
        const double rounded = std::nearbyint(rating * 100.0) / 100.0;
        // Steps are rounded down: 3.6 / 0.25 is 14.4, so step 14 and "350.png". The small addition
        // keeps a quotient just under a whole number from losing a step. A rating of 6 would give
        // 24 and is capped at 20; negative ratings stay at 0.
        if (rounded >= 0.25) step = std::min(20, int(std::floor(rounded / 0.25 + 1e-9)));
    }
    const QString name = QStringLiteral("%1.png").arg(step * 25, 3, 10, QLatin1Char('0'));
    return QUrl(QStringLiteral("ms-appx:///Assets/Ratings/") + name);
}
QVariant RatingToRatingImage::ConvertBack(const QVariant&, QMetaType, const QVariant&, const QString&) const
{
    throw NotImplementedError();
}

} // namespace Helpers::ValueConverters
