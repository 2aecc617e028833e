// The renderer choice: what the detection sees -> backend, and real windows on that backend.
#include "Platform/GraphicsChoice.h"
#include "Platform/WebLoginView.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>

using Platform::GraphicsChoice;
using Backend = GraphicsChoice::Backend;

// QFETCH and addColumn keep values in a QVariant, which needs the type declared. The macro has to
// stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(GraphicsChoice::Backend)

namespace {

// "renderD128=i915 renderD129=vgem" -> render nodes.
QList<GraphicsChoice::RenderNode> nodes(const QString& text)
{
    QList<GraphicsChoice::RenderNode> out;
    // Empty parts are skipped, so an empty text gives an empty list, which the tables use for a
    // machine without render nodes.
    for (const QString& part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        out.append({part.section(QLatin1Char('='), 0, 0), part.section(QLatin1Char('='), 1)});
    return out;
}

// Shows a window on the backend chosen for this process and answers its graphics API, or -1
// when no frame came.
int showWindowAndReadApi()
{
    QQuickWindow window;
    window.resize(200, 120);
    window.setColor(Qt::darkBlue);
    // The spy is connected before show(), so that the first frame cannot be missed.
    QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
    window.show();
    if (!swapped.wait(10000)) return -1;
    // The interface is asked only after a frame was swapped; by then the scene graph is running
    // and its graphics API is settled.
    return window.rendererInterface() ? int(window.rendererInterface()->graphicsApi()) : -1;
}

// True when a GL implementation is mapped into this process (Mesa's GLX/EGL, a DRI driver, llvmpipe).
bool glLibraryLoaded()
{
    // The maps file lists every file mapped into the process. If it cannot be opened the answer is
    // false, so false can also mean that nothing could be read.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return false;
    const QByteArray text = maps.readAll();
    // Parts of names are searched for, so version numbers in the library file names do not matter.
    for (const char* part : {"libGLX_mesa", "libEGL_mesa", "_dri.so", "libgallium", "libLLVM"})
        if (text.contains(part)) return true;
    return false;
}

} // namespace

class TestGraphicsChoice : public QObject {
    Q_OBJECT
private slots:
    void choice_data()
    {
        // The rows show an order of precedence. A backend named by the user comes first; then an
        // offscreen platform or forced software GL leads to Software; after that the drivers of
        // the render nodes decide.
        QTest::addColumn<QString>("quickBackend");
        QTest::addColumn<QString>("rhiBackend");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("softwareGl");
        QTest::addColumn<QString>("renderNodes");
        QTest::addColumn<Backend>("expected");
        QTest::newRow("no render node") << "" << "" << "xcb" << false << "" << Backend::Software;
        QTest::newRow("intel GPU") << "" << "" << "xcb" << false << "renderD128=i915" << Backend::OpenGL;
        QTest::newRow("AMD GPU on wayland") << "" << "" << "wayland" << false << "renderD128=amdgpu" << Backend::OpenGL;
        QTest::newRow("phone GPU") << "" << "" << "wayland" << false << "renderD128=msm" << Backend::OpenGL;
        QTest::newRow("only vgem") << "" << "" << "xcb" << false << "renderD128=vgem" << Backend::Software;
        QTest::newRow("virtual machine adapter") << "" << "" << "xcb" << false << "renderD128=virtio_gpu" << Backend::Software;
        // One real GPU among the nodes is enough, even when the virtual one is listed first.
        // Looking at the first node alone would give Software here.
        QTest::newRow("vgem beside a GPU") << "" << "" << "xcb" << false << "renderD128=vgem renderD129=nouveau"
                                           << Backend::OpenGL;
        QTest::newRow("GPU but offscreen platform") << "" << "" << "offscreen" << false << "renderD128=i915"
                                                    << Backend::Software;
        QTest::newRow("GPU but software GL forced") << "" << "" << "xcb" << true << "renderD128=i915" << Backend::Software;
        QTest::newRow("user named the quick backend") << "software" << "" << "xcb" << false << "renderD128=i915"
                                                      << Backend::UserChoice;
        // The user's word counts even without a render node, where the detection alone would have
        // chosen Software.
        QTest::newRow("user named the RHI backend") << "" << "opengl" << "xcb" << false << "" << Backend::UserChoice;
    }
    void choice()
    {
        QFETCH(QString, quickBackend);
        QFETCH(QString, rhiBackend);
        QFETCH(QString, platform);
        QFETCH(bool, softwareGl);
        QFETCH(QString, renderNodes);
        QFETCH(Backend, expected);
        // Choose decides from the probe alone, so the table can describe machines quite unlike the
        // one running the test.
        GraphicsChoice::Probe probe;
        probe.QuickBackend = quickBackend;
        probe.RhiBackend = rhiBackend;
        probe.Platform = platform;
        probe.SoftwareGlForced = softwareGl;
        probe.RenderNodes = nodes(renderNodes);
        QCOMPARE(GraphicsChoice::Choose(probe), expected);
    }

