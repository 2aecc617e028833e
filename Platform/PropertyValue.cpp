/*
 * Holds typed setting values and converts them to and from text. The From functions pair a type
 * tag with a QVariant, or with a shared composite; the getters check that tag before reading.
 * Serialize writes only the text, so the type must be stored beside it and given back to
 * Deserialize. Composites nest through the same two functions: each entry carries its own type
 * number and text, and is rebuilt recursively.
 */
#include "Platform/PropertyValue.h"
#include "Platform/Errors.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

namespace Platform {

namespace {
// Indexed by the numeric value of PropertyValue::Type, so the order must follow the enum. The
// length also sets the range of accepted type numbers: a new type without a name here would be
// rejected as unknown.
constexpr const char* kTypeNames[] = {"Empty", "Boolean", "Int32", "UInt32", "Int64", "Double", "String", "DateTime", "Composite"};
constexpr int kTypeCount = int(std::size(kTypeNames));

bool isKnownType(qint64 t) { return t >= 0 && t < kTypeCount; }

QString typeName(PropertyValue::Type t)
{
    // A Type may be cast from a stored number, so it is checked before it indexes the table; this
    // lets error messages name a bad type too.
    if (!isKnownType(int(t))) return QStringLiteral("unknown type %1").arg(int(t));
    return QString::fromLatin1(kTypeNames[int(t)]);
}

[[noreturn]] void damaged(const QString& what)
{
    throw FormatError(QStringLiteral("Damaged stored value: %1").arg(what));
}

[[noreturn]] void badCast(PropertyValue::Type from, const char* to)
{
    throw InvalidCastError(QStringLiteral("Cannot convert a value of type %1 to %2").arg(typeName(from), QLatin1String(to)));
}

QString doubleText(double v)
{
    if (std::isnan(v)) return QStringLiteral("NaN");
    if (std::isinf(v)) return v > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (v == 0 && std::signbit(v)) return QStringLiteral("-0");   // QString::number drops the sign
    // The shortest text that reads back as the same double, so 0.1 gives "0.1". Serialize uses
    // this text as well, so a change here changes the stored form.
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// One entry of a stored composite: [key text, known type other than Empty, value text].
std::pair<QString, PropertyValue> compositeEntry(const QJsonValue& item)
{
    if (!item.isArray()) damaged(QStringLiteral("a composite entry is not a list"));
    const QJsonArray a = item.toArray();
    if (a.size() != 3) damaged(QStringLiteral("a composite entry has %1 members").arg(a.size()));
    if (!a.at(0).isString() || !a.at(2).isString()) damaged(QStringLiteral("a composite entry holds no texts"));
    // JSON numbers arrive as doubles. 2.5 fails the floor test, 0 (Empty) fails the lower bound
    // and 9 fails the upper one; 8 passes and leads to a nested composite.
    const double t = a.at(1).toDouble(-1);
    if (!a.at(1).isDouble() || t != std::floor(t) || t < 1 || t >= kTypeCount)
        damaged(QStringLiteral("a composite entry's type is not known"));
    return {a.at(0).toString(), PropertyValue::Deserialize(PropertyValue::Type(int(t)), a.at(2).toString())};
}

bool isIntegral(PropertyValue::Type t)
{
    return t == PropertyValue::Type::Int32 || t == PropertyValue::Type::UInt32 || t == PropertyValue::Type::Int64;
}
} // namespace

PropertyValue PropertyValue::FromBoolean(bool v) { PropertyValue p; p.m_type = Type::Boolean; p.m_value = v; return p; }
// The integral kinds all keep a qint64 in m_value, so the getters can read one representation and
// range-check it. A UInt32 of 4000000000 fits without wrapping.
PropertyValue PropertyValue::FromInt32(qint32 v) { PropertyValue p; p.m_type = Type::Int32; p.m_value = qint64(v); return p; }
PropertyValue PropertyValue::FromUInt32(quint32 v) { PropertyValue p; p.m_type = Type::UInt32; p.m_value = qint64(v); return p; }
PropertyValue PropertyValue::FromInt64(qint64 v) { PropertyValue p; p.m_type = Type::Int64; p.m_value = v; return p; }
PropertyValue PropertyValue::FromDouble(double v) { PropertyValue p; p.m_type = Type::Double; p.m_value = v; return p; }
PropertyValue PropertyValue::FromString(const QString& v)
{
    PropertyValue p;
    // Null gives Empty, while a string that is empty but not null remains a String value.
    if (v.isNull()) return p;
    p.m_type = Type::String;
    p.m_value = v;
    return p;
}
PropertyValue PropertyValue::FromDateTime(const QDateTime& v)
{
    PropertyValue p;
    // An invalid date gives Empty, so a value of type DateTime starts out valid.
    if (!v.isValid()) return p;
    p.m_type = Type::DateTime;
    p.m_value = v;
    return p;
}
PropertyValue PropertyValue::FromComposite(const CompositeValue& v)
{
    PropertyValue p;
    p.m_type = Type::Composite;
    // Takes a copy, so later changes to v do not reach this value. Copies of the PropertyValue
    // share the one composite, which is safe to share because it is const.
    p.m_composite = std::make_shared<const CompositeValue>(v);
    return p;
}

bool PropertyValue::GetBoolean() const
{
    if (m_type != Type::Boolean) badCast(m_type, "Boolean");
    return m_value.toBool();
}

qint32 PropertyValue::GetInt32() const
{
    if (!isIntegral(m_type)) badCast(m_type, "Int32");
    const qint64 v = m_value.toLongLong();
    // An Int64 of 3000000000 throws here although it is integral, but GetUInt32 accepts it.
    if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max()) badCast(m_type, "Int32");
    return qint32(v);
}

quint32 PropertyValue::GetUInt32() const
{
    if (!isIntegral(m_type)) badCast(m_type, "UInt32");
    const qint64 v = m_value.toLongLong();
    // The negative test comes first because the cast would otherwise wrap: -1 would become
    // 4294967295.
    if (v < 0 || v > qint64(std::numeric_limits<quint32>::max())) badCast(m_type, "UInt32");
    return quint32(v);
}

qint64 PropertyValue::GetInt64() const
{
    if (!isIntegral(m_type)) badCast(m_type, "Int64");
    return m_value.toLongLong();
}

double PropertyValue::GetDouble() const
{
    if (m_type == Type::Double) return m_value.toDouble();
    if (isIntegral(m_type)) return double(m_value.toLongLong());
    if (m_type == Type::String) {
        bool ok = false;
        // Surrounding spaces are ignored and the decimal sign is a point whatever the user's
        // locale. Text that is not a number throws FormatError rather than InvalidCastError, since
        // the type was acceptable.
        const double d = QLocale::c().toDouble(m_value.toString().trimmed(), &ok);
        if (!ok) throw FormatError(QStringLiteral("Input string was not in a correct format."));
        return d;
    }
    badCast(m_type, "Double");
}

QString PropertyValue::GetString() const
{
    if (m_type != Type::String) badCast(m_type, "String");
    return m_value.toString();
}

QDateTime PropertyValue::GetDateTime() const
{
    if (m_type != Type::DateTime) badCast(m_type, "DateTime");
    return m_value.toDateTime();
}

const CompositeValue& PropertyValue::GetComposite() const
{
    if (m_type != Type::Composite) badCast(m_type, "Composite");
    // The reference points into the shared composite, so it is valid only while some PropertyValue
    // still holds that composite.
    return *m_composite;
}

QString PropertyValue::ToString() const
{
    switch (m_type) {
    case Type::Empty: return QString();
    case Type::Boolean: return m_value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Int32:
    case Type::UInt32:
    case Type::Int64: return QString::number(m_value.toLongLong());
    case Type::Double: return doubleText(m_value.toDouble());
    case Type::String: return m_value.toString();
    // Leaves out milliseconds and the time zone; Serialize therefore has its own form for dates.
    case Type::DateTime: return m_value.toDateTime().toString(QStringLiteral("MM/dd/yyyy HH:mm:ss"));
    case Type::Composite: return QStringLiteral("Platform.CompositeValue");
    }
    return QString();
}

bool PropertyValue::operator==(const PropertyValue& other) const
{
    // Types must match before values are compared: Int32 5 and Int64 5 are not equal, though both
    // convert to the same number.
    if (m_type != other.m_type) return false;
    // Compares contents, not pointers, so separately built composites can be equal; their entries
    // must be in the same order.
    if (m_type == Type::Composite) return *m_composite == *other.m_composite;
    if (m_type == Type::Double) {
        const double a = m_value.toDouble(), b = other.m_value.toDouble();
        // NaN differs from itself under ==, so without the second test a stored NaN would not
        // equal its reloaded copy.
        return a == b || (std::isnan(a) && std::isnan(b));
    }
    return m_value == other.m_value;
}

QString PropertyValue::Serialize() const
{
    switch (m_type) {
    case Type::DateTime: return m_value.toDateTime().toString(Qt::ISODateWithMs);
    case Type::Boolean: return m_value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case Type::Composite: {
        QJsonArray items;
        // A composite holding "a" = Int32 5 becomes [["a",2,"5"]]. A nested composite is written
        // as a string that itself contains JSON.
        for (const auto& [key, value] : m_composite->Items())
            items.append(QJsonArray{key, int(value.GetType()), value.Serialize()});
        return QString::fromUtf8(QJsonDocument(items).toJson(QJsonDocument::Compact));
    }
    // Numbers and strings use their ToString text, which ties that text to the storage format.
    default: return ToString();
    }
}

std::optional<double> PropertyValue::ParseDoubleText(const QString& text)
{
    // The three special names are matched exactly, case included, before the general number parser
    // sees the text.
    const QString t = text.trimmed();
    if (t == QLatin1String("NaN")) return std::numeric_limits<double>::quiet_NaN();
    if (t == QLatin1String("Infinity")) return std::numeric_limits<double>::infinity();
    if (t == QLatin1String("-Infinity")) return -std::numeric_limits<double>::infinity();
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok) return std::nullopt;
    return v;
}

