/*
 * Converts alarm records between typed structs and the composite values held in local settings,
 * and lists the stored ones. Reading goes through two layers: a per-key cache that parses a record
 * again only when its stored type or text changes, and a snapshot of the last full scan, reused
 * while the database stamp stands still. List reads use both layers; a single-key read uses only
 * the first. Writing merges the record into the composite already stored, inside a transaction,
 * and touches neither layer: the changed text or stamp makes later reads parse afresh.
 */
#include "AlarmCore/Record.h"
#include "AlarmCore/AlarmTime.h"
#include "AlarmCore/C.h"
#include "Platform/Database.h"
#include "Platform/Errors.h"
#include "Platform/LocalSettings.h"
#include "Platform/Log.h"

#include <QHash>
#include <QMutex>
#include <QRecursiveMutex>
#include <QSet>

namespace AlarmCore {

using Platform::CompositeValue;
using Platform::LocalSettings;
using Platform::PropertyValue;

// The order is part of the format: reading casts an index in this list to the enum, and writing
// uses the enum's value as the index. The names must therefore stay in the order of the enum's
// members.
QStringList SoundTypeNames() { return {"BuiltIn", "CustomMusic", "Radio"}; }
QStringList RecurrenceTypeNames() { return {"Repeating", "OneTime"}; }
QStringList AlarmTypeNames() { return {"Regular", "Snoozed"}; }

namespace {

// A number, or its text.
qint32 toInt32(const PropertyValue& v)
{
    // Text such as " 7 " reads as 7; empty text or "7a" throws, which makes the whole record
    // unreadable.
    if (v.GetType() == PropertyValue::Type::String) {
        bool ok = false;
        const qint32 n = v.GetString().trimmed().toInt(&ok);
        if (!ok) throw Platform::FormatError(QStringLiteral("Not a number"));
        return n;
    }
    return v.GetInt32();
}

// A member name (case-sensitive) or the decimal value of a member.
int toMember(const PropertyValue& v, const QStringList& names)
{
    const QString t = v.ToString().trimmed();
    // Names are tried before numbers. With the recurrence names, "OneTime" and "1" both give 1,
    // while "onetime" and "2" throw.
    const int byName = int(names.indexOf(t));
    if (byName >= 0) return byName;
    bool ok = false;
    const int n = t.toInt(&ok);
    if (ok && n >= 0 && n < names.size()) return n;
    throw Platform::FormatError(QStringLiteral("Requested value '%1' was not found.").arg(t));
}

// Turns a null string into an empty non-null one, so an unset field is still written as text.
QString text(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

// Parsed records by key, kept while the stored text is unchanged: a scan parses only what changed.
// Shared by every reader of the process (the app's lists and minute check, the agent's renewal).
// A record that does not read is logged once, when its stored form is first seen.
class RecordCache {
public:
    std::optional<Record> Read(const QString& key, PropertyValue::Type type, const QString& stored)
    {
        {
            // The lock is dropped while parsing, so two threads may parse the same key at once;
            // the later insert simply replaces the earlier one.
            QMutexLocker lock(&m_mutex);
            const auto it = m_entries.constFind(key);
            // A hit may hold an empty record: a known unreadable entry returns here without a
            // second warning.
            if (it != m_entries.constEnd() && it->type == type && it->text == stored) return it->record;
        }
        QString why;
        std::optional<Record> r;
        try {
            const PropertyValue value = PropertyValue::Deserialize(type, stored);
            r = ReadRecord(value);
            if (!r) why = value.GetType() == PropertyValue::Type::Composite ? QStringLiteral("a required member is missing or does not convert")
                                                                           : QStringLiteral("not a composite");
        } catch (const Platform::PlatformError& e) {
            why = e.Message();
        }
        {
            QMutexLocker lock(&m_mutex);
            // Failures are stored too; that is what keeps the warning below from repeating on
            // every scan.
            m_entries.insert(key, Cached{type, stored, r});
        }
        if (!r) qCWarning(Platform::Log::Alarm(), "Alarm record %s cannot be read (%s); it is left out", qPrintable(key), qPrintable(why));
        return r;
    }

    // Forgets the records no longer stored; `stored` holds every record key of the container.
    void Retain(const QList<LocalSettings::StoredEntry>& stored)
    {
        QMutexLocker lock(&m_mutex);
        // A cheap test that skips building the key set. A stale entry can outlive it when as many
        // keys were added as removed, but it only takes memory, since a hit also needs the same
        // type and text.
        if (m_entries.size() <= stored.size()) return;
        QSet<QString> keys;
        keys.reserve(stored.size());
        for (const auto& e : stored) keys.insert(e.Key);
        m_entries.removeIf([&](QHash<QString, Cached>::iterator it) { return !keys.contains(it.key()); });
    }

private:
    struct Cached {
        // Compared along with the text, because the same text can deserialize differently under
        // another type.
        PropertyValue::Type type;
        QString text;
        std::optional<Record> record;
    };
    QMutex m_mutex;
    QHash<QString, Cached> m_entries;
};

RecordCache& cache()
{
    static RecordCache c;
    return c;
}

} // namespace

QString StorageKey(const QString& id, AlarmType type)
{
    return (type == AlarmType::Snoozed ? C::SnoozedAlarmStorageKeyPrefix : C::RegularAlarmStorageKeyPrefix) + id;
}

std::optional<Record> ReadRecord(const PropertyValue& value)
{
    if (value.GetType() != PropertyValue::Type::Composite) return std::nullopt;
    return ReadRecord(value.GetComposite());
}

std::optional<Record> ReadRecord(const CompositeValue& c)
{
    try {
        Record a;
        // Members fetched with At are required: one missing or not converting rejects the record.
        a.IsOn = c.At(C::AlarmIsOnKey).GetBoolean();
        a.AlarmId = c.At(C::AlarmIdKey).ToString();
        a.Title = c.At(C::AlarmTitleKey).ToString();
        a.Content = c.At(C::AlarmContentKey).ToString();
        const auto time = ParseAlarmTime(c.At(C::AlarmTimeKey).ToString());
        if (!time) return std::nullopt;
        a.TimeOfDay = *time;
        a.SnoozeIntervalInMinutes = toInt32(c.At(C::SnoozeIntervalKey));
        a.AlarmSchedule = c.At(C::AlarmScheduleKey).ToString();
        a.AlarmSoundFileName = c.At(C::AlarmSoundFileKey).ToString();

        // From here on an absent member gets a default, but one that is present and does not
        // convert still rejects the whole record.
        const auto toast = c.Lookup(C::AlarmToastSoundIdKey);
        a.ToastSoundId = toast ? toInt32(*toast) : 1;
        if (const auto v = c.Lookup(C::AlarmSoundTypeKey)) a.SoundType = AlarmSoundType(toMember(*v, SoundTypeNames()));
        const auto station = c.Lookup(C::AlarmRadioStationIdKey);
        a.RadioStationId = station ? toInt32(*station) : 0;
        const auto mute = c.Lookup(C::AlarmMuteOnDetectingLightKey);
        a.MuteOnDetectingLight = mute ? mute->GetBoolean() : false;
        const auto img = c.Lookup(C::AlarmImageSrcKey);
        a.ImageSrc = img ? img->ToString() : C::DefaultAlarmImageSrc;
        if (const auto v = c.Lookup(C::AlarmRecurrenceType)) a.RecurrenceType = AlarmRecurrenceType(toMember(*v, RecurrenceTypeNames()));
        return a;
    } catch (const Platform::PlatformError&) {
        return std::nullopt;
    }
}

// The composite comes in by value and is returned changed, so members other than the ones set here
// survive a rewrite.
CompositeValue WriteRecord(const Record& a, CompositeValue c)
{
    const QString time = FormatAlarmTime(a.TimeOfDay);
    // Checked before the first insert; a record stored without a time could not be read back.
    if (time.isEmpty()) throw Platform::FormatError(QStringLiteral("The alarm has no valid time"));
    // A value outside the list is written as its decimal number instead of indexing past the end.
    auto name = [](int i, const QStringList& names) { return i >= 0 && i < names.size() ? names.at(i) : QString::number(i); };
    c.Insert(C::AlarmIsOnKey, PropertyValue::FromBoolean(a.IsOn));
    c.Insert(C::AlarmIdKey, PropertyValue::FromString(text(a.AlarmId)));
    c.Insert(C::AlarmTitleKey, PropertyValue::FromString(text(a.Title)));
    c.Insert(C::AlarmContentKey, PropertyValue::FromString(text(a.Content)));
    c.Insert(C::AlarmTimeKey, PropertyValue::FromString(time));
    c.Insert(C::SnoozeIntervalKey, PropertyValue::FromInt32(a.SnoozeIntervalInMinutes));
    c.Insert(C::AlarmScheduleKey, PropertyValue::FromString(text(a.AlarmSchedule)));
    c.Insert(C::AlarmSoundFileKey, PropertyValue::FromString(text(a.AlarmSoundFileName)));
    c.Insert(C::AlarmToastSoundIdKey, PropertyValue::FromInt32(a.ToastSoundId));
    c.Insert(C::AlarmSoundTypeKey, PropertyValue::FromString(name(int(a.SoundType), SoundTypeNames())));
    c.Insert(C::AlarmRadioStationIdKey, PropertyValue::FromInt32(a.RadioStationId));
    c.Insert(C::AlarmMuteOnDetectingLightKey, PropertyValue::FromBoolean(a.MuteOnDetectingLight));
    c.Insert(C::AlarmImageSrcKey, PropertyValue::FromString(text(a.ImageSrc)));
    c.Insert(C::AlarmRecurrenceType, PropertyValue::FromString(name(int(a.RecurrenceType), RecurrenceTypeNames())));
    return c;
}

namespace {

// The last scan's readable records, reused whole while the database stamp is unchanged. Not inside
// an open transaction (its writes are not committed, so the stamp does not show them yet) nor while
// a write of this process waits in the busy queue (reads answer it; the stamp does not show it).
struct Scan {
    Platform::Database::Stamp stamp;
    bool valid = false;
    QList<StoredRecord> regulars, copies, all;
};

Scan scanStore()
{
    static QMutex m;
    static Scan last;
    // Held until the scan is stored, and taken before the snapshot's own mutex; keep that order on
    // every path to avoid a deadlock.
    QMutexLocker dbLock(&Platform::Database::Lock());
    const bool pending = LocalSettings::HasPendingWrites() || Platform::Database::InWrite();
    // A change landing during the read then leaves an older stamp on the snapshot, so the next
    // call scans again. Taken afterwards, the stamp could mark old rows as current.
    const Platform::Database::Stamp stamp = Platform::Database::ChangeStamp();   // before the read
    {
        QMutexLocker lock(&m);
        if (!pending && last.valid && last.stamp == stamp) return last;
    }
    const QString rk = C::RegularAlarmStorageKeyPrefix;
    const QString sz = C::SnoozedAlarmStorageKeyPrefix;
    Scan scan;
    scan.stamp = stamp;
    // A scan made during a pending write serves this caller only; stored as invalid, it forces the
    // next call to read again.
    scan.valid = !pending;
    const QList<LocalSettings::StoredEntry> entries = LocalSettings::Current().EntriesWithKeyContaining({rk, sz});
    // Needs the complete list of record keys, so it runs on the unfiltered query result.
    cache().Retain(entries);
    for (const LocalSettings::StoredEntry& e : entries) {
        const std::optional<Record> r = cache().Read(e.Key, e.Type, e.Text);
        if (!r) continue;
        // The prefix is matched anywhere in the key, just as the query does.
        if (e.Key.contains(rk)) scan.regulars.append(StoredRecord{e.Key, AlarmType::Regular, *r, e.Text});
        if (e.Key.contains(sz)) scan.copies.append(StoredRecord{e.Key, AlarmType::Snoozed, *r, e.Text});
    }
    // Regular records come first, then snoozed copies, each in the order the query returned them.
    scan.all = scan.regulars + scan.copies;
    QMutexLocker lock(&m);
    last = scan;
    return scan;
}

} // namespace

QList<StoredRecord> ReadStoredRecords(bool regular, bool snoozed)
{
    const Scan scan = scanStore();
    // With both flags false the result is empty.
    if (!snoozed) return regular ? scan.regulars : QList<StoredRecord>();
    return regular ? scan.all : scan.copies;
}

std::optional<Record> ReadStoredRecord(const QString& key)
{
    const auto e = LocalSettings::Current().LookupStored(key);
    // Callers get the same empty result for an absent key and for an unreadable record.
    if (!e) return std::nullopt;
    return cache().Read(e->Key, e->Type, e->Text);
}

void StoreRecord(const QString& key, const Record& record, bool isNewRecord)
{
    LocalSettings& s = LocalSettings::Current();
    // The lookup and the insert share one transaction, so the members carried over belong to the
    // state being replaced.
    s.Transaction([&] {
        // Stays empty for a new record, an absent key or a value that is not a composite; the
        // record is then written from its own fields alone.
        CompositeValue base;
        if (!isNewRecord) {
            try {
                if (const auto v = s.Lookup(key); v && v->GetType() == PropertyValue::Type::Composite) base = v->GetComposite();
            } catch (const Platform::FormatError& e) {
                // A damaged record is replaced whole by the one written now.
                qCWarning(Platform::Log::Alarm(), "Alarm record %s is rewritten whole: %s", qPrintable(key), e.what());
            }
        }
        // WriteRecord runs first, so when it throws for an invalid time this insert is never
        // reached.
        s.Insert(key, PropertyValue::FromComposite(WriteRecord(record, base)));
    });
}

} // namespace AlarmCore
