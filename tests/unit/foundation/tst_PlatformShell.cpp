// Platform pieces of the shell: display request over D-Bus (private bus with fake services),
// device family, launcher, region and languages.
#include "Platform/DeviceInfo.h"
#include "Platform/DisplayRequest.h"
#include "Platform/Globalization.h"
#include "Platform/Launcher.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

using namespace Platform;

// org.freedesktop.ScreenSaver stand-in.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    QStringList Calls;
public slots:
    // Records application and reason as one "app|reason" string. The result is the cookie that the
    // ScreenSaver interface hands to its caller.
    uint Inhibit(const QString& app, const QString& reason)
    {
        Calls << app + "|" + reason;
        return 42;
    }
};

// org.freedesktop.portal.Inhibit stand-in.
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Inhibit")
public:
    QList<uint> Flags;
public slots:
    // The D-Bus signature comes from the C++ parameter types, so the two unused parameters must
    // stay for a portal call to match. The path returned is the request handle the portal
    // interface prescribes.
    QDBusObjectPath Inhibit(const QString& /*window*/, uint flags, const QVariantMap& /*options*/)
    {
        Flags << flags;
        return QDBusObjectPath("/org/freedesktop/portal/desktop/request/1_1/t");
    }
};

class UrlSink : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Opened;
public slots:
    void open(const QUrl& url) { Opened << url; }
};

class TestPlatformShell : public QObject {
    Q_OBJECT
    QProcess m_bus;
    // Address printed by the private daemon. The process-wide session bus and the fakes' own
    // connections both use it.
    QString m_address;

