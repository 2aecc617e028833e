#include "Notifications/ToastManager.h"
#include "Platform/ToastNotifier.h"

namespace Notifications {

namespace {

// {0} title, {1} message, {2} picture element, {3} default snooze choice, {4} sound URI.
const char* const kToastTemplate =
    "<toast launch='args' scenario='alarm'>"
    "<visual>"
    "<binding template='ToastGeneric'>"
    "<text>{0}</text>"
    "<text>{1}</text>"
    "{2}"
    "</binding>"
    "</visual>"
    "<actions>"
    "<input id='snoozeTime' type='selection' defaultInput='{3}'>"
    "<selection id='5' content='5 minutes'/>"
    "<selection id='10' content='10 minutes'/>"
    "<selection id='15' content='15 minutes'/>"
    "<selection id='30' content='30 minutes'/>"
    "<selection id='60' content='1 hour'/>"
    "</input>"
    "<action activationType='system' arguments='snooze' hint-inputId='snoozeTime' content=''/>"
    "<action activationType='system' arguments='dismiss' content=''/>"
    "</actions>"
    "<audio src='{4}' loop='true'/>"
    "</toast>";

QString escapeXml(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '\'': out += QLatin1String("&apos;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        default:
            // Characters XML 1.0 cannot carry are dropped.
            if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r')) break;
            out += c;
        }
    }
    return out;
}

} // namespace

QDomDocument ToastManager::CreateToastTemplate(const QString& title, const QString& content, const QString& imageSrc,
                                               SnoozeInterval interval, int soundId, const QString& customSoundPath)
{
    // The agent plays the alarm's own sound on every device family of this platform.
    const QString sound = customSoundPath.isEmpty() ? GetToastAudioSource(soundId) : customSoundPath;
    const QString image = imageSrc.isEmpty() ? QString()
                                             : QStringLiteral("<image placement='inline' src='%1'/>").arg(escapeXml(imageSrc));
    QString xml = QString::fromLatin1(kToastTemplate);
    xml.replace(QLatin1String("{0}"), escapeXml(title));
    xml.replace(QLatin1String("{1}"), escapeXml(content));
    xml.replace(QLatin1String("{2}"), image);
    xml.replace(QLatin1String("{3}"), ConvertSnoozeIntervalToString(interval));
    xml.replace(QLatin1String("{4}"), escapeXml(sound));
    QDomDocument doc;
    doc.setContent(xml);
    return doc;
}

QString ToastManager::GetToastAudioSource(int soundId)
{
    if (soundId >= 2 && soundId <= 10) return QStringLiteral("ms-winsoundevent:Notification.Looping.Alarm%1").arg(soundId);
    return QStringLiteral("ms-winsoundevent:Notification.Looping.Alarm");
}

QString ToastManager::ConvertSnoozeIntervalToString(SnoozeInterval interval)
{
    switch (interval) {
    case SnoozeInterval::TenMins: return QStringLiteral("10");
    case SnoozeInterval::FifteenMins: return QStringLiteral("15");
    case SnoozeInterval::ThirtyMins: return QStringLiteral("30");
    case SnoozeInterval::OneHour: return QStringLiteral("60");
    default: return QStringLiteral("5");
    }
}

void ToastManager::ShowToastNotification(const QString& title, const QString& content, const QString& imageSrc, int soundId,
                                         const QString& customSoundPath)
{
    const QDomDocument xml = CreateToastTemplate(title, content, imageSrc, SnoozeInterval::FiveMins, soundId, customSoundPath);
    Platform::ToastNotificationManager::CreateToastNotifier().Show(Platform::ToastNotification(xml));
}

void ToastManager::CreateNewScheduledToastNotification(const QString& id, const QDateTime& scheduledTime, const QString& title,
                                                       const QString& content, const QString& imageSrc, SnoozeInterval interval,
                                                       int soundId, const QString& customSoundPath)
{
    CreateNewScheduledToastNotification(id, scheduledTime, title, content, imageSrc, interval, soundId, customSoundPath,
                                        Platform::Occurrence());
}

void ToastManager::CreateNewScheduledToastNotification(const QString& id, const QDateTime& scheduledTime, const QString& title,
                                                       const QString& content, const QString& imageSrc, SnoozeInterval interval,
                                                       int soundId, const QString& customSoundPath,
                                                       const Platform::Occurrence& occurrence)
{
    const QDomDocument xml = CreateToastTemplate(title, content, imageSrc, interval, soundId, customSoundPath);
    Platform::ScheduledToastNotification toast(xml, scheduledTime);
    toast.SetId(id);
    if (occurrence.IsValid()) toast.SetOccurrence(occurrence);
    Platform::ToastNotificationManager::CreateToastNotifier().AddToSchedule(toast);
}

void ToastManager::DeleteScheduledToastNotification(const QString& id)
{
    Platform::ToastNotifier notifier = Platform::ToastNotificationManager::CreateToastNotifier();
    for (const Platform::ScheduledToastNotification& t : notifier.GetScheduledToastNotifications()) {
        if (t.Id() == id) notifier.RemoveFromSchedule(t);
    }
}

bool ToastManager::ToastNotificationExists(const QString& id)
{
    for (const Platform::ScheduledToastNotification& t : Platform::ToastNotificationManager::CreateToastNotifier().GetScheduledToastNotifications()) {
        if (t.Id() == id) return true;
    }
    return false;
}

void ToastManager::ClearAllNotifications() { Platform::ToastNotificationManager::History().Clear(); }

} // namespace Notifications
