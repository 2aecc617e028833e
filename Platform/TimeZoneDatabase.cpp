/*
 * Answers time-zone questions from two sources: zone look-ups, offsets and the Windows mapping
 * come from QTimeZone, while the list of zone locations is parsed from the tab-separated tables in
 * DataFolder(). The folder is one process-wide string behind folderOverride(), and readTable asks
 * for it on each read, so a changed folder counts from the next ZoneLocations() call on. The
 * Windows mapping is built once at first use and kept; the folder has no bearing on it.
 */
#include "Platform/TimeZoneDatabase.h"

#include "Platform/Errors.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>

namespace Platform {
namespace {

// A function-local static is built at first use, so even a call during another file's static
// initialisation finds a constructed string.
QString& folderOverride()
{
    static QString folder;
    return folder;
}

// The data lines of a tzdata table, split at tabs; nullopt when the file cannot be read.
std::optional<QList<QStringList>> readTable(const QString& name)
{
    QFile file(TimeZoneDatabase::DataFolder() + u'/' + name);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QList<QStringList> rows;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        // Trimming removes a carriage return but also trailing tabs, so empty columns at the end
        // of a line do not count in the row's size.
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        rows.append(line.split(u'\t'));
    }
    return rows;
}

} // namespace

QTimeZone TimeZoneDatabase::Zone(const QString& zoneId)
{
    // An empty id would give the system zone.
    const QTimeZone zone = zoneId.isEmpty() ? QTimeZone() : QTimeZone(zoneId.toUtf8());
    if (!zone.isValid()) throw NotFoundError(QStringLiteral("unknown time zone: ") + zoneId);
    return zone;
}

ZoneInterval TimeZoneDatabase::IntervalAt(const QTimeZone& zone, const QDateTime& instant)
{
    const QTimeZone::OffsetData d = zone.offsetData(instant);
    // For Berlin in summer this is 7200 and 3600, which makes StandardOffset() 3600.
    return ZoneInterval{d.offsetFromUtc, d.daylightTimeOffset};
}

QDateTime TimeZoneDatabase::LocalDateTime(const QTimeZone& zone, const QDateTime& instant)
{
    return instant.toTimeZone(zone);
}

QTimeZone TimeZoneDatabase::SystemDefaultZone() { return QTimeZone::systemTimeZone(); }

QList<ZoneLocation> TimeZoneDatabase::ZoneLocations()
{
    // zone.tab names one country per zone line; zone1970.tab may name several ("DE,DK,NO,SE,SJ").
    auto zones = readTable(QStringLiteral("zone.tab"));
    if (!zones) zones = readTable(QStringLiteral("zone1970.tab"));
    if (!zones) throw IoError(QStringLiteral("cannot read the zone table in ") + DataFolder());
    QHash<QString, QString> names;
    // A missing country table is no error: names stays empty and each entry shows its country code
    // as the name.
    if (const auto countries = readTable(QStringLiteral("iso3166.tab"))) {
        for (const QStringList& row : *countries)
            if (row.size() >= 2) names.insert(row[0].trimmed(), row[1].trimmed());
    }
    QList<ZoneLocation> out;
    for (const QStringList& row : *zones) {
        if (row.size() < 3) continue;
        const QString zoneId = row[2].trimmed();
        for (const QString& code : row[0].split(u',', Qt::SkipEmptyParts))
            out.append(ZoneLocation{code.trimmed(), names.value(code.trimmed(), code.trimmed()), zoneId});
    }
    return out;
}

const QList<WindowsZone>& TimeZoneDatabase::WindowsMapping()
{
    static const QList<WindowsZone> mapping = [] {
        QList<QByteArray> windowsIds;
        QSet<QByteArray> seen;
        // The Windows ids are gathered backwards from the IANA ids this machine offers. Several
        // IANA ids share one Windows id, so seen admits each once.
        for (const QByteArray& iana : QTimeZone::availableTimeZoneIds()) {
            const QByteArray w = QTimeZone::ianaIdToWindowsId(iana);
            if (!w.isEmpty() && !seen.contains(w)) {
                seen.insert(w);
                windowsIds.append(w);
            }
        }
        std::sort(windowsIds.begin(), windowsIds.end());
        QList<WindowsZone> list;
        for (const QByteArray& w : windowsIds) {
            WindowsZone entry{QString::fromUtf8(w), {}};
            const QByteArray primary = QTimeZone::windowsIdToDefaultIanaId(w);
            if (!primary.isEmpty()) entry.IanaIds.append(QString::fromUtf8(primary));
            // The default id is already at the front, so it is skipped here to keep it from
            // appearing twice.
            for (const QByteArray& iana : QTimeZone::windowsIdToIanaIds(w))
                if (iana != primary) entry.IanaIds.append(QString::fromUtf8(iana));
            list.append(entry);
        }
        return list;
    }();
    return mapping;
}

QString TimeZoneDatabase::DataFolder()
{
    return folderOverride().isEmpty() ? QStringLiteral("/usr/share/zoneinfo") : folderOverride();
}

void TimeZoneDatabase::SetDataFolderForTesting(const QString& folder) { folderOverride() = folder; }

} // namespace Platform