    // Opens a connection separate from sessionBus(), so the fakes look like another program on the
    // bus. Qt keeps connections by name, and a name still in use would return the old one, so each
    // test disconnects its own.
    QDBusConnection serviceBus(const QString& name) { return QDBusConnection::connectToBus(m_address, name); }

private slots:
    // Starts a private bus before any test runs, so the fakes can claim well-known names without
    // touching the desktop's real services. Skipping here skips the whole class.
    void initTestCase()
    {
        const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
        if (daemon.isEmpty()) QSKIP("dbus-daemon is not installed");
        // Without forking, the daemon stays the child that cleanupTestCase() can kill. It prints
        // its address to standard output, where the lines below read it.
        m_bus.start(daemon, {"--session", "--nofork", "--nopidfile", "--print-address=1"});
        QVERIFY(m_bus.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(m_bus.canReadLine(), 20000);
        m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
        // Qt opens the session bus once and keeps it, so a later change of the variable would have
        // no effect.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());   // before the first sessionBus()
        QVERIFY(QDBusConnection::sessionBus().isConnected());
    }
    void cleanupTestCase()
    {
        // Nothing is running when the daemon was not found and the tests were skipped.
        if (m_bus.state() != QProcess::NotRunning) {
            m_bus.kill();
            m_bus.waitForFinished(5000);
        }
    }

    // Both services are on offer, so the untouched screen saver shows a real preference and not
    // merely the lack of a choice.
    void displayRequestPrefersThePortal()
    {
        QDBusConnection bus = serviceBus("portal");
        FakePortal portal;
        FakeScreenSaver saver;
        // The object is registered before the service name, so a caller that sees the name also
        // finds the object.
        QVERIFY(bus.registerObject("/org/freedesktop/portal/desktop", &portal, QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService("org.freedesktop.portal.Desktop"));
        QVERIFY(bus.registerObject("/org/freedesktop/ScreenSaver", &saver, QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService("org.freedesktop.ScreenSaver"));
        DisplayRequest request;
        QSignalSpy activated(&request, &DisplayRequest::Activated);
        request.RequestActive();
        // The fakes live in this thread and answer only while its event loop runs, which wait()
        // provides.
        QVERIFY(activated.wait(20000));
        QCOMPARE(activated.first().first().toString(), QString("org.freedesktop.portal.Desktop"));
        QCOMPARE(portal.Flags, QList<uint>{8});   // idle
        QVERIFY(saver.Calls.isEmpty());
        QVERIFY(request.IsActive());
        // The names have to go, because displayRequestWithoutAnyServiceIsIgnored() relies on an
        // empty bus.
        bus.unregisterService("org.freedesktop.portal.Desktop");
        bus.unregisterService("org.freedesktop.ScreenSaver");
        QDBusConnection::disconnectFromBus("portal");
    }

    void displayRequestFallsBackToTheScreenSaver()
    {
        QDBusConnection bus = serviceBus("saver");
        FakeScreenSaver saver;
        QVERIFY(bus.registerObject("/org/freedesktop/ScreenSaver", &saver, QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService("org.freedesktop.ScreenSaver"));
        DisplayRequest request;
        QSignalSpy activated(&request, &DisplayRequest::Activated);
        request.RequestActive();
        // Comes before the first request has been answered, so a pending request must count as
        // well as an active one.
        request.RequestActive();   // asked once only
        QVERIFY(activated.wait(20000));
        QCOMPARE(activated.first().first().toString(), QString("org.freedesktop.ScreenSaver"));
        QTRY_COMPARE(saver.Calls.size(), 1);
        QVERIFY(saver.Calls.first().startsWith("velmora|"));
        bus.unregisterService("org.freedesktop.ScreenSaver");
        QDBusConnection::disconnectFromBus("saver");
    }

    // Runs after the two tests above have given up their service names. The request must return
    // quickly and stay inactive, with no Activated signal.
    void displayRequestWithoutAnyServiceIsIgnored()
    {
        DisplayRequest request;
        QSignalSpy activated(&request, &DisplayRequest::Activated);
        QElapsedTimer t;
        t.start();
        request.RequestActive();
        QVERIFY(t.elapsed() < 1000);   // never blocks the caller
        QTest::qWait(500);
        QCOMPARE(activated.size(), 0);
        QVERIFY(!request.IsActive());
    }

    // A forced family wins over the desktop name. Otherwise one matching part of the
    // colon-separated list is enough: Phosh:GNOME is mobile because of Phosh, while KDE needs
    // plasma-mobile beside it.
    void deviceFamily_data()
    {
        QTest::addColumn<QString>("forced");
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QString>("family");
        QTest::newRow("forced mobile") << "mobile" << "GNOME" << "Linux.Mobile";
        QTest::newRow("forced desktop on a phone shell") << "desktop" << "Phosh:GNOME" << "Linux.Desktop";
        QTest::newRow("phone shell") << "" << "Phosh:GNOME" << "Linux.Mobile";
        QTest::newRow("plasma mobile") << "" << "KDE:plasma-mobile" << "Linux.Mobile";
        QTest::newRow("desktop") << "" << "KDE" << "Linux.Desktop";
        QTest::newRow("nothing known") << "" << "" << "Linux.Desktop";
    }
    void deviceFamily()
    {
        QFETCH(QString, forced);
        QFETCH(QString, desktop);
        QFETCH(QString, family);
        qputenv("VELMORA_DEVICE_FAMILY", forced.toUtf8());
        qputenv("XDG_CURRENT_DESKTOP", desktop.toUtf8());
        QCOMPARE(DeviceInfo::DeviceFamily(), family);
        QCOMPARE(DeviceInfo::IsMobile(), family == "Linux.Mobile");
        qunsetenv("VELMORA_DEVICE_FAMILY");
        qunsetenv("XDG_CURRENT_DESKTOP");
    }

    void launcherOpensWebAddressesOnly_data()
    {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://example.invalid/rate?x=1" << true;
        QTest::newRow("http") << "http://example.invalid/" << true;
        QTest::newRow("store link") << "appstore:review?id=x" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("relative") << "/tmp/x" << false;
        // The scheme is accepted but there is no host, so checking the scheme alone would not be
        // enough.
        QTest::newRow("no host") << "https://" << false;
        QTest::newRow("empty") << "" << false;
    }
    void launcherOpensWebAddressesOnly()
    {
        QFETCH(QString, uri);
        QFETCH(bool, opened);
        UrlSink sink;
        // The refused schemes get the sink too, so an address let through by mistake is counted
        // below and does not start a real program.
        for (const char* scheme : {"http", "https", "file", "appstore", "javascript"})
            QDesktopServices::setUrlHandler(scheme, &sink, "open");
        QCOMPARE(Launcher::LaunchUri(uri), opened);
        for (const char* scheme : {"http", "https", "file", "appstore", "javascript"})
            QDesktopServices::unsetUrlHandler(scheme);
        QCOMPARE(sink.Opened.size(), opened ? 1 : 0);
        // Compares the whole address, so the query must arrive unchanged.
        if (opened) QCOMPARE(sink.Opened.first(), QUrl(uri));
    }

    // The results depend on the machine, so only their form is checked: language tags as in en-US,
    // not en_US, and a region that is empty or two capital letters.
    void regionAndLanguages()
    {
        const QStringList languages = Globalization::ApplicationLanguages();
        QVERIFY(!languages.isEmpty());
        for (const QString& tag : languages) QVERIFY2(!tag.contains('_'), qPrintable(tag));
        const QString region = Globalization::GeographicRegionCode();
        QVERIFY(region.isEmpty() || (region.size() == 2 && region == region.toUpper()));
    }
};

// No window is created here, so the tests run without a display.
QTEST_GUILESS_MAIN(TestPlatformShell)
#include "tst_PlatformShell.moc"
