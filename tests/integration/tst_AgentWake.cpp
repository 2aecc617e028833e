// The agent sleeps while nothing is due and wakes at once on a time-zone change (timedate1) and on
// resume (logind), announced on a stand-in system bus of the test's own.
#include "Platform/AgentClient.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Reads the Wakeups property over the session bus. Get wraps its value in a D-Bus variant, so the
// result is unwrapped twice, first from QDBusVariant and then from QVariant. An error reply, or
// none within 10 s, gives -1, which fails the start-up condition of at least 1.
qlonglong wakeups()
{
    QDBusMessage m = QDBusMessage::createMethodCall(Platform::AgentClient::AgentService, Platform::AgentClient::AgentPath,
                                                    "org.freedesktop.DBus.Properties", "Get");
    m << QString(Platform::AgentClient::AgentInterface) << QString("Wakeups");
    const QDBusMessage r = QDBusConnection::sessionBus().call(m, QDBus::Block, 10000);
    return r.type() == QDBusMessage::ReplyMessage ? r.arguments().first().value<QDBusVariant>().variant().toLongLong() : -1;
}

} // namespace

class TestAgentWake : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QProcess m_systemBus;
    QProcess m_agent;
    QString m_systemAddress;

    // Looks up the connection that initTestCase opened under this name, so it is usable only after
    // connectToBus has run.
    QDBusConnection systemBus() { return QDBusConnection(QStringLiteral("standin-system")); }

    // Sends from the connection that owns the login1 and timedate1 names, so a receiver matching
    // on either sender name accepts the signal.
    void emitFrom(const QString& path, const QString& iface, const QString& name, const QVariantList& args)
    {
        QDBusMessage s = QDBusMessage::createSignal(path, iface, name);
        s.setArguments(args);
        QVERIFY(systemBus().send(s));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        QVERIFY(m_dir.isValid());
        // Holds the notification server's name so that no real server gets activated.
        QVERIFY(QDBusConnection::sessionBus().registerService("org.freedesktop.Notifications"));
        // With --nofork the daemon stays the direct child of this QProcess, so terminate reaches
        // it. --print-address=1 puts the bus address on standard output, where readLine picks it
        // up. The address must be known before the agent starts, since it travels in the agent's
        // environment.
        m_systemBus.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        QVERIFY(m_systemBus.waitForStarted(10000));
        QVERIFY(m_systemBus.waitForReadyRead(10000));
        m_systemAddress = QString::fromLatin1(m_systemBus.readLine().trimmed());
        QDBusConnection sys = QDBusConnection::connectToBus(m_systemAddress, QStringLiteral("standin-system"));
        QVERIFY(sys.isConnected());
        // The names whose signals the agent listens to, owned by this test.
        QVERIFY(sys.registerService("org.freedesktop.login1"));
        QVERIFY(sys.registerService("org.freedesktop.timedate1"));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DBUS_SYSTEM_BUS_ADDRESS", m_systemAddress);
        env.insert("VELMORA_DATA_DIR", m_dir.filePath("data"));
        m_agent.setProcessEnvironment(env);
        m_agent.setProcessChannelMode(QProcess::ForwardedChannels);
        m_agent.start(qEnvironmentVariable("VELMORA_AGENT_BIN"), {});
        QVERIFY(m_agent.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(QDBusConnection::sessionBus().interface()->isServiceRegistered(Platform::AgentClient::AgentService), 15000);
        // Owning the name does not prove that the property can be read yet, so this also waits for
        // a first counted wakeup.
        QTRY_VERIFY_WITH_TIMEOUT(wakeups() >= 1, 10000);
    }

    // Nothing scheduled: the agent does not wake by itself.
    void sleepsWhileNothingIsDue()
    {
        QTest::qWait(500);   // the start-up checks settle
        const qlonglong before = wakeups();
        QTest::qWait(3000);
        // An exact match: a single wakeup in the 3 s window fails the test.
        QCOMPARE(wakeups(), before);
    }

    void wakesOnAnnouncements_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("iface");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariantList>("args");
        // PropertiesChanged carries the interface name, the changed values and the invalidated
        // names. The empty QStringList has to be there to complete that signature.
        QTest::newRow("time zone changed") << "/org/freedesktop/timedate1" << "org.freedesktop.DBus.Properties" << "PropertiesChanged"
                                           << QVariantList{QString("org.freedesktop.timedate1"),
                                                           QVariantMap{{"Timezone", QString("Europe/Berlin")}}, QStringList()};
        // logind sends PrepareForSleep with true before sleeping and with false after resuming, so
        // false is the resume case.
        QTest::newRow("resumed") << "/org/freedesktop/login1" << "org.freedesktop.login1.Manager" << "PrepareForSleep"
                                 << QVariantList{false};
    }

    void wakesOnAnnouncements()
    {
        QFETCH(QString, path);
        QFETCH(QString, iface);
        QFETCH(QString, name);
        QFETCH(QVariantList, args);
        const qlonglong before = wakeups();
        emitFrom(path, iface, name, args);
        // Greater than, not exactly one more, because one announcement may lead to several
        // wakeups.
        QTRY_VERIFY_WITH_TIMEOUT(wakeups() > before, 5000);
    }

    void cleanupTestCase()
    {
        m_agent.terminate();
        m_agent.waitForFinished(5000);
        m_systemBus.terminate();
        m_systemBus.waitForFinished(5000);
    }
};

QTEST_GUILESS_MAIN(TestAgentWake)
#include "tst_AgentWake.moc"
