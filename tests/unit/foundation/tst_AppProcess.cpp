// Runs the real velmora binary offscreen and inspects what it leaves in its data folder.
#include "AlarmOps/Models/C.h"
#include "AlarmOps/PreferenceOps.h"
#include "Platform/AppData.h"
#include "Platform/LocalSettings.h"
#include "TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <QStandardPaths>
#ifdef VELMORA_TEST_HAVE_XCB
#include <xcb/xcb.h>
#endif

using namespace Platform;
using AlarmOps::PreferenceOps;

namespace {

const QStringList& kTableKeys = TestSupport::PreferenceKeysInTableOrder;

class DataRoot {
public:
    DataRoot() { Platform::AppData::SetRootFolderForTesting(m_dir.path()); }
    ~DataRoot() { Platform::AppData::SetRootFolderForTesting(QString()); }
    QString Path() const { return m_dir.path(); }
    // Reads through a fresh connection (the other process wrote the file).
    std::optional<PropertyValue> Lookup(const QString& key) const
    {
        LocalSettings::CloseForTesting();
        return LocalSettings::Current().Lookup(key);
    }
private:
    QTemporaryDir m_dir;
};

#ifdef VELMORA_TEST_HAVE_XCB
// Asks the top-level window titled `title` on the X display to close, as a window manager's
// close button does (WM_DELETE_WINDOW). Answers false while no such window is mapped.
bool requestWindowClose(const QByteArray& display, const QByteArray& title)
{
    xcb_connection_t* c = xcb_connect(display.constData(), nullptr);
    if (!c || xcb_connection_has_error(c)) {
        if (c) xcb_disconnect(c);
        return false;
    }
    auto atom = [c](const char* name) {
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(r);
        return a;
    };
    const xcb_atom_t protocols = atom("WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = atom("WM_DELETE_WINDOW");
    const xcb_atom_t utf8 = atom("UTF8_STRING");
    const xcb_atom_t netName = atom("_NET_WM_NAME");
    bool sent = false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    if (tree) {
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            const xcb_window_t w = children[i];
            xcb_get_window_attributes_reply_t* attrs = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
            const bool viewable = attrs && attrs->map_state == XCB_MAP_STATE_VIEWABLE;
            free(attrs);
            if (!viewable) continue;
            xcb_get_property_reply_t* name = xcb_get_property_reply(c, xcb_get_property(c, 0, w, netName, utf8, 0, 256), nullptr);
            const QByteArray text = name ? QByteArray(static_cast<const char*>(xcb_get_property_value(name)),
                                                      xcb_get_property_value_length(name)) : QByteArray();
            free(name);
            if (text != title) continue;
            // The application's own window carries a class; helper windows share the title.
            xcb_get_property_reply_t* cls = xcb_get_property_reply(
                c, xcb_get_property(c, 0, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256), nullptr);
            const bool hasClass = cls && xcb_get_property_value_length(cls) > 0;
            free(cls);
            if (!hasClass) continue;
            xcb_client_message_event_t ev = {};
            ev.response_type = XCB_CLIENT_MESSAGE;
            ev.format = 32;
            ev.window = w;
            ev.type = protocols;
            ev.data.data32[0] = deleteWindow;
            ev.data.data32[1] = XCB_CURRENT_TIME;
            xcb_send_event(c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ev));
            xcb_flush(c);
            sent = true;
        }
        free(tree);
    }
    xcb_disconnect(c);
    return sent;
}
#endif

// The default preferences with a home location, so that the start does not wait for its dialog.
AlarmOps::Models::Preferences homePreferences()
{
    auto p = PreferenceOps::CreateDefaultPreferences();
    p.HomeCity = QStringLiteral("LISBON");
    p.HomeCountryCode = QStringLiteral("PT");
    p.HomeTimeZoneId = QStringLiteral("Europe/Lisbon");
    return p;
}

void storeHomePreferences()
{
    PreferenceOps::SavePreferences(homePreferences());
    LocalSettings::CloseForTesting();
}

} // namespace

class TestAppProcess : public QObject {
    Q_OBJECT

    QString binary() const { return qEnvironmentVariable("VELMORA_BINARY"); }

    // With waitForStart the page's first start has run to its end (a home location is stored);
    // without, the app has only set up its folders and signal handler.
    void startApp(QProcess& p, const QString& dataDir, bool waitForStart = true)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VELMORA_DATA_DIR", dataDir);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.remove("DBUS_SESSION_BUS_ADDRESS");
        env.remove("VELMORA_RATE_URL");
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(binary(), {});
        QVERIFY2(p.waitForStarted(30000), qPrintable(p.errorString()));
        // The folders exist once the cold-start step ran; the signal handler is in place before it.
        const QString local = dataDir + "/LocalState/";
        QTRY_VERIFY_WITH_TIMEOUT(QDir(local + "Alarms").exists() && QDir(local + "Themes").exists(), 60000);
        if (!waitForStart) return;
        // The page's loaded handler runs from the event loop and counts the start.
        QTRY_VERIFY_WITH_TIMEOUT((LocalSettings::CloseForTesting(), LocalSettings::Current().HasKey("PopupCount")), 60000);
    }

    void endApp(QProcess& p, int sig)
    {
        ::kill(pid_t(p.processId()), sig);
        if (p.state() != QProcess::NotRunning) QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
    }

