#include "Platform/LocalSettings.h"
#include "Platform/AppData.h"
#include "Platform/Errors.h"

#include <QMutex>
#include <QMutexLocker>
#include <functional>
#include <sqlite3.h>

namespace Platform {

namespace {

struct Db {
    sqlite3* handle = nullptr;
    QString path;
    int txDepth = 0;
};

QRecursiveMutex& dbMutex()
{
    static QRecursiveMutex m;
    return m;
}

Db& db()
{
    static Db d;
    return d;
}

[[noreturn]] void fail(sqlite3* h, const char* what)
{
    throw IoError(QStringLiteral("Settings database: %1: %2").arg(QLatin1String(what), QString::fromUtf8(h ? sqlite3_errmsg(h) : "no connection")));
}

void exec(sqlite3* h, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : "error");
        sqlite3_free(err);
        throw IoError(QStringLiteral("Settings database: ") + msg);
    }
}

sqlite3* open()
{
    Db& d = db();
    if (d.handle) return d.handle;
    const QString path = AppData::SettingsDatabasePath();
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(h ? sqlite3_errmsg(h) : "cannot open");
        if (h) sqlite3_close(h);
        throw IoError(QStringLiteral("Settings database: cannot open %1: %2").arg(path, msg));
    }
    sqlite3_busy_timeout(h, 10000);
    exec(h, "PRAGMA journal_mode=WAL");
    exec(h, "PRAGMA synchronous=NORMAL");
    exec(h, "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value TEXT NOT NULL) WITHOUT ROWID");
    d.handle = h;
    d.path = path;
    return h;
}

struct Stmt {
    sqlite3_stmt* s = nullptr;
    Stmt(sqlite3* h, const char* sql)
    {
        if (sqlite3_prepare_v2(h, sql, -1, &s, nullptr) != SQLITE_OK) fail(h, "prepare");
    }
    ~Stmt() { sqlite3_finalize(s); }
    void bind(int i, const QString& v)
    {
        const QByteArray b = v.toUtf8();
        sqlite3_bind_text(s, i, b.constData(), b.size(), SQLITE_TRANSIENT);
    }
};

QString columnText(sqlite3_stmt* s, int col)
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    return QString::fromUtf8(t ? t : "", sqlite3_column_bytes(s, col));
}

// Writes outside an explicit Transaction() get their own immediate transaction.
template <typename F>
void write(F&& body)
{
    QMutexLocker lock(&dbMutex());
    sqlite3* h = open();
    const bool own = db().txDepth == 0;
    if (own) exec(h, "BEGIN IMMEDIATE");
    try {
        body(h);
        if (own) exec(h, "COMMIT");
    } catch (...) {
        if (own) sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

} // namespace

LocalSettings& LocalSettings::Current()
{
    static LocalSettings s;
    return s;
}

std::optional<PropertyValue> LocalSettings::Lookup(const QString& key) const
{
    QMutexLocker lock(&dbMutex());
    sqlite3* h = open();
    Stmt st(h, "SELECT type, value FROM settings WHERE key = ?1");
    st.bind(1, key);
    const int rc = sqlite3_step(st.s);
    if (rc == SQLITE_ROW)
        return PropertyValue::Deserialize(PropertyValue::Type(sqlite3_column_int(st.s, 0)), columnText(st.s, 1));
    if (rc != SQLITE_DONE) fail(h, "read");
    return std::nullopt;
}

bool LocalSettings::HasKey(const QString& key) const
{
    QMutexLocker lock(&dbMutex());
    sqlite3* h = open();
    Stmt st(h, "SELECT 1 FROM settings WHERE key = ?1");
    st.bind(1, key);
    const int rc = sqlite3_step(st.s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) fail(h, "read");
    return rc == SQLITE_ROW;
}

PropertyValue LocalSettings::At(const QString& key) const
{
    if (auto v = Lookup(key)) return *v;
    throw NotFoundError(QStringLiteral("The settings key '%1' is not present.").arg(key));
}

void LocalSettings::Insert(const QString& key, const PropertyValue& value)
{
    if (value.IsEmpty()) {
        Remove(key);
        return;
    }
    const QString text = value.Serialize();
    write([&](sqlite3* h) {
        Stmt st(h, "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
                   "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
        st.bind(1, key);
        sqlite3_bind_int(st.s, 2, int(value.GetType()));
        st.bind(3, text);
        if (sqlite3_step(st.s) != SQLITE_DONE) fail(h, "write");
    });
}

bool LocalSettings::Remove(const QString& key)
{
    bool removed = false;
    write([&](sqlite3* h) {
        Stmt st(h, "DELETE FROM settings WHERE key = ?1");
        st.bind(1, key);
        if (sqlite3_step(st.s) != SQLITE_DONE) fail(h, "delete");
        removed = sqlite3_changes(h) > 0;
    });
    return removed;
}

QStringList LocalSettings::Keys() const
{
    return KeysWithPrefix(QString());
}

QStringList LocalSettings::KeysWithPrefix(const QString& prefix) const
{
    QMutexLocker lock(&dbMutex());
    sqlite3* h = open();
    // Keys are compared with SQLite's binary collation: ascending code-point order.
    Stmt st(h, "SELECT key FROM settings WHERE substr(key, 1, length(?1)) = ?1 ORDER BY key");
    st.bind(1, prefix);
    QStringList keys;
    int rc;
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) keys.append(columnText(st.s, 0));
    if (rc != SQLITE_DONE) fail(h, "list");
    return keys;
}

QList<LocalSettings::StoredEntry> LocalSettings::EntriesWithKeyContaining(const QStringList& substrings) const
{
    QList<StoredEntry> out;
    if (substrings.isEmpty()) return out;
    QMutexLocker lock(&dbMutex());
    sqlite3* h = open();
    QByteArray sql("SELECT key, type, value FROM settings WHERE ");
    for (int i = 0; i < substrings.size(); ++i) {
        if (i) sql += " OR ";
        sql += "instr(key, ?" + QByteArray::number(i + 1) + ") > 0";
    }
    sql += " ORDER BY key";
    Stmt st(h, sql.constData());
    for (int i = 0; i < substrings.size(); ++i) st.bind(i + 1, substrings[i]);
    int rc;
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW)
        out.append(StoredEntry{columnText(st.s, 0), PropertyValue::Type(sqlite3_column_int(st.s, 1)), columnText(st.s, 2)});
    if (rc != SQLITE_DONE) fail(h, "list");
    return out;
}

int LocalSettings::Size() const
{
    QMutexLocker lock(&dbMutex());
    sqlite3* h = open();
    Stmt st(h, "SELECT COUNT(*) FROM settings");
    if (sqlite3_step(st.s) != SQLITE_ROW) fail(h, "count");
    return sqlite3_column_int(st.s, 0);
}

void LocalSettings::Clear()
{
    write([](sqlite3* h) { exec(h, "DELETE FROM settings"); });
}

void LocalSettings::Transaction(const std::function<void()>& fn)
{
    QMutexLocker lock(&dbMutex());
    sqlite3* h = open();
    if (db().txDepth > 0) {
        fn();
        return;
    }
    exec(h, "BEGIN IMMEDIATE");
    db().txDepth = 1;
    try {
        fn();
        db().txDepth = 0;
        exec(h, "COMMIT");
    } catch (...) {
        db().txDepth = 0;
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void LocalSettings::CloseForTesting()
{
    QMutexLocker lock(&dbMutex());
    Db& d = db();
    if (d.handle) sqlite3_close(d.handle);
    d.handle = nullptr;
    d.path.clear();
    d.txDepth = 0;
}

} // namespace Platform
