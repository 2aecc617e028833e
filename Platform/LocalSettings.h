#pragma once
#include "Platform/PropertyValue.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace Platform {

// The local settings container: typed values by key, kept in the SQLite file
// <data root>/settings.sqlite (WAL, busy time-out), shared by the app and the agent.
// Every call reads or writes the database: no cache hides another process's writes.
// One write is one transaction; storing an empty value removes the key.
// Keys() lists keys in ascending code-point order of the key text.
class LocalSettings {
public:
    static LocalSettings& Current();

    std::optional<PropertyValue> Lookup(const QString& key) const;
    bool HasKey(const QString& key) const;
    // Throws NotFoundError when absent.
    PropertyValue At(const QString& key) const;
    void Insert(const QString& key, const PropertyValue& value);
    bool Remove(const QString& key);
    QStringList Keys() const;
    QStringList KeysWithPrefix(const QString& prefix) const;
    // One read of every entry whose key contains one of the substrings (ordinal), in Keys()
    // order, values still in storage form: for scans that parse only what changed.
    struct StoredEntry {
        QString Key;
        PropertyValue::Type Type;
        QString Text;
        PropertyValue Value() const { return PropertyValue::Deserialize(Type, Text); }
    };
    QList<StoredEntry> EntriesWithKeyContaining(const QStringList& substrings) const;
    int Size() const;
    void Clear();

    // Runs fn inside one transaction (several writes land together or not at all).
    void Transaction(const std::function<void()>& fn);

    // Closes the connection; the next call reopens at the current data root.
    static void CloseForTesting();
};

} // namespace Platform
