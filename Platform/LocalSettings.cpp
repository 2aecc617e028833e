/*
 * Stores typed settings as rows of one SQLite table and hides short lock conflicts from the main
 * thread. A write goes through writeKey, which either commits at once or puts the value in an
 * in-memory queue that a worker thread empties when the lock is free. Reads combine the table with
 * that queue, so a waiting value or removal already counts. The database lock and the queue's own
 * mutex guard the shared state, and sequence numbers decide which queued values a committed write
 * has made obsolete.
 */
#include "Platform/LocalSettings.h"
#include "Platform/Database.h"
#include "Platform/Errors.h"
#include "Platform/Log.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <sqlite3.h>
#include <thread>

namespace Platform {

namespace {

// A single-key write waiting for another process's lock to go.
struct Queued {
    // When this is set the entry stands for a deletion, and type and text carry nothing.
    bool remove = false;
    PropertyValue::Type type = PropertyValue::Type::Empty;
    QString text;
    quint64 seq = 0;
};

// The queue of main-thread writes that met a busy lock, and the worker that stores them.
// Lock order: the database lock before `m`, never the other way round.
struct WriteQueue {
    // Guards the other members. It is held only for short steps and never during a database write,
    // so readers don't wait here for SQLite.
    std::mutex m;
    std::condition_variable cv;
    // The latest waiting write of each key. Each key here appears exactly once in order, so the
    // two containers must be changed together.
    QHash<QString, Queued> values;
    std::deque<QString> order;
    // Number of the newest queued write. It only grows, which lets a committed write tell older
    // entries from newer ones.
    quint64 seq = 0;
    bool stopping = false;
    bool started = false;
    std::thread worker;
    LocalSettings::WriteFailedHandler onFailed;
};

WriteQueue& queue()
{
    static auto* q = new WriteQueue;   // outlives static destruction; the worker ends at application exit
    return *q;
}

// The pause leaves the database lock free between attempts, so other threads of this process can
// get in.
constexpr int kRetryPauseMs = 50;
constexpr int kAttemptMs = 100;   // each retry holds the database lock at most this long

// Needs a unique key column, on which the ON CONFLICT clause relies: a second write of a key
// updates its row instead of adding one. Removing a key that has no row changes nothing.
void writeRow(sqlite3* h, const QString& key, bool remove, PropertyValue::Type type, const QString& text)
{
    if (remove) {
        SqlStatement(h, "DELETE FROM settings WHERE key = ?1").Bind(1, key).Run();
        return;
    }
    SqlStatement st(h, "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
                       "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    st.Bind(1, key).Bind(2, qint64(type)).Bind(3, text).Run();
}

// Forgets the queued write of key once a newer one has landed (unless a still newer one is queued).
void dropQueued(const QString& key, quint64 seq)
{
    WriteQueue& q = queue();
    std::lock_guard lock(q.m);
    const auto it = q.values.find(key);
    // With seq 7, an entry numbered 5 is obsolete and goes, while one numbered 8 was queued later
    // and must stay.
    if (it == q.values.end() || it->seq > seq) return;
    q.values.erase(it);
    q.order.erase(std::remove(q.order.begin(), q.order.end(), key), q.order.end());
}

// Logs the failure; the handler hears of it too unless the application is going away.
void reportFailure(const QString& key, const QString& message, bool atExit)
{
    qCWarning(Log::Store(), "Setting '%s' could not be stored: %s", qUtf8Printable(key), qUtf8Printable(message));
    if (atExit) return;
    LocalSettings::WriteFailedHandler handler;
    {
        // The handler is copied and the mutex released before the call. A handler that uses
        // LocalSettings takes this mutex again, and it is not recursive.
        std::lock_guard lock(queue().m);
        handler = queue().onFailed;
    }
    if (!handler) return;
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [handler, key, message] { handler(key, message); }, Qt::QueuedConnection);
    else
        handler(key, message);
}

// Stores the queue from the front, one key per round. A busy database leaves the entry in place
// for the next round; success or any other error removes it.
void workerLoop()
{
    WriteQueue& q = queue();
    // The wait is set for this thread only and kept short, because the main thread may need the
    // database lock that is held meanwhile.
    Database::SetThreadBusyWaitMs(kAttemptMs);
    for (;;) {
        bool last = false;
        {
            std::unique_lock lock(q.m);
            q.cv.wait(lock, [&] { return q.stopping || !q.order.empty(); });
            // The wait ends with an empty queue only when stopping, so the thread leaves after
            // everything queued has been stored or reported.
            if (q.order.empty()) return;
            last = q.stopping;
        }
        // At exit one long attempt per key remains.
        if (last) Database::SetThreadBusyWaitMs(Database::LongBusyMs);
        QString key;
        Queued v;
        try {
            // The queue mutex was released above and is taken again inside, which keeps the lock
            // order. In between, a direct write or CloseForTesting may have emptied the queue,
            // hence the second check.
            QMutexLocker dbLock(&Database::Lock());
            // Taken under the database lock: a newer direct write may have replaced it meanwhile.
            {
                std::lock_guard lock(q.m);
                if (q.order.empty()) continue;
                key = q.order.front();
                v = q.values.value(key);
            }
            Database::Write([&](sqlite3* h) { writeRow(h, key, v.remove, v.type, v.text); });
            dropQueued(key, v.seq);
            continue;
        } catch (const BusyError& e) {
            // Outside shutdown a busy database is not a failure: control falls through to the
            // pause below and the entry is tried again.
            if (last) {
                reportFailure(key, e.Message(), true);
                dropQueued(key, v.seq);
                continue;
            }
        } catch (const std::exception& e) {
            // Any other error is not retried, since the entry would block the keys behind it. A
            // newer value queued for the key meanwhile has a higher number and survives the drop.
            reportFailure(key, QString::fromUtf8(e.what()), last);
            dropQueued(key, v.seq);
            continue;
        }
        // Still busy: the database lock is free again while we pause.
        std::unique_lock lock(q.m);
        // Only stopping cuts the pause short; a newly queued write does not.
        q.cv.wait_for(lock, std::chrono::milliseconds(kRetryPauseMs), [&] { return q.stopping; });
    }
}

// Runs as a Qt post routine when the application object is destroyed, and waits until the worker
// has dealt with the remaining entries.
void stopWorker()
{
    WriteQueue& q = queue();
    {
        std::lock_guard lock(q.m);
        if (!q.started) return;
        q.stopping = true;
    }
    q.cv.notify_all();
    // Joined without holding the mutex, which the worker needs to finish.
    q.worker.join();
    std::lock_guard lock(q.m);
    // With the flags reset, a later write can start a new worker, for instance under a second
    // application object.
    q.started = false;
    q.stopping = false;
}

// Queues a write of key; the caller holds the database lock.
void enqueue(const QString& key, bool remove, PropertyValue::Type type, const QString& text)
{
    WriteQueue& q = queue();
    {
        std::lock_guard lock(q.m);
        // A key already waiting keeps its place and only its value changes. Queuing a, b, then a
        // again stores the new a first and b second.
        const bool known = q.values.contains(key);
        q.values.insert(key, Queued{remove, type, text, ++q.seq});
        if (!known) q.order.push_back(key);
        // The worker is started by the first write that needs it. It blocks on the mutex held here
        // until the entry is in place.
        if (!q.started) {
            q.started = true;
            q.worker = std::thread(workerLoop);
            qAddPostRoutine(stopWorker);
        }
    }
    q.cv.notify_all();
}

bool anyQueued()
{
    std::lock_guard lock(queue().m);
    return !queue().values.isEmpty();
}

std::optional<Queued> queued(const QString& key)
{
    std::lock_guard lock(queue().m);
    const auto it = queue().values.constFind(key);
    if (it == queue().values.constEnd()) return std::nullopt;
    return *it;
}

QHash<QString, Queued> allQueued()
{
    std::lock_guard lock(queue().m);
    return queue().values;
}

// The type column as stored; a number beyond int stays unknown instead of wrapping into range.
PropertyValue::Type storedType(qint64 t)
{
    // For example, 4294967297 (2^32 + 1) would narrow to 1 and could pass for a real type.
    return PropertyValue::Type(t >= std::numeric_limits<int>::min() && t <= std::numeric_limits<int>::max() ? int(t)
                                                                                                            : std::numeric_limits<int>::min());
}

// Ascending code-point order (UTF-8 byte order), as SQLite's binary collation sorts.
bool codePointLess(const QString& a, const QString& b) { return a.toUtf8() < b.toUtf8(); }

// Writes one key as its own transaction (or inside the open one). A main-thread write that finds
// the database busy, or finds writes already queued, is queued. Answers whether it was queued.
bool writeKey(const QString& key, bool remove, PropertyValue::Type type, const QString& text)
{
    // Held from the look at the queue to the end of the write, so the worker cannot store an older
    // value of the key in between. Callers such as Remove already hold it, so the lock has to be
    // recursive.
    QMutexLocker lock(&Database::Lock());
    const bool joinsOpen = Database::InWrite();
    // A write inside an open transaction is never queued, as it would then land apart from the
    // others of that transaction.
    const bool mayQueue = !joinsOpen && Database::IsShortWaitThread();
    // Going ahead of waiting writes would store this one before older ones, and would make the
    // main thread wait again for a lock that was just busy.
    if (mayQueue && anyQueued()) {
        enqueue(key, remove, type, text);
        return true;
    }
    try {
        quint64 seq = 0;
        {
            std::lock_guard ql(queue().m);
            // Taken before the write: entries up to this number are older than the value about to
            // be stored.
            seq = queue().seq;
        }
        Database::Write([&](sqlite3* h) {
            writeRow(h, key, remove, type, text);
            // The queued value is dropped after the commit and not here, because an enclosing
            // transaction may still be undone. Key and number are captured by value, as the
            // callback can run after this function has returned.
            Database::AfterCommit([key, seq] { dropQueued(key, seq); });
        });
    } catch (const BusyError&) {
        if (!mayQueue) throw;
        enqueue(key, remove, type, text);
        return true;
    }
    return false;
}

} // namespace

LocalSettings& LocalSettings::Current()
{
    // The object has no data of its own; the queue and the database connection are shared by the
    // whole process.
    static LocalSettings s;
    return s;
}

std::optional<LocalSettings::StoredEntry> LocalSettings::LookupStored(const QString& key) const
{
    // The queue is asked before the table. The worker drops an entry only after its row is
    // written, so a value that has just left the queue is found in the table.
    if (const auto q = queued(key)) {
        if (q->remove) return std::nullopt;
        return StoredEntry{key, q->type, q->text};
    }
    std::optional<StoredEntry> out;
    Database::Read([&](sqlite3* h) {
        SqlStatement st(h, "SELECT type, value FROM settings WHERE key = ?1");
        st.Bind(1, key);
        if (st.Next()) out = StoredEntry{key, storedType(st.Int64(0)), st.Text(1)};
    });
    return out;
}

std::optional<PropertyValue> LocalSettings::Lookup(const QString& key) const
{
    const auto e = LookupStored(key);
    if (!e) return std::nullopt;
    return e->Value();
}

bool LocalSettings::HasKey(const QString& key) const
{
    // Nothing is decoded, so a key with a damaged value still counts as present, while Lookup
    // would throw for it.
    if (const auto q = queued(key)) return !q->remove;
    bool found = false;
    Database::Read([&](sqlite3* h) {
        SqlStatement st(h, "SELECT 1 FROM settings WHERE key = ?1");
        st.Bind(1, key);
        found = st.Next();
    });
    return found;
}

PropertyValue LocalSettings::At(const QString& key) const
{
    if (auto v = Lookup(key)) return *v;
    throw NotFoundError(QStringLiteral("The settings key '%1' is not present.").arg(key));
}

void LocalSettings::Insert(const QString& key, const PropertyValue& value)
{
    // An empty value has no row of its own; to every reader it is the same as an absent key.
    if (value.IsEmpty()) {
        Remove(key);
        return;
    }
    writeKey(key, false, value.GetType(), value.Serialize());
}

bool LocalSettings::Remove(const QString& key)
{
    // Keeps other threads of this process from changing the key between the check and the removal.
    // The answer says whether the key was there, even when the deletion itself has only been
    // queued.
    QMutexLocker lock(&Database::Lock());
    const bool present = HasKey(key);
    writeKey(key, true, PropertyValue::Type::Empty, QString());
    return present;
}

QStringList LocalSettings::Keys() const
{
    // The empty prefix matches every key, since zero characters are compared.
    return KeysWithPrefix(QString());
}

QStringList LocalSettings::KeysWithPrefix(const QString& prefix) const
{
    QStringList keys;
    // Comparing the leading characters instead of using LIKE keeps the match case-sensitive and
    // leaves % and _ in a prefix as ordinary characters.
    Database::Read([&](sqlite3* h) {
        // Keys are compared with SQLite's binary collation: ascending code-point order.
        SqlStatement st(h, "SELECT key FROM settings WHERE substr(key, 1, length(?1)) = ?1 ORDER BY key");
        st.Bind(1, prefix);
        while (st.Next()) keys.append(st.Text(0));
    });
    const QHash<QString, Queued> pending = allQueued();
    if (pending.isEmpty()) return keys;
    for (auto it = pending.begin(); it != pending.end(); ++it) {
        if (!it.key().startsWith(prefix)) continue;
        // Removing first avoids a duplicate when the key also has a row. With rows a and b, a
        // queued removal of b and a queued value for c, the result is a and c.
        keys.removeAll(it.key());
        if (!it->remove) keys.append(it.key());
    }
    // QString's own order compares UTF-16 units and would put U+1F600 before U+FF01, unlike the
    // rows sorted by SQLite.
    std::sort(keys.begin(), keys.end(), codePointLess);
    return keys;
}

QList<LocalSettings::StoredEntry> LocalSettings::EntriesWithKeyContaining(const QStringList& substrings) const
{
    QList<StoredEntry> out;
    // Without substrings the WHERE clause would be empty and the SQL invalid.
    if (substrings.isEmpty()) return out;
    QByteArray sql("SELECT key, type, value FROM settings WHERE ");
    for (int i = 0; i < substrings.size(); ++i) {
        if (i) sql += " OR ";
        // Only parameter numbers are put into the SQL; the substrings are bound later. Two of them
        // give instr(key, ?1) > 0 OR instr(key, ?2) > 0.
        sql += "instr(key, ?" + QByteArray::number(i + 1) + ") > 0";
    }
    sql += " ORDER BY key";
    Database::Read([&](sqlite3* h) {
        SqlStatement st(h, sql.constData());
        for (int i = 0; i < substrings.size(); ++i) st.Bind(i + 1, substrings[i]);
        while (st.Next()) out.append(StoredEntry{st.Text(0), storedType(st.Int64(1)), st.Text(2)});
    });
    const QHash<QString, Queued> pending = allQueued();
    if (pending.isEmpty()) return out;
    for (auto it = pending.begin(); it != pending.end(); ++it) {
        const QString& key = it.key();
        if (std::none_of(substrings.begin(), substrings.end(), [&](const QString& s) { return key.contains(s); })) continue;
        // The queued state replaces the row just read, or takes it out when the key is waiting to
        // be removed.
        out.removeIf([&](const StoredEntry& e) { return e.Key == key; });
        if (!it->remove) out.append(StoredEntry{key, it->type, it->text});
    }
    std::sort(out.begin(), out.end(), [](const StoredEntry& a, const StoredEntry& b) { return codePointLess(a.Key, b.Key); });
    return out;
}

int LocalSettings::Size() const
{
    // A queued write may add a key, replace one or remove one, so a row count cannot simply be
    // corrected by the queue's length; the merged keys are counted instead.
    if (anyQueued()) return int(Keys().size());
    int n = 0;
    Database::Read([&](sqlite3* h) {
        SqlStatement st(h, "SELECT COUNT(*) FROM settings");
        if (st.Next()) n = int(st.Int64(0));
    });
    return n;
}

// Clearing is never queued: when the write throws, the exception reaches the caller and the
// waiting writes stay.
void LocalSettings::Clear()
{
    QMutexLocker lock(&Database::Lock());
    quint64 seq = 0;
    {
        std::lock_guard ql(queue().m);
        seq = queue().seq;
    }
    Database::Write([&](sqlite3* h) {
        SqlStatement(h, "DELETE FROM settings").Run();
        Database::AfterCommit([seq] {
            // Drops only what was queued before the clear; without this the worker would bring old
            // values back into the emptied table.
            for (const QString& key : allQueued().keys()) dropQueued(key, seq);
        });
    });
}

void LocalSettings::Transaction(const std::function<void()>& fn)
{
    // Insert and Remove called by fn find the transaction open and join it, so a busy error
    // reaches the caller instead of sending one of the writes to the queue.
    Database::Write([&](sqlite3*) { fn(); });
}

void LocalSettings::SetWriteFailedHandler(WriteFailedHandler handler)
{
    std::lock_guard lock(queue().m);
    queue().onFailed = std::move(handler);
}

bool LocalSettings::HasPendingWrites() { return anyQueued(); }

void LocalSettings::CloseForTesting()
{
    // Waits for a write the worker has in progress, and keeps it from starting another while the
    // queue is emptied and the connection closed.
    QMutexLocker lock(&Database::Lock());
    {
        std::lock_guard ql(queue().m);
        queue().values.clear();
        queue().order.clear();
    }
    Database::CloseForTesting();
}

} // namespace Platform
