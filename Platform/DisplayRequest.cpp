/*
 * Asks over the session bus in up to two steps: RequestActive calls the portal, and an error reply
 * leads to a second call, to the screensaver service. The replies arrive through pending-call
 * watchers, so an event loop must be running for the fallback or the Activated signal to happen.
 * One flag records that a request was made, the other that a service accepted it.
 */
#include "Platform/DisplayRequest.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace Platform {

namespace {
const QString kReason = QStringLiteral("Showing the clock");
constexpr uint kInhibitIdle = 8;
} // namespace

DisplayRequest::DisplayRequest(QObject* parent) : QObject(parent) {}

void DisplayRequest::RequestActive()
{
    if (m_requested) return;
    // Set before the bus is checked, so a request is made at most once per object, even when there
    // is no session bus.
    m_requested = true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Inhibit"), QStringLiteral("Inhibit"));
    QVariantMap options;
    options.insert(QStringLiteral("reason"), kReason);
    call << QString() << kInhibitIdle << options;
    // The watcher is a child of this object, so destroying the object also drops the pending reply
    // handler.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        // Deleted later because the watcher is still emitting the signal handled here.
        w->deleteLater();
        if (w->isError()) {
            requestViaScreenSaver();
            return;
        }
        m_active = true;
        emit Activated(QStringLiteral("org.freedesktop.portal.Desktop"));
    });
}

void DisplayRequest::requestViaScreenSaver()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("Inhibit"));
    call << QStringLiteral("velmora") << kReason;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        if (w->isError()) return;
        m_active = true;   // the cookie is kept by the service until this connection closes
        emit Activated(QStringLiteral("org.freedesktop.ScreenSaver"));
    });
}

} // namespace Platform
