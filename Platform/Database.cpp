/*
 * Keeps one SQLite connection for the whole process and runs all reads and write transactions on
 * it under a single recursive lock. The connection is opened on first use, brought to the current
 * schema before anyone can see it, and reopened when the data root changes. Nested writes share
 * the outermost transaction, and callbacks queued meanwhile run only once that has committed. Lock
 * conflicts with other processes are waited out for a time that depends on the calling thread,
 * then reported as BusyError; other database failures become IoError.
 */
#include "Platform/Database.h"
#include "Platform/AppData.h"
#include "Platform/Clock.h"
#include "Platform/Errors.h"
#include "Platform/WallTime.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <chrono>
#include <optional>
#include <sqlite3.h>
#include <thread>
#include <vector>

namespace Platform {

namespace {

// The process-wide connection state. It is touched only while Database::Lock() is held.
struct Conn {
    sqlite3* handle = nullptr;
    quint64 serial = 0;   // which opening of a connection this is
    QString path;
    int depth = 0;   // open Write() calls: only the outermost one begins and commits
    std::vector<std::function<void()>> afterCommit;
};

Conn& conn()
{
    static Conn c;
    return c;
}

// Not reset when the connection is closed, so a reopened one gets a new serial.
quint64 s_opened = 0;    // connections opened by this process
quint64 s_commits = 0;   // transactions this process committed

// Negative means no override for this thread; 0 means do not wait at all.
thread_local int t_busyWaitMs = -1;
thread_local std::chrono::steady_clock::time_point t_busySince;

int busyWaitMs()
{
    if (t_busyWaitMs >= 0) return t_busyWaitMs;
    return Database::IsShortWaitThread() ? Database::ShortBusyMs : Database::LongBusyMs;
}

// Waits in small steps until the thread's busy wait has run out.
int onBusy(void*, int count)
{
    const auto now = std::chrono::steady_clock::now();
    // SQLite passes count 0 on the first call for a lock, which starts a new wait.
    if (count == 0) t_busySince = now;
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - t_busySince).count();
    // Returning 0 makes SQLite give up with SQLITE_BUSY. The pauses grow 1, 2, 3 ms up to 10, so a
    // 20 ms limit ends after about 1+2+3+4+5+6 = 21 ms: the limit is checked only between pauses.
    if (waited >= busyWaitMs()) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(1 + count, 10)));
    return 1;
}

// The low byte holds the primary code, so extended ones count too: SQLITE_BUSY_SNAPSHOT is 517,
// and 517 & 0xff is 5, SQLITE_BUSY.
bool isBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY; }

[[noreturn]] void fail(sqlite3* h, int rc, const QString& what)
{
    const QString msg = QStringLiteral("Settings database: %1: %2").arg(what, QString::fromUtf8(h ? sqlite3_errmsg(h) : sqlite3_errstr(rc)));
    if (isBusy(rc)) throw BusyError(msg);
    throw IoError(msg);
}

void exec(sqlite3* h, const char* sql)
{
    char* err = nullptr;
    const int rc = sqlite3_exec(h, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString msg = QStringLiteral("Settings database: ") + QString::fromUtf8(err ? err : sqlite3_errstr(rc));
        // SQLite allocated this text, so it is freed here, after msg has copied it; freeing null
        // does nothing.
        sqlite3_free(err);
        if (isBusy(rc)) throw BusyError(msg);
        throw IoError(msg);
    }
}

void rollback(sqlite3* h)
{
    // Some errors make SQLite end the transaction by itself, and then there is nothing left to
    // roll back. The result is ignored so that the caller's original exception is the one that
    // travels on.
    if (!sqlite3_get_autocommit(h)) sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
}

