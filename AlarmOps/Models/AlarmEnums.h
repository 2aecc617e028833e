#pragma once
#include "AlarmCore/Record.h"
#include "AlarmOps/Models/Enums.h"

namespace AlarmOps::Models {

namespace Enums {
// Stored by member name in the alarm records (the alarm core's enums).
using AlarmSoundType = AlarmCore::AlarmSoundType;
using AlarmRecurrenceType = AlarmCore::AlarmRecurrenceType;
using AlarmType = AlarmCore::AlarmType;
} // namespace Enums

template <> struct EnumTraits<Enums::AlarmSoundType> {
    static QStringList Names() { return AlarmCore::SoundTypeNames(); }
};
template <> struct EnumTraits<Enums::AlarmRecurrenceType> {
    static QStringList Names() { return AlarmCore::RecurrenceTypeNames(); }
};
template <> struct EnumTraits<Enums::AlarmType> {
    static QStringList Names() { return AlarmCore::AlarmTypeNames(); }
};

} // namespace AlarmOps::Models
