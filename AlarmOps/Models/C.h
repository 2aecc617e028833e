/*
 * Gathers the fixed strings and numbers that different parts of the application must agree on:
 * storage keys, folders, date templates, style names and task names. The inline statics give the
 * whole program one object for each constant. Strings that belong to the alarm core are references
 * to its own constants, so both sides keep using the same text. Data already stored is found by
 * these keys, so changing a key's text makes the old values unreachable.
 */
#pragma once
#include "AlarmCore/C.h"

#include <QString>

namespace AlarmOps::Models {

// Weather service chosen by the application.
enum class WeatherProvider { WWO = 0 };

// Storage keys, folder names, templates and names shared across the application.
struct C {
    // A reference rather than a second literal, so a change in the alarm core reaches this name
    // too.
    static inline const QString& LocalPreferencesStorageKey = AlarmCore::C::LocalPreferencesStorageKey;
    static inline const QString AlarmsFolder = QStringLiteral("Alarms");
    // Ends in a separator, so a file name can be appended directly, as with BuiltInThemesBasePath;
    // AlarmsFolder and ThemesFolder are bare names and need one added.
    static inline const QString BuiltInAlarmsMusicFolder = QStringLiteral("Assets\\AlarmMusic\\");
    static inline const QString ThemesFolder = QStringLiteral("Themes");
    static inline const QString BuiltInThemesBasePath = QStringLiteral("Assets\\Themes\\");
    static inline const QString DefaultTheme = QStringLiteral("Nature");
    static inline const QString SingleColorThemeName = QStringLiteral("Single Color Background");
    // The full name of a Windows Runtime class, so it must match the platform's spelling letter
    // for letter.
    static inline const QString DefaultAlarmApiType =
        QStringLiteral("Windows.ApplicationModel.Background.AlarmApplicationManager");
    // LocalSettingsOps tests only whether this key exists, not its value.
    static inline const QString FirstTasksCompletedStorageKey = QStringLiteral("FirstTasks");
    // A left-to-right mark stands before the month and the year placeholders.
    static inline const QString FullDateFormat =
        QStringLiteral("{dayofweek.full}, \u200E{month.full} {day.integer}, \u200E{year.full}");
    // Also has a mark before month and year, but no comma between day and year. In English,
    // FullDateFormat gives "Friday, March 1, 2024" and this one "Fri, Mar 1 2024".
    static inline const QString OneTimeAlarmDateDisplayFormat =
        QStringLiteral("{dayofweek.abbreviated}, \u200E{month.abbreviated} {day.integer} \u200E{year.full}");
    // This key and the next belong together: LocalSettingsOps::ClearTempSettings removes both.
    static inline const QString CurrentPlayingTrackStorageKey = QStringLiteral("CurrentPlayingTrack");
    static inline const QString TrackStoppedManuallyStorageKey = QStringLiteral("TrackManualStop");

    // The alarm record's keys are the alarm core's.
    static inline const QString& RegularAlarmStorageKeyPrefix = AlarmCore::C::RegularAlarmStorageKeyPrefix;
    // Must stay different from the regular prefix, since the prefix is what separates a snoozed
    // copy from the regular record with the same id.
    static inline const QString& SnoozedAlarmStorageKeyPrefix = AlarmCore::C::SnoozedAlarmStorageKeyPrefix;
    static inline const QString& AlarmIsOnKey = AlarmCore::C::AlarmIsOnKey;
    static inline const QString& AlarmIdKey = AlarmCore::C::AlarmIdKey;
    static inline const QString& AlarmTitleKey = AlarmCore::C::AlarmTitleKey;
    static inline const QString& AlarmContentKey = AlarmCore::C::AlarmContentKey;
    static inline const QString& AlarmTimeKey = AlarmCore::C::AlarmTimeKey;
    static inline const QString& SnoozeIntervalKey = AlarmCore::C::SnoozeIntervalKey;
    static inline const QString& AlarmScheduleKey = AlarmCore::C::AlarmScheduleKey;
    static inline const QString& AlarmSoundFileKey = AlarmCore::C::AlarmSoundFileKey;
    static inline const QString& AlarmToastSoundIdKey = AlarmCore::C::AlarmToastSoundIdKey;
    static inline const QString& AlarmSoundTypeKey = AlarmCore::C::AlarmSoundTypeKey;
    static inline const QString& AlarmRadioStationIdKey = AlarmCore::C::AlarmRadioStationIdKey;
    static inline const QString& AlarmMuteOnDetectingLightKey = AlarmCore::C::AlarmMuteOnDetectingLightKey;
    static inline const QString& AlarmImageSrcKey = AlarmCore::C::AlarmImageSrcKey;
    // Here the name means a key string, not the enum of the same name; inside this struct the enum
    // has to be written with its namespace.
    static inline const QString& AlarmRecurrenceType = AlarmCore::C::AlarmRecurrenceType;

