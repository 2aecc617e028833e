#pragma once
#include "AlarmCore/Record.h"
#include "Platform/Occurrence.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <functional>

namespace AlarmCore {

// "Mon" … "Sun": the English day names that schedules hold.
QString EnglishDayName(const QDate& date);
// A one-time alarm by its date; a repeating one by "Daily" or the day's name in its schedule.
bool IsAlarmDayOn(const Record& alarm, const QDate& date);
// An earlier hour, or the same hour and an earlier minute.
bool IsTimeInPast(const QTime& time, const QTime& now);
// The same hour and minute.
bool IsTimeThisMinute(const QTime& time, const QTime& now);

// One ringing of one record: its occurrence tag and the instant it rings.
struct PlannedOccurrence {
    StoredRecord Source;
    Platform::Occurrence Occurrence;
    qint64 DueUtcMs = 0;
    // The local date-time of DueUtcMs.
    QDateTime Due() const { return QDateTime::fromMSecsSinceEpoch(DueUtcMs); }
};

// The occurrence of a regular record on a date (hh:mm:00) and of a snoozed copy (its exact time).
Platform::Occurrence RegularOccurrence(const QString& key, const Record& alarm, const QDate& date);
Platform::Occurrence SnoozedOccurrence(const QString& key, const Record& alarm);
// When a snoozed copy rings. A copy is made at most an hour ahead, so of the two instants of a
// repeated-hour wall time it is the first one not already past the late limit.
qint64 SnoozeDueUtcMs(const Record& alarm, qint64 nowUtcMs);
// More than MaxLateMinutes after its due instant.
bool IsTooLate(qint64 dueUtcMs, qint64 nowUtcMs);

// Every occurrence due in (fromUtcMs, toUtcMs] of the regular records switched on and of the
// snoozed copies (by the minute of their snooze-until time), in order of their instants.
QList<PlannedOccurrence> OccurrencesDueBetween(const QList<StoredRecord>& records, qint64 fromUtcMs, qint64 toUtcMs,
                                               qint64 nowUtcMs);
// The latest occurrence of the record due at or before nowUtcMs (none for a record with no
// ringing in the last two days).
std::optional<PlannedOccurrence> LatestOccurrence(const StoredRecord& record, qint64 nowUtcMs);

struct PlanRequest {
    qint64 NowUtcMs = 0;
    // Occurrences at most MaxLateMinutes overdue that never rang are planned for now.
    bool IncludeOverdue = false;
    // Whether an occurrence has rung already (such occurrences are never planned).
    std::function<bool(const Platform::Occurrence&)> WasRung;
};
// The toasts to schedule: the regular records switched on, today's remaining occurrences and
// tomorrow's due before now + PlanHorizonMinutes; every snoozed copy still ahead. In order of
// their instants.
QList<PlannedOccurrence> PlanToasts(const QList<StoredRecord>& records, const PlanRequest& request);

} // namespace AlarmCore
