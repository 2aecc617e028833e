#pragma once
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QTime>
#include <QTimeZone>

namespace Platform {

// The instants (UTC ms) at which the zone's wall clock reads date + time: none in a gap, two in
// a repeated hour (earlier first), otherwise one. Worked out from QTimeZone offsets (Qt has no
// transition look-up here, and a local QDateTime is invalid inside a gap).
QList<qint64> WallTimeInstants(const QDate& date, const QTime& time, const QTimeZone& zone = QTimeZone::systemTimeZone());
// The instant of a wall time: its first instant; in a gap, the first whole minute after it
// (02:30 -> 03:00 when clocks go from 02:00 to 03:00).
qint64 ResolveWallTimeUtcMs(const QDate& date, const QTime& time, const QTimeZone& zone = QTimeZone::systemTimeZone());
// The zone's wall date and time at an instant.
QDateTime WallAt(qint64 utcMs, const QTimeZone& zone = QTimeZone::systemTimeZone());

} // namespace Platform
