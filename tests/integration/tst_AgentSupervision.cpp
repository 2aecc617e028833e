// Run by agent_supervision.sh on the session bus of a user systemd manager started for the test.
// The app's start enables the agent's unit and starts it; the agent, killed with SIGKILL while no
// app runs, is started again by the manager and rings the next alarm on time.
#include "Notifications/ToastManager.h"
#include "Platform/AgentClient.h"
#include "Platform/AppData.h"
#include "Platform/ToastNotifier.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>
#include <csignal>

namespace {

class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QHash<QString, QDateTime> Arrived;
    QHash<QString, uint> Ids;

public slots:
    Q_SCRIPTABLE uint Notify(const QString&, uint, const QString&, const QString& summary, const QString&, const QStringList&,
                             const QVariantMap&, int)
    {
        Arrived.insert(summary, QDateTime::currentDateTime());
        Ids.insert(summary, uint(Ids.size() + 1));
        return Ids.value(summary);
    }
    Q_SCRIPTABLE void CloseNotification(uint) {}
    Q_SCRIPTABLE QStringList GetCapabilities() { return {"actions", "body"}; }
};

uint agentPid()
{
    QDBusReply<uint> pid = QDBusConnection::sessionBus().interface()->servicePid(Platform::AgentClient::AgentService);
    return pid.isValid() ? pid.value() : 0;
}

// systemctl, bounded: a manager that does not answer in time gives "" (and a warning).
QString systemctl(const QStringList& args, int timeoutMs = 10000)
{
    QProcess p;
    p.start("systemctl", QStringList{"--user"} + args);
    if (!p.waitForFinished(timeoutMs)) {
        qWarning("systemctl %s: no answer within %d ms", qPrintable(args.join(' ')), timeoutMs);
        p.kill();
        p.waitForFinished(1000);
        return QString();
    }
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QString unitProperty(const QString& name) { return systemctl({"show", "-p", name, "--value", "velmora-agent.service"}); }

} // namespace

class TestAgentSupervision : public QObject {
    Q_OBJECT
    FakeNotificationServer m_server;

private slots:
    void initTestCase()
    {
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        QVERIFY(QDBusConnection::sessionBus().interface()->isServiceRegistered("org.freedesktop.systemd1"));
        QVERIFY(QDBusConnection::sessionBus().registerObject("/org/freedesktop/Notifications", &m_server, QDBusConnection::ExportScriptableSlots));
        QVERIFY(QDBusConnection::sessionBus().registerService("org.freedesktop.Notifications"));
    }

    // What the app does at every start: the unit is written (none is installed here), enabled and started.
    void appStartEnablesAndStartsTheUnit()
    {
        QVERIFY(agentPid() == 0);
        Platform::AgentClient::EnsureRunning();
        const QString units = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/systemd/user";
        QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo::exists(units + "/default.target.wants/velmora-agent.service"), "the unit was not enabled", 30000);
        QTRY_VERIFY2_WITH_TIMEOUT(agentPid() != 0, "the agent did not come up", 30000);
        QCOMPARE(unitProperty("UnitFileState"), QStringLiteral("enabled"));
        QCOMPARE(unitProperty("Restart"), QStringLiteral("always"));
        QCOMPARE(unitProperty("MainPID").toUInt(), agentPid());
        // A second start changes nothing and starts no second agent.
        const uint pid = agentPid();
        Platform::AgentClient::EnsureRunning();
        QTest::qWait(1000);
        QCOMPARE(agentPid(), pid);
    }

    void killedAgentIsBackAndRingsOnTime()
    {
        const uint pid = agentPid();
        QVERIFY(pid != 0);
        // The next alarm, due a few seconds after the kill (the manager waits 2 s before a restart).
        const QDateTime due = QDateTime::currentDateTime().addSecs(7);
        Notifications::ToastManager::CreateNewScheduledToastNotification("", due, "Next alarm", "", "",
                                                                           Notifications::SnoozeInterval::FiveMins, 1, "");
        QTest::qWait(300);
        QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
        QTRY_VERIFY2_WITH_TIMEOUT(agentPid() != 0 && agentPid() != pid, "no new agent on the bus after the kill", 30000);
        QVERIFY(unitProperty("NRestarts").toInt() >= 1);
        QTRY_VERIFY2_WITH_TIMEOUT(m_server.Arrived.contains("Next alarm"), "the restarted agent did not deliver the toast", 20000);
        const qint64 late = due.msecsTo(m_server.Arrived.value("Next alarm"));
        QVERIFY2(late >= -50 && late < 1000, qPrintable(QString::number(late)));
    }

    void cleanupTestCase()
    {
        systemctl({"stop", "velmora-agent.service"}, 15000);
    }
};

QTEST_GUILESS_MAIN(TestAgentSupervision)
#include "tst_AgentSupervision.moc"
