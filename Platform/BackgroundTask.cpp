/*
 * Keeps background task registrations as rows of the background_tasks table, through which the app
 * and the agent share them. A builder collects a name, an entry point and one trigger; Register
 * checks them, stores a row under a fresh id and nudges the agent. AllTasks rebuilds registration
 * objects from the rows, MarkRun stamps a run and Unregister deletes the row. The objects are
 * snapshots: a later change to a row does not show in one already read.
 */
#include "Platform/BackgroundTask.h"
#include "Platform/AgentClient.h"
#include "Platform/Database.h"
#include "Platform/Clock.h"
#include "Platform/Errors.h"

#include <QUuid>
#include <sqlite3.h>

namespace Platform {

namespace {
// No value means no override; passing nullopt to SetAccessStatusForTesting brings the normal
// answer back.
std::optional<BackgroundAccessStatus>& accessOverride()
{
    static std::optional<BackgroundAccessStatus> s;
    return s;
}
} // namespace

QCoro::Task<BackgroundAccessStatus> BackgroundExecutionManager::RequestAccessAsync()
{
    // Nothing is awaited here, so the answer is ready without a trip through the event loop.
    co_return accessOverride().value_or(BackgroundAccessStatus::AllowedMayUseActiveRealTimeConnectivity);
}

void BackgroundExecutionManager::SetAccessStatusForTesting(std::optional<BackgroundAccessStatus> status) { accessOverride() = status; }

TimeTrigger::TimeTrigger(quint32 freshnessTime, bool oneShot) : m_minutes(freshnessTime), m_oneShot(oneShot)
{
    // 14 throws and 15 passes, for one-shot triggers too. As the constructor refuses short
    // periods, Register need not check them again.
    if (freshnessTime < 15) throw ArgumentOutOfRangeError(QStringLiteral("freshnessTime"), QStringLiteral("A time trigger runs at most every 15 minutes."));
}

// These names are stored in the system_trigger column, so changing one makes existing rows read
// back as Invalid.
QString SystemTriggerTypeName(SystemTriggerType type)
{
    switch (type) {
    case SystemTriggerType::UserPresent: return QStringLiteral("UserPresent");
    case SystemTriggerType::UserAway: return QStringLiteral("UserAway");
    case SystemTriggerType::TimeZoneChange: return QStringLiteral("TimeZoneChange");
    case SystemTriggerType::SessionConnected: return QStringLiteral("SessionConnected");
    case SystemTriggerType::Invalid: break;
    }
    return QStringLiteral("Invalid");
}

SystemTriggerType SystemTriggerTypeFromName(const QString& name)
{
    // A new trigger type must be added to this list as well as to the switch above; otherwise it
    // is stored by name but read back as Invalid.
    for (SystemTriggerType t : {SystemTriggerType::UserPresent, SystemTriggerType::UserAway, SystemTriggerType::TimeZoneChange,
                                SystemTriggerType::SessionConnected}) {
        if (SystemTriggerTypeName(t) == name) return t;
    }
    return SystemTriggerType::Invalid;
}

void BackgroundTaskBuilder::SetTrigger(const TimeTrigger& trigger)
{
    m_time = trigger;
    // The last trigger set wins. Register relies on at most one of the two being present when it
    // chooses the kind.
    m_system.reset();
}

void BackgroundTaskBuilder::SetTrigger(const SystemTrigger& trigger)
{
    m_system = trigger;
    m_time.reset();
}

BackgroundTaskRegistration BackgroundTaskBuilder::Register()
{
    // The checks come before the database is touched, so a refused registration leaves no row.
    if (m_name.isEmpty() || m_entryPoint.isEmpty() || (!m_time && !m_system))
        throw PlatformError(QStringLiteral("A background task needs a name, an entry point and a trigger."));
    if (m_system && m_system->TriggerType() == SystemTriggerType::Invalid)
        throw ArgumentOutOfRangeError(QStringLiteral("trigger"), QStringLiteral("Unknown system trigger."));
    BackgroundTaskRegistration r;
    // The id, not the name, identifies a task: registering the same name again does not look for
    // the earlier task but makes a new id.
    r.m_taskId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    r.m_name = m_name;
    r.m_entryPoint = m_entryPoint;
    r.m_kind = m_time ? BackgroundTaskRegistration::TriggerKind::Time : BackgroundTaskRegistration::TriggerKind::System;
    r.m_period = m_time ? m_time->FreshnessTime() : 0;
    r.m_system = m_system ? m_system->TriggerType() : SystemTriggerType::Invalid;
    // The first check guarantees a trigger, so without m_time there is an m_system to read.
    r.m_oneShot = m_time ? m_time->OneShot() : m_system->OneShot();
    r.m_registered = Clock::Current().Now();
    Database::Write([&](sqlite3* db) {
        SqlStatement st(db, "INSERT INTO background_tasks(task_id, name, entry_point, trigger_kind, period_minutes, system_trigger, one_shot, registered_ms)"
                            " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
        // A one-shot time trigger of 30 minutes is stored as "time", 30, no system trigger name
        // and 1; a repeating UserPresent trigger as "system", 0, "UserPresent" and 0. The
        // statement leaves out last_run_ms, which only MarkRun fills in.
        st.Bind(1, r.m_taskId).Bind(2, r.m_name).Bind(3, r.m_entryPoint)
            .Bind(4, QString::fromLatin1(m_time ? "time" : "system")).Bind(5, qint64(r.m_period))
            .Bind(6, m_system ? SystemTriggerTypeName(r.m_system) : QString()).Bind(7, qint64(r.m_oneShot ? 1 : 0))
            .Bind(8, WallClockMs(r.m_registered));
        st.Run();
    });
    // Sent after the write, so that the agent finds the new row when it reads the schedule again.
    AgentClient::Nudge();
    return r;
}

void BackgroundTaskRegistration::Unregister(bool)
{
    // Deletes by id, so other tasks of the same name stay. If the row is already gone, the
    // statement matches nothing.
    Database::Write([&](sqlite3* db) { SqlStatement(db, "DELETE FROM background_tasks WHERE task_id = ?1").Bind(1, m_taskId).Run(); });
}

QMap<QString, BackgroundTaskRegistration> BackgroundTaskRegistration::AllTasks()
{
    QMap<QString, BackgroundTaskRegistration> out;
    Database::Read([&](sqlite3* db) {
        SqlStatement st(db, "SELECT task_id, name, entry_point, trigger_kind, period_minutes, system_trigger, one_shot, registered_ms, last_run_ms"
                            " FROM background_tasks ORDER BY registered_ms, task_id");
        while (st.Next()) {
            BackgroundTaskRegistration r;
            r.m_taskId = st.Text(0);
            r.m_name = st.Text(1);
            r.m_entryPoint = st.Text(2);
            // Text other than "system" reads as a time trigger.
            r.m_kind = st.Text(3) == QLatin1String("system") ? TriggerKind::System : TriggerKind::Time;
            r.m_period = quint32(st.Int64(4));
            r.m_system = SystemTriggerTypeFromName(st.Text(5));
            r.m_oneShot = st.Int64(6) != 0;
            r.m_registered = FromWallClockMs(st.Int64(7));
            // SQLite reads a NULL as integer 0, which would pass for a real run time; skipping it
            // leaves LastRun invalid, meaning never ran.
            if (!st.IsNull(8)) r.m_lastRun = FromWallClockMs(st.Int64(8));
            out.insert(r.m_taskId, r);
        }
    });
    return out;
}

void BackgroundTaskRegistration::MarkRun(const QString& taskId, const QDateTime& when)
{
    Database::Write([&](sqlite3* db) {
        // An UPDATE rather than an insert: a task unregistered during its run matches no row and
        // is not brought back.
        SqlStatement(db, "UPDATE background_tasks SET last_run_ms = ?2 WHERE task_id = ?1").Bind(1, taskId).Bind(2, WallClockMs(when)).Run();
    });
}

} // namespace Platform

// Compiled here rather than in the library's shared moc unit, so that a program using only the
// background tasks (the agent) does not pull in the other classes' meta-objects and their libraries.
#include "moc_BackgroundTask.cpp"
