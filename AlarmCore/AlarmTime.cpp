#include "AlarmCore/AlarmTime.h"

#include <QStringList>
#include <algorithm>

namespace AlarmCore {

namespace {

constexpr qint64 kDayMs = 86400000;

// The wall fields read as if they were UTC.
qint64 wallMs(const QDate& d, const QTime& t)
{
    return (d.toJulianDay() - QDate(1970, 1, 1).toJulianDay()) * kDayMs + t.msecsSinceStartOfDay();
}

qint64 offsetMsAt(const QTimeZone& zone, qint64 utcMs)
{
    const QDateTime u = QDateTime::fromMSecsSinceEpoch(utcMs, Qt::UTC);
    if (zone.isValid()) return qint64(zone.offsetFromUtc(u)) * 1000;
    return qint64(u.toLocalTime().offsetFromUtc()) * 1000;
}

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
        t.clear();
        if (!toInts(parts[1], QLatin1Char(':'), 2, t)) return std::nullopt;
        t.append(0);
    }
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

QList<qint64> WallTimeInstants(const QDate& date, const QTime& time, const QTimeZone& zone)
{
    const qint64 w = wallMs(date, time);
    // The offsets in force a day either side cover any one transition near this wall time.
    QList<qint64> out;
    for (const qint64 off : {offsetMsAt(zone, w - kDayMs), offsetMsAt(zone, w + kDayMs)}) {
        const qint64 u = w - off;
        if (offsetMsAt(zone, u) == off && !out.contains(u)) out.append(u);
    }
    std::sort(out.begin(), out.end());
    return out;
}

qint64 ResolveWallTimeUtcMs(const QDate& date, const QTime& time, const QTimeZone& zone)
{
    const QList<qint64> instants = WallTimeInstants(date, time, zone);
    if (!instants.isEmpty()) return instants.first();
    // In a gap: the transition lies between the wall time read with the later offset and with
    // the earlier one; the first instant after it is where the wall clock resumes.
    const qint64 w = wallMs(date, time);
    const qint64 before = offsetMsAt(zone, w - kDayMs);
    const qint64 after = offsetMsAt(zone, w + kDayMs);
    qint64 lo = w - after;    // still the earlier offset
    qint64 hi = w - before;   // already the later offset
    if (lo > hi) std::swap(lo, hi);
    while (hi - lo > 1) {
        const qint64 mid = lo + (hi - lo) / 2;
        if (offsetMsAt(zone, mid) == before) lo = mid;
        else hi = mid;
    }
    // Transitions fall on whole minutes; round up to be sure.
    const qint64 minute = 60000;
    return ((hi + minute - 1) / minute) * minute;
}

QDateTime WallAt(qint64 utcMs, const QTimeZone& zone)
{
    const QDateTime u = QDateTime::fromMSecsSinceEpoch(utcMs, Qt::UTC);
    if (zone.isValid()) return u.toTimeZone(zone);
    return u.toLocalTime();
}

} // namespace AlarmCore
