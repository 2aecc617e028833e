#include "Platform/WallTime.h"

#include <algorithm>

namespace Platform {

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

} // namespace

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

} // namespace Platform