    // Whether the windows render through GL: only then does the web view ask for shared GL
    // contexts (which make the application object create a GL context at start).
    void rendersWithGl_data()
    {
        QTest::addColumn<QString>("quickBackend");
        QTest::addColumn<QString>("rhiBackend");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("renderNodes");
        QTest::addColumn<bool>("gl");
        QTest::newRow("no GPU") << "" << "" << "xcb" << "" << false;
        QTest::newRow("only a virtual adapter") << "" << "" << "xcb" << "renderD128=virtio_gpu" << false;
        QTest::newRow("GPU") << "" << "" << "xcb" << "renderD128=i915" << true;
        QTest::newRow("GPU, offscreen") << "" << "" << "offscreen" << "renderD128=i915" << false;
        QTest::newRow("user asks for GL") << "" << "opengl" << "xcb" << "" << true;
        // A choice by the user does not imply GL: Vulkan gives false although a GPU is present,
        // while opengl in the row above gives true without one.
        QTest::newRow("user asks for Vulkan") << "" << "vulkan" << "xcb" << "renderD128=i915" << false;
        QTest::newRow("user asks for software") << "software" << "" << "xcb" << "renderD128=i915" << false;
        // Naming only the adaptation leaves the graphics API to Qt, whose default for xcb is
        // OpenGL, so the answer is true even without a render node.
        QTest::newRow("user names the RHI adaptation") << "rhi" << "" << "xcb" << "" << true;
    }
    void rendersWithGl()
    {
        QFETCH(QString, quickBackend);
        QFETCH(QString, rhiBackend);
        QFETCH(QString, platform);
        QFETCH(QString, renderNodes);
        QFETCH(bool, gl);
        GraphicsChoice::Probe probe;
        probe.QuickBackend = quickBackend;
        probe.RhiBackend = rhiBackend;
        probe.Platform = platform;
        probe.RenderNodes = nodes(renderNodes);
        QCOMPARE(GraphicsChoice::RendersWithGl(probe), gl);
    }

    // The platform plugin before the application object exists: the argument wins over the
    // environment.
    void platformBeforeApplication()
    {
        const QByteArray saved = qgetenv("QT_QPA_PLATFORM");
        qputenv("QT_QPA_PLATFORM", "wayland");
        // The arguments are held in byte arrays because argv needs writable characters; they must
        // outlive the pointer arrays built from them.
        QByteArray a0("velmora"), a1("-platform"), a2("offscreen"), a3("--other");
        // Like a real argv the array ends with a null pointer, which the count of 4 leaves out.
        char* withArg[] = {a0.data(), a1.data(), a2.data(), a3.data(), nullptr};
        QCOMPARE(GraphicsChoice::PlatformBeforeApplication(4, withArg), QStringLiteral("offscreen"));
        char* without[] = {a0.data(), a3.data(), nullptr};
        QCOMPARE(GraphicsChoice::PlatformBeforeApplication(2, without), QStringLiteral("wayland"));
        // Here -platform is the last argument and has no value. The function must fall back to the
        // environment and not take the closing null pointer for a name.
        char* dangling[] = {a0.data(), a1.data(), nullptr};
        QCOMPARE(GraphicsChoice::PlatformBeforeApplication(2, dangling), QStringLiteral("wayland"));
        qunsetenv("QT_QPA_PLATFORM");
        // With neither an argument nor the variable the result is empty, not a guessed platform
        // name.
        QCOMPARE(GraphicsChoice::PlatformBeforeApplication(2, without), QString());
        qputenv("QT_QPA_PLATFORM", saved);
    }

