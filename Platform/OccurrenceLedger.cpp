/*
 * Keeps one row per rung occurrence, found by record key plus wall date and time as text. Marking
 * and looking up build those texts with the same helpers and so agree on the format; pruning goes
 * by the UTC instant of the ringing instead.
 */
#include "Platform/OccurrenceLedger.h"
#include "Platform/Database.h"

#include <sqlite3.h>

namespace Platform {

namespace {
QString dateText(const Occurrence& o) { return o.Date.toString(QStringLiteral("yyyy-MM-dd")); }
// Milliseconds are dropped: 07:30:00.250 and 07:30:00.900 are the same occurrence here.
QString timeText(const Occurrence& o) { return o.Time.toString(QStringLiteral("HH:mm:ss")); }
} // namespace

bool OccurrenceLedger::TryMarkRung(const Occurrence& occurrence, qint64 rungUtcMs, const QString& by)
{
    bool marked = false;
    Database::Write([&](sqlite3* db) {
        SqlStatement st(db, "INSERT OR IGNORE INTO alarm_occurrences(key, wall_date, wall_time, rung_utc_ms, rung_by)"
                            " VALUES(?1, ?2, ?3, ?4, ?5)");
        st.Bind(1, occurrence.Key).Bind(2, dateText(occurrence)).Bind(3, timeText(occurrence)).Bind(4, rungUtcMs).Bind(5, by).Run();
        // 1 after an insert, 0 when the row was ignored. Read it before another statement changes
        // rows on this connection.
        marked = sqlite3_changes(db) > 0;
    });
    return marked;
}

bool OccurrenceLedger::WasRung(const Occurrence& occurrence)
{
    bool rung = false;
    Database::Read([&](sqlite3* db) {
        SqlStatement st(db, "SELECT 1 FROM alarm_occurrences WHERE key = ?1 AND wall_date = ?2 AND wall_time = ?3");
        st.Bind(1, occurrence.Key).Bind(2, dateText(occurrence)).Bind(3, timeText(occurrence));
        rung = st.Next();
    });
    return rung;
}

void OccurrenceLedger::PruneBefore(qint64 utcMs)
{
    Database::Write([&](sqlite3* db) { SqlStatement(db, "DELETE FROM alarm_occurrences WHERE rung_utc_ms < ?1").Bind(1, utcMs).Run(); });
}

} // namespace Platform
