/*
 * Keeps one process-wide SQLite connection behind a recursive mutex and lends it to callbacks.
 * Write and Read take the mutex, fetch the connection from open() and run the callback while the
 * mutex is held; Write adds a transaction around the outermost call. open() connects and creates
 * the tables on first use, and again when the settings path has changed. Inside the callbacks,
 * SqlStatement prepares, binds and steps one statement and finalizes it on destruction, so it must
 * not outlive the connection it was made on.
 */
#include "Platform/BackgroundTaskDatabase.h"
#include "Platform/AppData.h"
#include "Platform/Errors.h"

#include <QMutex>
#include <QMutexLocker>
#include <sqlite3.h>

namespace Platform {

namespace {

struct Conn {
    sqlite3* handle = nullptr;
    QString path;
    int depth = 0;   // open Write() calls: only the outermost one begins and commits
};

// Recursive because a callback may call Write or Read again on the same thread; with a plain mutex
// that inner call would deadlock.
QRecursiveMutex& mutex()
{
    static QRecursiveMutex m;
    return m;
}

Conn& conn()
{
    static Conn c;
    return c;
}

void exec(sqlite3* h, const char* sql)
{
    // SQLite allocates the message, so it is copied into a QString and freed before the throw
    // leaves the function.
    char* err = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : "error");
        sqlite3_free(err);
        throw IoError(QStringLiteral("Notification database: ") + msg);
    }
}

// Run at every open, hence IF NOT EXISTS throughout. CHECK(slot = 0) on the primary key limits
// tile_current and badge to a single row each.
const char* const kSchema =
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

sqlite3* open()
{
    Conn& c = conn();
    const QString path = AppData::SettingsDatabasePath();
    if (c.handle && c.path == path) return c.handle;
    if (c.handle) {
        sqlite3_close(c.handle);
        c.handle = nullptr;
    }
    sqlite3* h = nullptr;
    // A failed open can still hand back a handle. It carries the error text and must be closed, so
    // the message is read first.
    if (sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(h ? sqlite3_errmsg(h) : "cannot open");
        if (h) sqlite3_close(h);
        throw IoError(QStringLiteral("Notification database: cannot open %1: %2").arg(path, msg));
    }
    // Set before the first statement, because the journal switch and BEGIN IMMEDIATE may both meet
    // a lock held by another process; they then wait up to 10 seconds.
    sqlite3_busy_timeout(h, 10000);
    try {
        exec(h, "PRAGMA journal_mode=WAL");
        exec(h, "PRAGMA synchronous=NORMAL");
        exec(h, "BEGIN IMMEDIATE");
        exec(h, kSchema);
        exec(h, "COMMIT");
    } catch (...) {
        sqlite3_close(h);
        throw;
    }
    // Stored only once the set-up has succeeded. After a failure the handle stays null and the
    // next call tries again from the start.
    c.handle = h;
    c.path = path;
    return h;
}

} // namespace

void BackgroundTaskDatabase::Write(const std::function<void(sqlite3*)>& fn)
{
    QMutexLocker lock(&mutex());
    sqlite3* h = open();
    Conn& c = conn();
    // A nested call only counts itself in and out, for example 1 to 2 and back to 1. If the outer
    // callback catches an inner exception, the changes the inner one had already made stay in the
    // shared transaction.
    if (c.depth > 0) {
        ++c.depth;
        try {
            fn(h);
        } catch (...) {
            --c.depth;
            throw;
        }
        --c.depth;
        return;
    }
    exec(h, "BEGIN IMMEDIATE");
    c.depth = 1;
    try {
        fn(h);
        // COMMIT stands inside the try, so a failed commit is rolled back too. The result of
        // ROLLBACK is ignored, which lets the first exception reach the caller.
        c.depth = 0;
        exec(h, "COMMIT");
    } catch (...) {
        c.depth = 0;
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void BackgroundTaskDatabase::Read(const std::function<void(sqlite3*)>& fn)
{
    QMutexLocker lock(&mutex());
    // Within a Write on the same thread this is the same connection, so fn also sees the changes
    // not yet committed.
    fn(open());
}

void BackgroundTaskDatabase::CloseForTesting()
{
    QMutexLocker lock(&mutex());
    if (conn().handle) sqlite3_close(conn().handle);
    conn() = Conn{};
}

SqlStatement::SqlStatement(sqlite3* db, const char* sql) : m_db(db)
{
    if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
        throw IoError(QStringLiteral("Notification database: prepare: ") + QString::fromUtf8(sqlite3_errmsg(db)));
}

SqlStatement::~SqlStatement() { sqlite3_finalize(m_stmt); }

SqlStatement& SqlStatement::Bind(int index, const QString& text)
{
    const QByteArray b = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since b is gone when Bind returns. Parameter
    // indexes start at 1.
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
    throw IoError(QStringLiteral("Notification database: step: ") + QString::fromUtf8(sqlite3_errmsg(m_db)));
}

void SqlStatement::Run()
{
    while (Next()) {}
}

QString SqlStatement::Text(int column) const
{
    // The text is fetched before its length, because the conversion to UTF-8 settles the byte
    // count. A NULL column gives an empty string; columns count from 0, unlike Bind.
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return QString::fromUtf8(t ? t : "", sqlite3_column_bytes(m_stmt, column));
}

// NULL reads as 0 here, so a nullable column needs IsNull to tell the two apart.
qint64 SqlStatement::Int64(int column) const { return sqlite3_column_int64(m_stmt, column); }

bool SqlStatement::IsNull(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }

} // namespace Platform
