/*
 * Composes alarm toasts as XML text and hands them to the notifier, either to show at once or to
 * keep for a given time. Both ways go through CreateToastXml, which escapes the caller's texts,
 * picks sound and snooze default, and fills the template in one pass. Scheduled toasts carry the
 * caller's id, and deletion and the existence check find them again by comparing it. No state is
 * held here; the schedule and the history belong to the platform classes.
 */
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

// Works character by character, so an ampersand it has just written is never escaped again: "a&b"
// becomes "a&amp;b". Both kinds of quotes are covered because the template puts texts into
// attributes as well.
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
            // Tab, line feed and carriage return arrive here too, as XML allows them.
            out += c;
        }
    }
    return out;
}

// Replaces each "{n}" of the template by args[n] in one pass: the inserted texts are never looked
// at again, so a title holding "{1}" stays as typed.
QString fillTemplate(const char* tpl, const QStringList& args)
{
    const QString t = QString::fromLatin1(tpl);
    QString out;
    out.reserve(t.size() + 256);
    for (qsizetype i = 0; i < t.size(); ++i) {
        // The length test comes before the two characters ahead are read, so a brace near the end
        // is copied as plain text. One digit is recognised, which limits a template to ten
        // placeholders.
        if (t[i] == QLatin1Char('{') && i + 2 < t.size() && t[i + 1].isDigit() && t[i + 2] == QLatin1Char('}')) {
            // An index beyond the list inserts nothing, and the placeholder disappears.
            out += args.value(t[i + 1].digitValue());
            // Together with the loop's own step this passes the three characters of the
            // placeholder.
            i += 2;
        } else {
            out += t[i];
        }
    }
    return out;
}

} // namespace

QString ToastManager::CreateToastXml(const QString& title, const QString& content, const QString& imageSrc, SnoozeInterval interval,
                                     int soundId, const QString& customSoundPath)
{
    // The agent plays the alarm's own sound on every device family of this platform.
    const QString sound = customSoundPath.isEmpty() ? GetToastAudioSource(soundId) : customSoundPath;
    // The path is escaped here because the finished element goes in as markup. Without a picture
    // the placeholder is filled with nothing, so no empty image element remains.
    const QString image = imageSrc.isEmpty() ? QString()
                                             : QStringLiteral("<image placement='inline' src='") + escapeXml(imageSrc) + QStringLiteral("'/>");
    // The position in this list is the placeholder number, so the order must match the template.
    // The picture element and the snooze digits are not escaped again; escaping the element would
    // turn its tags into visible text.
    return fillTemplate(kToastTemplate, {escapeXml(title), escapeXml(content), image, ConvertSnoozeIntervalToString(interval),
                                         escapeXml(sound)});
}

QString ToastManager::GetToastAudioSource(int soundId)
{
    // Sounds 2 to 10 have a numbered name, so 3 gives "Alarm3" at the end. Everything else,
    // including 0, 1, negative numbers and 11, gets the plain "Alarm".
    if (soundId >= 2 && soundId <= 10) return QStringLiteral("ms-winsoundevent:Notification.Looping.Alarm%1").arg(soundId);
    return QStringLiteral("ms-winsoundevent:Notification.Looping.Alarm");
}

QString ToastManager::ConvertSnoozeIntervalToString(SnoozeInterval interval)
{
    // The results must equal the selection ids in the template, since they name the input's
    // default choice. FiveMins and any value outside the enumeration take the default branch.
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
    // This call has no snooze parameter, so the choice preselected in the toast is five minutes.
    const QString xml = CreateToastXml(title, content, imageSrc, SnoozeInterval::FiveMins, soundId, customSoundPath);
    Platform::ToastNotificationManager::CreateToastNotifier().Show(Platform::ToastNotification(xml));
}

void ToastManager::CreateNewScheduledToastNotification(const QString& id, const QDateTime& scheduledTime, const QString& title,
                                                       const QString& content, const QString& imageSrc, SnoozeInterval interval,
                                                       int soundId, const QString& customSoundPath)
{
    // Passes a default occurrence, so both overloads share one path and the IsValid test there
    // decides about tagging.
    CreateNewScheduledToastNotification(id, scheduledTime, title, content, imageSrc, interval, soundId, customSoundPath,
                                        Platform::Occurrence());
}

void ToastManager::CreateNewScheduledToastNotification(const QString& id, const QDateTime& scheduledTime, const QString& title,
                                                       const QString& content, const QString& imageSrc, SnoozeInterval interval,
                                                       int soundId, const QString& customSoundPath,
                                                       const Platform::Occurrence& occurrence)
{
    const QString xml = CreateToastXml(title, content, imageSrc, interval, soundId, customSoundPath);
    Platform::ScheduledToastNotification toast(xml, scheduledTime);
    // Set before the toast is added, because deletion and the existence check rely on this id.
    toast.SetId(id);
    if (occurrence.IsValid()) toast.SetOccurrence(occurrence);
    Platform::ToastNotificationManager::CreateToastNotifier().AddToSchedule(toast);
}

void ToastManager::DeleteScheduledToastNotification(const QString& id)
{
    Platform::ToastNotifier notifier = Platform::ToastNotificationManager::CreateToastNotifier();
    // Does not stop at the first match, so all toasts sharing the id are removed; an unknown id
    // changes nothing.
    for (const Platform::ScheduledToastNotification& t : notifier.GetScheduledToastNotifications()) {
        if (t.Id() == id) notifier.RemoveFromSchedule(t);
    }
}

// Looks through the schedule only, not the history of shown toasts.
bool ToastManager::ToastNotificationExists(const QString& id)
{
    for (const Platform::ScheduledToastNotification& t : Platform::ToastNotificationManager::CreateToastNotifier().GetScheduledToastNotifications()) {
        if (t.Id() == id) return true;
    }
    return false;
}

// Acts on the history, whereas DeleteScheduledToastNotification acts on the schedule.
void ToastManager::ClearAllNotifications() { Platform::ToastNotificationManager::History().Clear(); }

} // namespace Notifications