PropertyValue PropertyValue::Deserialize(Type type, const QString& text)
{
    // Runs before the switch because the caller may have cast an arbitrary stored number to Type.
    if (!isKnownType(int(type))) damaged(typeName(type));
    bool ok = true;
    switch (type) {
    case Type::Empty: return {};
    case Type::Boolean:
        if (text == QLatin1String("1")) return FromBoolean(true);
        if (text == QLatin1String("0")) return FromBoolean(false);
        break;
    // A number outside the type's range fails like bad text: "3000000000" is refused as Int32 but
    // read as UInt32.
    case Type::Int32: { const int v = text.toInt(&ok); if (ok) return FromInt32(v); break; }
    case Type::UInt32: { const uint v = text.toUInt(&ok); if (ok) return FromUInt32(v); break; }
    case Type::Int64: { const qint64 v = text.toLongLong(&ok); if (ok) return FromInt64(v); break; }
    case Type::Double:
        if (const auto v = ParseDoubleText(text)) return FromDouble(*v);
        break;
    // FromString would turn a null text into Empty, so null is replaced to keep the type String.
    case Type::String: return FromString(text.isNull() ? QStringLiteral("") : text);
    case Type::DateTime: {
        const QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (dt.isValid()) return FromDateTime(dt);
        break;
    }
    case Type::Composite: {
        QJsonParseError err{};
        const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &err);
        if (err.error != QJsonParseError::NoError) damaged(QStringLiteral("a composite that does not parse"));
        if (!doc.isArray()) damaged(QStringLiteral("a composite that is not a list"));
        CompositeValue c;
        for (const auto& item : doc.array()) {
            auto [key, value] = compositeEntry(item);
            // For a repeated key the later entry wins but keeps the first one's position. An entry
            // that fails to parse throws, so no partly filled composite is returned.
            c.Insert(key, value);
        }
        return FromComposite(c);
    }
    }
    // Reached by the cases that break out after failing to parse. At most 40 characters of the
    // text go into the message.
    damaged(QStringLiteral("'%1' is not of type %2").arg(text.left(40), typeName(type)));
}

