/*
 * Fills the settings view from the live preferences and writes the controls back into them. Markup
 * elements are reached by object name through prop and setProp, and list selections are indexes
 * into lists kept here, so a list and its box's model must keep the same order. Loading is
 * asynchronous: AppSettings_Loaded starts it, and Save waits for LoadFinished if it is still
 * running. Saving changes a copy of G::Prefs, which replaces the live record once it has been
 * stored. The home location has its own button and path. Coroutines hold a QPointer to the view,
 * because it may be destroyed while they wait.
 */
#include "Velmora/Views/SubViews/AppSettings.h"

#include "AlarmOps/G.h"
#include "AlarmOps/LocalSettingsOps.h"
#include "AlarmOps/MusicOps.h"
#include "AlarmOps/Ops/HomeLocationOps.h"
#include "AlarmOps/PreferenceOps.h"
#include "AlarmOps/RadioOps.h"
#include "FBApi/FB.h"
#include "Helpers/ColorUtil.h"
#include "Platform/Log.h"
#include "Platform/ServiceSettings.h"
#include "RSS/RSSApi.h"
#include "TimeZone/TimeZoneApi.h"
#include "Velmora/App.h"
#include "Velmora/Views/CustomControls/SubViewHeader.h"

#include <QColor>
#include <QLocale>
#include <QPointer>
#include <qcoro/qcorosignal.h>
#include <algorithm>
#include <exception>

using AlarmOps::LocalSettingsOps;
using AlarmOps::PreferenceOps;
using AlarmOps::Models::FeedType;
using AlarmOps::Models::Preferences;
using AlarmOps::Models::SleepTo;
using AlarmOps::Models::Enums::Units;

