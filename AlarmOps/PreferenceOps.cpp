/*
 * Converts the preferences to and from a single composite value kept under one key of the local
 * settings, and supplies defaults when that value is absent or cannot be read. Saving maps the
 * whole record and inserts it at once; loading looks the entry up and maps it back. The two
 * mapping functions must agree on key names and value forms, since nothing else ties them
 * together. SavePreferences and the loading functions leave G::Prefs alone, so callers update it
 * themselves, while ResetPreferences does both steps.
 */
#include "AlarmOps/PreferenceOps.h"

#include "AlarmOps/G.h"
#include "AlarmOps/Models/C.h"
#include "Platform/Errors.h"
#include "Platform/LocalSettings.h"
#include "Platform/Log.h"

#include <QLocale>

namespace AlarmOps {

using Models::Preferences;
using Platform::CompositeValue;
using Platform::PropertyValue;

namespace {

// Put in place of null texts, so that fields such as Playlist and CustomRSSFeedUrl are not null
// after loading.
const QString kEmpty = QStringLiteral("");

// Flags are stored as the integers 1 and 0, the form readFlag expects.
PropertyValue flag(bool v) { return PropertyValue::FromInt32(v ? 1 : 0); }
PropertyValue text(const QString& v) { return PropertyValue::FromString(v); }

// Compares the text form, so a string "1" reads as true just like the integer 1. Other texts, "0"
// and "2" among them, read as false without an error.
bool readFlag(const PropertyValue& v) { return v.ToString() == QLatin1String("1"); }

// The value's text form parsed as a number. The text form is invariant, so it is parsed invariantly,
// with the words it uses for the non-finite numbers.
double readDoubleFromText(const PropertyValue& v)
{
    const QString t = v.ToString();
    const auto d = PropertyValue::ParseDoubleText(t);
    // Text that does not parse is reported as damage instead of becoming 0.
    if (!d) throw Platform::FormatError(QStringLiteral("Input string '%1' was not in a correct format.").arg(t));
    return *d;
}

// Going through the text form accepts a number stored as another type: a string " 60 " gives 60.
// "60.5" and "4294967296" (one above the 32-bit maximum) raise FormatError.
quint32 readUInt32FromText(const PropertyValue& v)
{
    const QString t = v.ToString();
    bool ok = false;
    const uint n = t.trimmed().toUInt(&ok);
    if (!ok) throw Platform::FormatError(QStringLiteral("Input string '%1' was not in a correct format.").arg(t));
    return n;
}

} // namespace

// The complete record used when nothing is stored, when the stored one cannot be read, and on a
// reset. These values are separate from the per-key fallbacks in MapCompositeValueToPreferences,
// and the two sets differ in places, for example in the clock sizes.
Preferences PreferenceOps::CreateDefaultPreferences()
{
    Preferences p;
    p.Use12HourFormat = true;
    p.ShowSeconds = true;
    p.BackgroundOpacity = 0.6;
    p.ShowFullDate = true;
    p.ForegroundColor = QStringLiteral("White");
    p.ForegroundOpacity = 1.0;
    p.ImageChangeDelay = 10;
    p.ShowWeather = true;
    p.Unit = Models::Enums::Units::US;
    p.WeatherIconColor = QStringLiteral("White");
    p.ShowFeeds = true;
    p.RSSFeedCategoryId = 1;
    p.FeedType = Models::FeedType::RSS;
    p.FBLongDurationToken = kEmpty;
    p.FeedChangeDelay = 10;
    p.OnlineFeedRefreshInterval = 30;
    p.AllAlarmsDisabled = false;
    p.FadeInAlarmVolume = true;
    p.AutoDismissAlarmAfterSecs = 60;
    p.IsAutoDismissEnabled = false;
    p.AlarmFadeInDuration = 10;
    p.ShowExchangeRateInReverse = false;
    p.CustomRSSFeedUrl = kEmpty;
    p.RadioPlaylistId = QStringLiteral("1");
    p.CurrentRadioStationId = kEmpty;
    p.ClockStyle = Models::ClockStyle::Style1;
    p.SingleBackgroundColor = QStringLiteral("DarkOrange");
    p.Theme = Models::C::DefaultTheme;
    p.ClockBrightness = 1.0;
    p.ClockSize = 0.9;
    p.Playlist = kEmpty;
    p.ShufflePlaylist = false;
    p.LoopPlaylist = true;
    p.SleepInTime = 1;
    p.PlaySleepMusic = true;
    p.ShuffleSleepMusic = false;
    p.SleepPlaylist = kEmpty;
    p.SleepRadioStationId = kEmpty;
    p.SleepTo = Models::SleepTo::Music;
    p.IsMusicMode = true;
    p.SleepClockBrightness = 1.0;
    p.SleepClockSize = 0.6;
    p.SleepClockStyle = Models::ClockStyle::Style1;
    p.SleepClockColor = QStringLiteral("White");
    // Null means that no home has been chosen; HomeLocationOps then falls back to the device's
    // region for the country.
    p.HomeCity = QString();
    p.HomeCountryCode = QString();
    p.HomeTimeZoneId = QString();
    return p;
}

// Writes the keys that MapCompositeValueToPreferences reads. Dropping a key that is read there
// through req would make the next load fail, because req has no fallback.
CompositeValue PreferenceOps::MapPreferencesToCompositeValue(const Preferences& p)
{
    CompositeValue c;
    c.Insert("Use12HourFormat", flag(p.Use12HourFormat));
    c.Insert("ShowSeconds", flag(p.ShowSeconds));
    c.Insert("BackgroundOpacity", PropertyValue::FromDouble(p.BackgroundOpacity));
    c.Insert("ShowFullDate", flag(p.ShowFullDate));
    c.Insert("ForegroundColor", text(p.ForegroundColor));
    c.Insert("ForegroundOpacity", PropertyValue::FromDouble(p.ForegroundOpacity));
    c.Insert("ImageChangeDelay", PropertyValue::FromUInt32(p.ImageChangeDelay));
    c.Insert("ShowWeather", flag(p.ShowWeather));
    // Metric is stored as "M" and any other unit as "U"; the reader likewise takes whatever is not
    // "M" as US.
    c.Insert("Unit", text(p.Unit == Models::Enums::Units::Metric ? QStringLiteral("M") : QStringLiteral("U")));
    c.Insert("WeatherIconColor", text(p.WeatherIconColor));
    c.Insert("ShowFeeds", flag(p.ShowFeeds));
    c.Insert("RSSFeedCategoryId", PropertyValue::FromInt32(p.RSSFeedCategoryId));
    // Enumerations are stored as text from EnumName, and the reader parses that text back, so
    // changing what EnumName gives for a value affects records already stored.
    c.Insert("FeedType", text(Models::EnumName(p.FeedType)));
    // A token is never kept in the settings: the key holds the empty text.
    c.Insert("FBLongDurationToken", text(kEmpty));
    c.Insert("FeedChangeDelay", PropertyValue::FromUInt32(p.FeedChangeDelay));
    c.Insert("OnlineFeedRefreshInterval", PropertyValue::FromUInt32(p.OnlineFeedRefreshInterval));
    c.Insert("AllAlarmsDisabled", flag(p.AllAlarmsDisabled));
    c.Insert("FadeInAlarmVolume", flag(p.FadeInAlarmVolume));
    c.Insert("AutoDismissAlarmAfterSecs", PropertyValue::FromUInt32(p.AutoDismissAlarmAfterSecs));
    c.Insert("IsAutoDismissEnabled", flag(p.IsAutoDismissEnabled));
    c.Insert("AlarmFadeInDuration", PropertyValue::FromUInt32(p.AlarmFadeInDuration));
    c.Insert("ShowExchangeRateInReverse", flag(p.ShowExchangeRateInReverse));
    // The key is "CustomFeedUrl" although the field is CustomRSSFeedUrl; the reader uses the same
    // key. A null URL is stored as the empty text.
    c.Insert("CustomFeedUrl", text(p.CustomRSSFeedUrl.isNull() ? kEmpty : p.CustomRSSFeedUrl));
    c.Insert("RadioPlaylistId", text(p.RadioPlaylistId));
    c.Insert("CurrentRadioStationId", text(p.CurrentRadioStationId));
    c.Insert("ClockStyle", text(Models::EnumName(p.ClockStyle)));
    c.Insert("SingleBackgroundColor", text(p.SingleBackgroundColor));
    c.Insert("Theme", text(p.Theme));
    // Written as a double but read back through its text form, unlike the two opacities, which are
    // read with GetDouble.
    c.Insert("ClockBrightness", PropertyValue::FromDouble(p.ClockBrightness));
    c.Insert("ClockSize", PropertyValue::FromDouble(p.ClockSize));
    c.Insert("Playlist", text(p.Playlist));
    c.Insert("ShufflePlaylist", flag(p.ShufflePlaylist));
    c.Insert("LoopPlaylist", flag(p.LoopPlaylist));
    c.Insert("SleepInTime", PropertyValue::FromUInt32(p.SleepInTime));
    c.Insert("PlaySleepMusic", flag(p.PlaySleepMusic));
    c.Insert("ShuffleSleepMusic", flag(p.ShuffleSleepMusic));
    c.Insert("SleepPlaylist", text(p.SleepPlaylist));
    c.Insert("SleepRadioStationId", text(p.SleepRadioStationId));
    c.Insert("SleepTo", text(Models::EnumName(p.SleepTo)));
    c.Insert("IsMusicMode", flag(p.IsMusicMode));
    c.Insert("SleepClockBrightness", PropertyValue::FromDouble(p.SleepClockBrightness));
    c.Insert("SleepClockSize", PropertyValue::FromDouble(p.SleepClockSize));
    c.Insert("SleepClockStyle", text(Models::EnumName(p.SleepClockStyle)));
    c.Insert("SleepClockColor", text(p.SleepClockColor));
    c.Insert("HomeCity", text(p.HomeCity));
    c.Insert("HomeCountryCode", text(p.HomeCountryCode));
    c.Insert("HomeTimeZoneId", text(p.HomeTimeZoneId));
    return c;
}

// Rebuilds the record key by key. Values fetched with req have to be present, while those fetched
// with opt may be missing and then get a fallback or keep the field's initial value. A newly added
// field belongs with opt, since records saved before it existed do not hold its key.
Preferences PreferenceOps::MapCompositeValueToPreferences(const CompositeValue& c)
{
    Preferences p;
    auto req = [&c](const char* key) { return c.At(QString::fromLatin1(key)); };
    auto opt = [&c](const char* key) { return c.Lookup(QString::fromLatin1(key)); };

    p.Use12HourFormat = readFlag(req("Use12HourFormat"));
    p.ShowSeconds = readFlag(req("ShowSeconds"));
    p.BackgroundOpacity = req("BackgroundOpacity").GetDouble();
    p.ShowFullDate = readFlag(req("ShowFullDate"));
    p.ForegroundColor = req("ForegroundColor").ToString();
    p.ForegroundOpacity = req("ForegroundOpacity").GetDouble();
    p.ImageChangeDelay = req("ImageChangeDelay").GetUInt32();
    p.ShowWeather = readFlag(req("ShowWeather"));
    p.Unit = req("Unit").ToString() == QLatin1String("M") ? Models::Enums::Units::Metric : Models::Enums::Units::US;
    p.WeatherIconColor = req("WeatherIconColor").ToString();
    p.ShowFeeds = readFlag(req("ShowFeeds"));
    p.RSSFeedCategoryId = req("RSSFeedCategoryId").GetInt32();
    // No fallback is given for an unknown feed type, unlike the clock styles below, which turn
    // into Style1.
    p.FeedType = Models::ParseEnum<Models::FeedType>(req("FeedType").ToString());
    // Whatever an older version stored under "FBLongDurationToken" is not read back.
    p.FBLongDurationToken = kEmpty;
    p.FeedChangeDelay = req("FeedChangeDelay").GetUInt32();
    p.OnlineFeedRefreshInterval = req("OnlineFeedRefreshInterval").GetUInt32();
    p.AllAlarmsDisabled = readFlag(req("AllAlarmsDisabled"));
    p.FadeInAlarmVolume = readFlag(req("FadeInAlarmVolume"));
    // A record without this key gets 60, the same value as in the defaults. A present but
    // unparsable value throws instead of falling back.
    if (auto v = opt("AutoDismissAlarmAfterSecs")) p.AutoDismissAlarmAfterSecs = readUInt32FromText(*v);
    else p.AutoDismissAlarmAfterSecs = 60;
    if (auto v = opt("IsAutoDismissEnabled")) p.IsAutoDismissEnabled = readFlag(*v);
    else p.IsAutoDismissEnabled = false;
    p.AlarmFadeInDuration = req("AlarmFadeInDuration").GetUInt32();
    p.ShowExchangeRateInReverse = readFlag(req("ShowExchangeRateInReverse"));
    if (auto v = opt("CustomFeedUrl")) p.CustomRSSFeedUrl = v->ToString();
    else p.CustomRSSFeedUrl = kEmpty;
    p.RadioPlaylistId = req("RadioPlaylistId").ToString();
    p.CurrentRadioStationId = req("CurrentRadioStationId").ToString();
    // A face style stored by a later version that this one does not know shows the LED face.
    if (auto v = opt("ClockStyle")) p.ClockStyle = Models::TryParseEnum<Models::ClockStyle>(v->ToString()).value_or(Models::ClockStyle::Style1);
    else p.ClockStyle = Models::ClockStyle::Style1;
    if (auto v = opt("SingleBackgroundColor")) p.SingleBackgroundColor = v->ToString();
    else p.SingleBackgroundColor = QStringLiteral("DarkOrange");
    p.Theme = req("Theme").ToString();
    // Parsing the text form also accepts a brightness stored as an integer or a string, such as
    // "1".
    p.ClockBrightness = readDoubleFromText(req("ClockBrightness"));
    // A record without the key gets 1.0, whereas a fresh default record has 0.9. SleepClockSize
    // below does the same with 1.0 and 0.6.
    if (auto v = opt("ClockSize")) p.ClockSize = readDoubleFromText(*v);
    else p.ClockSize = 1.0;
    if (auto v = opt("Playlist")) p.Playlist = v->ToString();
    // Covers both a missing key, which leaves the field null, and a stored value whose text is
    // null. SleepPlaylist and SleepRadioStationId follow the same pattern.
    if (p.Playlist.isNull()) p.Playlist = kEmpty;
    p.ShufflePlaylist = readFlag(req("ShufflePlaylist"));
    p.LoopPlaylist = readFlag(req("LoopPlaylist"));
    p.SleepInTime = req("SleepInTime").GetUInt32();
    p.PlaySleepMusic = readFlag(req("PlaySleepMusic"));
    p.ShuffleSleepMusic = readFlag(req("ShuffleSleepMusic"));
    if (auto v = opt("SleepPlaylist")) p.SleepPlaylist = v->ToString();
    if (p.SleepPlaylist.isNull()) p.SleepPlaylist = kEmpty;
    if (auto v = opt("SleepRadioStationId")) p.SleepRadioStationId = v->ToString();
    if (p.SleepRadioStationId.isNull()) p.SleepRadioStationId = kEmpty;
    // Only a missing key selects Music; a stored text goes through ParseEnum without a fallback.
    if (auto v = opt("SleepTo")) p.SleepTo = Models::ParseEnum<Models::SleepTo>(v->ToString());
    else p.SleepTo = Models::SleepTo::Music;
    if (auto v = opt("IsMusicMode")) p.IsMusicMode = readFlag(*v);
    else p.IsMusicMode = true;
    p.SleepClockBrightness = readDoubleFromText(req("SleepClockBrightness"));
    if (auto v = opt("SleepClockSize")) p.SleepClockSize = readDoubleFromText(*v);
    else p.SleepClockSize = 1.0;
    if (auto v = opt("SleepClockStyle")) p.SleepClockStyle = Models::TryParseEnum<Models::ClockStyle>(v->ToString()).value_or(Models::ClockStyle::Style1);
    else p.SleepClockStyle = Models::ClockStyle::Style1;
    if (auto v = opt("SleepClockColor")) p.SleepClockColor = v->ToString();
    else p.SleepClockColor = QStringLiteral("White");
    // Missing home keys leave the fields null, the same "not chosen" state that the defaults have.
    if (auto v = opt("HomeCity")) p.HomeCity = v->ToString();
    if (auto v = opt("HomeCountryCode")) p.HomeCountryCode = v->ToString();
    if (auto v = opt("HomeTimeZoneId")) p.HomeTimeZoneId = v->ToString();
    return p;
}

// Stores the full record in one insert and does not touch G::Prefs. Callers that change the live
// preferences do so after this returns, so a throw leaves memory unchanged.
void PreferenceOps::SavePreferences(const Preferences& prefs)
{
    Platform::LocalSettings::Current().Insert(Models::C::LocalPreferencesStorageKey,
                                              PropertyValue::FromComposite(MapPreferencesToCompositeValue(prefs)));
}

// An absent entry, or one that is not a composite, quietly yields the defaults. A composite with a
// missing required key or a malformed value is not handled here: the error reaches the caller, and
// GetPreferencesOrDefaults is the variant that deals with it.
Preferences PreferenceOps::GetPreferences()
{
    const auto stored = Platform::LocalSettings::Current().Lookup(Models::C::LocalPreferencesStorageKey);
    if (!stored || stored->GetType() != PropertyValue::Type::Composite) return CreateDefaultPreferences();
    return MapCompositeValueToPreferences(stored->GetComposite());
}

Preferences PreferenceOps::GetPreferencesOrDefaults()
{
    Platform::LocalSettings& settings = Platform::LocalSettings::Current();
    const QString& key = Models::C::LocalPreferencesStorageKey;
    // Declared outside the try block so that the raw entry is still at hand after a failed
    // mapping.
    std::optional<Platform::LocalSettings::StoredEntry> stored;
    try {
        // The raw entry has to be fetched before GetPreferences, which may throw; afterwards there
        // would be nothing to copy. If this lookup itself throws, stored stays empty and no copy
        // is made.
        stored = settings.LookupStored(key);
        return GetPreferences();
    } catch (const Platform::BusyError&) {
        // Handled ahead of PlatformError so that a busy store is not mistaken for a damaged
        // record: the caller gets the error, not defaults that a later save could write over good
        // preferences.
        throw;
    } catch (const Platform::PlatformError& e) {
        qCWarning(Platform::Log::Store(), "The stored preferences cannot be read (%s); the defaults are used", e.what());
    }
    // The damaged record stays where it is until the next save; a copy beside it outlives that save.
    if (stored) {
        // The copy sits under the preferences key with a suffix, as a string holding the record's
        // raw text, so keeping it does not require the record to be parsed.
        const QString copyKey = key + DamagedCopySuffix;
        try {
            // Writes only when the copy is absent or different, so loading the same damaged record
            // repeatedly stores it once. A record damaged in another way replaces the earlier
            // copy.
            const auto copy = settings.LookupStored(copyKey);
            if (!copy || copy->Type != PropertyValue::Type::String || copy->Text != stored->Text)
                settings.Insert(copyKey, PropertyValue::FromString(stored->Text));
        } catch (const Platform::PlatformError& e) {
            // Failing to keep the copy is only logged; the caller still gets the defaults.
            qCWarning(Platform::Log::Store(), "Keeping the damaged preferences under %s failed: %s", qPrintable(copyKey), e.what());
        }
    }
    return CreateDefaultPreferences();
}

void PreferenceOps::ResetPreferences()
{
    SavePreferences(CreateDefaultPreferences());
    // Loads the record back instead of reusing the defaults, so memory holds what the store
    // returns. G::Prefs then points to a new object, and a pointer copied earlier keeps the old
    // values. If the save throws, this line is not reached and G::Prefs is unchanged.
    G::Prefs = std::make_shared<Preferences>(GetPreferences());
}

} // namespace AlarmOps