    // The render nodes and their drivers as sysfs shows them (driver = the link's name).
    void detectionReadsRenderNodeDrivers()
    {
        QTemporaryDir root;
        QDir dir(root.path());
        // A small copy of the sysfs layout is built. For example, drm/renderD128/device links to
        // devices/a, whose driver entry links to drivers/vgem, so the driver's name is found only
        // by following both links.
        QVERIFY(dir.mkpath("drivers/vgem") && dir.mkpath("drivers/i915") && dir.mkpath("devices/a") && dir.mkpath("devices/b"));
        QVERIFY(QFile::link(root.filePath("drivers/vgem"), root.filePath("devices/a/driver")));
        QVERIFY(QFile::link(root.filePath("drivers/i915"), root.filePath("devices/b/driver")));
        // The card0 entry is there to be passed over: it is no render node, so the list must have
        // two entries and not three.
        QVERIFY(dir.mkpath("drm/card0") && dir.mkpath("drm/renderD128") && dir.mkpath("drm/renderD129"));
        QVERIFY(QFile::link(root.filePath("devices/a"), root.filePath("drm/renderD128/device")));
        QVERIFY(QFile::link(root.filePath("devices/b"), root.filePath("drm/renderD129/device")));
        const GraphicsChoice::Probe p = GraphicsChoice::Detect(QStringLiteral("xcb"), root.filePath("drm"));
        QCOMPARE(p.RenderNodes.size(), 2);
        // The nodes are expected in the order of their names, whatever order the links were made
        // in.
        QCOMPARE(p.RenderNodes[0].Name, QStringLiteral("renderD128"));
        QCOMPARE(p.RenderNodes[0].Driver, QStringLiteral("vgem"));
        QCOMPARE(p.RenderNodes[1].Driver, QStringLiteral("i915"));
        QCOMPARE(GraphicsChoice::Choose(p), Backend::OpenGL);
        // A directory that does not exist gives an empty list and no error, the same as a machine
        // without a GPU.
        QVERIFY(GraphicsChoice::Detect(QStringLiteral("xcb"), root.filePath("none")).RenderNodes.isEmpty());
    }

