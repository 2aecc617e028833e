#pragma once
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace TestSupport {

struct NotifyCall {
    uint Id;
    QString Summary, Body;
    QStringList Actions;
    QVariantMap Hints;
    int Timeout;
};

// A stand-in for the desktop's notification server (export it with ExportScriptableSlots at
// /org/freedesktop/Notifications). Records Notify and CloseNotification calls, answers a close
// with NotificationClosed; the test invokes actions through it. With Markup it offers body markup;
// it names itself ServerName in GetServerInformation.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    bool Markup = false;
    QString ServerName = QStringLiteral("fake");
    QList<NotifyCall> Calls;
    QList<uint> Closed;

    void Invoke(uint id, const QString& key);

public slots:
    Q_SCRIPTABLE uint Notify(const QString& app, uint replaces, const QString& icon, const QString& summary, const QString& body,
                             const QStringList& actions, const QVariantMap& hints, int timeout);
    Q_SCRIPTABLE void CloseNotification(uint id);
    Q_SCRIPTABLE QStringList GetCapabilities();
    Q_SCRIPTABLE QString GetServerInformation(QString& vendor, QString& version, QString& spec);
};

} // namespace TestSupport
