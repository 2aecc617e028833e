// The real app rings an alarm in its window and is killed (SIGKILL) 3 s later, on a private
// session bus with the real agent and a fake notification server: the agent rings that
// occurrence as a notification within 2 s, once. Snoozed in the window before the kill, nothing
// is taken over and the snoozed copy rings later, once.
#include "AlarmOps/Models/Preferences.h"
#include "AlarmOps/PreferenceOps.h"
#include "FakeNotificationServer.h"
#include "Platform/AgentClient.h"
#include "Platform/AppData.h"
#include "Platform/LocalSettings.h"
#include "Platform/OccurrenceLedger.h"
#include "Platform/ToastNotifier.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>
#include <csignal>

using namespace Platform;

namespace {

bool agentRunning() { return QDBusConnection::sessionBus().interface()->isServiceRegistered(AgentClient::AgentService); }

// A daily alarm at the current minute: it rings in the window as soon as the app has started
// (a start in the next minute finds it one minute overdue, within the late limit).
void putAlarm(const QString& id, const QString& title)
{
    const QDateTime now = QDateTime::currentDateTime();
    CompositeValue c;
    c.Insert("IsOn", PropertyValue::FromBoolean(true));
    c.Insert("AlarmId", PropertyValue::FromString(id));
    c.Insert("AlarmTitle", PropertyValue::FromString(title));
    c.Insert("AlarmContent", PropertyValue::FromString(""));
    c.Insert("AlarmTime", PropertyValue::FromString(now.toString("MM/dd/yyyy HH:mm:00")));
    c.Insert("SnoozeInterval", PropertyValue::FromInt32(5));
    c.Insert("AlarmSchedule", PropertyValue::FromString("Daily"));
    c.Insert("AlarmSoundFileName", PropertyValue::FromString("Gentle Bells.ogg"));
    LocalSettings::Current().Insert("RK" + id, PropertyValue::FromComposite(c));
}

bool ringsInTheApp(const QString& key)
{
    for (const OccurrenceLedger::Ringing& r : OccurrenceLedger::RingingNow())
        if (r.Occurrence.Key == key) return true;
    return false;
}

} // namespace

class TestAppKilledWhileRinging : public QObject {
    Q_OBJECT
    TestSupport::FakeNotificationServer m_server;
    QProcess m_agent;

    int shown(const QString& title) const
    {
        return int(std::count_if(m_server.Calls.begin(), m_server.Calls.end(), [&](const auto& c) { return c.Summary == title; }));
    }

