/*
 * Puts a tray item on the session bus and keeps its tooltip current. The constructor registers the
 * D-Bus types, Publish exports the object and then announces it, and SetToolTip stores new texts
 * before it signals the change. The signal carries no text, so a host reads the ToolTip property
 * again.
 */
#include "Agent/StatusNotifierItem.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>

QDBusArgument& operator<<(QDBusArgument& a, const Agent::SniPixmap& p)
{
    a.beginStructure();
    // The order of the fields is the wire format, (iiay); the reading operator must take them in
    // the same order.
    a << p.Width << p.Height << p.Data;
    a.endStructure();
    return a;
}
const QDBusArgument& operator>>(const QDBusArgument& a, Agent::SniPixmap& p)
{
    a.beginStructure();
    a >> p.Width >> p.Height >> p.Data;
    a.endStructure();
    return a;
}
QDBusArgument& operator<<(QDBusArgument& a, const Agent::SniToolTip& t)
{
    a.beginStructure();
    a << t.IconName << t.Pixmaps << t.Title << t.Text;
    a.endStructure();
    return a;
}
const QDBusArgument& operator>>(const QDBusArgument& a, Agent::SniToolTip& t)
{
    a.beginStructure();
    a >> t.IconName >> t.Pixmaps >> t.Title >> t.Text;
    a.endStructure();
    return a;
}

namespace Agent {

StatusNotifierItem::StatusNotifierItem(QObject* parent) : QObject(parent), m_title(QStringLiteral("Velmora"))
{
    // QtDBus can marshal the ToolTip property only once its types are registered, the list of
    // pixmaps included.
    qDBusRegisterMetaType<SniPixmap>();
    qDBusRegisterMetaType<QList<SniPixmap>>();
    qDBusRegisterMetaType<SniToolTip>();
}

void StatusNotifierItem::Publish()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Exported before the announcement, so a watcher that looks at the item at once finds it.
    bus.registerObject(QStringLiteral("/StatusNotifierItem"), this,
                       QDBusConnection::ExportAllProperties | QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportScriptableSignals);
    QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
                                                    QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("RegisterStatusNotifierItem"));
    // The connection's unique name (of the form ":1.42") identifies the item, so no well-known
    // name has to be owned.
    m << bus.baseService();
    // Where no watcher runs, the call must not start one.
    m.setAutoStartService(false);
    bus.asyncCall(m);
}

void StatusNotifierItem::SetToolTip(const QString& title, const QString& text)
{
    if (title == m_title && text == m_text) return;
    m_title = title;
    m_text = text;
    emit NewToolTip();
}

SniToolTip StatusNotifierItem::ToolTip() const
{
    SniToolTip t;
    t.IconName = IconName();
    t.Title = m_title;
    t.Text = m_text;
    return t;
}

void StatusNotifierItem::Activate(int, int) {}
void StatusNotifierItem::SecondaryActivate(int, int) {}

} // namespace Agent
