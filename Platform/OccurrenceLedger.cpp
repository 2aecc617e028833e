// Stand-in kept only until the shared database layer provides the ledger.
#include "Platform/OccurrenceLedger.h"
#include "Platform/BackgroundTaskDatabase.h"

#include <sqlite3.h>

namespace Platform {

namespace {
void ensureTable(sqlite3* db)
{
    SqlStatement(db, "CREATE TABLE IF NOT EXISTS occurrence_ledger(key TEXT NOT NULL, date TEXT NOT NULL, time TEXT NOT NULL,"
                     " rung_utc_ms INTEGER NOT NULL, rung_by TEXT NOT NULL, PRIMARY KEY(key, date, time))")
        .Run();
}
QString dateText(const Occurrence& o) { return o.Date.toString(Qt::ISODate); }
QString timeText(const Occurrence& o) { return o.Time.toString(QStringLiteral("HH:mm:ss")); }
} // namespace

bool OccurrenceLedger::TryMarkRung(const Occurrence& o, qint64 rungUtcMs, const QString& by)
{
    if (!o.IsValid()) return true;
    bool fresh = false;
    BackgroundTaskDatabase::Write([&](sqlite3* db) {
        ensureTable(db);
        SqlStatement st(db, "INSERT OR IGNORE INTO occurrence_ledger(key, date, time, rung_utc_ms, rung_by) VALUES(?1, ?2, ?3, ?4, ?5)");
        st.Bind(1, o.Key).Bind(2, dateText(o)).Bind(3, timeText(o)).Bind(4, rungUtcMs).Bind(5, by).Run();
        fresh = sqlite3_changes(db) > 0;
    });
    return fresh;
}

bool OccurrenceLedger::WasRung(const Occurrence& o)
{
    if (!o.IsValid()) return false;
    bool rung = false;
    BackgroundTaskDatabase::Write([&](sqlite3* db) {
        ensureTable(db);
        SqlStatement st(db, "SELECT 1 FROM occurrence_ledger WHERE key = ?1 AND date = ?2 AND time = ?3");
        st.Bind(1, o.Key).Bind(2, dateText(o)).Bind(3, timeText(o));
        rung = st.Next();
    });
    return rung;
}

void OccurrenceLedger::PruneBefore(qint64 utcMs)
{
    BackgroundTaskDatabase::Write([&](sqlite3* db) {
        ensureTable(db);
        SqlStatement(db, "DELETE FROM occurrence_ledger WHERE rung_utc_ms < ?1").Bind(1, utcMs).Run();
    });
}

} // namespace Platform