    // The real app, started as a user would (offscreen); `press` is what its ringing screen
    // presses a second after it came up ("" for nothing).
    void startApp(QProcess& app, const QString& press)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VELMORA_NO_AGENT_START", "1");
        if (!press.isEmpty()) {
            env.insert("VELMORA_APP_TEST", "1");
            env.insert("VELMORA_TEST_RING_PRESS", press);
        }
        app.setProcessEnvironment(env);
        app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        app.start(qEnvironmentVariable("VELMORA_BINARY"), {});
        QVERIFY(app.waitForStarted(10000));
    }

    void kill(QProcess& app)
    {
        ::kill(pid_t(app.processId()), SIGKILL);
        QVERIFY(app.waitForFinished(10000));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        QVERIFY2(QFileInfo(qEnvironmentVariable("VELMORA_BINARY")).isExecutable(), "VELMORA_BINARY must name the built velmora");
        QDir(AppData::RootFolder()).removeRecursively();
        QVERIFY(QDBusConnection::sessionBus().registerObject("/org/freedesktop/Notifications", &m_server, QDBusConnection::ExportScriptableSlots));
        QVERIFY(QDBusConnection::sessionBus().registerService("org.freedesktop.Notifications"));
        auto prefs = AlarmOps::PreferenceOps::CreateDefaultPreferences();
        prefs.HomeCity = "Berlin";
        prefs.HomeCountryCode = "DE";
        prefs.HomeTimeZoneId = "Europe/Berlin";
        prefs.IsAutoDismissEnabled = false;
        AlarmOps::PreferenceOps::SavePreferences(prefs);
        // The agent runs before any alarm is stored: its first renewal has nothing to ring.
        m_agent.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_agent.start(qEnvironmentVariable("VELMORA_AGENT_BIN"), {});
        QVERIFY(m_agent.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(agentRunning(), 15000);
    }

    void killedWhileRingingIsTakenOver()
    {
        putAlarm("71", "Ringing when killed");
        QProcess app;
        startApp(app, QString());
        QTRY_VERIFY_WITH_TIMEOUT(ringsInTheApp("RK71"), 30000);
        QTest::qWait(3000);
        QVERIFY(ringsInTheApp("RK71"));
        QCOMPARE(shown("Ringing when killed"), 0);   // the window rings it, not the agent

        QElapsedTimer since;
        kill(app);
        since.start();
        QTRY_COMPARE_WITH_TIMEOUT(shown("Ringing when killed"), 1, 2000);
        qInfo("the notification came %lld ms after the kill", since.elapsed());
        QVERIFY(!ringsInTheApp("RK71"));
        QTest::qWait(2000);
        QCOMPARE(shown("Ringing when killed"), 1);

        // The app started again leaves it to the notification: no second ringing, and the
        // notification rings on.
        QProcess again;
        startApp(again, QString());
        QTRY_VERIFY_WITH_TIMEOUT(QDBusConnection::sessionBus().interface()->isServiceRegistered(AgentClient::AppLeaseService), 30000);
        QTest::qWait(3000);
        QVERIFY(!ringsInTheApp("RK71"));
        QCOMPARE(shown("Ringing when killed"), 1);
        QVERIFY(!m_server.Closed.contains(m_server.Calls.last().Id));
        QCOMPARE(ToastDeliveryStore::Active().size(), 1);
        kill(again);

        // Dismissed from the notification: it ends there, once.
        m_server.Invoke(m_server.Calls.last().Id, "dismiss");
        QTRY_VERIFY_WITH_TIMEOUT(ToastDeliveryStore::Active().isEmpty(), 5000);
        LocalSettings::Current().Remove("RK71");
    }

    void snoozedInTheWindowBeforeTheKill()
    {
        putAlarm("72", "Snoozed in the window");
        QProcess app;
        startApp(app, "snooze");
        QTRY_VERIFY_WITH_TIMEOUT(ringsInTheApp("RK72"), 30000);
        QElapsedTimer ringing;
        ringing.start();
        QTRY_VERIFY_WITH_TIMEOUT(LocalSettings::Current().HasKey("SZ72"), 10000);
        QVERIFY(!ringsInTheApp("RK72"));
        QTest::qWait(int(std::max<qint64>(0, 3000 - ringing.elapsed())));
        kill(app);
        QTest::qWait(2500);
        QCOMPARE(shown("Snoozed in the window"), 0);

        // Five minutes on, on the agent's clock: the snoozed copy rings, once.
        QDBusMessage advance = QDBusMessage::createMethodCall(AgentClient::AgentService, AgentClient::AgentPath,
                                                              AgentClient::AgentInterface, "TestAdvanceTime");
        advance << qint64(300);
        QCOMPARE(QDBusConnection::sessionBus().call(advance, QDBus::Block, 10000).type(), QDBusMessage::ReplyMessage);
        QTRY_COMPARE_WITH_TIMEOUT(shown("Snoozed in the window"), 1, 10000);
        QTest::qWait(2000);
        QCOMPARE(shown("Snoozed in the window"), 1);
        m_server.Invoke(m_server.Calls.last().Id, "dismiss");
        QTRY_VERIFY_WITH_TIMEOUT(ToastDeliveryStore::Active().isEmpty(), 5000);
    }

    void cleanupTestCase()
    {
        if (m_agent.state() != QProcess::NotRunning) {
            m_agent.terminate();
            m_agent.waitForFinished(10000);
        }
    }
};

QTEST_GUILESS_MAIN(TestAppKilledWhileRinging)
#include "tst_AppKilledWhileRinging.moc"
