/*
 * Answers notification calls by storing them in public lists the test reads, and sends the
 * matching signals on the session bus as a desktop server would.
 */
#include "FakeNotificationServer.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace TestSupport {

namespace {
void sendSignal(const char* name, const QVariantList& args)
{
    QDBusMessage s = QDBusMessage::createSignal("/org/freedesktop/Notifications", "org.freedesktop.Notifications", name);
    s.setArguments(args);
    QDBusConnection::sessionBus().send(s);
}
} // namespace

void FakeNotificationServer::Invoke(uint id, const QString& key) { sendSignal("ActionInvoked", {id, key}); }

uint FakeNotificationServer::Notify(const QString&, uint, const QString&, const QString& summary, const QString& body,
                                    const QStringList& actions, const QVariantMap& hints, int timeout)
{
    // Ids start at 1, since the protocol does not allow 0 as an id. The replaced id is ignored: a
    // replacement counts as a new call.
    const uint id = uint(Calls.size() + 1);
    Calls.append({id, summary, body, actions, hints, timeout});
    return id;
}

void FakeNotificationServer::CloseNotification(uint id)
{
    Closed.append(id);
    // The suffix keeps the reason a D-Bus uint32, as the signal's signature demands; a plain int
    // would change it.
    sendSignal("NotificationClosed", {id, 3u});
}

QStringList FakeNotificationServer::GetCapabilities()
{
    QStringList caps{"actions", "body", "persistence"};
    if (Markup) caps << "body-markup";
    return caps;
}

QString FakeNotificationServer::GetServerInformation(QString& vendor, QString& version, QString& spec)
{
    vendor = "test";
    version = "1";
    spec = "1.2";
    return ServerName;
}

} // namespace TestSupport
