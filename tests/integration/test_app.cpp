// Stand-in for the app in integration tests.
//   velmora_test_app lease            holds the visibility lease until killed
//   velmora_test_app toast SECS TITLE BODY   schedules a toast SECS seconds ahead, then exits
//   velmora_test_app hide ISO-TIME TITLE     shows, hands a toast due at ISO-TIME over, hides, stays
#include "Notifications/ToastManager.h"
#include "Platform/AgentClient.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QTimer>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 2 && args[1] == QLatin1String("lease")) {
        Platform::AgentClient::NotifyVisible(true);
        std::printf("lease\n");
        std::fflush(stdout);
        return app.exec();
    }
    if (args.size() >= 5 && args[1] == QLatin1String("toast")) {
        Notifications::ToastManager::CreateNewScheduledToastNotification(
            QStringLiteral("900"), QDateTime::currentDateTime().addSecs(args[2].toInt()), args[3], args[4], QString(),
            Notifications::SnoozeInterval::FiveMins, 1, QString());
        QTimer::singleShot(500, &app, &QCoreApplication::quit);   // lets the nudge leave
        return app.exec();
    }
    if (args.size() >= 4 && args[1] == QLatin1String("hide")) {
        Platform::AgentClient::NotifyVisible(true);
        Notifications::ToastManager::CreateNewScheduledToastNotification(
            QStringLiteral("901"), QDateTime::fromString(args[2], Qt::ISODateWithMs), args[3], QString(), QString(),
            Notifications::SnoozeInterval::FiveMins, 1, QString());
        Platform::AgentClient::NotifyVisible(false);
        std::printf("hidden\n");
        std::fflush(stdout);
        return app.exec();
    }
    std::fprintf(stderr, "usage: velmora_test_app lease | toast SECS TITLE BODY | hide ISO-TIME TITLE\n");
    return 2;
}
