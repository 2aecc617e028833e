#pragma once
#include <QString>
#include <QtGlobal>
#include <functional>

struct sqlite3;
struct sqlite3_stmt;
class QRecursiveMutex;

namespace Platform {

// The one connection of this process to <data root>/settings.sqlite (WAL, synchronous=NORMAL),
// shared by the app and the agent. One schema holds the settings table, the notification tables
// (toast and tile schedules, delivered toasts, background tasks, badge, secondary tiles) and the
// ledger of rung alarm occurrences; PRAGMA user_version numbers it, and an older store is brought
// up to date in place in one transaction when it is opened.
//
// Every call holds one recursive lock for its whole length. A lock held by another process is
// waited for briefly on the process's main thread (ShortBusyMs, so the window never freezes)
// and long elsewhere (LongBusyMs); a wait that runs out throws BusyError.
class Database {
public:
    static constexpr int ShortBusyMs = 220;
    static constexpr int LongBusyMs = 10000;
    static constexpr int SchemaVersion = 2;

    // Runs fn inside one immediate transaction; a Write (or LocalSettings::Transaction) inside
    // another joins the outer transaction. A throw from fn rolls the outermost one back.
    static void Write(const std::function<void(sqlite3*)>& fn);
    // Runs fn on the open connection (a read transaction of its own statements).
    static void Read(const std::function<void(sqlite3*)>& fn);
    // Closes the connection; the next call reopens at the current data root.
    static void CloseForTesting();

    // For the platform's own stores: the lock of every call, whether a Write is open, and work
    // to do once the outermost open Write has committed (run at once when none is open).
    static QRecursiveMutex& Lock();
    static bool InWrite();
    static void AfterCommit(std::function<void()> fn);
    // Changes whenever what the database holds may have changed: a commit of this process, a commit
    // of another connection (PRAGMA data_version), another database opened. Taken before a read,
    // an equal stamp later means the read would answer the same.
    struct Stamp {
        quint64 Connection = 0;
        quint64 OwnCommits = 0;
        qint64 OtherCommits = -1;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp ChangeStamp();
    // Whether the calling thread waits briefly for a busy lock.
    static bool IsShortWaitThread();
    // Sets the busy wait of the calling thread (milliseconds; negative: by thread as above).
    static void SetThreadBusyWaitMs(int ms);
};

// A prepared statement; throws IoError on failure (BusyError when the database stays locked).
class SqlStatement {
public:
    SqlStatement(sqlite3* db, const char* sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    SqlStatement& Bind(int index, const QString& text);
    SqlStatement& Bind(int index, qint64 value);
    // Steps once: true while a row is available.
    bool Next();
    // Runs a statement that returns no rows.
    void Run();
    QString Text(int column) const;
    qint64 Int64(int column) const;
    bool IsNull(int column) const;

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

} // namespace Platform
