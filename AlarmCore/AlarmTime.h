#pragma once
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <QTimeZone>
#include <optional>

namespace AlarmCore {

// The stored time text "MM/dd/yyyy HH:mm:ss" (invariant), read also without seconds. A wall
// time the zone skips (spring forward) reads as those wall fields, held at the offset in force
// before the gap; a repeated-hour wall time reads as a local date and time.
std::optional<QDateTime> ParseAlarmTime(const QString& text);
// From the wall fields (date() and time()); an empty text for an invalid date-time.
QString FormatAlarmTime(const QDateTime& t);
// A date-time holding exactly these wall fields, valid also inside a spring-forward gap.
QDateTime WallDateTime(const QDate& date, const QTime& time);

// The instants (UTC ms) at which the zone's wall clock reads date + time: none in a gap, two in
// a repeated hour (earlier first), otherwise one. Worked out from QTimeZone offsets.
QList<qint64> WallTimeInstants(const QDate& date, const QTime& time, const QTimeZone& zone = QTimeZone::systemTimeZone());
// When a wall time rings: its first instant; in a gap, the first valid minute after it
// (02:30 -> 03:00 when clocks go from 02:00 to 03:00).
qint64 ResolveWallTimeUtcMs(const QDate& date, const QTime& time, const QTimeZone& zone = QTimeZone::systemTimeZone());
// The zone's wall date and time at an instant.
QDateTime WallAt(qint64 utcMs, const QTimeZone& zone = QTimeZone::systemTimeZone());

} // namespace AlarmCore
