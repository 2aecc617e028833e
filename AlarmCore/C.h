#pragma once
#include <QString>

namespace AlarmCore {

// Storage keys and names of an alarm record, shared by the app and the agent.
struct C {
    static inline const QString RegularAlarmStorageKeyPrefix = QStringLiteral("RK");
    static inline const QString SnoozedAlarmStorageKeyPrefix = QStringLiteral("SZ");

    // The fourteen keys of the alarm composite, in the order written.
    static inline const QString AlarmIsOnKey = QStringLiteral("IsOn");
    static inline const QString AlarmIdKey = QStringLiteral("AlarmId");
    static inline const QString AlarmTitleKey = QStringLiteral("AlarmTitle");
    static inline const QString AlarmContentKey = QStringLiteral("AlarmContent");
    static inline const QString AlarmTimeKey = QStringLiteral("AlarmTime");
    static inline const QString SnoozeIntervalKey = QStringLiteral("SnoozeInterval");
    static inline const QString AlarmScheduleKey = QStringLiteral("AlarmSchedule");
    static inline const QString AlarmSoundFileKey = QStringLiteral("AlarmSoundFileName");
    static inline const QString AlarmToastSoundIdKey = QStringLiteral("AlarmToastSoundId");
    static inline const QString AlarmSoundTypeKey = QStringLiteral("AlarmSoundType");
    static inline const QString AlarmRadioStationIdKey = QStringLiteral("AlarmRadioStationId");
    static inline const QString AlarmMuteOnDetectingLightKey = QStringLiteral("AlarmMuteOnLight");
    static inline const QString AlarmImageSrcKey = QStringLiteral("AlarmImageSrc");
    static inline const QString AlarmRecurrenceType = QStringLiteral("AlarmRecurrenceType");

    static inline const QString DefaultAlarmImageSrc = QStringLiteral("ms-appx:///Assets/Images/alarm.png");
    // "AlarmTime" as written (invariant); read also without seconds.
    static inline const QString AlarmTimeFormat = QStringLiteral("MM/dd/yyyy HH:mm:ss");

    static inline const QString LocalPreferencesStorageKey = QStringLiteral("LocalPrefs");
    static inline const QString AllAlarmsDisabledKey = QStringLiteral("AllAlarmsDisabled");

    // Toasts are planned this far ahead: no alarm falls between two hourly renewals, across
    // midnight too.
    static constexpr int PlanHorizonMinutes = 120;
    // An occurrence found overdue (start, resume, clock jump) rings when at most this late and
    // never rung; older ones do not ring.
    static constexpr int MaxLateMinutes = 10;
    static constexpr qint64 MaxLateMs = qint64(MaxLateMinutes) * 60 * 1000;
};

} // namespace AlarmCore
