// The real agent on a private session bus, killed (SIGKILL) between the steps of a snooze: the
// snoozed copy and its toast are written, the ringing toast is still there and rings again.
#include "Notifications/ToastManager.h"
#include "Platform/AgentClient.h"
#include "Platform/AppData.h"
#include "Platform/LocalSettings.h"
#include "Platform/ToastNotifier.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QProcess>
#include <QtTest>
#include <csignal>

using namespace Platform;

namespace {

// Records the agent's notifications; the test invokes their actions.
class NotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QList<std::pair<uint, QString>> Shown;
    int CountOf(const QString& summary) const
    {
        return int(std::count_if(Shown.begin(), Shown.end(), [&](const auto& s) { return s.second == summary; }));
    }

public slots:
    Q_SCRIPTABLE uint Notify(const QString&, uint, const QString&, const QString& summary, const QString&, const QStringList&,
                             const QVariantMap&, int)
    {
        Shown.append({++m_next, summary});
        return m_next;
    }
    Q_SCRIPTABLE void CloseNotification(uint) {}
    Q_SCRIPTABLE QStringList GetCapabilities() { return {"actions", "body", "persistence"}; }

private:
    uint m_next = 0;
};

bool agentRunning() { return QDBusConnection::sessionBus().interface()->isServiceRegistered(AgentClient::AgentService); }

void putAlarm(const QString& id, const QString& title)
{
    CompositeValue c;
    c.Insert("IsOn", PropertyValue::FromBoolean(true));
    c.Insert("AlarmId", PropertyValue::FromString(id));
    c.Insert("AlarmTitle", PropertyValue::FromString(title));
    c.Insert("AlarmContent", PropertyValue::FromString(""));
    c.Insert("AlarmTime", PropertyValue::FromString("01/01/2020 03:00:00"));
    c.Insert("SnoozeInterval", PropertyValue::FromInt32(5));
    c.Insert("AlarmSchedule", PropertyValue::FromString("Daily"));
    c.Insert("AlarmSoundFileName", PropertyValue::FromString(""));
    LocalSettings::Current().Insert("RK" + id, PropertyValue::FromComposite(c));
}

} // namespace

class TestAlarmSnoozeKill : public QObject {
    Q_OBJECT
    NotificationServer m_server;

private slots:
    void initTestCase()
    {
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        QDir(AppData::RootFolder()).removeRecursively();
        QVERIFY(QDBusConnection::sessionBus().registerObject("/org/freedesktop/Notifications", &m_server, QDBusConnection::ExportScriptableSlots));
        QVERIFY(QDBusConnection::sessionBus().registerService("org.freedesktop.Notifications"));
    }

    void killedBetweenTheSnoozesStepsLosesNothing()
    {
        // This agent dies right after the snooze's writes. It is started before anything nudges
        // the bus, so that no agent is activated in its place.
        QProcess agent;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VELMORA_TEST_KILL_AT", "snooze-written");
        agent.setProcessEnvironment(env);
        agent.start(qEnvironmentVariable("VELMORA_AGENT_BIN"), {});
        QVERIFY(agent.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(agentRunning(), 15000);
        QCOMPARE(QDBusConnection::sessionBus().interface()->servicePid(AgentClient::AgentService).value(), uint(agent.processId()));
        putAlarm("61", "Snooze me");
        Notifications::ToastManager::CreateNewScheduledToastNotification("61", QDateTime::currentDateTime().addSecs(2), "Snooze me", "",
                                                                           "", Notifications::SnoozeInterval::FiveMins, 1, "");
        QTRY_COMPARE_WITH_TIMEOUT(m_server.CountOf("Snooze me"), 1, 20000);
        // The agent knows its notification's id once it has stored it.
        QTRY_VERIFY_WITH_TIMEOUT(!ToastDeliveryStore::Active().isEmpty() && ToastDeliveryStore::Active().first().NotificationId != 0, 10000);

        QDBusMessage s = QDBusMessage::createSignal("/org/freedesktop/Notifications", "org.freedesktop.Notifications", "ActionInvoked");
        s << m_server.Shown.last().first << QString("snooze");
        QDBusConnection::sessionBus().send(s);
        QTRY_COMPARE_WITH_TIMEOUT(agent.state(), QProcess::NotRunning, 15000);
        QCOMPARE(agent.exitStatus(), QProcess::CrashExit);

        // Both steps' state: the copy and its toast, and the ringing toast not yet withdrawn.
        QVERIFY(LocalSettings::Current().HasKey("SZ61"));
        const auto toasts = ToastNotificationManager::CreateToastNotifier().GetScheduledToastNotifications();
        QVERIFY(std::any_of(toasts.begin(), toasts.end(), [](const ScheduledToastNotification& t) {
            return t.Id() == "61" && t.DeliveryTime() > QDateTime::currentDateTime().addSecs(200);
        }));
        QCOMPARE(ToastDeliveryStore::Active().size(), 1);

        // The next agent (started by activation) rings the toast that was ringing.
        AgentClient::Nudge();
        QTRY_VERIFY_WITH_TIMEOUT(agentRunning(), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(m_server.CountOf("Snooze me"), 2, 20000);
    }

    void cleanupTestCase()
    {
        QDBusReply<uint> pid = QDBusConnection::sessionBus().interface()->servicePid(AgentClient::AgentService);
        if (pid.isValid()) ::kill(pid_t(pid.value()), SIGTERM);
    }
};

QTEST_GUILESS_MAIN(TestAlarmSnoozeKill)
#include "tst_AlarmSnoozeKill.moc"
