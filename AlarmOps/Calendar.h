#pragma once
#include <QStringList>

namespace AlarmOps::Models::Lists {

// Repeat-schedule choices of an alarm.
class Calendar {
public:
    // A new list: "Once", "Daily", then the seven three-letter day names from Monday.
    static QStringList GetAlarmRepeatSchedule();
};

} // namespace AlarmOps::Models::Lists
