#pragma once
#include "Platform/PropertyValue.h"

#include <QList>
#include <QString>
#include <optional>

namespace TestSupport {

// A readable daily alarm record ("Alarm <id>", "Daily", time text as stored, e.g. "03/07/2026 06:30:00").
Platform::CompositeValue AlarmRecord(const QString& id, const QString& time);

// A settings row written as it stands, bypassing PropertyValue: any type number and any text.
void StoreRaw(const QString& key, qint64 type, const QString& text);
// The row under key as stored (type number, text); none when absent.
std::optional<std::pair<qint64, QString>> ReadRaw(const QString& key);

// One damaged stored value: the row's type number and text.
struct DamagedValue {
    QString Name;
    qint64 Type;
    QString Text;
};
// The members of a composite that DamagedComposites damages: an int32 one, a boolean one, one
// read as a number, a required one and one holding an enum member name.
struct DamageTargets {
    QString Int32Key, BooleanKey, NumberKey, RequiredKey, EnumKey;
};
// The targets in an alarm record.
DamageTargets AlarmRecordTargets();
// Every kind of damage a stored composite can carry, made from a readable one: a member whose text
// is not its type, type numbers outside the known range (of the row and of a member), a
// composite that is not a list, entries of the wrong length or kind, truncated text, a missing
// required member, an unknown enum text.
QList<DamagedValue> DamagedComposites(const Platform::CompositeValue& good, const DamageTargets& targets);

} // namespace TestSupport
