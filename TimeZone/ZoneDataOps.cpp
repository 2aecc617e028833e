/*
 * Computes country lists, zone lists and zone-local times from the time-zone database. The two
 * lists walk the same table of zone locations, one removing duplicate countries and the other
 * filtering by country, and then sort with a collator. The time functions convert the clock's
 * instant, taken in UTC, to a zone's local time. No state is kept between calls.
 */
#include "TimeZone/ZoneDataOps.h"

#include "Platform/Clock.h"
#include "Platform/Errors.h"
#include "Platform/Log.h"
#include "Platform/TimeZoneDatabase.h"

#include <QCollator>
#include <QSet>
#include <algorithm>
#include <cstdlib>

namespace TimeZone {

using Models::CountryModel;
using Models::TimeZoneModel;
using Platform::TimeZoneDatabase;

QList<CountryModel> ZoneDataOps::GetCountriesList()
{
    QList<CountryModel> countries;
    QSet<QString> seen;
    for (const Platform::ZoneLocation& location : TimeZoneDatabase::ZoneLocations()) {
        // A country has a row for each of its zones; the first row supplies the name and later
        // ones are dropped.
        if (seen.contains(location.CountryCode)) continue;
        seen.insert(location.CountryCode);
        countries.append(CountryModel{location.CountryCode, location.CountryName});
    }
    const QCollator collator;
    std::stable_sort(countries.begin(), countries.end(), [&collator](const CountryModel& a, const CountryModel& b) {
        return collator.compare(a.CountryName, b.CountryName) < 0;
    });
    return countries;
}

QList<TimeZoneModel> ZoneDataOps::GetTimeZonesForCountry(const QString& countryCode, bool getWindowsTimeZoneIds)
{
    // One instant serves all rows, so their offsets stay comparable even if a zone changes its
    // rules while the loop runs.
    const QDateTime instant = Platform::Clock::Current().Now().toUTC();
    struct Row {
        Platform::ZoneLocation location;
        // In seconds; kept with the row because both the sort and the display name need it.
        int offset;
    };
    QList<Row> rows;
    for (const Platform::ZoneLocation& location : TimeZoneDatabase::ZoneLocations()) {
        if (!countryCode.isEmpty() && location.CountryCode.compare(countryCode, Qt::CaseInsensitive) != 0) continue;
        // The try covers a single row, so one unknown zone does not cost the caller the whole
        // list.
        try {
            const QTimeZone zone = TimeZoneDatabase::Zone(location.ZoneId);
            rows.append(Row{location, TimeZoneDatabase::IntervalAt(zone, instant).StandardOffset()});
        } catch (const Platform::NotFoundError& e) {
            // The zone table names a zone that has no data file here: leave that row out.
            qCWarning(Platform::Log::World(), "zone list: %s", e.what());
        }
    }
    const QCollator collator;
    // Offsets are compared as numbers, so -18000 comes before 0 and 19800. Sorting the finished
    // labels would not do this, as "+" precedes "-" in character order.
    std::stable_sort(rows.begin(), rows.end(), [&collator](const Row& a, const Row& b) {
        if (a.offset != b.offset) return a.offset < b.offset;
        return collator.compare(a.location.ZoneId, b.location.ZoneId) < 0;
    });
    QList<TimeZoneModel> list;
    list.reserve(rows.size());
    for (const Row& row : rows) {
        TimeZoneModel model{row.location.CountryCode, row.location.CountryName, row.location.ZoneId,
                            DisplayName(row.offset, row.location.ZoneId), QString()};
        // Each lookup scans the Windows mapping from the start, so it is done only on request. A
        // zone without a mapping keeps a null id.
        if (getWindowsTimeZoneIds) model.WindowsTimeZoneId = IanaToWindows(model.TimeZoneId);
        list.append(model);
    }
    return list;
}

QString ZoneDataOps::IanaToWindows(const QString& ianaZoneId)
{
    for (const Platform::WindowsZone& entry : TimeZoneDatabase::WindowsMapping())
        if (entry.IanaIds.contains(ianaZoneId)) return entry.WindowsId;
    return {};
}

QDateTime ZoneDataOps::GetCurrentTimeInTimeZone(const QString& timeZoneId, const Platform::Clock& clock)
{
    // Here an unknown identifier's exception passes on to the caller, unlike in the zone list,
    // where the row is skipped.
    const QTimeZone zone = TimeZoneDatabase::Zone(timeZoneId);
    return TimeZoneDatabase::LocalDateTime(zone, clock.Now().toUTC());
}

QDateTime ZoneDataOps::GetCurrentSystemTime(const Platform::Clock& clock)
{
    return TimeZoneDatabase::LocalDateTime(GetCurrentSystemTimeZone(), clock.Now().toUTC());
}

QTimeZone ZoneDataOps::GetCurrentSystemTimeZone() { return TimeZoneDatabase::SystemDefaultZone(); }

QString ZoneDataOps::DisplayName(int standardOffsetSeconds, const QString& zoneId)
{
    // The sign is taken off first so that hours and minutes both come out non-negative: -12600
    // seconds is 210 minutes, shown as (-03:30). Seconds beyond a whole minute are dropped.
    const int minutes = std::abs(standardOffsetSeconds) / 60;
    return QStringLiteral("(%1%2:%3) %4")
        .arg(QLatin1Char(standardOffsetSeconds < 0 ? '-' : '+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'))
        .arg(zoneId);
}

} // namespace TimeZone
