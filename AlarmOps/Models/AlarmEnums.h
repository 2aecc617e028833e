#pragma once
#include "AlarmOps/Models/Enums.h"

namespace AlarmOps::Models {

namespace Enums {
// Stored by member name in the alarm records.
enum class AlarmSoundType { BuiltIn = 0, CustomMusic = 1, Radio = 2 };
enum class AlarmRecurrenceType { Repeating = 0, OneTime = 1 };
enum class AlarmType { Regular = 0, Snoozed = 1 };
} // namespace Enums

template <> struct EnumTraits<Enums::AlarmSoundType> {
    static QStringList Names() { return {"BuiltIn", "CustomMusic", "Radio"}; }
};
template <> struct EnumTraits<Enums::AlarmRecurrenceType> {
    static QStringList Names() { return {"Repeating", "OneTime"}; }
};
template <> struct EnumTraits<Enums::AlarmType> {
    static QStringList Names() { return {"Regular", "Snoozed"}; }
};

} // namespace AlarmOps::Models