// The store as the first release wrote it (user_version 0). A fresh store is created in this
// form and then brought up to date by the same steps as an old one.
const char* const kSchemaV0 =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value TEXT NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS toast_schedule("
    " rowid INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT NOT NULL, due_ms INTEGER NOT NULL,"
    " due_text TEXT NOT NULL, xml TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS toast_schedule_due ON toast_schedule(due_ms);"
    "CREATE TABLE IF NOT EXISTS toast_active("
    " rowid INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT NOT NULL, xml TEXT NOT NULL,"
    " delivered_ms INTEGER NOT NULL, notification_id INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE IF NOT EXISTS tile_schedule("
    " rowid INTEGER PRIMARY KEY AUTOINCREMENT, due_ms INTEGER NOT NULL, due_text TEXT NOT NULL,"
    " expires_ms INTEGER, xml TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS tile_schedule_due ON tile_schedule(due_ms);"
    "CREATE TABLE IF NOT EXISTS tile_current(slot INTEGER PRIMARY KEY CHECK(slot = 0),"
    " xml TEXT NOT NULL, shown_ms INTEGER NOT NULL, expires_ms INTEGER);"
    "CREATE TABLE IF NOT EXISTS background_tasks("
    " task_id TEXT PRIMARY KEY NOT NULL, name TEXT NOT NULL, entry_point TEXT NOT NULL,"
    " trigger_kind TEXT NOT NULL, period_minutes INTEGER NOT NULL DEFAULT 0,"
    " system_trigger TEXT NOT NULL DEFAULT '', one_shot INTEGER NOT NULL DEFAULT 0,"
    " registered_ms INTEGER NOT NULL, last_run_ms INTEGER);"
    "CREATE TABLE IF NOT EXISTS badge(slot INTEGER PRIMARY KEY CHECK(slot = 0), xml TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS secondary_tiles(tile_id TEXT PRIMARY KEY NOT NULL,"
    " display_name TEXT NOT NULL, arguments TEXT NOT NULL);";

// Version 1: the toast schedule on instants (UTC ms) with the occurrence each toast rings, and
// the ledger of rung occurrences.
const char* const kSchemaV1 =
    "CREATE INDEX IF NOT EXISTS toast_schedule_due_utc ON toast_schedule(due_utc_ms);"
    "CREATE TABLE IF NOT EXISTS alarm_occurrences(key TEXT NOT NULL, wall_date TEXT NOT NULL,"
    " wall_time TEXT NOT NULL, rung_utc_ms INTEGER NOT NULL, rung_by TEXT NOT NULL,"
    " PRIMARY KEY(key, wall_date, wall_time)) WITHOUT ROWID;"
    "CREATE INDEX IF NOT EXISTS alarm_occurrences_rung ON alarm_occurrences(rung_utc_ms);";

// A local wall-clock reading in the form of WallClockMs (Julian day * 86400000 + ms of the day)
// as an instant: a repeated wall time gives its first instant, one in a gap the first instant
// after the gap.
qint64 wallClockToUtcMs(qint64 wallMs)
{
    const QDateTime wall = FromWallClockMs(wallMs);
    return ResolveWallTimeUtcMs(wall.date(), wall.time());
}

bool hasColumn(sqlite3* h, const char* table, const char* column)
{
    SqlStatement st(h, (QByteArray("PRAGMA table_info(") + table + ")").constData());
    while (st.Next())
        if (st.Text(1) == QLatin1String(column)) return true;
    return false;
}

int userVersion(sqlite3* h)
{
    SqlStatement st(h, "PRAGMA user_version");
    return st.Next() ? int(st.Int64(0)) : 0;
}

void migrateToV1(sqlite3* h)
{
    if (!hasColumn(h, "toast_schedule", "due_utc_ms")) {
        exec(h, "ALTER TABLE toast_schedule ADD COLUMN due_utc_ms INTEGER NOT NULL DEFAULT 0;"
                "ALTER TABLE toast_schedule ADD COLUMN occ_key TEXT NOT NULL DEFAULT '';"
                "ALTER TABLE toast_schedule ADD COLUMN occ_date TEXT NOT NULL DEFAULT '';"
                "ALTER TABLE toast_schedule ADD COLUMN occ_time TEXT NOT NULL DEFAULT '';");
        // The rows are collected first and the SELECT is finalized at the end of the inner block,
        // so the updates do not change the table under an open cursor.
        QList<QPair<qint64, qint64>> rows;
        {
            SqlStatement st(h, "SELECT rowid, due_ms FROM toast_schedule");
            while (st.Next()) rows.append({st.Int64(0), st.Int64(1)});
        }
        for (const auto& [rowId, dueMs] : rows)
            SqlStatement(h, "UPDATE toast_schedule SET due_utc_ms = ?2 WHERE rowid = ?1").Bind(1, rowId).Bind(2, wallClockToUtcMs(dueMs)).Run();
    }
    // Comes after the ALTER statements because its first index needs due_utc_ms.
    exec(h, kSchemaV1);
}

// Version 2: the ledger says where an occurrence still rings (the session-bus name of the
// window's process; empty once its ringing ended).
void migrateToV2(sqlite3* h)
{
    // The table is created by the version 1 step, which therefore has to run first.
    if (!hasColumn(h, "alarm_occurrences", "ringing_in"))
        exec(h, "ALTER TABLE alarm_occurrences ADD COLUMN ringing_in TEXT NOT NULL DEFAULT '';");
}

// Creates or updates the schema in one transaction; a store already at this version is only read.
void ensureSchema(sqlite3* h)
{
    // The usual case ends here without a write lock. A store with a higher version is left as it
    // is.
    if (userVersion(h) >= Database::SchemaVersion) return;
    // Takes the write lock at once, so the version read next cannot change before the commit.
    exec(h, "BEGIN IMMEDIATE");
    try {
        const int version = userVersion(h);   // another process may have updated it meanwhile
        // Steps build on each other: version 0 runs all of them, version 1 only the ringing_in
        // step.
        if (version < 1) {
            exec(h, kSchemaV0);
            migrateToV1(h);
        }
        if (version < 2) migrateToV2(h);
        // The version number is part of the transaction, so a failed update leaves both the tables
        // and the number as they were.
        if (version < Database::SchemaVersion)
            exec(h, (QByteArray("PRAGMA user_version = ") + QByteArray::number(Database::SchemaVersion)).constData());
        exec(h, "COMMIT");
    } catch (...) {
        rollback(h);
        throw;
    }
}

sqlite3* open()
{
    Conn& c = conn();
    const QString path = AppData::SettingsDatabasePath();
    // The path is compared on each use, which is how a changed data root is noticed.
    if (c.handle && c.path == path) return c.handle;
    if (c.handle) {
        sqlite3_close(c.handle);
        // Cleared at once, so that if the opening below throws, no closed handle stays behind and
        // the next call tries again.
        c.handle = nullptr;
    }
    // The data root may have been removed since this process first created it.
    if (const QString folder = QFileInfo(path).absolutePath(); !QFileInfo::exists(folder)) QDir().mkpath(folder);
    sqlite3* h = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = QString::fromUtf8(h ? sqlite3_errmsg(h) : sqlite3_errstr(rc));
        // SQLite usually hands out a handle even when opening fails, and it must still be closed.
        if (h) sqlite3_close(h);
        throw IoError(QStringLiteral("Settings database: cannot open %1: %2").arg(path, msg));
    }
    // Installed before the schema work, which may have to wait for another process.
    sqlite3_busy_handler(h, onBusy, nullptr);
    try {
        exec(h, "PRAGMA journal_mode=WAL");
        exec(h, "PRAGMA synchronous=NORMAL");
        ensureSchema(h);
    } catch (...) {
        sqlite3_close(h);
        throw;
    }
    // Stored only after everything above succeeded, so a handle found in Conn has its schema in
    // place.
    c.handle = h;
    c.path = path;
    c.serial = ++s_opened;
    return h;
}

