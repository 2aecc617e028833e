/*
 * Starts the app: it answers information options, prepares the process, hands over to a running
 * instance if there is one, and otherwise launches App and runs the event loop. The order matters,
 * since several steps must come before the QGuiApplication, the first window or the first QML
 * control exists.
 */
#include "Platform/AppInfo.h"
#include "Platform/CommandLine.h"
#include "Platform/GraphicsChoice.h"
#include "Platform/WebLoginView.h"
#include "Velmora/AppIdentity.h"
#include "Velmora/App.h"
#include "Velmora/AppSingleInstance.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
#include <malloc.h>
#include <cstring>

// A statically linked QML plugin must be referenced like this, or its types are not registered.
Q_IMPORT_QML_PLUGIN(VelmoraPlugin)

namespace Program {

int Main(int argc, char* argv[])
{
    if (const auto rc = Platform::CommandLine::HandleInfoOptions(Platform::CommandLine::Program::App, argc, argv)) return *rc;
    // Picture-sized buffers (a background decoded every few seconds) come from the system and go
    // back to it when freed, instead of staying in the heap's free lists.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    // A value already in the environment wins over this default.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_UNIVERSAL_THEME")) qputenv("QT_QUICK_CONTROLS_UNIVERSAL_THEME", "Dark");
    Platform::WebLoginView::InitializeBeforeApplication(argc, argv);
    QGuiApplication app(argc, argv);
    Platform::GraphicsChoice::ApplyBeforeFirstWindow();
    QGuiApplication::setApplicationName(QStringLiteral("velmora"));
    QGuiApplication::setApplicationDisplayName(Platform::AppInfo::Name());
    Program::InstallDesktopIdentity();
    if (qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_STYLE")) QQuickStyle::setStyle(QStringLiteral("Universal"));

    if (const auto exitCode = SingleInstance::HandOverToRunningInstance()) return *exitCode;

    App application;
    application.InstallSignalHandlers();
    application.OnLaunched(App::ApplicationExecutionState::NotRunning);
    // No root object means the QML did not load; without this exit the event loop would run with
    // nothing to show.
    if (!application.Engine() || application.Engine()->rootObjects().isEmpty()) return 1;
    return app.exec();
}

} // namespace Program

int main(int argc, char* argv[])
{
    return Program::Main(argc, argv);
}
