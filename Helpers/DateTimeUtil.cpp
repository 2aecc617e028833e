/*
 * Formats durations, builds and checks dates from separate parts, and supplies the value lists for
 * pickers. The formatting methods share hhmmss, and the methods taking numeric date parts share
 * build, so display and validity rules each sit in one place. Current time is read from
 * Platform::Clock at each call that needs it, so replacing the clock changes what counts as today
 * or as future.
 */
#include "Helpers/DateTimeUtil.h"

#include "Platform/Clock.h"
#include "Platform/Errors.h"

#include <QLocale>
#include <cmath>

namespace Helpers {

namespace {

QString twoDigits(qint64 n) { return n < 10 ? QStringLiteral("0") + QString::number(n) : QString::number(n); }

// Whole days and part seconds are discarded: 90061500 ms is 25 h 1 min 1.5 s and gives "01:01:01".
QString hhmmss(qint64 totalMs)
{
    const qint64 hours = (totalMs / 3600000) % 24;
    const qint64 minutes = (totalMs / 60000) % 60;
    const qint64 seconds = (totalMs / 1000) % 60;
    return twoDigits(hours) + QLatin1Char(':') + twoDigits(minutes) + QLatin1Char(':') + twoDigits(seconds);
}

// Reports impossible parts, such as 31 February or hour 24, as an empty optional. That leaves each
// caller to choose between throwing and answering false.
std::optional<QDateTime> build(int day, int month, int year, int hour, int minute, int second)
{
    const QDate d(year, month, day);
    if (!d.isValid() || !QTime::isValid(hour, minute, second)) return std::nullopt;
    return QDateTime(d, QTime(hour, minute, second));
}

// Both bounds are included; a first above last gives an empty list.
QStringList twoDigitRange(int first, int last)
{
    QStringList out;
    for (int i = first; i <= last; ++i) out << twoDigits(i);
    return out;
}

QList<int> intRange(int first, int last)
{
    QList<int> out;
    for (int i = first; i <= last; ++i) out << i;
    return out;
}

} // namespace

QString DateTimeUtil::GetHHMMSSFromTimeSpan(std::chrono::milliseconds span) { return hhmmss(span.count()); }

QString DateTimeUtil::GetHHMMSSDurationFromSeconds(double seconds) { return hhmmss(qint64(std::round(seconds * 1000.0))); }

QString DateTimeUtil::GetTwoDigitNumberString(int number) { return twoDigits(number); }

std::chrono::milliseconds DateTimeUtil::ConvertDateTimeToTimeSpan(const QDateTime& dateTime)
{
    const QTime t = dateTime.time();
    // The milliseconds of the time are left out, so the span is a whole number of seconds.
    return std::chrono::milliseconds((t.hour() * 3600LL + t.minute() * 60LL + t.second()) * 1000LL);
}

QDateTime DateTimeUtil::ConvertTimeSpanToTodaysDateTime(std::chrono::milliseconds span)
{
    const qint64 ms = span.count();
    const QDate today = Platform::Clock::Current().Now().date();
    // Each part is reduced to its clock range, because QTime would be invalid otherwise. A span of
    // 25 hours therefore gives 01:00 today, not tomorrow.
    return QDateTime(today, QTime(int((ms / 3600000) % 24), int((ms / 60000) % 60), int((ms / 1000) % 60)));
}

QDateTime DateTimeUtil::ConvertStringToDateTime(const QString& hour, const QString& minute, const QString& period)
{
    const QString text = hour + QLatin1Char(':') + minute + QLatin1Char(' ') + period;
    auto fail = [&text]() {
        return Platform::FormatError(QStringLiteral("String '%1' was not recognized as a valid DateTime.").arg(text));
    };
    bool okH = false, okM = false;
    int h = hour.trimmed().toInt(&okH);
    const int m = minute.trimmed().toInt(&okM);
    // toInt reports failure through the flags and returns 0, so without them unreadable text would
    // pass as midnight.
    if (!okH || !okM || m < 0 || m > 59) throw fail();
    const QLocale locale;
    const QString p = period.trimmed();
    // Without a period the hour is read on the 24-hour clock.
    if (p.isEmpty()) {
        if (h < 0 || h > 23) throw fail();
    } else {
        // Both the locale's own marker and the plain English one are accepted, in either case, so
        // input still parses where the locale uses other words.
        const bool am = p.compare(locale.amText(), Qt::CaseInsensitive) == 0 || p.compare(QLatin1String("AM"), Qt::CaseInsensitive) == 0;
        const bool pm = p.compare(locale.pmText(), Qt::CaseInsensitive) == 0 || p.compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0;
        if ((!am && !pm) || h < 0 || h > 12) throw fail();
        // Twelve becomes zero before the afternoon shift: 12 AM gives 0, 12 PM gives 12 and 1 PM
        // gives 13. In the reverse order 12 PM would reach 24.
        if (h == 12) h = 0;
        if (pm) h += 12;
    }
    return QDateTime(Platform::Clock::Current().Now().date(), QTime(h, m));
}

QDateTime DateTimeUtil::ConvertStringToDateTime(int day, int month, int year, int hour, int minute, int second)
{
    if (auto dt = build(day, month, year, hour, minute, second)) return *dt;
    throw Platform::ArgumentOutOfRangeError(QStringLiteral("value"),
                                            QStringLiteral("Year, Month, Day, Hour, Minute and Second parameters describe an unrepresentable DateTime."));
}

bool DateTimeUtil::ValidateValuesAsFutureDateTime(int day, int month, int year, int hour, int minute, int second)
{
    const auto dt = build(day, month, year, hour, minute, second);
    // Strictly later: a time equal to now is not in the future. Invalid parts give false without
    // the clock being read.
    return dt && *dt > Platform::Clock::Current().Now();
}

bool DateTimeUtil::ValidateValuesAsDateTime(int day, int month, int year, int hour, int minute, int second,
                                            bool notLaterThanNow)
{
    const auto dt = build(day, month, year, hour, minute, second);
    if (!dt) return false;
    if (!notLaterThanNow) return true;
    // Now itself is accepted, the counterpart of the strict test in
    // ValidateValuesAsFutureDateTime.
    return *dt <= Platform::Clock::Current().Now();
}

QString DateTimeUtil::GetDateRangeDisplayString(const QDateTime& from, const QDateTime& to)
{
    // Month names follow the current locale, while the day-month-year order and the word "to" are
    // fixed.
    const QLocale locale;
    const QString fmt = QStringLiteral("d MMM yyyy");
    return locale.toString(from.date(), fmt) + QStringLiteral(" to ") + locale.toString(to.date(), fmt);
}

QString DateTimeUtil::GetTimeString(const QDateTime& dateTime)
{
    return QLocale().toString(dateTime.time(), QLocale::ShortFormat);
}

// Fixed English labels that do not follow the locale. GetMonthName relies on the order, with
// January at index 0.
QStringList DateTimeUtil::GetMonths()
{
    return {"Jan", "Feb", "Mar", "Apr", "May", "June", "July", "Aug", "Sep", "Oct", "Nov", "Dec"};
}

QString DateTimeUtil::GetMonthName(int month)
{
    if (month < 1 || month > 12) return QString();
    return GetMonths().at(month - 1);
}

// Offers 31 days whatever the month, so a chosen combination still has to pass
// ValidateValuesAsDateTime.
QList<int> DateTimeUtil::GetDays() { return intRange(1, 31); }
QList<int> DateTimeUtil::GetYears(int first, int last) { return intRange(first, last); }
QList<int> DateTimeUtil::GetSeconds() { return intRange(0, 59); }
QStringList DateTimeUtil::GetMinutes() { return twoDigitRange(0, 59); }
QStringList DateTimeUtil::GetHours() { return twoDigitRange(0, 23); }
// Runs from 01 to 12, the hours ConvertStringToDateTime takes together with a period; GetHours
// fits the form without one.
QStringList DateTimeUtil::Get12Hours() { return twoDigitRange(1, 12); }

} // namespace Helpers
