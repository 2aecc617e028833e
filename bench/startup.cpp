// Start-up figures of the application shell, offscreen:
//   1. cold start (empty data folder) to the first rendered frame of the main window;
//   2. CPU used while the main page sits idle (default 30 s; --idle-seconds N).
#include "Velmora/App.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <sys/resource.h>

namespace {
// Adds user and system time of the whole process, so render and worker threads count as well as
// the main thread. With 1 s + 250000 µs of user time and 0 s + 500000 µs of system time it returns
// 1.75.
double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}
} // namespace

int main(int argc, char* argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    int idleSeconds = 30;
    // Stopping one short of the last argument guarantees that argv[i + 1] is a value, so a
    // trailing --idle-seconds without a number leaves the default of 30. If the option is
    // repeated, the last one wins.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--idle-seconds") == 0) idleSeconds = std::atoi(argv[i + 1]);
    // The platform plugin is chosen while QGuiApplication is constructed, so this has to come
    // first. A platform already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir data;
    // The variable is set before App exists, so the whole launch runs with it. As data is declared
    // before gui and app, the folder is removed only after both are destroyed.
    qputenv("VELMORA_DATA_DIR", data.path().toUtf8());

    QGuiApplication gui(argc, argv);
    const qint64 guiReadyMs = sinceMain.elapsed();
    App app;
    app.SetQuitFunctionForTesting([] {});
    app.OnLaunched();
    const qint64 launchedMs = sinceMain.elapsed();
    auto* window = app.Engine() && !app.Engine()->rootObjects().isEmpty()
                       ? qobject_cast<QQuickWindow*>(app.Engine()->rootObjects().first()) : nullptr;
    if (!window) {
        std::fprintf(stderr, "startup: the main window did not load\n");
        return 1;
    }
    qint64 firstFrameMs = -1;
    QEventLoop frameLoop;
    // With a threaded render loop this signal comes from the render thread. The direct connection
    // takes the time there at once, instead of after a trip through the main thread's event queue,
    // and quit() may be called from another thread.
    QObject::connect(window, &QQuickWindow::afterRendering, &frameLoop, [&] {
        if (firstFrameMs < 0) firstFrameMs = sinceMain.elapsed();
        frameLoop.quit();
    }, Qt::DirectConnection);
    // Bounds the wait: if no frame arrives within 30 s, firstFrameMs stays -1, is printed as such,
    // and the run goes on.
    QTimer::singleShot(30000, &frameLoop, &QEventLoop::quit);
    frameLoop.exec();

    std::printf("startup: QGuiApplication ready      %6lld ms\n", static_cast<long long>(guiReadyMs));
    std::printf("startup: launch sequence done       %6lld ms\n", static_cast<long long>(launchedMs));
    std::printf("startup: first rendered frame       %6lld ms (cold start, empty data folder)\n",
                static_cast<long long>(firstFrameMs));
    std::fflush(stdout);

    // Idle: the main page is shown, its one-second timer ticks.
    QEventLoop settle;
    // One second of settling keeps work left over from the launch out of the idle figure.
    QTimer::singleShot(1000, &settle, &QEventLoop::quit);
    settle.exec();
    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QEventLoop idle;
    QTimer::singleShot(idleSeconds * 1000, &idle, &QEventLoop::quit);
    idle.exec();
    const double cpu = cpuSeconds() - cpu0;
    // The real elapsed time is the divisor, as the timer may fire late. For example, 0.15 s of CPU
    // over 30.0 s prints as 0.500 %.
    const double secs = double(wall.elapsed()) / 1000.0;
    std::printf("startup: idle CPU over %.1f s         %.3f s CPU = %.3f %% of one core\n", secs, cpu, 100.0 * cpu / secs);
    app.Shutdown();
    return 0;
}
