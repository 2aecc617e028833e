#pragma once
#include "AlarmCore/C.h"
#include "AlarmCore/Plan.h"
#include "AlarmOps/Models/Alarm.h"

#include <QByteArray>
#include <QDateTime>
#include <QFuture>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "AlarmOps/AlarmToastOps.h"

namespace Platform { class CompositeValue; }

namespace AlarmOps {

// The alarm store and its queries. Each alarm is one composite value in the local settings
// container under "RK" + id (regular) or "SZ" + id (snoozed copy); pictures and copied music
// files live in the local folder "Alarms". Used by the app and by the background agent: no
// view code here. "Now" is Platform::Clock::Current().Now().
// The hand-over to scheduled toasts (StartToastNotifications, StopToastNotifications, ...)
// comes from AlarmToastOps.
class AlarmClockOps : public AlarmToastOps {
public:
    using Alarm = Models::Alarm;
    using AlarmType = Models::Enums::AlarmType;

    static inline const QString& DefaultAlarmImageSrc = AlarmCore::C::DefaultAlarmImageSrc;
    // "MM/dd/yyyy HH:mm:ss" (invariant) as stored under "AlarmTime" (the alarm core's).
    static QString FormatAlarmTime(const QDateTime& t);
    static std::optional<QDateTime> ParseAlarmTime(const QString& text);

    // ---- store ----
    static QString GetAlarmStorageKey(const QString& id, AlarmType type);
    static bool AlarmExists(const QString& alarmKey);
    // Throws (Platform errors) when the record cannot be stored, an invalid time included.
    static void SaveAlarmComposite(const Alarm& alarm, const QString& alarmKey, bool isNewAlarm);
    static std::optional<Alarm> MapCompositeToAlarm(const Platform::CompositeValue& alarmComposite);
    // Draws a new id unless createSnoozedAlarm (then the alarm's own id is used); writes the
    // picture (when given) and the record. Sets AlarmId and ImageSrc on the alarm. A failure to
    // write the picture throws (Platform errors) and no record is written.
    static void CreateAlarm(Alarm& alarm, const std::optional<QByteArray>& imageBytes, AlarmType type,
                            bool createSnoozedAlarm);
    static void UpdateAlarm(const Alarm& alarm, const std::optional<QByteArray>& imagebytes, AlarmType type);
    // Removes the record and the alarm's scheduled toasts before returning; for a regular alarm
    // its picture and (unless shared) copied music file are deleted on the thread pool (the
    // returned future; callers need not wait for it).
    static QFuture<void> DeleteAlarm(const Alarm& alarm, AlarmType type);
    // The caller has set TimeOfDay to the snooze-until instant. Replaces the "SZ" copy.
    static void SnoozeAlarm(Alarm& alarm);
    static void ChangeAlarmState(const Alarm& alarm);
    static std::optional<Alarm> GetAlarmById(const QString& alarmId);
    static QString GetAlarmDisplaySchedule(const Alarm& alarm);

    // ---- pictures ----
    static QString SaveAlarmImageAndGetImageSrc(const QString& alarmId, const std::optional<QByteArray>& imageBytes);
    static QString GetCustomAlarmImageFileNameWithPath(const QString& alarmId);
    // A null image when there is none (and getDefaultImage is false).
    static QImage GetAlarmImage(const QString& alarmId, bool getDefaultImage);
    static bool IsDefaultAlarmImage(const QString& imageSrc) { return imageSrc == DefaultAlarmImageSrc; }
    static QString GetDefaultAlarmImageFileNameWithPath() { return DefaultAlarmImageSrc; }
    static QString GetCustomAlarmImageFileNameWithExtn(const QString& alarmId) { return alarmId + QStringLiteral(".png"); }
    static void DeleteAlarmImageFile(const QString& alarmId);

    // ---- sounds (files are absolute paths) ----
    static bool DeleteCustomAlarmSoundFile(const Alarm& alarm);
    static bool IsAlarmSoundAssignedToAnyAlarm(const QString& excludedAlarmId, const QString& alarmSoundFilename);
    static QStringList GetBuiltInAlarmMusicTrackNames();
    // Throw Platform::NotFoundError (or AccessDeniedError for an unsafe name).
    static QString GetBuiltInAlarmMusicTrack(const QString& filename);
    static QString GetCustomAlarmMusicFile(const QString& filename);
    static std::optional<QString> GetFirstBuiltInAlarmMusicTrack();
    // The sound's application URI; none for radio or for a file name that is not a plain name.
    static std::optional<QString> GetAlarmSoundFileNameWithPath(const Alarm& alarm);
    // The file to ring with: the alarm's sound, else the first built-in sound.
    static std::optional<QString> GetAlarmMusicFile(const Alarm& alarm);

    // ---- queries ----
    static QList<Alarm> GetActiveRegularAlarms();
    static QList<Alarm> GetAllRegularAlarms();
    static QList<Alarm> GetSnoozedAlarms();
    static QList<Alarm> GetAllAlarms();
    static QList<Alarm> GetNextActiveAlarms(bool getSnoozedAlarms, bool getOnlyTodaysAlarms, bool getAlarmsWithDateTimeInFuture);
    static std::optional<Alarm> GetNextAlarmForDisplay(bool getSnoozedAlarm);
    // Regular alarms of today at this hour and minute, and snoozed copies due this minute (by
    // their full date and time), ordered by time of day.
    static QList<Alarm> GetAlarmsThisMinute();
    // What the minute check rings when the latest time already checked is lastCheck: the
    // occurrences due after lastCheck's minute up to now, by their instants (a late tick or the
    // hour skipped in spring loses none; a wall time in the gap rings at the first minute after
    // it; one of the repeated hour rings at its first instant), at most MaxCatchUpMinutes late,
    // leaving out those already rung by either process. An invalid lastCheck looks at the
    // current minute only.
    static constexpr int MaxCatchUpMinutes = AlarmCore::C::MaxLateMinutes;
    static QList<Alarm> GetAlarmsDueSince(const QDateTime& lastCheck);
    // The occurrence the alarm rings for now (the latest one due), to be marked rung.
    static std::optional<Platform::Occurrence> GetRingingOccurrence(const Alarm& alarm);
    // Removes the snoozed copies whose snooze-until minute (date and time) has passed.
    static void DeleteStaleSnoozedAlarms();
    static QList<Alarm> GetOneTimeAlarmsForDate(const QDateTime& selectedDateTime);
    static QList<Alarm> GetAllFutureOneTimeAlarms();
    static bool IsAlarmDayToday(const Alarm& alarm);
    static bool IsAlarmTimeInPast(const QDateTime& time);
    static bool IsAlarmTimeNow(const Alarm& alarm);
    // A snoozed copy: due in the minute of its snooze-until date and time; stale after it.
    static bool IsSnoozedAlarmDueNow(const Alarm& alarm);
    static bool IsSnoozedAlarmStale(const Alarm& alarm);
    static bool IsAlarmDateAndTimeInFuture(const Alarm& alarm);
    static QDateTime GetTodaysAlarmTime(const Alarm& alarm);
    static std::optional<QString> GetAlarmDateTimeInDisplayFormat(const std::optional<Alarm>& alarm);
    static int ConvertStringToDayOfWeek(const QString& day);
    static bool DoesRecurringAlarmContainFutureDay(const Alarm& alarm, int todaysDayOfWeek);
    static bool IsRecurringAlarmDayInFuture(const Alarm& alarm);

    // 1 / AlarmFadeInDuration; 1 when the duration is 0 (full volume at once).
    static double GetAlarmFadeInDurationIncrement();
};

} // namespace AlarmOps
