#pragma once
#include "AlarmOps/Models/AlarmEnums.h"

#include <QDateTime>
#include <QImage>
#include <QMetaType>
#include <QString>

namespace AlarmOps::Models {

// One alarm: a regular record ("RK" + id) or its snoozed copy ("SZ" + id). A plain record.
class Alarm {
public:
    bool IsOn = false;
    QString AlarmId;
    QString Title;
    QString Content;
    // Hour and minute (repeating), date, hour and minute (one-time), or the snooze-until instant.
    QDateTime TimeOfDay;
    qint32 SnoozeIntervalInMinutes = 0;
    Enums::AlarmSoundType SoundType = Enums::AlarmSoundType::BuiltIn;
    qint32 RadioStationId = 0;
    QString AlarmSoundFileName;
    qint32 ToastSoundId = 0;
    QString AlarmSchedule;
    bool MuteOnDetectingLight = false;
    QString ImageSrc;
    Enums::AlarmRecurrenceType RecurrenceType = Enums::AlarmRecurrenceType::Repeating;

    // Display-only, not stored.
    QString DisplayTime;
    QString DisplaySchedule;
    Enums::AlarmType Type = Enums::AlarmType::Regular;
    QImage Image;
    bool IsSnoozedAlarm = false;
};

} // namespace AlarmOps::Models
Q_DECLARE_METATYPE(AlarmOps::Models::Alarm)
