/*
 * Turns the alarm enums into their member names and back, using one name list per enum in which a
 * name's position is the enum's value. The lists must therefore follow the declaration order of
 * the alarm core's enums.
 */
#include "AlarmOps/Models/AlarmEnums.h"

#include <QStringList>

namespace AlarmOps::Models::Enums {

namespace {
// Tries the exact name first, then a number within the list. For the sound types "Radio" and " 2 "
// both give 2, but " Radio" and "3" give nullopt, because only the number is trimmed and there are
// three names.
template <typename E>
std::optional<E> parseMember(const QString& text, const QStringList& names)
{
    const int byName = int(names.indexOf(text));
    if (byName >= 0) return E(byName);
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (ok && value >= 0 && value < names.size()) return E(value);
    return std::nullopt;
}

const QStringList& soundNames()
{
    static const QStringList n{QStringLiteral("BuiltIn"), QStringLiteral("CustomMusic"), QStringLiteral("Radio")};
    return n;
}
const QStringList& recurrenceNames()
{
    static const QStringList n{QStringLiteral("Repeating"), QStringLiteral("OneTime")};
    return n;
}
const QStringList& typeNames()
{
    static const QStringList n{QStringLiteral("Regular"), QStringLiteral("Snoozed")};
    return n;
}
} // namespace

// value() returns a null string for a number outside the list, where at() would assert.
QString ToString(AlarmSoundType v) { return soundNames().value(int(v)); }
QString ToString(AlarmRecurrenceType v) { return recurrenceNames().value(int(v)); }
QString ToString(AlarmType v) { return typeNames().value(int(v)); }

std::optional<AlarmSoundType> ParseAlarmSoundType(const QString& text) { return parseMember<AlarmSoundType>(text, soundNames()); }
std::optional<AlarmRecurrenceType> ParseAlarmRecurrenceType(const QString& text)
{
    return parseMember<AlarmRecurrenceType>(text, recurrenceNames());
}
std::optional<AlarmType> ParseAlarmType(const QString& text) { return parseMember<AlarmType>(text, typeNames()); }

} // namespace AlarmOps::Models::Enums