void runAfterCommit(std::vector<std::function<void()>> fns)
{
    for (auto& fn : fns) fn();
}

} // namespace

// Recursive because a function running inside Write or Read may call back into this class on the
// same thread.
QRecursiveMutex& Database::Lock()
{
    static QRecursiveMutex m;
    return m;
}

bool Database::InWrite()
{
    // Another thread waits here until a running Write has finished, so true is seen only by the
    // thread that is inside one.
    QMutexLocker lock(&Lock());
    return conn().depth > 0;
}

void Database::AfterCommit(std::function<void()> fn)
{
    QMutexLocker lock(&Lock());
    // Queued callbacks are dropped if the outermost Write fails. Outside a Write, fn runs right
    // away, with the lock held.
    if (conn().depth > 0) conn().afterCommit.push_back(std::move(fn));
    else fn();
}

bool Database::IsShortWaitThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    // Without an application object no thread counts as short-waiting, so the long wait applies.
    return app && QThread::currentThread() == app->thread();
}

// Affects the calling thread only; a negative value brings back the default.
void Database::SetThreadBusyWaitMs(int ms) { t_busyWaitMs = ms; }

void Database::Write(const std::function<void(sqlite3*)>& fn)
{
    QMutexLocker lock(&Lock());
    sqlite3* h = open();
    Conn& c = conn();
    if (c.depth > 0) {
        ++c.depth;
        try {
            fn(h);
        } catch (...) {
            // There is no savepoint: what the nested call already changed stays in the
            // transaction. It is undone only if the exception also leaves the outermost fn.
            --c.depth;
            throw;
        }
        --c.depth;
        return;
    }
    // Taking the write lock before fn runs puts the wait for other writers here instead of midway
    // through fn. If it fails, depth is still 0 and nothing needs undoing.
    exec(h, "BEGIN IMMEDIATE");
    c.depth = 1;
    try {
        fn(h);
        exec(h, "COMMIT");
        ++s_commits;
        c.depth = 0;
    } catch (...) {
        c.depth = 0;
        c.afterCommit.clear();
        // Also needed when COMMIT itself fails, since a busy COMMIT leaves the transaction open.
        rollback(h);
        throw;
    }
    // Runs with depth 0, so a callback may start a Write of its own. The list is emptied first, so
    // whatever that Write queues goes into a fresh one.
    runAfterCommit(std::exchange(c.afterCommit, {}));
}

