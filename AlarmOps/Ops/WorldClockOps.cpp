/*
 * Stores world clocks as composites in the local settings and turns them back into WorldClock
 * objects. Writing goes through SaveClockComposite and reading through MapCompositeToClock, so
 * these two must agree on keys and on which fields are required. CreateClock picks the id that the
 * storage key is built from; updating and deleting rely on that id being set. The only state held
 * here is the replaceable random source and the set of keys already warned about.
 */
#include "AlarmOps/Ops/WorldClockOps.h"

#include "AlarmOps/Models/C.h"
#include "Platform/Errors.h"
#include "Platform/LocalSettings.h"
#include "Platform/Log.h"
#include "Platform/PropertyValue.h"

#include <QRandomGenerator>
#include <QSet>
#include <cmath>

namespace AlarmOps::Ops {

using Models::C;
using Models::WorldClock;
using Platform::CompositeValue;
using Platform::PropertyValue;

namespace {

std::function<double()>& randomSource()
{
    // A function-local static is built on first use, so it does not depend on the initialization
    // order of other files. The reference returned lets SetRandomSourceForTesting replace it.
    static std::function<double()> source;
    return source;
}

double drawUniform()
{
    if (randomSource()) return randomSource()();
    return QRandomGenerator::global()->generateDouble();
}

// The text of a stored entry; null when absent. A composite where text belongs is damage.
QString entryText(const CompositeValue& c, const QString& key, bool required)
{
    // A value that is present but empty is treated like a missing key: an error for a required
    // field, a null text otherwise.
    const auto v = c.Lookup(key);
    if (!v || v->IsEmpty()) {
        if (required) throw Platform::FormatError(QStringLiteral("the world clock has no ") + key);
        return {};
    }
    if (v->GetType() == PropertyValue::Type::Composite)
        throw Platform::FormatError(QStringLiteral("the world clock's ") + key + QStringLiteral(" is not a text"));
    return v->ToString();
}

void warnOnce(const QString& key, const char* what)
{
    // GetAllClocks reads the container afresh each time, so without this set a damaged record
    // would be logged on every call. A key stays silent afterwards even if its reason changes.
    static QSet<QString> warned;
    if (warned.contains(key)) return;
    warned.insert(key);
    qCWarning(Platform::Log::World(), "the world clock %s is left out: %s", qPrintable(key), what);
}

} // namespace

Platform::LocalSettings& WorldClockOps::LocalSettings() { return Platform::LocalSettings::Current(); }

std::vector<std::unique_ptr<WorldClock>> WorldClockOps::GetAllClocks()
{
    std::vector<std::unique_ptr<WorldClock>> clocks;
    for (const auto& entry : LocalSettings().EntriesWithKeyContaining({C::WorldClockStorageKeyPrefix})) {
        // The try sits inside the loop so that a damaged record costs only itself. The listing
        // call is outside it, so a failure there reaches the caller.
        try {
            const PropertyValue value = entry.Value();
            if (value.GetType() != PropertyValue::Type::Composite)
                throw Platform::FormatError(QStringLiteral("not a composite value"));
            clocks.push_back(MapCompositeToClock(value.GetComposite()));
        } catch (const Platform::PlatformError& e) {
            warnOnce(entry.Key, e.what());
        }
    }
    return clocks;
}

std::unique_ptr<WorldClock> WorldClockOps::GetClockById(const QString& clockId)
{
    const QString key = GetClockStorageKey(clockId);
    const PropertyValue value = LocalSettings().At(key);
    if (value.GetType() != PropertyValue::Type::Composite)
        throw Platform::FormatError(QStringLiteral("the world clock ") + key + QStringLiteral(" is not a composite value"));
    return MapCompositeToClock(value.GetComposite());
}

void WorldClockOps::CreateClock(WorldClock& clock)
{
    QString key;
    // Draws until the id is free. With r in [0, 1) the result runs from 0 to 99999999: 0.25 gives
    // "25000000" and 0 gives "0", without leading zeros. A test source must eventually yield an
    // unused number, or the loop does not end.
    do {
        const double r = drawUniform();
        clock.ClockId = QString::number(static_cast<qint64>(std::floor(r * 100000000.0)));
        key = GetClockStorageKey(clock.ClockId);
    } while (ClockExists(key));
    SaveClockComposite(clock, key);
}

// The ClockId must already be set, as CreateClock does, because it alone determines the storage
// key.
void WorldClockOps::UpdateClock(const WorldClock& clock) { SaveClockComposite(clock, GetClockStorageKey(clock.ClockId)); }

void WorldClockOps::DeleteClock(const WorldClock& clock)
{
    const QString key = GetClockStorageKey(clock.ClockId);
    if (ClockExists(key)) LocalSettings().Remove(key);
}

void WorldClockOps::CreateDefaultClocks()
{
    struct Default {
        const char* city;
        const char* zone;
        const char* country;
        const char* currency;
    };
    static constexpr Default defaults[] = {
        {"NEW YORK", "America/New_York", "US", "USD"},
        {"LONDON", "Europe/London", "GB", "GBP"},
        {"TOKYO", "Asia/Tokyo", "JP", "JPY"},
    };
    // CreateClock draws a new id each time, so calling this again adds a second set of the three
    // cities instead of replacing the first.
    for (const Default& d : defaults) {
        WorldClock clock;
        clock.CityName = QString::fromLatin1(d.city);
        clock.TimeZoneId = QString::fromLatin1(d.zone);
        clock.CountryCode = QString::fromLatin1(d.country);
        clock.CurrencyCode = QString::fromLatin1(d.currency);
        CreateClock(clock);
    }
}

// Expects the full key from GetClockStorageKey, not the bare id.
bool WorldClockOps::ClockExists(const QString& storageKey) { return LocalSettings().HasKey(storageKey); }

QString WorldClockOps::GetClockStorageKey(const QString& clockId) { return C::WorldClockStorageKeyPrefix + clockId; }

std::unique_ptr<WorldClock> WorldClockOps::MapCompositeToClock(const CompositeValue& composite)
{
    auto clock = std::make_unique<WorldClock>();
    // The first three fields are required, and the first one missing is named in the error.
    // Country and currency may be absent and then stay null, as do the live display texts, which
    // are not stored.
    clock->ClockId = entryText(composite, C::ClockIdKey, true);
    clock->TimeZoneId = entryText(composite, C::TimeZoneIdKey, true);
    clock->CityName = entryText(composite, C::CitNameKey, true);
    clock->CountryCode = entryText(composite, C::CountryCodeKey, false);
    clock->CurrencyCode = entryText(composite, C::CurrencyCodeKey, false);
    return clock;
}

void WorldClockOps::SaveClockComposite(const WorldClock& clock, const QString& storageKey)
{
    // Starting from the stored composite keeps entries under keys other than the five written
    // below. A stored value of another type is replaced entirely.
    CompositeValue composite;
    if (const auto existing = LocalSettings().Lookup(storageKey);
        existing && existing->GetType() == PropertyValue::Type::Composite)
        composite = existing->GetComposite();
    // A null field is stored as no entry (an empty value removes the key).
    composite.Insert(C::ClockIdKey, PropertyValue::FromString(clock.ClockId));
    composite.Insert(C::TimeZoneIdKey, PropertyValue::FromString(clock.TimeZoneId));
    composite.Insert(C::CitNameKey, PropertyValue::FromString(clock.CityName));
    composite.Insert(C::CountryCodeKey, PropertyValue::FromString(clock.CountryCode));
    composite.Insert(C::CurrencyCodeKey, PropertyValue::FromString(clock.CurrencyCode));
    LocalSettings().Insert(storageKey, PropertyValue::FromComposite(composite));
}

void WorldClockOps::SetRandomSourceForTesting(std::function<double()> source) { randomSource() = std::move(source); }

} // namespace AlarmOps::Ops
