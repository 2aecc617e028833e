/*
 * Converts between the stored text of an alarm time and a date-time that keeps its wall fields.
 * ParseAlarmTime splits the text into numbers, checks them as a date and a time, and has
 * WallDateTime join them; FormatAlarmTime writes the fields back.
 */
#include "AlarmCore/AlarmTime.h"

#include <QStringList>

namespace AlarmCore {

namespace {

// Succeeds only for exactly count parts of one to four characters, none negative. Numbers are
// appended as they are read, so a failed call can leave some in out.
bool toInts(const QString& text, QChar sep, int count, QList<int>& out)
{
    const QStringList parts = text.split(sep);
    if (parts.size() != count) return false;
    for (const QString& p : parts) {
        bool ok = false;
        if (p.isEmpty() || p.size() > 4) return false;
        const int v = p.toInt(&ok);
        if (!ok || v < 0) return false;
        out.append(v);
    }
    return true;
}

} // namespace

QDateTime WallDateTime(const QDate& date, const QTime& time)
{
    QDateTime dt(date, time);
    // Inside a gap a local date-time is invalid: keep the wall fields at the offset before it.
    if (!dt.isValid() && date.isValid() && time.isValid())
        dt = QDateTime(date, time, Qt::OffsetFromUTC, date.startOfDay().offsetFromUtc());
    return dt;
}

std::optional<QDateTime> ParseAlarmTime(const QString& text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 2) return std::nullopt;
    QList<int> d, t;
    if (!toInts(parts[0], QLatin1Char('/'), 3, d)) return std::nullopt;
    if (!toInts(parts[1], QLatin1Char(':'), 3, t)) {
        // The indexes below need t to start empty here; "07:30" then gives 7, 30 and the added 0.
        t.clear();
        if (!toInts(parts[1], QLatin1Char(':'), 2, t)) return std::nullopt;
        t.append(0);
    }
    // The text has the month first: "03/05/2024" gives QDate(2024, 3, 5).
    const QDate date(d[2], d[0], d[1]);
    const QTime time(t[0], t[1], t[2]);
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    const QDateTime dt = WallDateTime(date, time);
    if (!dt.isValid()) return std::nullopt;
    return dt;
}

QString FormatAlarmTime(const QDateTime& t)
{
    if (!t.isValid()) return QString();
    return t.date().toString(QStringLiteral("MM/dd/yyyy")) + QLatin1Char(' ') + t.time().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace AlarmCore
