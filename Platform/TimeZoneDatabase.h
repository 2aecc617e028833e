#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>

// The time-zone database: zones by IANA identifier (QTimeZone over the system's TZif files), the
// zone-location table of tzdata (zone.tab, else zone1970.tab, with the country names of
// iso3166.tab) and the Windows-to-IANA zone mapping of Qt's own table.
namespace Platform {

struct ZoneLocation {
    QString CountryCode;   // ISO 3166 alpha-2
    QString CountryName;   // as iso3166.tab spells it
    QString ZoneId;        // IANA identifier
    bool operator==(const ZoneLocation&) const = default;
};

// The interval in force at an instant, in seconds east of UTC.
struct ZoneInterval {
    int WallOffset = 0;
    int DaylightSavings = 0;   // negative where the zone's winter time is flagged as daylight time
    int StandardOffset() const { return WallOffset - DaylightSavings; }
};

struct WindowsZone {
    QString WindowsId;
    QStringList IanaIds;   // the default zone first
};

class TimeZoneDatabase {
public:
    // The zone; NotFoundError when this machine does not know the identifier.
    static QTimeZone Zone(const QString& zoneId);
    static ZoneInterval IntervalAt(const QTimeZone& zone, const QDateTime& instant);
    // The instant as the zone's wall clock (date() and time() are the local values).
    static QDateTime LocalDateTime(const QTimeZone& zone, const QDateTime& instant);
    static QTimeZone SystemDefaultZone();

    // One entry per zone and country, in the table's own order. IoError when neither table can
    // be read. Read afresh on every call, so a tzdata update is seen at once.
    static QList<ZoneLocation> ZoneLocations();
    // Ordered by Windows identifier.
    static const QList<WindowsZone>& WindowsMapping();

    // The folder holding the tables (/usr/share/zoneinfo); tests point it elsewhere (empty: back).
    static QString DataFolder();
    static void SetDataFolderForTesting(const QString& folder);
};

} // namespace Platform
