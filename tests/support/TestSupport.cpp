/*
 * Shared helpers that swap process-wide settings for the length of a scope: the app's data folder
 * and its clock. Neither remembers what was set before; the end of a scope puts back the default,
 * so nested scopes do not restore the outer one.
 */
#include "TestSupport.h"
#include "Platform/AppData.h"
#include "Platform/Clock.h"

#include <QtQml/qqmlextensionplugin.h>

// Refers to the statically linked QML plugin so that the linker keeps it.
Q_IMPORT_QML_PLUGIN(VelmoraPlugin)

namespace TestSupport {

TempDataDir::TempDataDir() { Platform::AppData::SetRootFolderForTesting(m_dir.path()); }
TempDataDir::~TempDataDir() { Platform::AppData::SetRootFolderForTesting(QString()); }

ScopedManualClock::ScopedManualClock(const QDateTime& start) : m_clock(std::make_unique<Platform::ManualClock>(start))
{
    Platform::Clock::Install(m_clock.get());
}

// The clock is uninstalled before the member that owns it is destroyed, so no dangling pointer
// stays installed.
ScopedManualClock::~ScopedManualClock() { Platform::Clock::Install(nullptr); }

const QStringList PreferenceKeysInTableOrder = {
    "Use12HourFormat", "ShowSeconds", "BackgroundOpacity", "ShowFullDate", "ForegroundColor", "ForegroundOpacity",
    "ImageChangeDelay", "ShowWeather", "Unit", "WeatherIconColor", "ShowFeeds", "RSSFeedCategoryId", "FeedType",
    "FBLongDurationToken", "FeedChangeDelay", "OnlineFeedRefreshInterval", "AllAlarmsDisabled", "FadeInAlarmVolume",
    "AutoDismissAlarmAfterSecs", "IsAutoDismissEnabled", "AlarmFadeInDuration", "ShowExchangeRateInReverse",
    "CustomFeedUrl", "RadioPlaylistId", "CurrentRadioStationId", "ClockStyle", "SingleBackgroundColor", "Theme",
    "ClockBrightness", "ClockSize", "Playlist", "ShufflePlaylist", "LoopPlaylist", "SleepInTime", "PlaySleepMusic",
    "ShuffleSleepMusic", "SleepPlaylist", "SleepRadioStationId", "SleepTo", "IsMusicMode", "SleepClockBrightness",
    "SleepClockSize", "SleepClockStyle", "SleepClockColor", "HomeCity", "HomeCountryCode", "HomeTimeZoneId"};

// With the variable unset the folder part is empty, so "a.wav" becomes "/a.wav".
QString FixturePath(const QString& relative)
{
    return qEnvironmentVariable("VELMORA_TEST_FIXTURES") + QLatin1Char('/') + relative;
}

} // namespace TestSupport