private slots:
    void initTestCase() { QVERIFY2(QFileInfo(binary()).isExecutable(), "VELMORA_BINARY must name the built velmora"); }

    void version()
    {
        QProcess p;
        p.start(binary(), {"--version"});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(p.readAllStandardOutput().startsWith("velmora "));
    }

    void firstStartEndedBySignal_data()
    {
        QTest::addColumn<int>("sig");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void firstStartEndedBySignal()
    {
        QFETCH(int, sig);
        DataRoot root;
        storeHomePreferences();
        QProcess p;
        startApp(p, root.Path());
        endApp(p, sig);

        const auto prefs = root.Lookup(AlarmOps::Models::C::LocalPreferencesStorageKey);
        QVERIFY(prefs.has_value());
        QCOMPARE(prefs->GetType(), PropertyValue::Type::Composite);
        QCOMPARE(prefs->GetComposite().Keys(), kTableKeys);
        QCOMPARE(PreferenceOps::MapCompositeValueToPreferences(prefs->GetComposite()), homePreferences());
        QVERIFY(QDir(root.Path() + "/LocalState/Alarms").exists());
        QVERIFY(QDir(root.Path() + "/LocalState/Themes").exists());
    }

    // Closing the window (the window manager's close request) ends the process the clean way.
    void firstStartEndedByClosingTheWindow()
    {
#ifndef VELMORA_TEST_HAVE_XCB
        QSKIP("built without xcb headers");
#else
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        if (xvfb.isEmpty()) QSKIP("Xvfb is not installed");
        // A display number of our own (other X servers may run on this machine).
        QProcess server;
        QByteArray display;
        for (int attempt = 0; attempt < 20 && display.isEmpty(); ++attempt) {
            const int n = 200 + int((QCoreApplication::applicationPid() * 7 + attempt * 13) % 700);
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            server.start(xvfb, {QStringLiteral(":%1").arg(n), "-screen", "0", "800x900x24", "-nolisten", "tcp", "-noreset"});
            if (!server.waitForStarted(30000)) continue;
            (void)QTest::qWaitFor([&] { return QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) || server.state() == QProcess::NotRunning; }, 30000);
            if (server.state() == QProcess::Running) display = ":" + QByteArray::number(n);
        }
        QVERIFY2(!display.isEmpty(), "no X server could be started");

        DataRoot root;
        storeHomePreferences();
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VELMORA_DATA_DIR", root.Path());
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", QString::fromLatin1(display));
        env.remove("DBUS_SESSION_BUS_ADDRESS");
        env.remove("WAYLAND_DISPLAY");
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(binary(), {});
        QVERIFY(p.waitForStarted(30000));
        // Asked again until the process is gone (the first request may come before the window
        // takes requests); the app handles any number of them as one.
        bool sent = false;
        QTRY_VERIFY_WITH_TIMEOUT((sent = requestWindowClose(display, "Velmora") || sent, p.state() == QProcess::NotRunning), 60000);
        QVERIFY(sent);
        server.terminate();
        server.waitForFinished(10000);
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);

        const auto prefs = root.Lookup("LocalPrefs");
        QVERIFY(prefs.has_value());
        QCOMPARE(prefs->GetComposite().Keys(), kTableKeys);
        QVERIFY(QDir(root.Path() + "/LocalState/Alarms").exists());
        QVERIFY(QDir(root.Path() + "/LocalState/Themes").exists());
        const auto popupCount = root.Lookup("PopupCount");
        QVERIFY2(popupCount.has_value(), "the page's first start did not finish");
        QCOMPARE(popupCount->GetInt32(), 1);   // the page had started
#endif
    }

    // The start reads an unreadable record as the defaults without replacing it; its stored text is
    // kept beside it, so whatever is saved later loses nothing.
    void damagedPreferencesFallBackToDefaults()
    {
        DataRoot root;
        // A record without the required "Theme" cannot be read.
        CompositeValue damaged = PreferenceOps::MapPreferencesToCompositeValue(PreferenceOps::CreateDefaultPreferences());
        damaged.Insert("ClockBrightness", PropertyValue::FromDouble(0.3));
        damaged.Remove("Theme");
        LocalSettings::Current().Insert("LocalPrefs", PropertyValue::FromComposite(damaged));
        const QString damagedText = PropertyValue::FromComposite(damaged).Serialize();
        LocalSettings::CloseForTesting();
        QDir().mkpath(root.Path() + "/LocalState/Alarms");   // one folder already there, the other missing

        QProcess p;
        // The defaults have no home location: the start stops at its question.
        startApp(p, root.Path(), false);
        QTRY_VERIFY_WITH_TIMEOUT(root.Lookup("LocalPrefs.damaged").has_value(), 30000);
        QCOMPARE(root.Lookup("LocalPrefs.damaged")->GetString(), damagedText);
        QCOMPARE(root.Lookup("LocalPrefs")->GetComposite(), damaged);
        endApp(p, SIGTERM);

        // Stopping may save the defaults in use; the damaged text is still kept.
        const auto prefs = root.Lookup("LocalPrefs");
        QVERIFY(prefs.has_value());
        if (prefs->GetComposite().HasKey("Theme"))
            QCOMPARE(PreferenceOps::MapCompositeValueToPreferences(prefs->GetComposite()), PreferenceOps::CreateDefaultPreferences());
        else
            QCOMPARE(prefs->GetComposite(), damaged);
        QCOMPARE(root.Lookup("LocalPrefs.damaged")->GetString(), damagedText);
        QVERIFY(QDir(root.Path() + "/LocalState/Themes").exists());
    }
};

QTEST_GUILESS_MAIN(TestAppProcess)
#include "tst_AppProcess.moc"
