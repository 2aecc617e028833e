#pragma once
#include "Platform/Errors.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <type_traits>

namespace AlarmOps::Models {

// Main and sleep clock faces.
enum class ClockStyle { Style1 = 0, Style2 = 1, Style3 = 2, Style4 = 3, Style5 = 4, Style6 = 5 };
// Source of the feed ticker.
enum class FeedType { Facebook = 0, RSS = 1, CustomRSS = 2 };
// What the sleep timer plays.
enum class SleepTo { Music = 0, Radio = 1 };

namespace Enums {
// Unit system of weather values.
enum class Units { US = 0, Metric = 1 };
} // namespace Enums

// Member names of an enumeration whose values count from 0 in declaration order.
// Specialise for another enum to use EnumName / ParseEnum with it.
template <class E> struct EnumTraits;

template <> struct EnumTraits<ClockStyle> {
    static QStringList Names() { return {"Style1", "Style2", "Style3", "Style4", "Style5", "Style6"}; }
};
template <> struct EnumTraits<FeedType> {
    static QStringList Names() { return {"Facebook", "RSS", "CustomRSS"}; }
};
template <> struct EnumTraits<SleepTo> {
    static QStringList Names() { return {"Music", "Radio"}; }
};
template <> struct EnumTraits<Enums::Units> {
    static QStringList Names() { return {"US", "Metric"}; }
};

// The member's name ("Style2"); the decimal value for a value that names no member.
template <class E> QString EnumName(E value)
{
    const QStringList names = EnumTraits<E>::Names();
    const auto i = static_cast<std::underlying_type_t<E>>(value);
    if (i >= 0 && i < names.size()) return names.at(int(i));
    return QString::number(i);
}

// Case-sensitive parse of a member name; a decimal text of a member's value is accepted too.
// Unknown names (and numbers naming no member) give nullopt.
template <class E> std::optional<E> TryParseEnum(const QString& text)
{
    const QStringList names = EnumTraits<E>::Names();
    const QString t = text.trimmed();
    const int byName = names.indexOf(t);
    if (byName >= 0) return static_cast<E>(byName);
    bool ok = false;
    const int n = t.toInt(&ok);
    if (ok && n >= 0 && n < names.size()) return static_cast<E>(n);
    return std::nullopt;
}

// As TryParseEnum, throwing Platform::FormatError for an unknown name.
template <class E> E ParseEnum(const QString& text)
{
    if (auto v = TryParseEnum<E>(text)) return *v;
    throw Platform::FormatError(QStringLiteral("Requested value '%1' was not found.").arg(text));
}

} // namespace AlarmOps::Models
