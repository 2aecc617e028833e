/*
 * Drives the world-clocks view: a load reads the stored clocks, hands them to a fresh collection
 * object, fills in their times, then fills weather and rates from the cache or over the network
 * and stores a complete result. The collection's identity is what ties the coroutines together:
 * each fetch carries the collection it began with and compares it with the one shown after a wait.
 * Saving and deleting change the store first and then run the same load. Apart from loads, a
 * shared timer refreshes the times alone, with no network traffic.
 */
#include "AlarmOps/ViewModels/WorldClockViewModel.h"

#include "AlarmOps/G.h"
#include "AlarmOps/LocalSettingsOps.h"
#include "AlarmOps/Models/C.h"
#include "AlarmOps/Models/Preferences.h"
#include "AlarmOps/Ops/CurrencyOps.h"
#include "AlarmOps/Ops/WorldClockOps.h"
#include "AlarmOps/PreferenceOps.h"
#include "Helpers/ClockTimer.h"
#include "Helpers/CsvOps.h"
#include "Helpers/Utility.h"
#include "Platform/Clock.h"
#include "Platform/DateTimeFormatter.h"
#include "Platform/Log.h"
#include "Platform/ServiceSettings.h"
#include "TimeZone/TimeZoneApi.h"
#include "Weather/WeatherApi.h"

#include <QSet>

