#pragma once
#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QString>
#include <QCoro/QCoroTask>
#include <optional>

namespace Platform {

enum class BackgroundAccessStatus {
    Unspecified = 0,
    AllowedWithAlwaysOnRealTimeConnectivity = 1,
    AllowedMayUseActiveRealTimeConnectivity = 2,
    Denied = 3,
};

// Background access. On Linux the agent runs the tasks, so access is allowed.
class BackgroundExecutionManager {
public:
    static QCoro::Task<BackgroundAccessStatus> RequestAccessAsync();
    static void SetAccessStatusForTesting(std::optional<BackgroundAccessStatus> status);
};

enum class SystemTriggerType { Invalid = 0, UserPresent, UserAway, TimeZoneChange, SessionConnected };

// A periodic trigger: every FreshnessTime minutes (at least 15).
class TimeTrigger {
public:
    TimeTrigger(quint32 freshnessTime, bool oneShot);
    quint32 FreshnessTime() const { return m_minutes; }
    bool OneShot() const { return m_oneShot; }
private:
    quint32 m_minutes;
    bool m_oneShot;
};

// A system-event trigger. The agent raises UserPresent when the screen saver ends, the session is
// unlocked, or the machine resumes.
class SystemTrigger {
public:
    SystemTrigger(SystemTriggerType type, bool oneShot) : m_type(type), m_oneShot(oneShot) {}
    SystemTriggerType TriggerType() const { return m_type; }
    bool OneShot() const { return m_oneShot; }
private:
    SystemTriggerType m_type;
    bool m_oneShot;
};

QString SystemTriggerTypeName(SystemTriggerType type);
SystemTriggerType SystemTriggerTypeFromName(const QString& name);

// A registration kept in the shared database; it persists across runs of the app and the agent.
class BackgroundTaskRegistration {
public:
    enum class TriggerKind { Time, System };

    QString TaskId() const { return m_taskId; }
    QString Name() const { return m_name; }
    QString TaskEntryPoint() const { return m_entryPoint; }
    TriggerKind Kind() const { return m_kind; }
    quint32 PeriodMinutes() const { return m_period; }
    SystemTriggerType SystemTrigger() const { return m_system; }
    bool OneShot() const { return m_oneShot; }
    QDateTime Registered() const { return m_registered; }
    QDateTime LastRun() const { return m_lastRun; }   // invalid: never ran

    void Unregister(bool cancelTask);
    // Every registration of the application by task id.
    static QMap<QString, BackgroundTaskRegistration> AllTasks();

    // The agent records a run (wall-clock time of its start).
    static void MarkRun(const QString& taskId, const QDateTime& when);

private:
    friend class BackgroundTaskBuilder;
    QString m_taskId, m_name, m_entryPoint;
    TriggerKind m_kind = TriggerKind::Time;
    quint32 m_period = 0;
    SystemTriggerType m_system = SystemTriggerType::Invalid;
    bool m_oneShot = false;
    QDateTime m_registered, m_lastRun;
};

class BackgroundTaskBuilder {
public:
    QString Name() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    QString TaskEntryPoint() const { return m_entryPoint; }
    void SetTaskEntryPoint(const QString& entryPoint) { m_entryPoint = entryPoint; }
    void SetTrigger(const TimeTrigger& trigger);
    void SetTrigger(const SystemTrigger& trigger);
    // Throws PlatformError without a name, entry point or trigger.
    BackgroundTaskRegistration Register();

private:
    QString m_name, m_entryPoint;
    std::optional<TimeTrigger> m_time;
    std::optional<Platform::SystemTrigger> m_system;
};

class BackgroundTaskDeferral {
public:
    void Complete() {}
};

enum class BackgroundTaskCancellationReason { Abort = 0, Terminating = 1 };

// One run of a task.
class BackgroundTaskInstance : public QObject {
    Q_OBJECT
public:
    explicit BackgroundTaskInstance(const QString& taskId, QObject* parent = nullptr) : QObject(parent), m_taskId(taskId) {}
    QString TaskId() const { return m_taskId; }
    BackgroundTaskDeferral GetDeferral() { return BackgroundTaskDeferral(); }
    void Cancel(BackgroundTaskCancellationReason reason) { emit Canceled(this, reason); }
signals:
    void Canceled(Platform::BackgroundTaskInstance* sender, Platform::BackgroundTaskCancellationReason reason);
private:
    QString m_taskId;
};

class IBackgroundTask {
public:
    virtual ~IBackgroundTask() = default;
    virtual void Run(BackgroundTaskInstance& taskInstance) = 0;
};

} // namespace Platform
