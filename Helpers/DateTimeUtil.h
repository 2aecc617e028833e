#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

namespace Helpers {

// Durations, dates from parts, and lists for date and time pickers. "Today" and "now" come from
// Platform::Clock; "current culture" is QLocale().
class DateTimeUtil {
public:
    // "HH:MM:SS" of the hours component (days not shown), minutes and seconds.
    static QString GetHHMMSSFromTimeSpan(std::chrono::milliseconds span);
    static QString GetHHMMSSDurationFromSeconds(double seconds);
    static QString GetTwoDigitNumberString(int number);
    static std::chrono::milliseconds ConvertDateTimeToTimeSpan(const QDateTime& dateTime);
    static QDateTime ConvertTimeSpanToTodaysDateTime(std::chrono::milliseconds span);
    // hour + ":" + minute + " " + period parsed in the current locale, today's date.
    // Throws Platform::FormatError when it does not parse.
    static QDateTime ConvertStringToDateTime(const QString& hour, const QString& minute, const QString& period);
    // Throws Platform::ArgumentOutOfRangeError for invalid parts.
    static QDateTime ConvertStringToDateTime(int day, int month, int year, int hour, int minute, int second);
    static bool ValidateValuesAsFutureDateTime(int day, int month, int year, int hour, int minute, int second);
    static bool ValidateValuesAsDateTime(int day, int month, int year, int hour, int minute, int second,
                                         bool notLaterThanNow);
    // "d MMM yyyy to d MMM yyyy".
    static QString GetDateRangeDisplayString(const QDateTime& from, const QDateTime& to);
    // The current locale's short time format.
    static QString GetTimeString(const QDateTime& dateTime);
    static QStringList GetMonths();
    // Null outside 1..12.
    static QString GetMonthName(int month);
    static QList<int> GetDays();
    static QList<int> GetYears(int first, int last);
    static QList<int> GetSeconds();
    static QStringList GetMinutes();
    static QStringList GetHours();
    static QStringList Get12Hours();
};

} // namespace Helpers
