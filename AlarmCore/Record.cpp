/*
 * Turns alarm records in the settings container into Record values and back. Scans pass each
 * stored entry through a parse cache to ReadRecord, which yields a complete record or none;
 * writing lays a record's fields over the stored composite inside one transaction. The cache and
 * the set of keys already logged are process-wide statics behind one shared, non-recursive mutex,
 * so a function that holds it must not call another that takes it.
 */
#include "AlarmCore/Record.h"
#include "AlarmCore/AlarmTime.h"
#include "AlarmCore/C.h"
#include "Platform/Errors.h"
#include "Platform/LocalSettings.h"
#include "Platform/Log.h"

#include <QHash>
#include <QMutex>
#include <QSet>

namespace AlarmCore {

using Platform::CompositeValue;
using Platform::LocalSettings;
using Platform::PropertyValue;

// The position of a name is the value of its enum member, here and in the two lists below.
// toMember and WriteRecord index by it, so the order must follow the enums.
QStringList SoundTypeNames() { return {"BuiltIn", "CustomMusic", "Radio"}; }
QStringList RecurrenceTypeNames() { return {"Repeating", "OneTime"}; }
QStringList AlarmTypeNames() { return {"Regular", "Snoozed"}; }

namespace {

// A number, or its text.
qint32 toInt32(const PropertyValue& v)
{
    // Text is trimmed first, so " 5 " reads as 5, while empty or non-numeric text throws and makes
    // the whole record unreadable.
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
    // With the three sound names, "Radio" and "2" both give 2, and "3" throws. Callers cast the
    // result straight to an enum, so this range check is what keeps a nonexistent member out.
    const QString t = v.ToString().trimmed();
    const int byName = int(names.indexOf(t));
    if (byName >= 0) return byName;
    bool ok = false;
    const int n = t.toInt(&ok);
    if (ok && n >= 0 && n < names.size()) return n;
    throw Platform::FormatError(QStringLiteral("Requested value '%1' was not found.").arg(t));
}

// A null string becomes an empty one, so both are handed to the store in the same form.
QString text(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

QMutex& mutex()
{
    static QMutex m;
    return m;
}

void logDamaged(const QString& key)
{
    // Keys stay in the set until the process ends, so a record that is repaired and damaged again
    // is not logged a second time.
    static QSet<QString> logged;
    QMutexLocker lock(&mutex());
    if (logged.contains(key)) return;
    logged.insert(key);
    qCWarning(Platform::Log::Alarm(), "Alarm record %s cannot be read; it is left out", qPrintable(key));
}

struct Cached {
    QString text;
    std::optional<Record> record;
};

// Parsed records by key, reused while the stored text is unchanged.
std::optional<Record> readCached(const QString& key, PropertyValue::Type type, const QString& stored)
{
    static QHash<QString, Cached> cache;
    {
        QMutexLocker lock(&mutex());
        const auto it = cache.constFind(key);
        // Comparing the stored text is the only invalidation: a changed record misses here and is
        // parsed again. A failed parse is cached too, as an entry without a record.
        if (it != cache.constEnd() && it->text == stored) return it->record;
    }
    std::optional<Record> r;
    // Parsing runs outside the lock. Two threads may parse the same text at once; the later insert
    // then replaces an equal result. An entry that is not a composite leaves the record empty.
    if (type == PropertyValue::Type::Composite) r = ReadRecord(PropertyValue::Deserialize(type, stored));
    {
        QMutexLocker lock(&mutex());
        // Bounds the memory used: the insert after this check can bring the cache to 4097 entries,
        // and the next miss empties it first.
        if (cache.size() > 4096) cache.clear();
        cache.insert(key, Cached{stored, r});
    }
    // Must stay after the locked block, because logDamaged takes the same mutex and would
    // deadlock.
    if (!r) logDamaged(key);
    return r;
}

} // namespace

QString StorageKey(const QString& id, AlarmType type)
{
    // One id gives two different keys, which lets a snoozed copy exist beside its regular alarm.
    return (type == AlarmType::Snoozed ? C::SnoozedAlarmStorageKeyPrefix : C::RegularAlarmStorageKeyPrefix) + id;
}

std::optional<Record> ReadRecord(const PropertyValue& value)
{
    if (value.GetType() != PropertyValue::Type::Composite) return std::nullopt;
    return ReadRecord(value.GetComposite());
}

std::optional<Record> ReadRecord(const CompositeValue& c)
{
    // A missing required key or a failed conversion surfaces as an exception and drops the whole
    // record, so callers get no half-filled one.
    try {
        Record a;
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

        const auto toast = c.Lookup(C::AlarmToastSoundIdKey);
        // The default for an absent key is 1, not the 0 that a fresh Record starts with.
        a.ToastSoundId = toast ? toInt32(*toast) : 1;
        // When the key is absent the field keeps the struct's initial value, BuiltIn. The
        // recurrence type below works the same way and stays Repeating.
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

CompositeValue WriteRecord(const Record& a, CompositeValue c)
{
    // Formatted before the first insert, so an invalid time stops the write before any field is
    // laid over the base.
    const QString time = FormatAlarmTime(a.TimeOfDay);
    if (time.isEmpty()) throw Platform::FormatError(QStringLiteral("The alarm has no valid time"));
    // Inverse of toMember: recurrence value 1 is written as "OneTime". A value outside the list is
    // written as its number instead of indexing past the end.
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

QList<StoredRecord> ReadStoredRecords(bool regular, bool snoozed)
{
    const QString rk = C::RegularAlarmStorageKeyPrefix;
    const QString sz = C::SnoozedAlarmStorageKeyPrefix;
    // Two lists, because the container may return both kinds interleaved while callers get the
    // regular ones first.
    QList<StoredRecord> regulars, copies;
    for (const LocalSettings::StoredEntry& e : LocalSettings::Current().EntriesWithKeyContaining({rk, sz})) {
        // The marker may stand anywhere in the key. With both kinds requested, a key holding both
        // markers is listed twice, once as each type.
        const bool isRk = regular && e.Key.contains(rk);
        const bool isSz = snoozed && e.Key.contains(sz);
        if (!isRk && !isSz) continue;
        const std::optional<Record> r = readCached(e.Key, e.Type, e.Text);
        if (!r) continue;
        if (isRk) regulars.append(StoredRecord{e.Key, AlarmType::Regular, *r, e.Text});
        if (isSz) copies.append(StoredRecord{e.Key, AlarmType::Snoozed, *r, e.Text});
    }
    regulars.append(copies);
    return regulars;
}

std::optional<Record> ReadStoredRecord(const QString& key)
{
    // Reads past the parse cache. An absent key is an ordinary result and is not logged; an
    // unreadable record is.
    const auto v = LocalSettings::Current().Lookup(key);
    if (!v) return std::nullopt;
    std::optional<Record> r = ReadRecord(*v);
    if (!r) logDamaged(key);
    return r;
}

void StoreRecord(const QString& key, const Record& record, bool isNewRecord)
{
    LocalSettings& s = LocalSettings::Current();
    // The lookup and the insert share one transaction, so a change made to the record between them
    // cannot be overwritten unseen.
    s.Transaction([&] {
        CompositeValue base;
        if (!isNewRecord) {
            // An update starts from the stored composite, so entries in it other than the fourteen
            // known keys survive. If nothing usable is stored, it starts from an empty one.
            if (const auto v = s.Lookup(key); v && v->GetType() == PropertyValue::Type::Composite) base = v->GetComposite();
        }
        s.Insert(key, PropertyValue::FromComposite(WriteRecord(record, base)));
    });
}

} // namespace AlarmCore
