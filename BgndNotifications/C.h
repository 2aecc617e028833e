/*
 * Lets the component name the alarm core's settings keys through its own namespace while the
 * strings stay defined in one place. Each member is a reference bound to the core's member, so a
 * key changed there changes here too.
 */
#pragma once
#include "AlarmCore/C.h"

#include <QString>

namespace BgndNotifications {

// The keys the component shares with the application: the alarm core's, not copies.
struct C {
    static inline const QString& RegularAlarmStorageKeyPrefix = AlarmCore::C::RegularAlarmStorageKeyPrefix;
    static inline const QString& AlarmIsOnKey = AlarmCore::C::AlarmIsOnKey;
    static inline const QString& AlarmIdKey = AlarmCore::C::AlarmIdKey;
    static inline const QString& AlarmTitleKey = AlarmCore::C::AlarmTitleKey;
    static inline const QString& AlarmContentKey = AlarmCore::C::AlarmContentKey;
    static inline const QString& AlarmTimeKey = AlarmCore::C::AlarmTimeKey;
    static inline const QString& AlarmScheduleKey = AlarmCore::C::AlarmScheduleKey;
    static inline const QString& AlarmSoundTypeKey = AlarmCore::C::AlarmSoundTypeKey;
    static inline const QString& AlarmSoundFileKey = AlarmCore::C::AlarmSoundFileKey;
    static inline const QString& AlarmToastSoundIdKey = AlarmCore::C::AlarmToastSoundIdKey;
    // Inside C this name is a string, while the namespace has an enum alias of the same name in
    // Alarm.h. Code within this struct that needs the type must qualify it with the namespace.
    static inline const QString& AlarmRecurrenceType = AlarmCore::C::AlarmRecurrenceType;

    // Used by the agent's snooze and by the renewal of snoozed copies.
    static inline const QString& SnoozedAlarmStorageKeyPrefix = AlarmCore::C::SnoozedAlarmStorageKeyPrefix;
    static inline const QString& AlarmImageSrcKey = AlarmCore::C::AlarmImageSrcKey;
    static inline const QString& DefaultAlarmImageSrc = AlarmCore::C::DefaultAlarmImageSrc;
    static inline const QString& LocalPreferencesStorageKey = AlarmCore::C::LocalPreferencesStorageKey;
    static inline const QString& AllAlarmsDisabledKey = AlarmCore::C::AllAlarmsDisabledKey;
};

} // namespace BgndNotifications