    // This process runs offscreen: the choice is applied and the window renders in software.
    void offscreenWindowRendersInSoftware()
    {
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) QSKIP("not on the offscreen platform");
        // With either variable set, the choice would be UserChoice and the comparison with
        // Software below would not hold.
        if (!qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") || !qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND"))
            QSKIP("a backend is named in the environment");
        // The choice has to be applied before showWindowAndReadApi creates a window, because Qt
        // Quick settles its backend for the whole process with the first one.
        QCOMPARE(GraphicsChoice::ApplyBeforeFirstWindow(), Backend::Software);
        QCOMPARE(showWindowAndReadApi(), int(QSGRendererInterface::Software));
    }

    // The same on the xcb platform under a private X server, in a child process.
    void xcbWindowUsesTheChosenBackend_data()
    {
        QTest::addColumn<QString>("rhiBackend");
        QTest::newRow("chosen by the detection") << QString();
        QTest::newRow("user asks for GL") << QStringLiteral("opengl");
    }
    // A child process is needed because an application has one platform plugin and one Qt Quick
    // backend for its lifetime, and this process already runs on its own.
    void xcbWindowUsesTheChosenBackend()
    {
        QFETCH(QString, rhiBackend);
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) QSKIP("Xvfb is not installed");
        QProcess server;
        server.setProcessChannelMode(QProcess::SeparateChannels);
        // -displayfd 1: the server writes its display number to stdout once it accepts clients.
        server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                            QStringLiteral("640x480x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QVERIFY(server.waitForStarted());
        // The wait also ends when the server exits, so a failed start leads to the skip below
        // without the full ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(server.canReadLine() || server.state() != QProcess::Running, 10000);
        // The server writes just the number: a line with 99 becomes the display :99. If it wrote
        // nothing, the colon stands alone.
        const QByteArray display = ":" + server.readLine().trimmed();
        if (display == ":") QSKIP("Xvfb did not start");

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("VELMORA_GRAPHICS_CHILD"), QStringLiteral("1"));
        // Both variables are taken out of the inherited environment; otherwise a value set for the
        // test run would turn the detection row into a user choice.
        env.remove(QStringLiteral("QT_QUICK_BACKEND"));
        env.remove(QStringLiteral("QSG_RHI_BACKEND"));
        if (!rhiBackend.isEmpty()) env.insert(QStringLiteral("QSG_RHI_BACKEND"), rhiBackend);
        QProcess child;
        child.setProcessEnvironment(env);
        // The child is this same executable. VELMORA_GRAPHICS_CHILD makes main() take its short
        // branch; without it the child would run all the tests again and start children of its
        // own.
        child.start(QCoreApplication::applicationFilePath(), {});
        // The limit of 30 seconds leaves room for the 10 seconds that showWindowAndReadApi may
        // wait for a frame.
        QVERIFY(child.waitForFinished(30000));
        // The server is stopped only after the child has ended, since the child's window depends
        // on it.
        server.terminate();
        server.waitForFinished(5000);
        const QList<QByteArray> answer = child.readAllStandardOutput().trimmed().split(' ');
        // A child that died early leaves fewer than three numbers; its error output then becomes
        // the failure message.
        QVERIFY2(answer.size() == 3, child.readAllStandardError().constData());
        const Backend chosen = Backend(answer[0].toInt());
        const int api = answer[1].toInt();
        const bool glLoaded = answer[2].toInt() != 0;
        if (!rhiBackend.isEmpty()) {
            QCOMPARE(chosen, Backend::UserChoice);
            // When GL was asked for by name, a missing frame can simply mean that the X server
            // offers no GL. The detection row gets no such allowance: there -1 fails the
            // comparison.
            if (api < 0) QSKIP("no GL under this X server");
            QCOMPARE(api, int(QSGRendererInterface::OpenGL));
            return;
        }
        // The expected value comes from the same detection on the same machine. The test therefore
        // checks that the child applied the choice and rendered with it, not which choice is
        // right.
        const Backend expected = GraphicsChoice::Choose(GraphicsChoice::Detect(QStringLiteral("xcb")));
        QCOMPARE(chosen, expected);
        QCOMPARE(api, int(expected == Backend::Software ? QSGRendererInterface::Software : QSGRendererInterface::OpenGL));
        // The software path starts and renders without a GL library in the process.
        if (expected == Backend::Software) QVERIFY(!glLoaded);
    }
};

// A hand-written main takes the place of the QtTest macro, because the executable also serves as
// the child and must decide that before any application object exists.
int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsSet("VELMORA_GRAPHICS_CHILD")) {
        // Child of xcbWindowUsesTheChosenBackend, started as the program starts:
        // "<choice> <graphics api> <a GL library is loaded>" on stdout.
        Platform::WebLoginView::InitializeBeforeApplication(argc, argv);
        QGuiApplication app(argc, argv);
        // The application object exists by now but no window does, which is the moment this call
        // needs.
        const Backend b = GraphicsChoice::ApplyBeforeFirstWindow();
        const int api = showWindowAndReadApi();
        // The loaded libraries are looked up after the frame, so one brought in by the rendering
        // itself is counted too. A window without a frame still gives three numbers, with -1 as
        // the second.
        std::printf("%d %d %d\n", int(b), api, glLibraryLoaded() ? 1 : 0);
        return 0;
    }
    QGuiApplication app(argc, argv);
    TestGraphicsChoice test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_GraphicsChoice.moc"
