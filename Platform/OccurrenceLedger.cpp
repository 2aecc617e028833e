/*
 * Keeps one row per ringing in the alarm_occurrences table: who rang it and which process, if any,
 * still rings it. TryMarkRung inserts the row, EndRinging and TakeOverRinging empty its ringing_in
 * column, and PruneBefore deletes old rows. The row counts of the statements decide the answers,
 * so callers need no separate check before a write.
 */
#include "Platform/OccurrenceLedger.h"
#include "Platform/Database.h"

#include <sqlite3.h>

namespace Platform {

namespace {
// Rows are matched by comparing these texts in SQL, so a changed form would no longer find the
// stored rows. A time of 7:05 becomes "07:05:00"; milliseconds are dropped.
const QString kDateForm = QStringLiteral("yyyy-MM-dd");
const QString kTimeForm = QStringLiteral("HH:mm:ss");
QString dateText(const Occurrence& o) { return o.Date.toString(kDateForm); }
QString timeText(const Occurrence& o) { return o.Time.toString(kTimeForm); }

QList<OccurrenceLedger::Ringing> readRinging(sqlite3* db, const QString& ringingIn)
{
    QList<OccurrenceLedger::Ringing> out;
    SqlStatement st(db, ringingIn.isEmpty()
                            ? "SELECT key, wall_date, wall_time, rung_utc_ms, ringing_in FROM alarm_occurrences"
                              " WHERE ringing_in <> '' ORDER BY rung_utc_ms"
                            : "SELECT key, wall_date, wall_time, rung_utc_ms, ringing_in FROM alarm_occurrences"
                              " WHERE ringing_in = ?1 ORDER BY rung_utc_ms");
    // Only the second query has a ?1; an empty argument selects the rows ringing in whichever
    // process.
    if (!ringingIn.isEmpty()) st.Bind(1, ringingIn);
    while (st.Next()) {
        OccurrenceLedger::Ringing r;
        r.Occurrence = Occurrence{st.Text(0), QDate::fromString(st.Text(1), kDateForm), QTime::fromString(st.Text(2), kTimeForm)};
        r.RungUtcMs = st.Int64(3);
        r.RingingIn = st.Text(4);
        out.append(r);
    }
    return out;
}
} // namespace

bool OccurrenceLedger::TryMarkRung(const Occurrence& occurrence, qint64 rungUtcMs, const QString& by, const QString& ringingIn)
{
    bool marked = false;
    Database::Write([&](sqlite3* db) {
        SqlStatement st(db, "INSERT OR IGNORE INTO alarm_occurrences(key, wall_date, wall_time, rung_utc_ms, rung_by, ringing_in)"
                            " VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
        st.Bind(1, occurrence.Key).Bind(2, dateText(occurrence)).Bind(3, timeText(occurrence)).Bind(4, rungUtcMs).Bind(5, by).Bind(6, ringingIn).Run();
        // No changed row means the insert was ignored because the occurrence was already there.
        // The count belongs to the connection's latest write, so it is read before another one
        // runs.
        marked = sqlite3_changes(db) > 0;
    });
    return marked;
}

// Stays true after the ringing has ended, because EndRinging keeps the row; only pruning makes it
// false again.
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

bool OccurrenceLedger::EndRinging(const Occurrence& occurrence, const QString& ringingIn)
{
    // An empty name marks rows that ring nowhere. Without this check the update would match those
    // finished rows and report them as ended.
    if (ringingIn.isEmpty()) return false;
    bool ended = false;
    Database::Write([&](sqlite3* db) {
        // The ringing_in condition makes a second call, or one made after a takeover, change
        // nothing and answer false.
        SqlStatement st(db, "UPDATE alarm_occurrences SET ringing_in = '' WHERE key = ?1 AND wall_date = ?2 AND wall_time = ?3"
                            " AND ringing_in = ?4");
        st.Bind(1, occurrence.Key).Bind(2, dateText(occurrence)).Bind(3, timeText(occurrence)).Bind(4, ringingIn).Run();
        ended = sqlite3_changes(db) > 0;
    });
    return ended;
}

QList<OccurrenceLedger::Ringing> OccurrenceLedger::RingingNow()
{
    QList<Ringing> out;
    Database::Read([&](sqlite3* db) { out = readRinging(db, QString()); });
    return out;
}

QList<OccurrenceLedger::Ringing> OccurrenceLedger::TakeOverRinging(const QString& ringingIn, qint64 notBeforeUtcMs, const QString& by)
{
    QList<Ringing> taken;
    if (ringingIn.isEmpty()) return taken;
    Database::Write([&](sqlite3* db) {
        for (const Ringing& r : readRinging(db, ringingIn)) {
            // With notBeforeUtcMs = 1000, a row rung at 900 stops ringing but keeps its rung_by
            // and is not returned; one rung at 1000 passes to `by` and is returned.
            SqlStatement st(db, "UPDATE alarm_occurrences SET ringing_in = '', rung_by = CASE WHEN rung_utc_ms >= ?6 THEN ?5 ELSE rung_by END"
                                " WHERE key = ?1 AND wall_date = ?2 AND wall_time = ?3 AND ringing_in = ?4");
            st.Bind(1, r.Occurrence.Key).Bind(2, dateText(r.Occurrence)).Bind(3, timeText(r.Occurrence)).Bind(4, ringingIn).Bind(5, by)
                .Bind(6, notBeforeUtcMs).Run();
            if (sqlite3_changes(db) > 0 && r.RungUtcMs >= notBeforeUtcMs) taken.append(r);
        }
    });
    return taken;
}

void OccurrenceLedger::PruneBefore(qint64 utcMs)
{
    // A row goes even if it is still marked as ringing, and TryMarkRung would then accept the same
    // occurrence again.
    Database::Write([&](sqlite3* db) { SqlStatement(db, "DELETE FROM alarm_occurrences WHERE rung_utc_ms < ?1").Bind(1, utcMs).Run(); });
}

} // namespace Platform
