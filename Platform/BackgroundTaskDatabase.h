#pragma once
#include <QString>
#include <functional>

struct sqlite3;
struct sqlite3_stmt;

namespace Platform {

// The tables behind scheduled toasts, tiles and background-task registrations. They live in the
// settings database file (WAL, busy time-out) beside the settings table, so the app and the agent
// share them and nothing depends on the agent running at the moment of a call.
class BackgroundTaskDatabase {
public:
    // Runs fn on the open connection inside one immediate transaction (a Write inside another
    // joins the outer transaction).
    static void Write(const std::function<void(sqlite3*)>& fn);
    // Runs fn on the open connection (a read transaction of its own statements).
    static void Read(const std::function<void(sqlite3*)>& fn);
    // Closes the connection; the next call reopens at the current data root.
    static void CloseForTesting();
};

// A prepared statement; throws IoError on failure.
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
