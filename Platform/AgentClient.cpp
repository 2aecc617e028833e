#include "Platform/AgentClient.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <atomic>

namespace Platform {

namespace {
std::atomic<bool> g_nudgePending{false};
// The lease state last sent (-1: none yet): repeated calls with the same state send nothing.
std::atomic<int> g_visible{-1};

void sendNudge()
{
    g_nudgePending = false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    QDBusMessage m = QDBusMessage::createMethodCall(QLatin1String(AgentClient::AgentService), QLatin1String(AgentClient::AgentPath),
                                                    QLatin1String(AgentClient::AgentInterface), QStringLiteral("Nudge"));
    bus.asyncCall(m);
}

void busCall(const QString& method, const QVariantList& args)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                    QStringLiteral("org.freedesktop.DBus"), method);
    m.setArguments(args);
    bus.asyncCall(m);
}

void startAgentBesideApp()
{
    const QString dir = QCoreApplication::applicationDirPath();
    for (const QString& path : {dir + QStringLiteral("/velmora-agent"), dir + QStringLiteral("/../Agent/velmora-agent")}) {
        const QFileInfo info(path);
        if (info.isFile() && info.isExecutable()) {
            QProcess::startDetached(info.canonicalFilePath(), {});
            return;
        }
    }
}
} // namespace

void AgentClient::NotifyVisible(bool visible)
{
    if (g_visible.exchange(visible ? 1 : 0) == (visible ? 1 : 0)) return;
    if (visible) {
        // DBUS_NAME_FLAG_DO_NOT_QUEUE (4): a second window does not wait in line.
        busCall(QStringLiteral("RequestName"), {QString::fromLatin1(AppLeaseService), 4u});
    } else {
        busCall(QStringLiteral("ReleaseName"), {QString::fromLatin1(AppLeaseService)});
    }
    // Messages on one connection arrive in order: the agent sees the lease change first.
    // Sent at once (not coalesced): the process may be about to quit.
    sendNudge();
    if (!visible) {
        // The window is going away (possibly the process too): one round trip to the bus daemon
        // (not to the agent) makes sure the release and the nudge have left this process.
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected()) {
            QDBusMessage ping = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                               QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId"));
            bus.call(ping, QDBus::Block, 2000);
        }
    }
}

void AgentClient::EnsureRunning()
{
    if (qEnvironmentVariableIsSet("VELMORA_NO_AGENT_START")) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                    QStringLiteral("org.freedesktop.DBus"), QStringLiteral("StartServiceByName"));
    m.setArguments({QString::fromLatin1(AgentService), 0u});
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(m));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [](QDBusPendingCallWatcher* w) {
        // No service file for the agent (not installed): start the program itself; a second
        // agent in the same session exits at once.
        if (w->isError()) startAgentBesideApp();
        w->deleteLater();
    });
}

void AgentClient::Nudge()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        sendNudge();
        return;
    }
    if (g_nudgePending.exchange(true)) return;
    QMetaObject::invokeMethod(app, [] { sendNudge(); }, Qt::QueuedConnection);
}

} // namespace Platform
