/*
 * Works out which alarms ring and when. A record and a date give an occurrence tag in wall time,
 * which is resolved to a UTC instant; windows, lateness and order are judged on instants.
 * OccurrencesDueBetween searches a given window, LatestOccurrence looks back from now and
 * PlanToasts looks ahead, each building its entries through regularOn and snoozed. Nothing is
 * remembered between calls: the caller passes in the current time and, through WasRung, what has
 * rung.
 */
#include "AlarmCore/Plan.h"
#include "AlarmCore/AlarmTime.h"
#include "AlarmCore/C.h"

#include <algorithm>

namespace AlarmCore {

namespace {

// Seconds are dropped so that a regular alarm is due as its minute starts: 07:30:45 becomes
// 07:30:00.
QTime atMinute(const QTime& t) { return QTime(t.hour(), t.minute(), 0); }

void sortByDue(QList<PlannedOccurrence>& list)
{
    // Occurrences at the same instant (one minute, or a gap time and the first minute after it)
    // by the time of day the records hold.
    std::stable_sort(list.begin(), list.end(), [](const PlannedOccurrence& a, const PlannedOccurrence& b) {
        if (a.DueUtcMs != b.DueUtcMs) return a.DueUtcMs < b.DueUtcMs;
        return a.Source.Alarm.TimeOfDay.time() < b.Source.Alarm.TimeOfDay.time();
    });
}

PlannedOccurrence regularOn(const StoredRecord& r, const QDate& d)
{
    PlannedOccurrence p{r, RegularOccurrence(r.Key, r.Alarm, d), 0};
    p.DueUtcMs = ResolveWallTimeUtcMs(p.Occurrence.Date, p.Occurrence.Time);
    return p;
}

PlannedOccurrence snoozed(const StoredRecord& r, qint64 nowUtcMs)
{
    return PlannedOccurrence{r, SnoozedOccurrence(r.Key, r.Alarm), SnoozeDueUtcMs(r.Alarm, nowUtcMs)};
}

} // namespace

QString EnglishDayName(const QDate& date)
{
    static const char* const names[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    // Monday is day 1, hence the minus one; an invalid date has day 0 and would index before the
    // array.
    return date.isValid() ? QString::fromLatin1(names[date.dayOfWeek() - 1]) : QString();
}

bool IsAlarmDayOn(const Record& alarm, const QDate& date)
{
    if (alarm.RecurrenceType == AlarmRecurrenceType::OneTime) return alarm.TimeOfDay.date() == date;
    if (alarm.AlarmSchedule.isEmpty()) return false;
    if (alarm.AlarmSchedule.contains(QLatin1String("Daily"))) return true;
    return alarm.AlarmSchedule.contains(EnglishDayName(date));
}

bool IsTimeInPast(const QTime& t, const QTime& n)
{
    // Seconds do not count: at 07:30:59 an alarm for 07:30:00 is not yet past.
    return t.hour() < n.hour() || (t.hour() == n.hour() && t.minute() < n.minute());
}

bool IsTimeThisMinute(const QTime& t, const QTime& n) { return t.hour() == n.hour() && t.minute() == n.minute(); }

Platform::Occurrence RegularOccurrence(const QString& key, const Record& alarm, const QDate& date)
{
    return Platform::Occurrence{key, date, atMinute(alarm.TimeOfDay.time())};
}

Platform::Occurrence SnoozedOccurrence(const QString& key, const Record& alarm)
{
    return Platform::Occurrence{key, alarm.TimeOfDay.date(), alarm.TimeOfDay.time()};
}

qint64 SnoozeDueUtcMs(const Record& alarm, qint64 nowUtcMs)
{
    const QDate d = alarm.TimeOfDay.date();
    const QTime t = alarm.TimeOfDay.time();
    const QList<qint64> instants = WallTimeInstants(d, t);
    if (instants.isEmpty()) return ResolveWallTimeUtcMs(d, t);
    // If 02:30 happens at 00:30 and again at 01:30 UTC, then at 00:35 the first is 5 minutes late
    // and is returned; at 00:45 it is 15 minutes late, so the second is.
    for (const qint64 u : instants)
        if (!IsTooLate(u, nowUtcMs)) return u;
    return instants.last();
}

// Exactly ten minutes late still counts as in time, and a due instant in the future gives a
// negative difference.
bool IsTooLate(qint64 dueUtcMs, qint64 nowUtcMs) { return nowUtcMs - dueUtcMs > C::MaxLateMs; }

// The start is excluded and the end included, so back-to-back windows do not report a regular
// occurrence twice. nowUtcMs only serves to pick the instant of a snoozed copy.
QList<PlannedOccurrence> OccurrencesDueBetween(const QList<StoredRecord>& records, qint64 fromUtcMs, qint64 toUtcMs, qint64 nowUtcMs)
{
    QList<PlannedOccurrence> out;
    if (toUtcMs <= fromUtcMs) return out;
    // A spare day on both sides covers wall dates that differ from the date of their instant; the
    // comparison of instants below does the real selection.
    const QDate first = WallAt(fromUtcMs).date().addDays(-1);
    const QDate last = WallAt(toUtcMs).date().addDays(1);
    for (const StoredRecord& r : records) {
        if (r.Type == AlarmType::Snoozed) {
            // A snoozed copy is due in the minute of its snooze-until time.
            const PlannedOccurrence p = snoozed(r, nowUtcMs);
            // A copy due at 07:35:20 already belongs to a window ending at 07:35:00, though its
            // DueUtcMs keeps the seconds.
            const qint64 minute = p.DueUtcMs - p.DueUtcMs % 60000;
            if (minute > fromUtcMs && minute <= toUtcMs) out.append(p);
            continue;
        }
        if (!r.Alarm.IsOn) continue;
        for (QDate d = first; d <= last; d = d.addDays(1)) {
            if (!IsAlarmDayOn(r.Alarm, d)) continue;
            const PlannedOccurrence p = regularOn(r, d);
            if (p.DueUtcMs > fromUtcMs && p.DueUtcMs <= toUtcMs) out.append(p);
        }
    }
    sortByDue(out);
    return out;
}

std::optional<PlannedOccurrence> LatestOccurrence(const StoredRecord& r, qint64 nowUtcMs)
{
    if (r.Type == AlarmType::Snoozed) {
        const PlannedOccurrence p = snoozed(r, nowUtcMs);
        if (p.DueUtcMs - p.DueUtcMs % 60000 <= nowUtcMs) return p;
        return std::nullopt;
    }
    const QDate today = WallAt(nowUtcMs).date();
    // Today is tried before yesterday, so the first hit is the latest: a daily 07:30 alarm asked
    // about at 07:00 gives yesterday's. IsOn is not looked at here, unlike in the two list
    // functions.
    for (QDate d = today; d >= today.addDays(-1); d = d.addDays(-1)) {
        if (!IsAlarmDayOn(r.Alarm, d)) continue;
        const PlannedOccurrence p = regularOn(r, d);
        if (p.DueUtcMs <= nowUtcMs) return p;
    }
    return std::nullopt;
}

QList<PlannedOccurrence> PlanToasts(const QList<StoredRecord>& records, const PlanRequest& q)
{
    QList<PlannedOccurrence> out;
    const qint64 now = q.NowUtcMs;
    const qint64 horizon = now + qint64(C::PlanHorizonMinutes) * 60000;
    const QDate today = WallAt(now).date();
    // Filters one candidate; withinToday lifts the horizon for it. The entry is taken by value
    // because an overdue one gets a new due instant.
    auto wanted = [&](PlannedOccurrence p, bool withinToday) {
        // At 23:00 the horizon is 01:00: tomorrow's 00:30 alarm is planned, one at exactly 01:00
        // is left for a later call.
        const bool ahead = p.DueUtcMs > now && (withinToday || p.DueUtcMs < horizon);
        const bool overdue = q.IncludeOverdue && p.DueUtcMs <= now && !IsTooLate(p.DueUtcMs, now);
        if (!ahead && !overdue) return;
        // WasRung may be unset, and calling an empty std::function would throw.
        if (q.WasRung && q.WasRung(p.Occurrence)) return;
        // Only the instant moves to now; the occurrence tag keeps its own date and time, so
        // WasRung is asked about the same occurrence next time.
        if (overdue) p.DueUtcMs = now;
        out.append(p);
    };
    for (const StoredRecord& r : records) {
        if (r.Type == AlarmType::Snoozed) {
            wanted(snoozed(r, now), true);
            continue;
        }
        if (!r.Alarm.IsOn) continue;
        // Yesterday is included for an alarm such as 23:55 found at 00:02, seven minutes late.
        for (const QDate& d : {today.addDays(-1), today, today.addDays(1)}) {
            if (!IsAlarmDayOn(r.Alarm, d)) continue;
            const PlannedOccurrence p = regularOn(r, d);
            // Yesterday's occurrences only as overdue ones (just after midnight).
            if (d < today && p.DueUtcMs > now) continue;
            wanted(p, d <= today);
        }
    }
    // Overdue entries share now as their instant, so among them the time of day decides.
    sortByDue(out);
    return out;
}

} // namespace AlarmCore