    // Lux.
    static constexpr float LightSensorDifferenceThreshold = 5.0f;

    // None of the prefixes RPLSK, RDSTSK and WC begins another, so the start of a key shows which
    // kind it belongs to. A new prefix has to keep that true.
    static inline const QString RadioPlaylistStorageKeyPrefix = QStringLiteral("RPLSK");
    static inline const QString RadioPlaylistIdKey = QStringLiteral("RPLId");
    static inline const QString RadioPlaylistNameKey = QStringLiteral("RPLName");
    static inline const QString RadioPlaylistStationsKey = QStringLiteral("RPLStations");

    // The station's counterpart of the track keys above, except that ClearTempSettings leaves
    // these two in place.
    static inline const QString CurrentPlayingStationStorageKey = QStringLiteral("CurrentPlayingStation");
    static inline const QString StationStoppedManuallyStorageKey = QStringLiteral("StationManualStop");

    static inline const QString RadioStationStorageKeyPrefix = QStringLiteral("RDSTSK");
    static inline const QString RadioStationIdKey = QStringLiteral("RDSTId");
    static inline const QString RadioStationNameKey = QStringLiteral("RDSTName");
    static inline const QString RadioStationUrlKey = QStringLiteral("RDSTUrl");
    static inline const QString RadioStationTypeKey = QStringLiteral("RDSTType");
    static inline const QString RadioStationPlaylistFormatKey = QStringLiteral("RDSTFormat");
    static inline const QString RadioStationGenreKey = QStringLiteral("RDSTGenre");
    static inline const QString DefaultGenre = QStringLiteral("Generic");

    // Two pairs of stamp and data. The stamp keys hold text in LocalSettingsOps::StampFormat and
    // the data keys hold JSON text; being separate, a stamp can be dropped to force a refresh
    // without losing the data.
    static inline const QString HomeWeatherLastUpdatedDateTimeKey = QStringLiteral("WeatherLastUpdated");
    static inline const QString HomeWeatherDataCacheKey = QStringLiteral("WeatherData");
    static inline const QString WorldClocksLastUpdatedDateTimeKey = QStringLiteral("WorldClocksLastUpdated");
    static inline const QString WorldClocksDataCacheKey = QStringLiteral("WorldClocksData");

    // Two view sizes, each with an active and an inactive style. The texts spell "InActive" with a
    // capital A, and a lookup by name has to use that spelling.
    static inline const QString FullViewMenuBarActiveButtonStyle = QStringLiteral("FullViewMenuButtonActiveStyle");
    static inline const QString FullViewMenuBarInActiveButtonStyle = QStringLiteral("FullViewMenuButtonInActiveStyle");
    static inline const QString SmallViewMenuBarActiveButtonStyle = QStringLiteral("SmallViewMenuButtonActiveStyle");
    static inline const QString SmallViewMenuBarInActiveButtonStyle = QStringLiteral("SmallViewMenuButtonInActiveStyle");

    static inline const QString AlarmsRenewalTaskName = QStringLiteral("AlarmsRenewalTask");
    // A namespace and a class name joined by a dot, the form in which Windows background tasks
    // name their entry point; renaming the class means changing this text as well.
    static inline const QString AlarmsRenewalTaskEntryPoint = QStringLiteral("BgndNotifications.AlarmBackgroundTask");
    static inline const QString UserPresentTaskName = QStringLiteral("TileSchedulerTaskUserPresent");
    static inline const QString LiveTileTimerTaskName = QStringLiteral("TileNotificationUpdaterTimerTask");
    static inline const QString LiveTileUpdaterTaskEntryPoint = QStringLiteral("LiveTileBgndTask.TileUpdaterTask");

    static inline const QString WorldClockStorageKeyPrefix = QStringLiteral("WC");
    static inline const QString ClockIdKey = QStringLiteral("ClockId");
    static inline const QString TimeZoneIdKey = QStringLiteral("TimeZoneId");
    // The stored text is "CityName". WorldClock::ToJson and FromJson spell out their member names
    // themselves, so changing these constants does not change that JSON.
    static inline const QString CitNameKey = QStringLiteral("CityName");
    static inline const QString CountryCodeKey = QStringLiteral("CountryCode");
    static inline const QString CurrencyCodeKey = QStringLiteral("CurrencyCode");

    // Symbol-font glyphs of the play and pause buttons.
    static inline const QString PlayIcon = QString(QChar(0xE102));
    // Both codes lie in Unicode's private use area, so they appear as icons only in a font that
    // defines them.
    static inline const QString PauseIcon = QString(QChar(0xE103));

    static inline const QString LoginToFacebook = QStringLiteral("Login to Facebook");
    static inline const QString LogoutFromFacebook = QStringLiteral("Logout from Facebook");

    // Fixed at compile time. The enum has a single member, so another service needs a new member
    // there before it can be chosen here.
    static constexpr WeatherProvider WProvider = WeatherProvider::WWO;
};

} // namespace AlarmOps::Models
