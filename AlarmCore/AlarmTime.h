#pragma once
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <QTimeZone>
#include <optional>

#include "Platform/WallTime.h"

namespace AlarmCore {

// The stored time text "MM/dd/yyyy HH:mm:ss" (invariant), read also without seconds. A wall
// time the zone skips (spring forward) reads as those wall fields, held at the offset in force
// before the gap; a repeated-hour wall time reads as a local date and time.
std::optional<QDateTime> ParseAlarmTime(const QString& text);
// From the wall fields (date() and time()); an empty text for an invalid date-time.
QString FormatAlarmTime(const QDateTime& t);
// A date-time holding exactly these wall fields, valid also inside a spring-forward gap.
QDateTime WallDateTime(const QDate& date, const QTime& time);

// Instants of wall times (gap and repeated hour), from the platform layer.
using Platform::ResolveWallTimeUtcMs;
using Platform::WallAt;
using Platform::WallTimeInstants;

} // namespace AlarmCore
