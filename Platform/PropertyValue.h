#pragma once
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

namespace Platform {

class CompositeValue;

// One typed value of the local settings container.
class PropertyValue {
public:
    enum class Type { Empty = 0, Boolean = 1, Int32 = 2, UInt32 = 3, Int64 = 4, Double = 5, String = 6, DateTime = 7, Composite = 8 };

    PropertyValue() = default;
    static PropertyValue FromBoolean(bool v);
    static PropertyValue FromInt32(qint32 v);
    static PropertyValue FromUInt32(quint32 v);
    static PropertyValue FromInt64(qint64 v);
    static PropertyValue FromDouble(double v);
    static PropertyValue FromString(const QString& v);   // a null QString gives an empty value
    static PropertyValue FromDateTime(const QDateTime& v);
    static PropertyValue FromComposite(const CompositeValue& v);

    Type GetType() const { return m_type; }
    bool IsEmpty() const { return m_type == Type::Empty; }

    // Strict accessors: throw InvalidCastError when the value is of another kind
    // (numeric kinds convert among themselves when the value fits).
    bool GetBoolean() const;
    qint32 GetInt32() const;
    quint32 GetUInt32() const;
    qint64 GetInt64() const;
    double GetDouble() const;      // numeric kinds, or a string parsed with invariant rules
    QString GetString() const;
    QDateTime GetDateTime() const;
    const CompositeValue& GetComposite() const;

    // The value's text form: "True"/"False", invariant numbers (shortest round trip),
    // the string itself, dates as "MM/dd/yyyy HH:mm:ss".
    QString ToString() const;

    bool operator==(const PropertyValue& other) const;
    bool operator!=(const PropertyValue& other) const { return !(*this == other); }

    // Storage form used by LocalSettings. Every value Serialize writes deserializes to an equal
    // value. Deserialize throws FormatError for any other input: a type outside the known range,
    // a text that is not of its type, a composite that is not a list of [key, type, text].
    QString Serialize() const;
    static PropertyValue Deserialize(Type type, const QString& text);

    // A number in the text form ToString writes ("NaN", "Infinity", "-Infinity" included),
    // invariant rules; none for any other text.
    static std::optional<double> ParseDoubleText(const QString& text);

private:
    Type m_type = Type::Empty;
    QVariant m_value;
    std::shared_ptr<const CompositeValue> m_composite;
};

// A composite value: named values kept in insertion order, stored and replaced as one value.
class CompositeValue {
public:
    // Inserting an empty value removes the key; replacing a key keeps its position.
    void Insert(const QString& key, const PropertyValue& value);
    bool HasKey(const QString& key) const;
    std::optional<PropertyValue> Lookup(const QString& key) const;
    // Throws NotFoundError when the key is absent.
    PropertyValue At(const QString& key) const;
    bool Remove(const QString& key);
    QStringList Keys() const;
    int Size() const { return int(m_items.size()); }
    bool IsEmpty() const { return m_items.isEmpty(); }
    const QList<QPair<QString, PropertyValue>>& Items() const { return m_items; }
    bool operator==(const CompositeValue& other) const { return m_items == other.m_items; }

private:
    QList<QPair<QString, PropertyValue>> m_items;
};

} // namespace Platform
