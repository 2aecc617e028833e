/*
 * Gives the application its desktop id and window icon and, when an environment variable asks for
 * it, starts a timer that looks for the main page's window, closes it after a frame and ends with
 * code 1 if the wait runs out.
 */
#include "Velmora/AppIdentity.h"
#include "Platform/AppInfo.h"
#include "Platform/Log.h"

#include <QGuiApplication>
#include <QIcon>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace Program {

namespace {

// Waits for a window holding the main page to show a frame, then closes it as a user would.
void quitAfterLoad()
{
    auto* poll = new QTimer(QCoreApplication::instance());
    poll->setInterval(50);
    // Shared, because the tick handler goes on counting after this function has returned.
    auto waited = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, waited] {
        for (QWindow* w : QGuiApplication::topLevelWindows()) {
            auto* window = qobject_cast<QQuickWindow*>(w);
            if (!window || !window->isExposed() || !window->findChild<QObject*>(QStringLiteral("MainPage"))) continue;
            poll->stop();
            QObject::connect(window, &QQuickWindow::frameSwapped, window, [window] {
                std::printf("velmora: main page loaded\n");
                std::fflush(stdout);
                // Queued, so the window closes from the event loop and not inside its own frame
                // signal.
                QMetaObject::invokeMethod(window, &QWindow::close, Qt::QueuedConnection);
            }, Qt::SingleShotConnection);
            // Asks for a new frame, since an idle window might not swap another one and the
            // handler would never run.
            window->update();
            return;
        }
        // Ticks times interval: 1200 ticks of 50 ms make 60000.
        if (++*waited * poll->interval() >= 60000) {
            poll->stop();
            qCWarning(Platform::Log::Shell(), "the main page did not show within 60 s");
            QCoreApplication::exit(1);
        }
    });
    poll->start();
}

} // namespace

void InstallDesktopIdentity()
{
    QGuiApplication::setDesktopFileName(Platform::AppInfo::DesktopId());
    QIcon builtIn;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        builtIn.addFile(QStringLiteral(":/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(Platform::AppInfo::IconName()), QSize(size, size));
    QGuiApplication::setWindowIcon(QIcon::fromTheme(Platform::AppInfo::IconName(), builtIn));
    if (qEnvironmentVariableIsSet("VELMORA_QUIT_AFTER_LOAD")) quitAfterLoad();
}

} // namespace Program