void Database::Read(const std::function<void(sqlite3*)>& fn)
{
    QMutexLocker lock(&Lock());
    // No transaction is opened here, so two statements in fn may see different states if another
    // process commits in between. Inside a Write, fn sees the uncommitted changes.
    fn(open());
}

Database::Stamp Database::ChangeStamp()
{
    QMutexLocker lock(&Lock());
    sqlite3* h = open();
    Stamp s;
    s.Connection = conn().serial;
    s.OwnCommits = s_commits;
    SqlStatement st(h, "PRAGMA data_version");
    if (st.Next()) s.OtherCommits = st.Int64(0);
    return s;
}

void Database::CloseForTesting()
{
    QMutexLocker lock(&Lock());
    if (conn().handle) sqlite3_close(conn().handle);
    conn() = Conn{};
}

SqlStatement::SqlStatement(sqlite3* db, const char* sql) : m_db(db)
{
    const int rc = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr);
    // On failure SQLite leaves m_stmt null, so nothing leaks although the destructor does not run
    // after a throwing constructor.
    if (rc != SQLITE_OK) fail(db, rc, QStringLiteral("prepare"));
}

SqlStatement::~SqlStatement() { sqlite3_finalize(m_stmt); }

SqlStatement& SqlStatement::Bind(int index, const QString& text)
{
    const QByteArray b = text.toUtf8();
    // Parameters count from 1. SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed
    // because b is gone on return. A null QString is bound as empty text, not as NULL.
    sqlite3_bind_text(m_stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    return *this;
}

SqlStatement& SqlStatement::Bind(int index, qint64 value)
{
    sqlite3_bind_int64(m_stmt, index, value);
    return *this;
}

bool SqlStatement::Next()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // fail() never returns, so no value is needed after it.
    fail(m_db, rc, QStringLiteral("step"));
}

void SqlStatement::Run()
{
    while (Next()) {}
}

QString SqlStatement::Text(int column) const
{
    // Columns count from 0, unlike parameters. NULL reads as an empty string; IsNull tells the two
    // apart. The text is fetched before its size so that the size is that of the UTF-8 form.
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return QString::fromUtf8(t ? t : "", sqlite3_column_bytes(m_stmt, column));
}

// NULL reads as 0.
qint64 SqlStatement::Int64(int column) const { return sqlite3_column_int64(m_stmt, column); }

bool SqlStatement::IsNull(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }

} // namespace Platform
