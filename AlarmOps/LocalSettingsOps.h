#pragma once
#include <QJsonDocument>
#include <QString>
#include <optional>

namespace Platform { class LocalSettings; }

namespace AlarmOps {

// The flat keys of the local settings: two JSON caches with their stamps, the player's last
// track and station, and the first-start marker. The caches take and give the JSON text;
// the weather and world-clock code turns it into models.
class LocalSettingsOps {
public:
    static Platform::LocalSettings& LocalSettings();

    // Stamp format of "WeatherLastUpdated" / "WorldClocksLastUpdated".
    static inline const QString StampFormat = QStringLiteral("MM/dd/yyyy HH:mm:ss");

    // Writes now under "WeatherLastUpdated", then the text under "WeatherData".
    static void CacheHomeWeatherData(const QString& json);
    static void CacheHomeWeatherData(const QJsonDocument& json);
    // nullopt when absent; throws Platform::FormatError when the stored text is not JSON.
    static std::optional<QString> GetCachedHomeWeatherData();
    // True when the stamp is absent, unreadable, or at least one hour old. Never throws.
    static bool CanRefreshHomeWeatherData();
    static void ResetHomeWeatherCacheDateTime();
    static void ClearCachedHomeWeatherData();

    static void CacheWorldClocksData(const QString& json);
    static void CacheWorldClocksData(const QJsonDocument& json);
    static std::optional<QString> GetCachedWorldClocksData();
    static bool CanRefreshWorldClocksData();
    static void ResetWorldClocksCacheDateTime();
    static void ClearCachedWorldClocksData();

    static void SetCurrentTrackName(const QString& name);
    // Null when absent.
    static QString GetCurrentTrackName();
    static void SetCurrentTrackStoppedState(bool stopped);
    static bool IsTrackStoppedManually();
    static void SetCurrentStationId(qint32 id);
    // 0 when absent; throws Platform::FormatError when the stored text is not an integer.
    static qint32 GetCurrentStationId();
    static void SetCurrentStationStoppedState(bool stopped);
    static bool IsStationStoppedManually();
    static void SetFirstStartTasksCompletedStatus();
    static bool IsFirstStartTasksCompleted();
    static void ClearTempSettings();
    static void ClearAllSettings();
};

} // namespace AlarmOps
