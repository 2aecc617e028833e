#pragma once
#include "Notifications/SnoozeInterval.h"
#include "Platform/Occurrence.h"

#include <QDateTime>
#include <QDomDocument>
#include <QString>

namespace Notifications {

// Builds alarm toasts and schedules, shows and withdraws them through the application's notifier.
class ToastManager {
public:
    // The toast's XML text; the texts are escaped and filled in as they are.
    static QString CreateToastXml(const QString& title, const QString& content, const QString& imageSrc, SnoozeInterval interval,
                                  int soundId, const QString& customSoundPath);
    // The same as a document (inline: the agent, which passes texts only, needs no Qt Xml).
    static QDomDocument CreateToastTemplate(const QString& title, const QString& content, const QString& imageSrc,
                                            SnoozeInterval interval, int soundId, const QString& customSoundPath)
    {
        QDomDocument doc;
        doc.setContent(CreateToastXml(title, content, imageSrc, interval, soundId, customSoundPath));
        return doc;
    }
    static QString GetToastAudioSource(int soundId);
    static QString ConvertSnoozeIntervalToString(SnoozeInterval interval);
    static void ShowToastNotification(const QString& title, const QString& content, const QString& imageSrc, int soundId,
                                      const QString& customSoundPath);
    static void CreateNewScheduledToastNotification(const QString& id, const QDateTime& scheduledTime, const QString& title,
                                                    const QString& content, const QString& imageSrc, SnoozeInterval interval,
                                                    int soundId, const QString& customSoundPath);
    // The same, tagged with the occurrence it rings for (delivered once, whichever process rings it).
    static void CreateNewScheduledToastNotification(const QString& id, const QDateTime& scheduledTime, const QString& title,
                                                    const QString& content, const QString& imageSrc, SnoozeInterval interval,
                                                    int soundId, const QString& customSoundPath,
                                                    const Platform::Occurrence& occurrence);
    static void DeleteScheduledToastNotification(const QString& id);
    static bool ToastNotificationExists(const QString& id);
    static void ClearAllNotifications();
};

} // namespace Notifications
