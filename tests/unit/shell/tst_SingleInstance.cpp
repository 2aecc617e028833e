// Two launches of the real velmora on one private session bus: the second asks the first to
// come forward and ends with 0 before it opens a window; the first raises its window.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {
const QString kService = QStringLiteral("org.velmora.Velmora");
const QString kPath = QStringLiteral("/org/velmora/Velmora");
} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT
    QProcess m_bus;
    QString m_address;

    QString binary() const { return qEnvironmentVariable("VELMORA_BINARY"); }

    void start(QProcess& p, const QString& dataDir, const QString& busAddress)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VELMORA_DATA_DIR", dataDir);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("DBUS_SESSION_BUS_ADDRESS", busAddress);
        env.insert("QT_LOGGING_RULES", "velmora.shell.info=true");
        env.remove("XDG_ACTIVATION_TOKEN");
        env.remove("DESKTOP_STARTUP_ID");
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(binary(), {});
        QVERIFY2(p.waitForStarted(30000), qPrintable(p.errorString()));
    }
    // The launch sequence has run (it creates the local folders, then the window).
    static bool launched(const QString& dataDir)
    {
        return QDir(dataDir + "/LocalState/Alarms").exists() && QDir(dataDir + "/LocalState/Themes").exists();
    }
    static void stop(QProcess& p)
    {
        if (p.state() == QProcess::NotRunning) return;
        ::kill(pid_t(p.processId()), SIGTERM);
        if (!p.waitForFinished(60000)) p.kill();
    }
    QDBusConnection bus() const { return QDBusConnection::connectToBus(m_address, QStringLiteral("private")); }
    // Output collected so far, kept across reads.
    static QByteArray& output(QProcess& p, QByteArray& seen)
    {
        seen += p.readAll();
        return seen;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(binary()).isExecutable(), "VELMORA_BINARY must name the built velmora");
        const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
        if (daemon.isEmpty()) QSKIP("dbus-daemon is not installed");
        m_bus.start(daemon, {"--session", "--nofork", "--print-address=1"});
        QVERIFY(m_bus.waitForStarted(10000));
        QVERIFY(QTest::qWaitFor([&] { return m_bus.canReadLine(); }, 10000));
        m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
        QVERIFY(!m_address.isEmpty());
        QVERIFY(bus().isConnected());
    }
    void cleanupTestCase()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("private"));
        m_bus.terminate();
        m_bus.waitForFinished(10000);
    }

    void secondLaunchRaisesTheFirst()
    {
        QTemporaryDir firstData, secondData;
        QProcess first;
        QByteArray firstOut;
        start(first, firstData.path(), m_address);
        QTRY_VERIFY_WITH_TIMEOUT(launched(firstData.path()), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(bus().interface()->isServiceRegistered(kService), 30000);
        const uint owner = bus().interface()->servicePid(kService);
        QCOMPARE(qint64(owner), first.processId());

        // The second launch's data folder is only a witness: it stays empty when the launch
        // sequence (folders, then the window) never ran.
        QProcess second;
        start(second, secondData.path(), m_address);
        QVERIFY(second.waitForFinished(60000));
        const QByteArray secondOut = second.readAll();
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QVERIFY2(second.exitCode() == 0, secondOut.constData());
        QVERIFY2(secondOut.contains("already running"), secondOut.constData());
        QVERIFY(!QDir(secondData.path() + "/LocalState").exists());
        QVERIFY(!QFile::exists(secondData.path() + "/settings.sqlite"));

        // The first got Activate and raised its window; it still holds the name.
        QTRY_VERIFY2_WITH_TIMEOUT(output(first, firstOut).contains("Activate: window raised"), firstOut.constData(), 30000);
        QCOMPARE(first.state(), QProcess::Running);
        QCOMPARE(qint64(bus().interface()->servicePid(kService)), first.processId());

        // Open and ActivateAction bring it forward too (it has no documents or actions).
        QDBusMessage open = QDBusMessage::createMethodCall(kService, kPath, "org.freedesktop.Application", "Open");
        open << QStringList{QStringLiteral("file:///tmp/x")} << QVariantMap();
        QCOMPARE(bus().call(open, QDBus::Block, 30000).type(), QDBusMessage::ReplyMessage);
        QDBusMessage action = QDBusMessage::createMethodCall(kService, kPath, "org.freedesktop.Application", "ActivateAction");
        action << QStringLiteral("none") << QVariantList() << QVariantMap();
        QCOMPARE(bus().call(action, QDBus::Block, 30000).type(), QDBusMessage::ReplyMessage);
        QTRY_VERIFY2_WITH_TIMEOUT(output(first, firstOut).contains("Open: window raised")
                                      && output(first, firstOut).contains("ActivateAction: window raised"),
                                  firstOut.constData(), 30000);

        stop(first);
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0);
    }

    // A session bus that cannot be reached does not keep the application from running.
    void noSessionBusStillRuns()
    {
        QTemporaryDir data, noBus;
        QProcess p;
        start(p, data.path(), QStringLiteral("unix:path=") + noBus.filePath("none"));
        QTRY_VERIFY_WITH_TIMEOUT(launched(data.path()), 60000);
        QCOMPARE(p.state(), QProcess::Running);
        stop(p);
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_SingleInstance.moc"
