/*
 * Keeps small values in the shared settings store: two JSON caches, the player's last track and
 * station, and a first-start marker. Each cache is a pair of keys, a time stamp and a text, and
 * the same helpers serve both. A caller asks the CanRefresh method whether the text is due, then
 * either reads the cached text or fetches new data and passes it to the Cache method, which
 * restarts the hour. No state is held here, so every call goes to the store.
 */
#include "AlarmOps/LocalSettingsOps.h"
#include "Platform/Log.h"

#include "AlarmOps/Models/C.h"
#include "Platform/Clock.h"
#include "Platform/Errors.h"
#include "Platform/LocalSettings.h"

#include <QJsonParseError>

namespace AlarmOps {

using Models::C;
using Platform::PropertyValue;

namespace {

// One hour: 3,600,000 milliseconds, the scale on which parseStamp and canRefresh count.
constexpr qint64 kCacheLifetimeMs = 3600 * 1000;

// Stores the current time and the text under two separate keys, so each can later be removed
// without the other.
void writeCache(const QString& stampKey, const QString& dataKey, const QString& json)
{
    auto& s = LocalSettingsOps::LocalSettings();
    // The format carries no time zone, so the stamp can only be compared as wall-clock time, which
    // is what canRefresh does.
    const QString stamp = Platform::Clock::Current().Now().toString(LocalSettingsOps::StampFormat);
    s.Insert(stampKey, PropertyValue::FromString(stamp));
    s.Insert(dataKey, PropertyValue::FromString(json.isNull() ? QStringLiteral("") : json));
}

std::optional<QString> readCache(const QString& dataKey)
{
    const auto v = LocalSettingsOps::LocalSettings().Lookup(dataKey);
    if (!v) return std::nullopt;
    const QString text = v->ToString();
    QJsonParseError err{};
    // The parsed document is thrown away: parsing only proves that the text is JSON before the
    // caller gets it.
    QJsonDocument::fromJson(text.toUtf8(), &err);
    if (err.error != QJsonParseError::NoError)
        throw Platform::FormatError(QStringLiteral("Cached data under '%1' is not valid JSON: %2").arg(dataKey, err.errorString()));
    return text;
}

// Local wall-clock milliseconds of a stamp "MM/dd/yyyy HH:mm:ss"; nullopt when it does not parse.
std::optional<qint64> parseStamp(const QString& text)
{
    // "03/01/2024 14:30:00" gives a date part and a time part; extra spaces are tolerated, but a
    // third part such as "PM" makes the stamp unreadable.
    const QStringList parts = text.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 2) return std::nullopt;
    const QDate d = QDate::fromString(parts[0], QStringLiteral("MM/dd/yyyy"));
    const QTime t = QTime::fromString(parts[1], QStringLiteral("HH:mm:ss"));
    if (!d.isValid() || !t.isValid()) return std::nullopt;
    // Whole days plus the time of day, with no time zone involved: 14:30:00 adds 52,200,000 to the
    // day's count.
    return d.toJulianDay() * 86400000LL + t.msecsSinceStartOfDay();
}

// Due when the stamp is missing or unreadable, an hour or more old, or lies ahead of now
// (the clock or the time zone was set back since it was written).
bool canRefresh(const QString& stampKey)
{
    // An exception while reading the stamp counts as due, which keeps the promise that the
    // CanRefresh methods never throw.
    try {
        const auto v = LocalSettingsOps::LocalSettings().Lookup(stampKey);
        if (!v) return true;
        const auto stamp = parseStamp(v->ToString());
        if (!stamp) return true;
        const qint64 now = Platform::WallClockMs(Platform::Clock::Current().Now());
        // With a stamp of 15:00 and the clock set back to 13:00, the test below alone would hold
        // off the refresh until 16:00.
        if (*stamp > now) return true;
        // A stamp of 14:00:00 is still fresh at 14:59:59 and due at exactly 15:00:00.
        return now >= *stamp + kCacheLifetimeMs;
    } catch (...) {
        qCWarning(Platform::Log::Store(), "Reading the refresh stamp %s failed", qPrintable(stampKey));
        return true;
    }
}

// An absent key reads as false, so a flag that was never set needs no default in the store.
bool readBool(const QString& key)
{
    const auto v = LocalSettingsOps::LocalSettings().Lookup(key);
    return v ? v->GetBoolean() : false;
}

// The check first makes removing an absent key a no-op, so the reset and clear methods can be
// called repeatedly.
void removeIfPresent(const QString& key)
{
    auto& s = LocalSettingsOps::LocalSettings();
    if (s.HasKey(key)) s.Remove(key);
}

} // namespace

Platform::LocalSettings& LocalSettingsOps::LocalSettings() { return Platform::LocalSettings::Current(); }

void LocalSettingsOps::CacheHomeWeatherData(const QString& json)
{
    writeCache(C::HomeWeatherLastUpdatedDateTimeKey, C::HomeWeatherDataCacheKey, json);
}