namespace AlarmOps::ViewModels {

using Models::WorldClock;
using Ops::WorldClockOps;

namespace {

// Logs the first message for each distinct text in what and drops later ones, even when message
// differs. An unknown time zone fails again at each minute's refresh, so without this the log
// would gain the same line every minute.
void warnOnce(const QString& what, const char* message)
{
    static QSet<QString> told;
    if (told.contains(what)) return;
    told.insert(what);
    qCWarning(Platform::Log::World(), "%s: %s", qPrintable(what), message);
}

// Translates between two separate enums; whatever is not Metric becomes US.
Weather::Enums::Units unitsOf(const WorldClockViewModel::PrefsPtr& prefs)
{
    return prefs->Unit == Models::Enums::Units::Metric ? Weather::Enums::Units::Metric : Weather::Enums::Units::US;
}

bool isBlank(const QString& s) { return s.trimmed().isEmpty(); }

// The currency of the home country; null when there is none or the table cannot be read.
QString homeCurrencyCode()
{
    // A failed lookup ends as a null string, which rateExpected and fetchCurrency treat as blank:
    // no rate is expected and none is requested.
    try {
        return Helpers::CsvOps::GetCurrencyCodeForCountry(G::HomeCountryCode);
    } catch (const std::exception& e) {
        qCWarning(Platform::Log::World(), "The home currency cannot be read: %s", e.what());
        return {};
    }
}

// A value that cannot be had at all (no service set up, a country without a currency of its own)
// is shown as "-NA-" but is not a failure to ask again for at every opening.
bool weatherExpected()
{
    using Weather::WeatherApi;
    return !isBlank(WeatherApi::ApiKey()) && !isBlank(Platform::ServiceSettings::Value(WeatherApi::WWOUrlSetting));
}

// The caller passes the home currency in, so checking a whole list needs one table lookup instead
// of one per clock.
bool rateExpected(const WorldClock& clock, const QString& homeCurrency)
{
    return !isBlank(homeCurrency) && !isBlank(clock.CurrencyCode)
        && !isBlank(Platform::ServiceSettings::Value(Ops::CurrencyOps::ConverterBaseUrlKey));
}

} // namespace

WorldClockViewModel::WorldClockViewModel(QObject* parent) : BindableBase(parent)
{
    // The preferences must be set before any clock is formatted, since _prefs is dereferenced
    // there without a null test. UpdateTime below handles just the home time at this point,
    // because no collection exists yet.
    _prefs = G::Prefs ? G::Prefs : std::make_shared<Models::Preferences>(PreferenceOps::CreateDefaultPreferences());
    UpdateTime();
    connect(&Timer(), &Helpers::ClockTimer::Tick, this, &WorldClockViewModel::Timer_Tick);
    Timer().Start();
}

WorldClockViewModel::~WorldClockViewModel() = default;

Helpers::ClockTimer& WorldClockViewModel::Timer()
{
    // Created at first use and never deleted, so it outlives the view models connected to it. A
    // view model's own connection ends with the view model, as it is the receiver, while the timer
    // keeps running.
    static auto* timer = new Helpers::ClockTimer(1000, Helpers::ClockTimer::Phase::WallClock);
    return *timer;
}

const Platform::DateTimeFormatter& WorldClockViewModel::LongDateFormatter()
{
    static const Platform::DateTimeFormatter formatter(Models::C::FullDateFormat);
    return formatter;
}

QVariantList WorldClockViewModel::ClockObjects() const
{
    QVariantList list;
    list.reserve(_clocks.size());
    // The variants hold plain QObject pointers and own nothing; they are valid no longer than the
    // collection that parents the clocks.
    for (WorldClock* c : _clocks) list.append(QVariant::fromValue<QObject*>(c));
    return list;
}

void WorldClockViewModel::setBusy(bool busy)
{
    // Listeners come in two kinds: SetProperty serves those of PropertyChanged, the Qt signal
    // serves the markup's binding.
    if (SetProperty(_isBusy, busy, QStringLiteral("IsBusy"))) emit isBusyChanged();
}

void WorldClockViewModel::setClocks(std::vector<std::unique_ptr<WorldClock>> clocks)
{
    QObject* old = _collection;
    // The new collection is allocated while the old one still exists, so their addresses differ
    // and a running load can tell that it was replaced.
    _collection = new QObject(this);
    _clocks.clear();
    for (auto& clock : clocks) {
        WorldClock* c = clock.release();
        // Ownership passes from the unique_ptr to the collection object, so deleting the
        // collection deletes its clocks. The entries of _clocks are therefore plain pointers that
        // nobody else may delete.
        c->setParent(_collection);
        _clocks.append(c);
    }
    OnPropertyChanged(QStringLiteral("Clocks"));
    emit clocksChanged();
    // The markup lets go of the old items first.
    if (old) old->deleteLater();
}

bool WorldClockViewModel::current(const QPointer<WorldClockViewModel>& self, const Collection& collection)
{
    // The order matters: self must be alive before its _collection is read. Testing collection for
    // null as well covers a destroyed collection, whose QPointer has been cleared.
    return self && collection && self->_collection == collection.data();
}

// ---- loading --------------------------------------------------------------------------------

QCoro::Task<> WorldClockViewModel::LoadDataForView()
{
    QPointer<WorldClockViewModel> self(this);
    try {
        auto clocks = WorldClockOps::GetAllClocks();
        if (clocks.empty()) {
            WorldClockOps::CreateDefaultClocks();
            clocks = WorldClockOps::GetAllClocks();
        }
        setClocks(std::move(clocks));
    } catch (const std::exception& e) {
        qCWarning(Platform::Log::World(), "The world clocks cannot be read: %s", e.what());
        setClocks({});
    }
    // Taken after setClocks, so it names this load's own collection; taken earlier it would name
    // the previous one and the load would stop itself.
    const Collection collection(_collection);
    UpdateTime();
    setBusy(true);
    UpdateForeignCitiesTime();
    co_await UpdateForeignCitiesData();
    // A replaced load leaves without clearing IsBusy, because the flag now belongs to the newer
    // load. Example: load A waits for weather, a save starts load B, A wakes up here and returns,
    // and the view stays busy until B ends.
    if (!current(self, collection)) co_return;
    setBusy(false);
    emit LoadCompleted();
}

QCoro::Task<> WorldClockViewModel::SaveClock(WorldClock* clock)
{
    if (!clock) co_return;
    QPointer<WorldClockViewModel> self(this);
    const bool stored = Platform::Log::Guard(Platform::Log::World(), "Saving the world clock", [clock] {
        if (clock->ClockId.isEmpty())
            WorldClockOps::CreateClock(*clock);
        else
            WorldClockOps::UpdateClock(*clock);
    });
    // On failure the view keeps the clocks it has. On success the reload schedules the old
    // collection for deletion, so a clock taken from Clocks() must not be used by the caller
    // afterwards.
    if (!stored) co_return;
    co_await LoadDataForView();
}

QCoro::Task<> WorldClockViewModel::DeleteClock(WorldClock* clock)
{
    if (!clock || clock->ClockId.isEmpty()) co_return;
    const bool removed = Platform::Log::Guard(Platform::Log::World(), "Deleting the world clock",
                                              [clock] { WorldClockOps::DeleteClock(*clock); });
    if (!removed) co_return;
    co_await LoadDataForView();
}

// ---- time -----------------------------------------------------------------------------------

void WorldClockViewModel::Timer_Tick()
{
    if (Platform::Clock::Current().Now().time().second() == 0) UpdateTime();
}

void WorldClockViewModel::UpdateTime()
{
    const QDateTime now = Platform::Clock::Current().Now();
    const QString time = Helpers::Utility::ConvertDateTimeToHHMMTime(now, true);
    const QString date = LongDateFormatter().Format(now);
    if (SetProperty(_homeTime, time, QStringLiteral("HomeTime"))) emit homeTimeChanged();
    if (SetProperty(_homeDate, date, QStringLiteral("HomeDate"))) emit homeDateChanged();
    // Before the first load there is no collection, hence no clock to refresh.
    if (_collection) UpdateForeignCitiesTime();
}

void WorldClockViewModel::UpdateForeignCitiesTime()
{
    for (WorldClock* clock : std::as_const(_clocks)) {
        try {
            // The zone's own wall date and time, formatted as a local one of the device.
            const QDateTime t = TimeZone::TimeZoneApi::GetCurrentTimeInTimeZone(clock->TimeZoneId);
            // Both texts are worked out before either is set, so an exception cannot leave a new
            // time beside an old date; the handler replaces both.
            const QString time = Helpers::Utility::ConvertDateTimeToHHMMTime(t, _prefs->Use12HourFormat);
            const QString date = LongDateFormatter().Format(t);
            clock->SetCurrentTime(time);
            clock->SetCurrentDate(date);
        } catch (const std::exception& e) {
            warnOnce(QStringLiteral("The time in zone '%1'").arg(clock->TimeZoneId), e.what());
            clock->SetCurrentTime(NotAvailable);
            clock->SetCurrentDate(NotAvailable);
        }
    }
    OnPropertyChanged(QStringLiteral("Clocks"));
}

// ---- weather and rates ----------------------------------------------------------------------

QCoro::Task<> WorldClockViewModel::UpdateForeignCitiesData()
{
    QPointer<WorldClockViewModel> self(this);
    const Collection collection(_collection);
    bool fetched = false;
    if (LocalSettingsOps::CanRefreshWorldClocksData()) {
        // False means that the view model may be gone, so the coroutine returns without touching a
        // member.
        if (!co_await fetchOnline(collection)) co_return;
        fetched = true;
    } else {
        applyCache();
        // Must precede the loop, as lacksData judges the rates by this field.
        _homeCurrency = homeCurrencyCode();
        for (WorldClock* clock : std::as_const(_clocks)) {
            if (!lacksData(*clock)) continue;
            if (!co_await fetchOnline(collection)) co_return;
            fetched = true;
            // One fetch covers all clocks, so the first one lacking data is enough. Leaving the
            // loop also matters because _clocks should not be iterated further after a wait.
            break;
        }
    }
    // Values that came wholly from the cache are not written back.
    if (fetched) cacheIfComplete();
    OnPropertyChanged(QStringLiteral("Clocks"));
}

QCoro::Task<bool> WorldClockViewModel::fetchOnline(Collection collection)
{
    QPointer<WorldClockViewModel> self(this);
    if (!co_await fetchWeather(collection)) co_return false;
    // A true result from fetchWeather includes the test that self is alive, so it can be
    // dereferenced here.
    if (!co_await self->fetchCurrency(collection)) co_return false;
    co_return true;
}

void WorldClockViewModel::applyCache()
{
    std::vector<std::unique_ptr<WorldClock>> cached;
    try {
        if (const auto json = LocalSettingsOps::GetCachedWorldClocksData()) cached = WorldClock::FromJson(*json);
    } catch (const std::exception& e) {
        // Unreadable: as if nothing were cached, so everything is fetched again.
        qCWarning(Platform::Log::World(), "The cached world clocks cannot be read: %s", e.what());
        cached.clear();
    }
    const auto units = unitsOf(_prefs);
    for (WorldClock* clock : std::as_const(_clocks)) {
        for (const auto& c : cached) {
            // All three must match, so an edited clock does not inherit its former place's data.
            // Example: a clock moved from Paris to Tokyo keeps its ClockId but finds no match,
            // still lacks data, and triggers a fetch.
            if (c->ClockId != clock->ClockId || c->CityName != clock->CityName || c->TimeZoneId != clock->TimeZoneId) continue;
            clock->Temperature = c->Temperature;
            clock->SetWeatherIconCode(c->WeatherIconCode());
            // The text is rebuilt from the stored number instead of copied, so a change of unit
            // since caching shows at once.
            clock->SetDisplayTemperature(Weather::WeatherApi::GetTemperatureDisplayString(c->Temperature, units));
            clock->SetCurrencyExchange(c->CurrencyExchange());
        }
    }
}

// Decides both whether cached data suffices and whether fetched data may be cached. A clock
// without a currency shows "-NA-" as its rate yet does not count as lacking it, because
// rateExpected is false for it.
bool WorldClockViewModel::lacksData(const WorldClock& clock) const
{
    if (weatherExpected()
        && (clock.WeatherIconCode().isEmpty() || clock.WeatherIconCode() == NotAvailable
            || clock.DisplayTemperature() == NotAvailable))
        return true;
    // A clock without a rate yet (new, or its city or zone changed) lacks it like a failed one.
    return rateExpected(clock, _homeCurrency) && (clock.CurrencyExchange().isEmpty() || clock.CurrencyExchange() == NotAvailable);
}

void WorldClockViewModel::cacheIfComplete()
{
    std::vector<const WorldClock*> list;
    for (const WorldClock* clock : std::as_const(_clocks)) {
        // One gap keeps the whole list out of the cache: with three clocks and one failed rate,
        // none of the three is stored.
        if (lacksData(*clock)) return;   // a failed value is fetched again next time
        list.push_back(clock);
    }
    Platform::Log::Guard(Platform::Log::World(), "Caching the world clocks",
                         [&list] { LocalSettingsOps::CacheWorldClocksData(WorldClock::ToJson(list)); });
}

// Runs the weather step alone for the collection now shown; the outcome is dropped and nothing is
// cached.
QCoro::Task<> WorldClockViewModel::GetOnlineForeignCitiesWeather() { co_await fetchWeather(Collection(_collection)); }

QCoro::Task<> WorldClockViewModel::GetOnlineForeignCitiesCurrency() { co_await fetchCurrency(Collection(_collection)); }

QCoro::Task<bool> WorldClockViewModel::fetchWeather(Collection collection)
{
    using Weather::WeatherApi;
    QPointer<WorldClockViewModel> self(this);
    const auto units = unitsOf(_prefs);
    // A copy of guarded pointers, because a load started during a wait replaces _clocks and later
    // deletes its clocks; a deleted one then reads as null here.
    const QList<QPointer<WorldClock>> clocks(_clocks.cbegin(), _clocks.cend());
    for (const QPointer<WorldClock>& clock : clocks) {
        if (!current(self, collection) || !clock) co_return false;
        std::optional<Weather::Models::CurrentConditionOverview> overview;
        bool failed = false;
        try {
            overview = co_await WeatherApi::GetCurrentConditionsOverview(
                Weather::Enums::WeatherProvider(int(Models::C::WProvider)), Weather::Enums::GeoLookupType::CityCountry,
                QString(), QString(), clock->CityName, clock->CountryCode, WeatherApi::ApiKey(), QString());
        } catch (const std::exception& e) {
            failed = true;
            // The exception may arrive after the clock was destroyed, so CityName is read only
            // once it is known to exist.
            if (current(self, collection) && clock)
                qCWarning(Platform::Log::World(), "The weather of %s cannot be had: %s", qPrintable(clock->CityName), e.what());
        }
        // The view went away or loaded anew while the reply was on its way: nothing is touched.
        if (!current(self, collection) || !clock) co_return false;
        if (overview && !failed) {
            clock->SetWeatherIconCode(overview->WeatherIconCode);
            clock->Temperature = overview->CurrentTemperature;
            clock->SetDisplayTemperature(WeatherApi::GetTemperatureDisplayString(overview->CurrentTemperature, units));
        } else {
            // Reached both on an exception and on a reply without data. The number in Temperature
            // is left alone; the "-NA-" text is what marks the clock as lacking weather.
            clock->SetWeatherIconCode(QString(QLatin1String("")));
            clock->SetDisplayTemperature(NotAvailable);
        }
    }
    if (self) self->OnPropertyChanged(QStringLiteral("Clocks"));
    co_return current(self, collection);
}

QCoro::Task<bool> WorldClockViewModel::fetchCurrency(Collection collection)
{
    QPointer<WorldClockViewModel> self(this);
    _homeCurrency = homeCurrencyCode();
    // Copied, like the reverse setting below, so that the loop reads no member of a view model
    // that may vanish during a wait, and all clocks use the same home currency.
    const QString home = _homeCurrency;
    if (isBlank(home)) co_return current(self, collection);   // every rate stays as it was
    const bool reverse = _prefs->ShowExchangeRateInReverse;
    const QList<QPointer<WorldClock>> clocks(_clocks.cbegin(), _clocks.cend());
    for (const QPointer<WorldClock>& clock : clocks) {
        if (!current(self, collection) || !clock) co_return false;
        if (isBlank(clock->CurrencyCode)) {
            // No currency of its own: there is no rate to ask for.
            clock->SetCurrencyExchange(NotAvailable);
            continue;
        }
        const auto rate = co_await Ops::CurrencyOps::GetGoogleExchangeRates(1, home, clock->CurrencyCode);
        if (!current(self, collection) || !clock) co_return false;
        // Starting from "-NA-" covers two failures at once: no rate returned, and a rate that
        // cannot be formatted.
        QString text = NotAvailable;
        if (rate) {
            try {
                text = Helpers::Utility::GetFormattedExchangeRate(*rate, reverse);
            } catch (const std::exception& e) {
                qCWarning(Platform::Log::World(), "The rate %s for %s cannot be shown: %s", qPrintable(rate->TargetCurrencyValue),
                          qPrintable(clock->CurrencyCode), e.what());
            }
        }
        clock->SetCurrencyExchange(text);
    }
    if (self) self->OnPropertyChanged(QStringLiteral("Clocks"));
    co_return current(self, collection);
}

} // namespace AlarmOps::ViewModels
