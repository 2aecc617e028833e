// Stand-in for the app in integration tests.
//   velmora_test_app lease            holds the visibility lease until killed
//   velmora_test_app toast SECS TITLE BODY   schedules a toast SECS seconds ahead, then exits
//   velmora_test_app hide TITLE       prints "ready", reads an ISO time from stdin, shows, hands a
//                                     toast due then over, hides, prints "hidden", stays
// "lease" and "hidden" are printed only once the bus has handled the lease calls, so a test that
// kills the process after reading them knows the agent was told.
#include "Notifications/ToastManager.h"
#include "Platform/AgentClient.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QTimer>
#include <cstdio>
#include <iostream>
#include <string>

namespace {
// Messages of one connection are sent and handled in order: once the bus answers this call,
// every call queued before it (lease requests, nudges) has reached the bus.
bool flushBus()
{
    const QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                          QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId"));
    return QDBusConnection::sessionBus().call(m, QDBus::Block, 30000).type() == QDBusMessage::ReplyMessage;
}

void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 2 && args[1] == QLatin1String("lease")) {
        Platform::AgentClient::NotifyVisible(true);
        if (!flushBus()) return 1;
        say("lease");
        return app.exec();
    }
    if (args.size() >= 5 && args[1] == QLatin1String("toast")) {
        Notifications::ToastManager::CreateNewScheduledToastNotification(
            QStringLiteral("900"), QDateTime::currentDateTime().addSecs(args[2].toInt()), args[3], args[4], QString(),
            Notifications::SnoozeInterval::FiveMins, 1, QString());
        QTimer::singleShot(500, &app, &QCoreApplication::quit);   // lets the nudge leave
        return app.exec();
    }
    if (args.size() >= 3 && args[1] == QLatin1String("hide")) {
        // The due time is read once the process is up, so a slow start does not eat into it.
        say("ready");
        std::string line;
        if (!std::getline(std::cin, line)) return 1;
        const QDateTime due = QDateTime::fromString(QString::fromStdString(line).trimmed(), Qt::ISODateWithMs);
        if (!due.isValid()) return 2;
        Platform::AgentClient::NotifyVisible(true);
        Notifications::ToastManager::CreateNewScheduledToastNotification(
            QStringLiteral("901"), due, args[2], QString(), QString(), Notifications::SnoozeInterval::FiveMins, 1, QString());
        Platform::AgentClient::NotifyVisible(false);
        if (!flushBus()) return 1;
        say("hidden");
        return app.exec();
    }
    std::fprintf(stderr, "usage: velmora_test_app lease | toast SECS TITLE BODY | hide TITLE\n");
    return 2;
}
