#pragma once
#include <QString>
#include <optional>

namespace AlarmOps::Models::Enums {

// Stored by member name in the alarm records.
enum class AlarmSoundType { BuiltIn = 0, CustomMusic = 1, Radio = 2 };
enum class AlarmRecurrenceType { Repeating = 0, OneTime = 1 };
enum class AlarmType { Regular = 0, Snoozed = 1 };

QString ToString(AlarmSoundType v);
QString ToString(AlarmRecurrenceType v);
QString ToString(AlarmType v);

// Parse a member name (case-sensitive) or a decimal member value; nullopt otherwise.
std::optional<AlarmSoundType> ParseAlarmSoundType(const QString& text);
std::optional<AlarmRecurrenceType> ParseAlarmRecurrenceType(const QString& text);
std::optional<AlarmType> ParseAlarmType(const QString& text);

} // namespace AlarmOps::Models::Enums
