#include "Agent/AgentClock.h"
#include "Agent/AgentService.h"
#include "Platform/AgentClient.h"
#include "Platform/AppInfo.h"
#include "Platform/CommandLine.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <cstdio>
#include <cstring>

int main(int argc, char* argv[])
{
    if (const auto rc = Platform::CommandLine::HandleInfoOptions(Platform::CommandLine::Program::Agent, argc, argv)) return *rc;
    // Qt's own event loop instead of glib's (nothing here integrates with glib): fewer pages
    // touched for the life of the process. Programs started from here keep the default.
    const bool setNoGlib = !qEnvironmentVariableIsSet("QT_NO_GLIB");
    if (setNoGlib) qputenv("QT_NO_GLIB", "1");
    QCoreApplication app(argc, argv);
    if (setNoGlib) qunsetenv("QT_NO_GLIB");
    app.setApplicationName(QStringLiteral("velmora-agent"));

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "velmora-agent: no session bus\n");
        return 1;
    }
    // The agent lives as long as its session bus.
    bus.connect(QString(), QStringLiteral("/org/freedesktop/DBus/Local"), QStringLiteral("org.freedesktop.DBus.Local"),
                QStringLiteral("Disconnected"), &app, SLOT(quit()));
    Agent::AgentClock clock;
    Platform::Clock::Install(&clock);
    Agent::AgentService service(clock);
    if (!service.Start()) {
        std::fprintf(stderr, "velmora-agent: cannot export the agent object\n");
        return 1;
    }
    // One agent per session: the name is taken last, once the object answers. The exit status 3
    // tells the user unit not to start this one again.
    if (!bus.registerService(QString::fromLatin1(Platform::AgentClient::AgentService))) {
        std::fprintf(stderr, "velmora-agent: another agent already runs\n");
        return 3;
    }
    const int rc = app.exec();
    Platform::Clock::Install(nullptr);
    return rc;
}
