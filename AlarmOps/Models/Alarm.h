#pragma once
#include "AlarmCore/Record.h"
#include "AlarmOps/Models/AlarmEnums.h"

#include <QDateTime>
#include <QImage>
#include <QMetaType>
#include <QString>

namespace AlarmOps::Models {

// One alarm: a regular record ("RK" + id) or its snoozed copy ("SZ" + id). A plain record.
// The stored fields are the alarm core's record.
class Alarm : public AlarmCore::Record {
public:
    // Display-only, not stored.
    QString DisplayTime;
    QString DisplaySchedule;
    Enums::AlarmType Type = Enums::AlarmType::Regular;
    QImage Image;
    bool IsSnoozedAlarm = false;
};

} // namespace AlarmOps::Models
Q_DECLARE_METATYPE(AlarmOps::Models::Alarm)