void LocalSettingsOps::CacheHomeWeatherData(const QJsonDocument& json)
{
    // toJson yields UTF-8 bytes; once decoded they take the same path as the text overload, so
    // both write the same two keys.
    CacheHomeWeatherData(QString::fromUtf8(json.toJson(QJsonDocument::Compact)));
}

std::optional<QString> LocalSettingsOps::GetCachedHomeWeatherData() { return readCache(C::HomeWeatherDataCacheKey); }

bool LocalSettingsOps::CanRefreshHomeWeatherData() { return canRefresh(C::HomeWeatherLastUpdatedDateTimeKey); }

// Dropping only the stamp makes the data due at once, while the old text can still be read until
// new text replaces it.
void LocalSettingsOps::ResetHomeWeatherCacheDateTime() { removeIfPresent(C::HomeWeatherLastUpdatedDateTimeKey); }

// Removes the text alone. The stamp stays and still decides CanRefreshHomeWeatherData;
// ResetHomeWeatherCacheDateTime drops it.
void LocalSettingsOps::ClearCachedHomeWeatherData() { removeIfPresent(C::HomeWeatherDataCacheKey); }

void LocalSettingsOps::CacheWorldClocksData(const QString& json)
{
    writeCache(C::WorldClocksLastUpdatedDateTimeKey, C::WorldClocksDataCacheKey, json);
}

void LocalSettingsOps::CacheWorldClocksData(const QJsonDocument& json)
{
    CacheWorldClocksData(QString::fromUtf8(json.toJson(QJsonDocument::Compact)));
}

std::optional<QString> LocalSettingsOps::GetCachedWorldClocksData() { return readCache(C::WorldClocksDataCacheKey); }

bool LocalSettingsOps::CanRefreshWorldClocksData() { return canRefresh(C::WorldClocksLastUpdatedDateTimeKey); }

void LocalSettingsOps::ResetWorldClocksCacheDateTime() { removeIfPresent(C::WorldClocksLastUpdatedDateTimeKey); }

// Removes text and stamp together, so the next CanRefreshWorldClocksData call returns true.
void LocalSettingsOps::ClearCachedWorldClocksData()
{
    removeIfPresent(C::WorldClocksDataCacheKey);
    removeIfPresent(C::WorldClocksLastUpdatedDateTimeKey);
}

void LocalSettingsOps::SetCurrentTrackName(const QString& name)
{
    LocalSettings().Insert(C::CurrentPlayingTrackStorageKey, PropertyValue::FromString(name));
}

QString LocalSettingsOps::GetCurrentTrackName()
{
    const auto v = LocalSettings().Lookup(C::CurrentPlayingTrackStorageKey);
    return v ? v->ToString() : QString();
}

void LocalSettingsOps::SetCurrentTrackStoppedState(bool stopped)
{
    LocalSettings().Insert(C::TrackStoppedManuallyStorageKey, PropertyValue::FromBoolean(stopped));
}

bool LocalSettingsOps::IsTrackStoppedManually() { return readBool(C::TrackStoppedManuallyStorageKey); }

void LocalSettingsOps::SetCurrentStationId(qint32 id)
{
    LocalSettings().Insert(C::CurrentPlayingStationStorageKey, PropertyValue::FromInt32(id));
}

// Reads the id through its text form: " 42 " gives 42, while "4x" throws. Since an absent key
// gives 0, a stored 0 cannot be told from none.
qint32 LocalSettingsOps::GetCurrentStationId()
{
    const auto v = LocalSettings().Lookup(C::CurrentPlayingStationStorageKey);
    if (!v) return 0;
    const QString t = v->ToString();
    bool ok = false;
    const int id = t.trimmed().toInt(&ok);
    if (!ok) throw Platform::FormatError(QStringLiteral("Input string '%1' was not in a correct format.").arg(t));
    return id;
}

void LocalSettingsOps::SetCurrentStationStoppedState(bool stopped)
{
    LocalSettings().Insert(C::StationStoppedManuallyStorageKey, PropertyValue::FromBoolean(stopped));
}

bool LocalSettingsOps::IsStationStoppedManually() { return readBool(C::StationStoppedManuallyStorageKey); }

void LocalSettingsOps::SetFirstStartTasksCompletedStatus()
{
    LocalSettings().Insert(C::FirstTasksCompletedStorageKey, PropertyValue::FromBoolean(true));
}

// Only the key's presence counts; the stored value is never looked at, so writing false would not
// undo the marker.
bool LocalSettingsOps::IsFirstStartTasksCompleted() { return LocalSettings().HasKey(C::FirstTasksCompletedStorageKey); }

// Forgets the track and its stopped flag; the station's two keys are left alone.
void LocalSettingsOps::ClearTempSettings()
{
    removeIfPresent(C::TrackStoppedManuallyStorageKey);
    removeIfPresent(C::CurrentPlayingTrackStorageKey);
}

// Empties the store as a whole rather than key by key, so the first-start marker goes too.
void LocalSettingsOps::ClearAllSettings() { LocalSettings().Clear(); }

} // namespace AlarmOps
