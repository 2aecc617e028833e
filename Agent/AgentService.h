#pragma once
#include "Agent/AgentClock.h"
#include "Agent/ToastContent.h"
#include "Platform/ToastNotifier.h"

#include <QDBusContext>
#include <QDBusServiceWatcher>
#include <QHash>
#include <QSet>
#include <QObject>
#include <memory>

class QFileSystemWatcher;
class QProcess;
class QSocketNotifier;

namespace Agent {

class StatusNotifierItem;

// The agent's work, exported as org.velmora.Agent1 on /org/velmora/Agent1.
// The database is the source of truth; D-Bus calls only make the agent look again.
class AgentService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.velmora.Agent1")
    Q_PROPERTY(QString TileText READ TileText NOTIFY TileChanged)
    Q_PROPERTY(QString TileTime READ TileTime NOTIFY TileChanged)
    Q_PROPERTY(QString TileDate READ TileDate NOTIFY TileChanged)
    Q_PROPERTY(bool AppVisible READ AppVisible)
    Q_PROPERTY(int ActiveToasts READ ActiveToasts)
    Q_PROPERTY(int PlayingSounds READ PlayingSounds)
    // How many times the agent woke to look at the schedule.
    Q_PROPERTY(qlonglong Wakeups READ Wakeups)
public:
    explicit AgentService(AgentClock& clock, QObject* parent = nullptr);
    ~AgentService() override;

    // Exports the object, watches the app's lease and the session's signals, runs the first check.
    bool Start();

    QString TileText() const { return m_tileTime.isEmpty() ? QString() : m_tileTime + QLatin1Char('\n') + m_tileDate; }
    QString TileTime() const { return m_tileTime; }
    QString TileDate() const { return m_tileDate; }
    bool AppVisible() const { return m_appVisible; }
    int ActiveToasts() const { return int(m_active.size()); }
    int PlayingSounds() const;
    qlonglong Wakeups() const { return m_wakeups; }

public slots:
    Q_SCRIPTABLE void Nudge();
    Q_SCRIPTABLE QString Version();
    // Test runs only (VELMORA_AGENT_TEST=1): moves the agent's clock forward.
    Q_SCRIPTABLE QString TestAdvanceTime(qint64 seconds);

signals:
    void TileChanged();

private slots:
    void check();
    void onActionInvoked(uint id, const QString& actionKey);
    void onNotificationClosed(uint id, uint reason);
    void onLeaseOwnerChanged(const QString& service, const QString& oldOwner, const QString& newOwner);
    void onScreenSaverActiveChanged(bool active);
    void onSessionUnlock();
    void onPrepareForSleep(bool sleeping);
    void onTimeZoneChanged();
    void onRingingProcessGone(const QString& busName);

private:
    struct Active {
        Platform::ActiveToast Toast;
        ToastContent Content;
        QProcess* Ringer = nullptr;   // velmora-ringer looping the sound; deletes itself when it ends
        bool Playing = false;
        bool NotifyPending = false;
    };

    void runDueTasks(const QDateTime& now);
    void runTask(const QString& taskId, const QString& entryPoint);
    void raiseUserPresent();
    // With includeOverdue, occurrences at most the late limit overdue and never rung ring now.
    void renewAlarms(bool includeOverdue);
    void presentTile(const QDateTime& now);
    void deliver(const Platform::ActiveToast& toast);
    void notify(qint64 rowId);
    void reconcileActive();
    void finish(qint64 rowId, bool closeNotification);
    void snooze(qint64 rowId);
    void dismiss(qint64 rowId);
    void openApp(qint64 rowId);
    qint64 rowForNotification(uint id) const;
    void rearm(const QDateTime& now);
    void setLease(bool visible);
    void watchClockChanges();
    void watchTimeZone();
    void armWake(qint64 agentUtcMs);
    qint64 nextWakeUtcMs(qint64 nowUtcMs) const;
    void startRinger(qint64 rowId, const QString& soundPath);
    static void stopRinger(Active& a);
    void queryCapabilities();
    // Watches every process that the ledger says rings an occurrence in its window; one found
    // gone is taken over.
    void watchRinging();
    void takeOverRinging(const QString& busName);
    void capabilitiesKnown(const QStringList& caps, const QString& serverName);

    AgentClock& m_clock;
    QDBusServiceWatcher m_leaseWatcher;
    QDBusServiceWatcher m_notificationServerWatcher;
    // The bus names of the processes ringing an occurrence in their window.
    QDBusServiceWatcher m_ringingWatcher;
    QSet<QString> m_ringingAlive;            // seen on the bus while ringing
    QHash<QString, bool> m_ringingGone;      // gone, to be taken over -> never seen alive
    StatusNotifierItem* m_tray = nullptr;
    // One CLOCK_REALTIME timer: armed at the next due instant, and cancelled (woken) by any
    // change of the wall clock.
    int m_clockFd = -1;
    QSocketNotifier* m_clockNotifier = nullptr;
    QFileSystemWatcher* m_zoneWatcher = nullptr;
    bool m_haveLogind = true;        // false: no resume signal, so the agent looks every 5 minutes
    bool m_capsKnown = false;        // the notification server's capabilities were read
    bool m_capsPending = false;
    bool m_bodyMarkup = false;       // the server renders markup in the body
    bool m_summaryMarkup = false;    // the server reads markup in the summary too
    std::map<qint64, std::unique_ptr<Active>> m_active;
    bool m_appVisible = false;
    bool m_leaseKnown = false;   // no alarm toast is delivered before the app's lease was looked up
    bool m_inCheck = false;
    QString m_tileTime, m_tileDate;
    QDateTime m_tileExpires;   // the shown tile's end (invalid: none): the agent wakes to take it down
    qint64 m_wakeups = 0;
};

} // namespace Agent