void CompositeValue::Insert(const QString& key, const PropertyValue& value)
{
    // No entry ever holds an Empty value, which is why compositeEntry can refuse type 0 and a
    // value found by Lookup is not Empty.
    if (value.IsEmpty()) {
        Remove(key);
        return;
    }
    for (auto& item : m_items) {
        if (item.first == key) {
            item.second = value;
            return;
        }
    }
    // Reached only when no entry has the key, so keys stay unique and the lookups can stop at the
    // first match.
    m_items.append({key, value});
}

bool CompositeValue::HasKey(const QString& key) const
{
    for (const auto& item : m_items)
        if (item.first == key) return true;
    return false;
}

std::optional<PropertyValue> CompositeValue::Lookup(const QString& key) const
{
    for (const auto& item : m_items)
        if (item.first == key) return item.second;
    return std::nullopt;
}

PropertyValue CompositeValue::At(const QString& key) const
{
    if (auto v = Lookup(key)) return *v;
    // For keys that must be there; Lookup reports an absent key without throwing.
    throw NotFoundError(QStringLiteral("The given key '%1' was not present in the composite value.").arg(key));
}

bool CompositeValue::Remove(const QString& key)
{
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items[i].first == key) {
            m_items.removeAt(i);
            return true;
        }
    }
    // False means the key was absent and nothing changed; Insert ignores this when it is given an
    // empty value.
    return false;
}

QStringList CompositeValue::Keys() const
{
    QStringList keys;
    keys.reserve(m_items.size());
    for (const auto& item : m_items) keys.append(item.first);
    return keys;
}

} // namespace Platform
