#pragma once
#include <QString>

namespace BgndNotifications {

// The keys the component shares with the application (same values as AlarmOps::Models::C).
struct C {
    static inline const QString RegularAlarmStorageKeyPrefix = QStringLiteral("RK");
    static inline const QString AlarmIsOnKey = QStringLiteral("IsOn");
    static inline const QString AlarmIdKey = QStringLiteral("AlarmId");
    static inline const QString AlarmTitleKey = QStringLiteral("AlarmTitle");
    static inline const QString AlarmContentKey = QStringLiteral("AlarmContent");
    static inline const QString AlarmTimeKey = QStringLiteral("AlarmTime");
    static inline const QString AlarmScheduleKey = QStringLiteral("AlarmSchedule");
    static inline const QString AlarmSoundTypeKey = QStringLiteral("AlarmSoundType");
    static inline const QString AlarmSoundFileKey = QStringLiteral("AlarmSoundFileName");
    static inline const QString AlarmToastSoundIdKey = QStringLiteral("AlarmToastSoundId");
    static inline const QString AlarmRecurrenceType = QStringLiteral("AlarmRecurrenceType");

    // Used by the agent's snooze and by the renewal of snoozed copies.
    static inline const QString SnoozedAlarmStorageKeyPrefix = QStringLiteral("SZ");
    static inline const QString AlarmImageSrcKey = QStringLiteral("AlarmImageSrc");
    static inline const QString DefaultAlarmImageSrc = QStringLiteral("ms-appx:///Assets/Images/alarm.png");
    static inline const QString LocalPreferencesStorageKey = QStringLiteral("LocalPrefs");
    static inline const QString AllAlarmsDisabledKey = QStringLiteral("AllAlarmsDisabled");
};

} // namespace BgndNotifications
