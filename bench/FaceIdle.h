#pragma once
// One face alone in a 1280x720 window: settles for 2 s, then idles for `seconds` and prints the
// CPU time used as a share of one core and the frames drawn. Answers 0 when under the target.
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <ctime>

namespace Bench {

inline double CpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

inline int MeasureFaceIdle(const char* name, const char* faceType, int seconds, double targetPercent)
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQuickWindow window;
    window.resize(1280, 720);
    QQmlComponent component(&engine);
    component.setData(QByteArray("import QtQuick\nimport Velmora\nRectangle { color: \"black\"; ") + faceType + " {} }",
                      QUrl(QStringLiteral("qrc:/bench.qml")));
    auto* root = qobject_cast<QQuickItem*>(component.create());
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    root->setParentItem(window.contentItem());
    root->setSize(window.size());
    window.show();

    // Settle (fonts, first frames), then measure.
    QEventLoop settle;
    QTimer::singleShot(2000, &settle, &QEventLoop::quit);
    settle.exec();

    int frames = 0;
    QObject::connect(&window, &QQuickWindow::frameSwapped, [&frames] { ++frames; });
    const double cpu0 = CpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const double cpu = CpuSeconds() - cpu0;
    const double elapsed = double(wall.elapsed()) / 1000.0;
    const double percent = 100.0 * cpu / elapsed;
    std::printf("%s: %.1f s wall, %.3f s CPU, %.2f %% of one core, %d frames (target < %.1f %%)\n", name, elapsed, cpu,
                percent, frames, targetPercent);
    delete root;
    return percent < targetPercent ? 0 : 1;
}

} // namespace Bench