namespace Velmora::Views::SubViews {

namespace {

// Text made of blanks alone counts as no text.
bool hasText(const QString& s) { return !s.trimmed().isEmpty(); }

// What a stored change of the preferences makes stale: values fetched in the old unit, and the
// world clocks worked out for the old home location.
void ClearCachesMadeStale(const Preferences& before, const Preferences& after)
{
    // The two checks are independent, so one save can trigger both. Going from Metric to US, for
    // example, clears the home weather but leaves the world clocks' data to the second check.
    if (before.Unit != after.Unit) {
        LocalSettingsOps::ClearCachedHomeWeatherData();
        LocalSettingsOps::ResetWorldClocksCacheDateTime();
    }
    if (before.HomeCity != after.HomeCity || before.HomeCountryCode != after.HomeCountryCode
        || before.HomeTimeZoneId != after.HomeTimeZoneId)
        LocalSettingsOps::ClearCachedWorldClocksData();
}

void tellNotSaved()
{
    const auto& res = G::ResLoader();
    App::ShowMessage(res.GetString(QStringLiteral("MsgSettingsNotSavedTitle")),
                     res.GetString(QStringLiteral("MsgSettingsNotSavedContent")));
}

// Stores `next` as the live record. On a failure nothing changes, the user is told and false
// is answered.
bool StorePreferences(const Preferences& next)
{
    // This must be a copy: the live record is overwritten below, and the comparison of old and new
    // would otherwise find no difference.
    const Preferences before = G::Prefs ? *G::Prefs : PreferenceOps::CreateDefaultPreferences();
    try {
        // Storing comes before the live record is touched, so an exception here leaves G::Prefs as
        // it was.
        PreferenceOps::SavePreferences(next);
    } catch (const std::exception& e) {
        qCWarning(Platform::Log::Shell(), "settings: storing the preferences failed: %s", e.what());
        tellNotSaved();
        return false;
    }
    // The existing object is assigned to rather than replaced, so whoever shares the pointer sees
    // the new values.
    if (G::Prefs) *G::Prefs = next;
    else G::Prefs = std::make_shared<Preferences>(next);
    Platform::Log::Guard(Platform::Log::Shell(), "clearing the caches the change made stale",
                         [&] { ClearCachesMadeStale(before, next); });
    return true;
}

// Hands out a copy, so callers can change it without touching the live record. Before a live
// record exists they get the defaults.
Preferences CurrentPrefs() { return G::Prefs ? *G::Prefs : PreferenceOps::CreateDefaultPreferences(); }

} // namespace

// ---- class-wide lists ----

int AppSettings::FeedTypeToIndex(FeedType type)
{
    switch (type) {
    case FeedType::RSS: return NewsHeadlinesIndex;
    case FeedType::CustomRSS: return CustomFeedIndex;
    case FeedType::Facebook: return SocialNetworkIndex;
    }
    // Reached by a value outside the enumeration, such as one cast from a stored number.
    return NewsHeadlinesIndex;
}

FeedType AppSettings::IndexToFeedType(int index)
{
    switch (index) {
    case CustomFeedIndex: return FeedType::CustomRSS;
    case SocialNetworkIndex: return FeedType::Facebook;
    // Any other index, including the -1 of a box without a selection, counts as news headlines.
    default: return FeedType::RSS;
    }
}

const QStringList& AppSettings::ColorsPropertyInfo()
{
    // Built once, on first use. The order matters: selectColor and selectedColor translate between
    // a name and its position in this list.
    static const QStringList names = [] {
        QStringList l;
        for (const Helpers::NamedColor& c : Helpers::ColorUtil::NamedColors()) l << c.Name;
        return l;
    }();
    return names;
}

const QList<RSS::Lists::NewsCategory>& AppSettings::NewsCategories()
{
    static const QList<RSS::Lists::NewsCategory> list = RSS::Lists::NewsCategory::GetAllNewsCategories();
    return list;
}

const QList<NetRadio::RadioStation>& AppSettings::RadioStations()
{
    // Read once, on first use, and then kept for the life of the process. The index of
    // CmbSleepRadioStation points into this list, so filling and saving must both use it.
    static const QList<NetRadio::RadioStation> list = [] {
        QList<NetRadio::RadioStation> l;
        Platform::Log::Guard(Platform::Log::Shell(), "reading the radio stations",
                             [&] { l = AlarmOps::RadioOps::GetAllBuiltInAndCustomRadioStations(true); });
        return l;
    }();
    return list;
}

const QList<TimeZone::Models::CountryModel>& AppSettings::Countries()
{
    // Also read once. CmbCountries shows the names in this order, so its index leads straight back
    // to the country code.
    static const QList<TimeZone::Models::CountryModel> list = [] {
        QList<TimeZone::Models::CountryModel> l;
        Platform::Log::Guard(Platform::Log::World(), "reading the country list",
                             [&] { l = TimeZone::TimeZoneApi::GetCountriesList(); });
        return l;
    }();
    return list;
}

QString AppSettings::FacebookAppId() { return Platform::ServiceSettings::Value(QStringLiteral("FacebookAppId")); }
QString AppSettings::FacebookAppSecret() { return Platform::ServiceSettings::Value(QStringLiteral("FacebookAppSecret")); }

// ---- element access ----

AppSettings::AppSettings(QQuickItem* parent) : SubViewBase(parent) {}

void AppSettings::componentComplete()
{
    // The base class finishes first; then the children from the markup exist and the header can be
    // found by name.
    SubViewBase::componentComplete();
    if (auto* header = findChild<SubViewHeader*>(QStringLiteral("Header"))) {
        connect(header, &SubViewHeader::CloseClicked, this, &SubViewBase::CloseView);
        connect(header, &SubViewHeader::ActionButtonClicked, this, &AppSettings::SubViewHeader_OnActionButtonClicked);
    }
}

QString AppSettings::text(const QString& key, const QString& fallback) const
{
    const QString t = G::ResLoader().GetString(key);
    // An empty result from the loader counts as a missing text and gives way to the fallback.
    return t.isEmpty() ? fallback : t;
}

QObject* AppSettings::el(const char* name) const
{
    QObject* o = findChild<QObject*>(QLatin1String(name));
    if (!o) qCWarning(Platform::Log::Shell(), "settings: no element %s in the markup", name);
    return o;
}

QVariant AppSettings::prop(const char* element, const char* property) const
{
    QObject* o = el(element);
    // Without the element the result is an invalid QVariant, which the callers' conversions turn
    // into 0, false or empty text.
    return o ? o->property(property) : QVariant();
}

void AppSettings::setProp(const char* element, const char* property, const QVariant& value) const
{
    if (QObject* o = el(element)) o->setProperty(property, value);
}

// Number controls take stored values into their range, so what is saved is always in range.
void AppSettings::setNumber(const char* element, quint32 value) const
{
    QObject* o = el(element);
    if (!o) return;
    // The limits are widened to 64 bits so that a large unsigned value is compared correctly. With
    // limits 1 and 60, a stored 90 becomes 60, 0 becomes 1, and 4294967295 becomes 60 instead of
    // turning into -1.
    const qint64 lo = o->property("minValue").toInt();
    const qint64 hi = o->property("maxValue").toInt();
    o->setProperty("numValue", int(std::clamp<qint64>(value, lo, hi)));
}

// Negative values are raised to 0 before the cast, since -1 as quint32 would be 4294967295.
quint32 AppSettings::number(const char* element) const { return quint32(std::max(0, prop(element, "numValue").toInt())); }

void AppSettings::selectColor(const char* element, const QString& name) const
{
    // The model is set before the index, because the index refers to its entries. A name that is
    // not in the list gives -1, which is no selection.
    setProp(element, "model", ColorsPropertyInfo());
    setProp(element, "currentIndex", int(ColorsPropertyInfo().indexOf(name)));
}

QString AppSettings::selectedColor(const char* element, const QString& current) const
{
    const int i = prop(element, "currentIndex").toInt();
    // With no valid selection the current colour is kept, so a stored name missing from the list
    // survives a save.
    return i >= 0 && i < ColorsPropertyInfo().size() ? ColorsPropertyInfo().at(i) : current;
}

// ---- loading ----

void AppSettings::AppSettings_Loaded() { loadAsync(); }

QCoro::Task<> AppSettings::loadAsync()
{
    // The view can be closed and destroyed during the wait. The pointer is checked before any
    // member is touched again.
    QPointer<AppSettings> self(this);
    m_loading = true;
    co_await BindDataToControls();
    if (!self) co_return;
    // The flags change before the signal, so code that runs on LoadFinished already sees the view
    // as loaded.
    m_loading = false;
    m_loaded = true;
    emit LoadFinished();
}

QCoro::Task<> AppSettings::BindDataToControls()
{
    QPointer<AppSettings> self(this);
    // One copy serves the whole method, so the controls filled after the wait below show the same
    // record as those filled before it.
    const Preferences p = CurrentPrefs();
    bindHomeLocation();
    setProp("RbTwelveHour", "checked", p.Use12HourFormat);
    setProp("RbTwentyFour", "checked", !p.Use12HourFormat);
    setProp("RbUSUnits", "checked", p.Unit == Units::US);
    setProp("RbMetricUnits", "checked", p.Unit != Units::US);
    selectColor("CmbForegroundColor", p.ForegroundColor);
    selectColor("CmbWeatherIconColor", p.WeatherIconColor);
    setProp("SliderForegroundOpacity", "value", p.ForegroundOpacity);
    setProp("SliderBackgroundOpacity", "value", p.BackgroundOpacity);
    setProp("TsShowSeconds", "checked", p.ShowSeconds);
    setProp("TsShowFullDate", "checked", p.ShowFullDate);
    setNumber("NudImageChangeDelay", p.ImageChangeDelay);
    setProp("TsFadeInVolume", "checked", p.FadeInAlarmVolume);
    setNumber("NudAlarmVolumeFadeInDuration", p.AlarmFadeInDuration);
    setProp("TsIsAutoDismissEnabled", "checked", p.IsAutoDismissEnabled);
    setNumber("NudDismissAlarmAfterDuration", p.AutoDismissAlarmAfterSecs);
    setProp("TsShowWeather", "checked", p.ShowWeather);
    setNumber("NudSleepInDuration", p.SleepInTime);
    setProp("TsPlaySleepMusic", "checked", p.PlaySleepMusic);
    setProp("TsShuffleSleepMusic", "checked", p.ShuffleSleepMusic);
    const bool radio = p.SleepTo == SleepTo::Radio;
    setProp("RbRadio", "checked", radio);
    setProp("RbMusic", "checked", !radio);
    // The station list is filled at once, while the playlists have to be awaited. The view may be
    // gone when that wait ends.
    if (radio) FillSleepRadioList();
    else co_await FillSleepMusicList();
    if (!self) co_return;
    setProp("TsShowFeeds", "checked", p.ShowFeeds);
    setProp("CmbFeedType", "currentIndex", FeedTypeToIndex(p.FeedType));
    // Stays false unless the check answers, so the button then offers the login.
    bool loggedIn = false;
    Platform::Log::Guard(Platform::Log::Feeds(), "reading the login state", [&] { loggedIn = FBApi::FB::IsUserLoggedIn(); });
    setProp("BtnFacebook", "text", loggedIn ? LogoutText : LoginText);
    setProp("TxtCustomFeedUrl", "text", p.CustomRSSFeedUrl);
    QStringList categories;
    int category = -1;
    for (const auto& c : NewsCategories()) {
        // The size is taken before the title is appended, so it is the index this title is about
        // to get: a match on the third category finds two titles in the list and gives 2. The
        // first match wins, and with none the index stays -1, which makes SaveSettings keep the
        // stored category.
        if (category < 0 && c.Id == p.RSSFeedCategoryId) category = int(categories.size());
        categories << c.Title;
    }
    setProp("CmbRSSFeedCategories", "model", categories);
    setProp("CmbRSSFeedCategories", "currentIndex", category);
    // Must follow the setting of TsShowFeeds, whose state it reads.
    SetFeedControlsVisibility();
    setNumber("NudFeedChangeDelay", p.FeedChangeDelay);
    setNumber("NudFeedRefreshInterval", p.OnlineFeedRefreshInterval);
}

void AppSettings::bindHomeLocation()
{
    const Preferences p = CurrentPrefs();
    QStringList names;
    for (const auto& c : Countries()) names << c.CountryName;
    setProp("CmbCountries", "model", names);
    // Both boxes start without a selection, which is how they stay when the stored location is
    // incomplete.
    setProp("CmbCountries", "currentIndex", -1);
    setProp("CmbTimeZones", "model", QStringList());
    setProp("CmbTimeZones", "currentIndex", -1);
    // The city, country and zone are only meaningful together, so one blank part leaves the form
    // unfilled.
    if (!hasText(p.HomeCity) || !hasText(p.HomeCountryCode) || !hasText(p.HomeTimeZoneId)) return;
    setProp("TxtHomeCity", "text", p.HomeCity);
    const auto& countries = Countries();
    for (int i = 0; i < countries.size(); ++i) {
        if (countries[i].CountryCode != p.HomeCountryCode) continue;
        setProp("CmbCountries", "currentIndex", i);
        // Fills m_zones, which the search below goes through, so it has to come first.
        listZones(p.HomeCountryCode);
        // Stays -1 when the stored zone is not among the country's zones; SaveHomeLocation then
        // asks for one.
        int selected = -1;
        for (int z = 0; z < m_zones.size() && selected < 0; ++z)
            if (m_zones[z].TimeZoneId == p.HomeTimeZoneId) selected = z;
        setProp("CmbTimeZones", "currentIndex", selected);
        break;
    }
}

// ---- home location ----

void AppSettings::CmbCountries_OnSelectionChanged()
{
    const int i = prop("CmbCountries", "currentIndex").toInt();
    if (i < 0 || i >= Countries().size()) return;
    listZones(Countries()[i].CountryCode);
    // The first zone is preselected, so a country with zones has a valid choice at once. The -1
    // for an empty list makes SaveHomeLocation show the zone error.
    setProp("CmbTimeZones", "currentIndex", m_zones.isEmpty() ? -1 : 0);
}

void AppSettings::listZones(const QString& countryCode)
{
    // Cleared before the read, so that the zones of the previous country cannot remain if the read
    // brings nothing. The box's model is rebuilt from m_zones and keeps its order.
    m_zones.clear();
    Platform::Log::Guard(Platform::Log::World(), "reading the zones of a country",
                         [&] { m_zones = TimeZone::TimeZoneApi::GetTimeZonesForCountry(countryCode, false); });
    QStringList names;
    for (const auto& z : m_zones) names << z.TimeZoneDisplayName;
    setProp("CmbTimeZones", "model", names);
}

void AppSettings::SaveHomeLocation_OnClick() { SaveHomeLocation(); }

// Answers true only when a changed location was stored. False covers missing input, an unchanged
// location and a failed store, and only the last of these shows a message box.
bool AppSettings::SaveHomeLocation()
{
    // Errors of an earlier attempt are hidden first, so that the fields now filled correctly lose
    // theirs.
    setProp("TbCityNameErrorMsg", "visible", false);
    setProp("TbCountryErrorMsg", "visible", false);
    setProp("TbTimeZoneErrorMsg", "visible", false);
    const QString typed = prop("TxtHomeCity", "text").toString().trimmed();
    const int country = prop("CmbCountries", "currentIndex").toInt();
    const int zone = prop("CmbTimeZones", "currentIndex").toInt();
    // The three checks are evaluated separately, not one after the other's success, so that every
    // missing field shows its error at once.
    const bool cityOk = !typed.isEmpty();
    const bool countryOk = country >= 0 && country < Countries().size();
    const bool zoneOk = zone >= 0 && zone < m_zones.size();
    if (!cityOk) setProp("TbCityNameErrorMsg", "visible", true);
    if (!countryOk) setProp("TbCountryErrorMsg", "visible", true);
    if (!zoneOk) setProp("TbTimeZoneErrorMsg", "visible", true);
    if (!cityOk || !countryOk || !zoneOk) return false;

    // The city is stored in upper case by the rules of the user's locale: " Paris " is trimmed and
    // becomes "PARIS". Converting before the comparison below means that a different case alone
    // does not count as a change.
    const QString city = QLocale().toUpper(typed);
    const QString code = Countries()[country].CountryCode;
    const QString zoneId = m_zones[zone].TimeZoneId;
    const Preferences current = CurrentPrefs();
    if (city == current.HomeCity && code == current.HomeCountryCode && zoneId == current.HomeTimeZoneId) return false;
    try {
        AlarmOps::Ops::HomeLocationOps::SaveHomeLocation({city, code, zoneId});
    } catch (const std::exception& e) {
        qCWarning(Platform::Log::Shell(), "settings: storing the home location failed: %s", e.what());
        tellNotSaved();
        return false;
    }
    return true;
}

// ---- saving and reset ----

void AppSettings::SubViewHeader_OnActionButtonClicked() { Save(); }

// Answers true when the settings were stored and the view told to close. When storing fails the
// view stays open with the user's entries.
QCoro::Task<bool> AppSettings::Save()
{
    // The controls hold what is stored only once the load has filled them all.
    if (m_loading) {
        if (m_saveWaiting) co_return false;   // one save already waits for the load
        QPointer<AppSettings> self(this);
        m_saveWaiting = true;
        // Saving earlier would read controls that are not filled yet and store their initial
        // states over the user's preferences.
        co_await qCoro(this, &AppSettings::LoadFinished);
        if (!self) co_return false;
        m_saveWaiting = false;
    }
    if (!SaveSettings()) co_return false;
    CloseView();
    co_return true;
}

bool AppSettings::SaveSettings()
{
    // Starting from the current record keeps the fields that are not written below, such as the
    // home location.
    Preferences p = CurrentPrefs();
    p.Use12HourFormat = prop("RbTwelveHour", "checked").toBool();
    p.Unit = prop("RbUSUnits", "checked").toBool() ? Units::US : Units::Metric;
    p.ForegroundColor = selectedColor("CmbForegroundColor", p.ForegroundColor);
    p.WeatherIconColor = selectedColor("CmbWeatherIconColor", p.WeatherIconColor);
    // Opacity is a fraction, so it is held between 0 and 1 whatever the slider reports.
    p.ForegroundOpacity = std::clamp(prop("SliderForegroundOpacity", "value").toDouble(), 0.0, 1.0);
    p.BackgroundOpacity = std::clamp(prop("SliderBackgroundOpacity", "value").toDouble(), 0.0, 1.0);
    p.ShowSeconds = prop("TsShowSeconds", "checked").toBool();
    p.ShowFullDate = prop("TsShowFullDate", "checked").toBool();
    p.ShowWeather = prop("TsShowWeather", "checked").toBool();
    p.FadeInAlarmVolume = prop("TsFadeInVolume", "checked").toBool();
    p.IsAutoDismissEnabled = prop("TsIsAutoDismissEnabled", "checked").toBool();
    p.PlaySleepMusic = prop("TsPlaySleepMusic", "checked").toBool();
    p.ShuffleSleepMusic = prop("TsShuffleSleepMusic", "checked").toBool();
    // At least 1 is stored, even if the control gives 0. The durations below have no such floor
    // and may be 0.
    p.ImageChangeDelay = std::max(1u, number("NudImageChangeDelay"));
    p.AlarmFadeInDuration = number("NudAlarmVolumeFadeInDuration");
    p.AutoDismissAlarmAfterSecs = number("NudDismissAlarmAfterDuration");
    p.SleepInTime = number("NudSleepInDuration");

    const bool music = prop("RbMusic", "checked").toBool();
    p.SleepTo = music ? SleepTo::Music : SleepTo::Radio;
    // Only the chosen kind's field is written. Switching to radio keeps the stored playlist for a
    // later switch back, and an index outside the list keeps the old value.
    if (music) {
        const int i = prop("CmbSleepMusicPlaylist", "currentIndex").toInt();
        if (i >= 0 && i < m_playlists.size()) p.SleepPlaylist = m_playlists[i];
    } else {
        const int i = prop("CmbSleepRadioStation", "currentIndex").toInt();
        // The id is stored as text, so station 12 becomes "12"; FillSleepRadioList parses it back
        // into a number.
        if (i >= 0 && i < RadioStations().size()) p.SleepRadioStationId = QString::number(RadioStations()[i].StationId);
    }

    p.ShowFeeds = prop("TsShowFeeds", "checked").toBool();
    // With feeds off, the type, address, category and intervals keep their stored values, so
    // switching feeds on again brings them back.
    if (p.ShowFeeds) {
        const int index = prop("CmbFeedType", "currentIndex").toInt();
        p.FeedType = IndexToFeedType(index);
        // Only the field belonging to the chosen type is taken over. An address typed under
        // another type is not saved.
        if (index == NewsHeadlinesIndex) {
            const int c = prop("CmbRSSFeedCategories", "currentIndex").toInt();
            if (c >= 0 && c < NewsCategories().size()) p.RSSFeedCategoryId = NewsCategories()[c].Id;
        } else if (index == CustomFeedIndex) {
            p.CustomRSSFeedUrl = prop("TxtCustomFeedUrl", "text").toString().trimmed();
        }
        p.FeedChangeDelay = std::max(1u, number("NudFeedChangeDelay"));
        p.OnlineFeedRefreshInterval = std::max(1u, number("NudFeedRefreshInterval"));
    }
    return StorePreferences(p);
}

void AppSettings::ResetSettings_OnClick() { ResetSettings(); }

// Stores the defaults in place of the whole record and closes the view after the message is
// dismissed. The controls are not filled again, since the view goes away.
QCoro::Task<> AppSettings::ResetSettings()
{
    QPointer<AppSettings> self(this);
    if (!StorePreferences(PreferenceOps::CreateDefaultPreferences())) co_return;
    co_await App::ShowMessageAndWaitTillDismissed(ResetTitle, ResetContent);
    if (self) CloseView();
}

// ---- feeds ----

// The panel of the type in the box shows with the options, also when the view opened with feeds off.
void AppSettings::TsShowFeeds_Toggled()
{
    const bool on = prop("TsShowFeeds", "checked").toBool();
    setProp("OptionsGrid", "visible", on);
    if (on) showFeedPanel(prop("CmbFeedType", "currentIndex").toInt());
}

void AppSettings::showFeedPanel(int index) const
{
    // At most one panel is visible. An index of -1 hides all three.
    setProp("BuiltInRSSFeedGrid", "visible", index == NewsHeadlinesIndex);
    setProp("CustomRSSFeedGrid", "visible", index == CustomFeedIndex);
    setProp("FacebookFeedGrid", "visible", index == SocialNetworkIndex);
}

void AppSettings::SetFeedControlsVisibility()
{
    // The switch is read from the control, but the panel below comes from the stored type, so this
    // suits the moment after loading and not a change made by the user.
    setProp("OptionsGrid", "visible", prop("TsShowFeeds", "checked").toBool());
    // Chosen also while feeds are off, so that switching them on shows it.
    showFeedPanel(FeedTypeToIndex(CurrentPrefs().FeedType));
    setProp("TbValidationMsg", "visible", false);
}

void AppSettings::CmbFeedType_SelectionChanged() { showFeedPanel(prop("CmbFeedType", "currentIndex").toInt()); }

void AppSettings::BtnValidateCustomFeedUrl_Click() { ValidateCustomFeedUrl(); }

void AppSettings::showValidationMessage(const QString& key, const QString& colorName)
{
    // Sets the text and colour only; ValidateCustomFeedUrl makes the message visible once the
    // progress ring has stopped.
    setProp("TbValidationMsg", "text", text(key));
    setProp("TbValidationMsg", "color", Helpers::ColorUtil::GetColorFromName(colorName, QStringLiteral("White")));
}

QCoro::Task<> AppSettings::ValidateCustomFeedUrl()
{
    const QString address = prop("TxtCustomFeedUrl", "text").toString().trimmed();
    // A check already under way keeps a second one from starting, so two results cannot overwrite
    // each other.
    if (address.isEmpty() || m_validating) co_return;
    QPointer<AppSettings> self(this);
    m_validating = true;
    setProp("ValidationProgressRing", "running", true);
    setProp("BtnValidateCustomFeedUrl", "enabled", false);
    setProp("TbValidationMsg", "visible", false);
    // The reader refuses an address that is not absolute http(s) without a request.
    std::optional<RSS::Models::RSSFeedList> items;
    try {
        items = co_await RSS::RSSApi::GetCustomRSSFeed(address);
    } catch (const std::exception& e) {
        qCWarning(Platform::Log::Feeds(), "settings: the feed check failed: %s", e.what());
    }
    if (!self) co_return;
    // Success needs at least one item. An exception, no list and an empty list all show the error
    // message.
    if (items && !items->isEmpty()) showValidationMessage(QStringLiteral("LblFeedValidationSuccessMsg"), QStringLiteral("White"));
    else showValidationMessage(QStringLiteral("LblFeedValidationErrorMsg"), QStringLiteral("DarkOrange"));
    setProp("ValidationProgressRing", "running", false);
    setProp("TbValidationMsg", "visible", true);
    setProp("BtnValidateCustomFeedUrl", "enabled", true);
    // Cleared before the signal, so a receiver can start another check straight away.
    m_validating = false;
    emit ValidationFinished();
}

// ---- social network ----

void AppSettings::BtnFacebook_OnClick() { ToggleFacebookLogin(); }

// Logs out when a user is logged in and logs in otherwise. The button's text follows the resulting
// state, and FacebookFinished is emitted after a failure too, as long as the view exists.
QCoro::Task<> AppSettings::ToggleFacebookLogin()
{
    QPointer<AppSettings> self(this);
    try {
        if (FBApi::FB::IsUserLoggedIn()) {
            FBApi::FB::Logout();
            setProp("BtnFacebook", "text", LoginText);
        } else {
            co_await FBApi::FB::Login(FacebookAppId(), FacebookAppSecret());
            // The login state is asked again, because a login can return without a user being
            // logged in; the button then keeps its text.
            if (self && FBApi::FB::IsUserLoggedIn()) setProp("BtnFacebook", "text", LogoutText);
        }
    } catch (const std::exception& e) {
        qCWarning(Platform::Log::Feeds(), "settings: the login failed: %s", e.what());
    }
    if (self) emit FacebookFinished();
}

// ---- sleep music ----

void AppSettings::RbSleepToMusic_OnChecked() { FillSleepMusicList(); }

QCoro::Task<> AppSettings::FillSleepMusicList()
{
    QPointer<AppSettings> self(this);
    setProp("CmbSleepRadioStation", "visible", false);
    setProp("CmbSleepMusicPlaylist", "visible", true);
    QStringList names;
    bool exists = false;
    // Copied before the first wait, so the search uses one name even if the preferences change
    // meanwhile.
    const QString wanted = CurrentPrefs().SleepPlaylist;
    try {
        names = co_await AlarmOps::MusicOps::GetAllPlaylistNames();
        if (hasText(wanted)) exists = co_await AlarmOps::MusicOps::PlaylistExists(wanted);
    } catch (const std::exception& e) {
        qCWarning(Platform::Log::Media(), "settings: reading the music playlists failed: %s", e.what());
    }
    if (!self) co_return;
    // The names go into m_playlists and the box's model in the same uninterrupted stretch, so
    // SaveSettings can use the box's index on m_playlists.
    m_playlists = names;
    // The first playlist is the fallback when the stored one is blank, gone or could not be
    // checked; -1 means there are no playlists.
    int selected = names.isEmpty() ? -1 : 0;
    if (exists) {
        // Case is ignored, so a stored "Night" still selects a playlist listed as "night".
        const auto it = std::find_if(names.cbegin(), names.cend(),
                                     [&](const QString& n) { return n.compare(wanted, Qt::CaseInsensitive) == 0; });
        if (it != names.cend()) selected = int(it - names.cbegin());
    }
    setProp("CmbSleepMusicPlaylist", "model", names);
    setProp("CmbSleepMusicPlaylist", "currentIndex", selected);
}

void AppSettings::RbSleepToRadio_OnChecked() { FillSleepRadioList(); }

void AppSettings::FillSleepRadioList()
{
    setProp("CmbSleepMusicPlaylist", "visible", false);
    setProp("CmbSleepRadioStation", "visible", true);
    const auto& stations = RadioStations();
    QStringList names;
    for (const auto& s : stations) names << s.StationName;
    setProp("CmbSleepRadioStation", "model", names);
    // As with the playlists, the first station stands in when the stored one cannot be found.
    int selected = stations.isEmpty() ? -1 : 0;
    const QString wanted = CurrentPrefs().SleepRadioStationId;
    Platform::Log::Guard(Platform::Log::Media(), "finding the sleep station", [&] {
        bool isNumber = false;
        const qint32 id = wanted.toInt(&isNumber);
        // The number check matters because toInt gives 0 for text that is not a number, and that 0
        // could match a station's id. Leaving here keeps the fallback selection.
        if (!isNumber || !AlarmOps::RadioOps::StationExists(wanted)) return;
        for (int i = 0; i < stations.size(); ++i) {
            if (stations[i].StationId == id) {
                selected = i;
                break;
            }
        }
    });
    setProp("CmbSleepRadioStation", "currentIndex", selected);
}

} // namespace Velmora::Views::SubViews
