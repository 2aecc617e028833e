#pragma once
#include "AlarmOps/Models/WorldClock.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace Platform { class CompositeValue; class LocalSettings; }

namespace AlarmOps::Ops {

// The world clocks in the local settings: one composite per clock under "WC" + its id, holding
// "ClockId", "TimeZoneId", "CityName", "CountryCode", "CurrencyCode" (strings; a null field is
// left out). No cache: every read goes to the container.
class WorldClockOps {
public:
    static Platform::LocalSettings& LocalSettings();

    // Every stored clock, in the container's key order; never null. A damaged record (not a
    // composite, or without "ClockId", "TimeZoneId" or "CityName") is left out and logged once
    // with its key; the other clocks are still read. Container failures reach the caller.
    static std::vector<std::unique_ptr<Models::WorldClock>> GetAllClocks();
    // Platform::NotFoundError when the id is not stored, FormatError when its record is damaged.
    static std::unique_ptr<Models::WorldClock> GetClockById(const QString& clockId);
    // Gives the clock a new free id (written into its ClockId) and stores it.
    static void CreateClock(Models::WorldClock& clock);
    // Stores the clock under "WC" + its ClockId, creating or overwriting its entries.
    static void UpdateClock(const Models::WorldClock& clock);
    // Removes "WC" + its ClockId; nothing happens when it is not stored.
    static void DeleteClock(const Models::WorldClock& clock);
    // NEW YORK, LONDON and TOKYO, created in that order.
    static void CreateDefaultClocks();
    static bool ClockExists(const QString& storageKey);
    static QString GetClockStorageKey(const QString& clockId);
    // Platform::FormatError for a damaged record.
    static std::unique_ptr<Models::WorldClock> MapCompositeToClock(const Platform::CompositeValue& composite);
    static void SaveClockComposite(const Models::WorldClock& clock, const QString& storageKey);

    // Tests: the source of the uniform numbers in [0, 1) that new ids are drawn from (empty: the
    // system's random generator).
    static void SetRandomSourceForTesting(std::function<double()> source);
};

} // namespace AlarmOps::Ops
