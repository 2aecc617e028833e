/*
 * Keeps the app's tile, its schedule, the badge and the secondary tiles as database rows.
 * TileUpdater writes the current tile or adds schedule entries and nudges the agent;
 * TilePresenterStore::Advance then moves what is due from the schedule into the current tile, and
 * NextDue tells when the next entry falls due. Times are stored as WallClockMs numbers, and a NULL
 * expiry stands for a tile that does not expire.
 */
#include "Platform/TileUpdater.h"
#include "Platform/AgentClient.h"
#include "Platform/Database.h"
#include "Platform/Clock.h"

#include <sqlite3.h>

namespace Platform {

namespace {
// Carries no zone or offset: half past two in the afternoon ends in T14:30:00.000.
QString wallText(const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")); }
// Turns NULL into an invalid QDateTime, the sign for "no expiry" that the callers test with
// isValid().
QDateTime fromNullable(const SqlStatement& st, int col) { return st.IsNull(col) ? QDateTime() : FromWallClockMs(st.Int64(col)); }
} // namespace

void TileUpdater::Update(const TileNotification& tile)
{
    const QDateTime now = Clock::Current().Now();
    Database::Write([&](sqlite3* db) {
        // Slot is always 0, so the new tile replaces the old one; this relies on slot being a
        // unique key.
        SqlStatement st(db, tile.ExpirationTime().isValid()
                                ? "INSERT OR REPLACE INTO tile_current(slot, xml, shown_ms, expires_ms) VALUES(0, ?1, ?2, ?3)"
                                : "INSERT OR REPLACE INTO tile_current(slot, xml, shown_ms, expires_ms) VALUES(0, ?1, ?2, NULL)");
        st.Bind(1, tile.ContentXml()).Bind(2, WallClockMs(now));
        // Parameter 3 exists only in the first SQL text, so the condition must match the one that
        // chose it.
        if (tile.ExpirationTime().isValid()) st.Bind(3, WallClockMs(tile.ExpirationTime()));
        st.Run();
    });
    AgentClient::Nudge();
}

void TileUpdater::AddToSchedule(const ScheduledTileNotification& tile)
{
    Database::Write([&](sqlite3* db) {
        // The expiry is number 4 although it stands before the XML, so parameters 1 to 3 mean the
        // same in both texts and only the last bind is conditional.
        SqlStatement st(db, tile.ExpirationTime().isValid()
                                ? "INSERT INTO tile_schedule(due_ms, due_text, expires_ms, xml) VALUES(?1, ?2, ?4, ?3)"
                                : "INSERT INTO tile_schedule(due_ms, due_text, expires_ms, xml) VALUES(?1, ?2, NULL, ?3)");
        st.Bind(1, WallClockMs(tile.DeliveryTime())).Bind(2, wallText(tile.DeliveryTime())).Bind(3, tile.ContentXml());
        if (tile.ExpirationTime().isValid()) st.Bind(4, WallClockMs(tile.ExpirationTime()));
        st.Run();
    });
    AgentClient::Nudge();
}

QList<ScheduledTileNotification> TileUpdater::GetScheduledTileNotifications() const
{
    QList<ScheduledTileNotification> out;
    Database::Read([&](sqlite3* db) {
        // The rowid settles the order of entries due at the same moment and travels in the result,
        // where RemoveFromSchedule needs it.
        SqlStatement st(db, "SELECT rowid, xml, due_ms, expires_ms FROM tile_schedule ORDER BY due_ms, rowid");
        while (st.Next()) out.append(ScheduledTileNotification(st.Text(1), FromWallClockMs(st.Int64(2)), fromNullable(st, 3), st.Int64(0)));
    });
    return out;
}

void TileUpdater::RemoveFromSchedule(const ScheduledTileNotification& tile)
{
    // Works on objects from GetScheduledTileNotifications. One built by the app has RowId 0, while
    // SQLite numbers such rows from 1, so it deletes nothing.
    Database::Write([&](sqlite3* db) { SqlStatement(db, "DELETE FROM tile_schedule WHERE rowid = ?1").Bind(1, tile.RowId()).Run(); });
}

void TileUpdater::Clear()
{
    Database::Write([](sqlite3* db) {
        SqlStatement(db, "DELETE FROM tile_schedule").Run();
        SqlStatement(db, "DELETE FROM tile_current").Run();
    });
    AgentClient::Nudge();
}

// With entries due at 400, 900 and 1500 and now at 1000, the one from 900 becomes current, 400 and
// 900 leave the schedule and 1500 stays. The latest due entry wins even if it has itself expired;
// the result is then empty.
CurrentTile TilePresenterStore::Advance(const QDateTime& now)
{
    CurrentTile cur;
    const qint64 nowMs = WallClockMs(now);
    Database::Write([&](sqlite3* db) {
        {
            SqlStatement st(db, "SELECT xml, due_ms, expires_ms FROM tile_schedule WHERE due_ms <= ?1 ORDER BY due_ms DESC, rowid DESC LIMIT 1");
            st.Bind(1, nowMs);
            if (st.Next()) {
                const QString xml = st.Text(0);
                const qint64 due = st.Int64(1);
                const bool hasExpiry = !st.IsNull(2);
                const qint64 exp = st.Int64(2);
                SqlStatement up(db, hasExpiry ? "INSERT OR REPLACE INTO tile_current(slot, xml, shown_ms, expires_ms) VALUES(0, ?1, ?2, ?3)"
                                              : "INSERT OR REPLACE INTO tile_current(slot, xml, shown_ms, expires_ms) VALUES(0, ?1, ?2, NULL)");
                // The shown time is the moment the entry was due, not the moment of this call, so
                // a late call does not shift it.
                up.Bind(1, xml).Bind(2, due);
                if (hasExpiry) up.Bind(3, exp);
                up.Run();
                // Also drops older due entries that were passed over, so they cannot replace the
                // newer tile on the next call.
                SqlStatement(db, "DELETE FROM tile_schedule WHERE due_ms <= ?1").Bind(1, nowMs).Run();
            }
        }
        // Runs whether or not something was due: with nothing due, it returns the tile set
        // earlier.
        SqlStatement cs(db, "SELECT xml, shown_ms, expires_ms FROM tile_current WHERE slot = 0");
        if (cs.Next()) {
            cur.Xml = cs.Text(0);
            cur.Shown = FromWallClockMs(cs.Int64(1));
            cur.Expires = fromNullable(cs, 2);
        }
    });
    // A tile expires at the exact moment, not after it. Only the result is emptied; the row stays
    // until it is replaced or cleared.
    if (cur.Expires.isValid() && WallClockMs(cur.Expires) <= nowMs) cur = CurrentTile{};
    return cur;
}

QDateTime TilePresenterStore::NextDue()
{
    QDateTime t;
    Database::Read([&](sqlite3* db) {
        SqlStatement st(db, "SELECT MIN(due_ms) FROM tile_schedule");
        // MIN over an empty table still yields one row, holding NULL, so Next() alone would not
        // reveal an empty schedule. The result is then invalid.
        if (st.Next() && !st.IsNull(0)) t = FromWallClockMs(st.Int64(0));
    });
    return t;
}

void BadgeUpdater::Update(const BadgeNotification& badge)
{
    Database::Write([&](sqlite3* db) {
        SqlStatement(db, "INSERT OR REPLACE INTO badge(slot, xml) VALUES(0, ?1)").Bind(1, badge.ContentXml()).Run();
    });
    AgentClient::Nudge();
}

void BadgeUpdater::Clear()
{
    Database::Write([](sqlite3* db) { SqlStatement(db, "DELETE FROM badge").Run(); });
}

// Empty when no badge is stored.
QString BadgeUpdater::CurrentXml()
{
    QString xml;
    Database::Read([&](sqlite3* db) {
        SqlStatement st(db, "SELECT xml FROM badge WHERE slot = 0");
        if (st.Next()) xml = st.Text(0);
    });
    return xml;
}

bool SecondaryTile::Exists(const QString& tileId)
{
    bool found = false;
    Database::Read([&](sqlite3* db) {
        SqlStatement st(db, "SELECT 1 FROM secondary_tiles WHERE tile_id = ?1");
        st.Bind(1, tileId);
        found = st.Next();
    });
    return found;
}

bool SecondaryTile::RequestCreate()
{
    bool created = false;
    Database::Write([&](sqlite3* db) {
        // An id that is already recorded keeps its old name and arguments, and the call returns
        // false.
        SqlStatement st(db, "INSERT OR IGNORE INTO secondary_tiles(tile_id, display_name, arguments) VALUES(?1, ?2, ?3)");
        st.Bind(1, m_id).Bind(2, m_name).Bind(3, m_args).Run();
        // Read right after the insert and on the same connection, since SQLite reports the count
        // of the latest change there; an ignored insert counts 0.
        created = sqlite3_changes(db) > 0;
    });
    return created;
}

} // namespace Platform
