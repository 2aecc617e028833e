/*
 * Holds the settings as one plain value that can be copied and compared as a whole. The comparison
 * is generated from the member list, so a new member takes part in it without further work.
 */
#pragma once
#include "AlarmOps/Models/Enums.h"

#include <QString>

namespace AlarmOps::Models {

// Every user setting, in one record. A new instance holds false, zero and null everywhere;
// PreferenceOps::CreateDefaultPreferences gives the defaults. Colour members hold a colour name.
struct Preferences {
    // The type is written in full because the member has the same name and hides it inside the
    // struct.
    AlarmOps::Models::ClockStyle ClockStyle = AlarmOps::Models::ClockStyle::Style1;
    bool Use12HourFormat = false;
    bool ShowSeconds = false;
    // The doubles are compared exactly, so two records differ even when a value is off by a
    // rounding error.
    double BackgroundOpacity = 0;
    bool ShowFullDate = false;
    QString ForegroundColor;
    double ForegroundOpacity = 0;
    double ClockBrightness = 0;
    double ClockSize = 0;
    double SleepClockBrightness = 0;
    double SleepClockSize = 0;
    AlarmOps::Models::ClockStyle SleepClockStyle = AlarmOps::Models::ClockStyle::Style1;
    QString SleepClockColor;
    QString Theme;
    QString SingleBackgroundColor;
    quint32 ImageChangeDelay = 0;
    QString Playlist;
    bool ShufflePlaylist = false;
    bool LoopPlaylist = false;
    bool ShowWeather = false;
    AlarmOps::Models::Enums::Units Unit = AlarmOps::Models::Enums::Units::US;
    QString WeatherIconColor;
    bool ShowFeeds = false;
    AlarmOps::Models::FeedType FeedType = AlarmOps::Models::FeedType::Facebook;
    qint32 RSSFeedCategoryId = 0;
    QString FBLongDurationToken;
    quint32 FeedChangeDelay = 0;
    quint32 OnlineFeedRefreshInterval = 0;
    QString CustomRSSFeedUrl;
    bool AllAlarmsDisabled = false;
    bool FadeInAlarmVolume = false;
    quint32 AlarmFadeInDuration = 0;
    quint32 AutoDismissAlarmAfterSecs = 0;
    // Separate from the number of seconds, so switching this off need not lose the chosen delay.
    bool IsAutoDismissEnabled = false;
    quint32 SleepInTime = 0;
    bool PlaySleepMusic = false;
    bool ShuffleSleepMusic = false;
    AlarmOps::Models::SleepTo SleepTo = AlarmOps::Models::SleepTo::Music;
    QString SleepPlaylist;
    QString SleepRadioStationId;
    bool ShowExchangeRateInReverse = false;
    QString RadioPlaylistId;
    // Station ids are text in this record, whereas LocalSettingsOps keeps its current station id
    // as a qint32.
    QString CurrentRadioStationId;
    bool IsMusicMode = false;
    // These three match the fields of HomeLocation and describe one place, so they should change
    // together.
    QString HomeCity;
    QString HomeCountryCode;
    QString HomeTimeZoneId;

    // Member-wise equality (a null text equals the empty text, as QString compares).
    bool operator==(const Preferences&) const = default;
};

} // namespace AlarmOps::Models
