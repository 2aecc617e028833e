#pragma once
#include "Platform/PropertyValue.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace Platform {

// The local settings container: typed values by key, kept in the settings table of the process's
// one database connection (Platform/Database.h), shared by the app and the agent.
// Every call reads or writes the database: no cache hides another process's writes.
// One write is one transaction; storing an empty value removes the key.
// Keys() lists keys in ascending code-point order of the key text.
//
// A lock held by another process: a single Insert or Remove on the main thread that finds the
// database busy is not lost; it is queued and a worker thread stores it as soon as the lock goes
// (later writes of the same key replace the queued value). Until then every read in this process
// answers the queued value. A queued write that finally fails for another reason is logged on
// "velmora.store" and passed to the write-failed handler. Elsewhere a busy lock throws BusyError.
class LocalSettings {
public:
    static LocalSettings& Current();

    // Throws FormatError when the stored value is damaged (see PropertyValue::Deserialize).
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
    // The entry under key in storage form (not decoded, so a damaged value reads too).
    std::optional<StoredEntry> LookupStored(const QString& key) const;
    int Size() const;
    void Clear();

    // Runs fn inside one transaction (several writes land together or not at all). It is the
    // transaction of Database::Write: either one nested in the other joins the outer one.
    // On the main thread a busy lock throws BusyError after Database::ShortBusyMs.
    void Transaction(const std::function<void()>& fn);

    // Called (on the main thread when an application object exists) for a queued write that could
    // not be stored: the key and the error text. Replaces the previous handler; empty clears it.
    // Queued writes still waiting when the application exits get one long attempt each; a failure
    // then is only logged.
    using WriteFailedHandler = std::function<void(const QString& key, const QString& message)>;
    static void SetWriteFailedHandler(WriteFailedHandler handler);
    // Whether queued writes are still waiting for the lock.
    static bool HasPendingWrites();

    // Closes the connection and forgets queued writes; the next call reopens at the current data root.
    static void CloseForTesting();
};

} // namespace Platform
