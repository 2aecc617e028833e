#pragma once
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

namespace Platform {

// Formats dates and times by a template of placeholders in braces, read over QLocale:
//   {dayofweek.full} {dayofweek.abbreviated}
//   {month.full} {month.abbreviated} {month.integer} {month.integer(2)}
//   {day.integer} {day.integer(2)}
//   {year.full} {year.abbreviated}
//   {hour.integer} {hour.integer(2)} (24-hour), {hour.integer12}
//   {minute.integer(2)} {second.integer(2)} {period.abbreviated}
// Every character outside braces (spaces, commas, U+200E marks ...) is copied as it stands.
// An unknown placeholder or an unclosed brace throws FormatError from the constructor.
class DateTimeFormatter {
public:
    explicit DateTimeFormatter(const QString& formatTemplate, const QLocale& locale = QLocale());

    QString Format(const QDateTime& value) const;
    QString Template() const { return m_template; }
    QLocale Locale() const { return m_locale; }

private:
    enum class Field {
        Literal, DayOfWeekFull, DayOfWeekAbbr, MonthFull, MonthAbbr, MonthInt, MonthInt2, DayInt, DayInt2,
        YearFull, YearAbbr, HourInt, HourInt2, Hour12, MinuteInt2, SecondInt2, Period
    };
    struct Piece {
        Field field;
        QString text;
    };
    QString m_template;
    QLocale m_locale;
    QList<Piece> m_pieces;
};

} // namespace Platform
