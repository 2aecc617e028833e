#pragma once
#include "Platform/PropertyValue.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace AlarmCore {

// Stored by member name in the alarm records.
enum class AlarmSoundType { BuiltIn = 0, CustomMusic = 1, Radio = 2 };
enum class AlarmRecurrenceType { Repeating = 0, OneTime = 1 };
enum class AlarmType { Regular = 0, Snoozed = 1 };

QStringList SoundTypeNames();        // "BuiltIn", "CustomMusic", "Radio"
QStringList RecurrenceTypeNames();   // "Repeating", "OneTime"
QStringList AlarmTypeNames();        // "Regular", "Snoozed"

// The stored fields of one alarm record, in the order of the composite.
struct Record {
    bool IsOn = false;
    QString AlarmId;
    QString Title;
    QString Content;
    // Hour and minute (repeating), date, hour and minute (one-time), or the exact snooze-until
    // time (snoozed copy). Never invalid once read; inside a spring-forward gap it holds the wall
    // fields at a fixed offset.
    QDateTime TimeOfDay;
    qint32 SnoozeIntervalInMinutes = 0;
    AlarmSoundType SoundType = AlarmSoundType::BuiltIn;
    qint32 RadioStationId = 0;
    QString AlarmSoundFileName;
    qint32 ToastSoundId = 0;
    QString AlarmSchedule;
    bool MuteOnDetectingLight = false;
    QString ImageSrc;
    AlarmRecurrenceType RecurrenceType = AlarmRecurrenceType::Repeating;
};

// "SZ" + id for a snoozed copy, "RK" + id otherwise.
QString StorageKey(const QString& id, AlarmType type);

// Reads a record: keys 1 to 8 required, 9 to 14 optional with their defaults. None when a
// required key is missing or any value does not convert (an unknown enum name included).
std::optional<Record> ReadRecord(const Platform::CompositeValue& composite);
std::optional<Record> ReadRecord(const Platform::PropertyValue& value);
// Writes the fourteen keys over `base` (an empty composite for a new record). Throws
// Platform::FormatError when the time cannot be stored (an invalid date-time).
Platform::CompositeValue WriteRecord(const Record& record, Platform::CompositeValue base = {});

// One alarm record as found in the settings container.
struct StoredRecord {
    QString Key;
    AlarmType Type = AlarmType::Regular;
    Record Alarm;
    QString Text;   // the stored form the record was read from
};

// Every readable record under keys containing "RK" (regular) and/or "SZ" (snoozed), in store
// order, regular ones first. A record that cannot be read in any way (a damaged stored value
// included) is skipped and logged once with its key, when its stored form is first seen.
// Records are parsed once and reused while their stored text is unchanged; the whole scan is
// reused while the database is unchanged (Platform::Database::ChangeStamp), in both processes:
// the same list is answered then (one shared copy), so a caller may reuse what it made of it.
QList<StoredRecord> ReadStoredRecords(bool regular, bool snoozed);
// The record under `key`; none when absent or unreadable (logged once, as above).
std::optional<Record> ReadStoredRecord(const QString& key);

// Writes the record under its key in one transaction. Throws on failure.
void StoreRecord(const QString& key, const Record& record, bool isNewRecord);

} // namespace AlarmCore
