/*
 * Shows the current time on the live tile at once and then queues one tile for each coming minute.
 * The culture is chosen once per run, and each tile's XML is the shared template filled with that
 * minute's time and date. Runs build on each other: a new one continues from the latest delivery
 * already scheduled and adds only what is lacking up to four hours ahead.
 */
#include "Notifications/TileNotificationScheduler.h"
#include "Notifications/TileManager.h"
#include "Platform/Database.h"
#include "Platform/Clock.h"
#include "Platform/TileUpdater.h"

#include <optional>

namespace Notifications {

namespace {
std::optional<QStringList>& languagesOverride()
{
    static std::optional<QStringList> s;
    return s;
}

// toHtmlEscaped leaves the apostrophe alone, so it is replaced separately.
QString escapeXml(const QString& s) { return s.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&apos;")); }
} // namespace

void TileNotificationScheduler::SetPreferredLanguagesForTesting(const QStringList* languages)
{
    if (languages) languagesOverride() = *languages;
    else languagesOverride().reset();
}

QLocale TileNotificationScheduler::ChooseCulture(const QStringList& preferredLanguages)
{
    if (!preferredLanguages.isEmpty()) {
        // A language name that QLocale does not recognise gives the C locale, which the next test
        // turns into the "en" fallback.
        const QLocale l(preferredLanguages.first());
        if (l.language() != QLocale::C && l.language() != QLocale::AnyLanguage) return l;
    }
    return QLocale(QStringLiteral("en"));
}

QString TileNotificationScheduler::TimeText(const QDateTime& t, const QLocale& culture)
{
    return QLocale().toString(t.time(), culture.timeFormat(QLocale::ShortFormat));
}

QString TileNotificationScheduler::DateText(const QDateTime& t, const QLocale& culture)
{
    return QLocale().toString(t.date(), culture.dateFormat(QLocale::LongFormat));
}

QString TileNotificationScheduler::BuildTileXml(const QDateTime& t, const QLocale& culture)
{
    QString xml = Notifications::TileManager::GetCenteredTitleSubTitleTileTemplate();
    // Replaces all occurrences in the template, so every tile size gets the text.
    xml.replace(QLatin1String("{0}"), escapeXml(TimeText(t, culture)));
    xml.replace(QLatin1String("{1}"), escapeXml(DateText(t, culture)));
    return xml;
}

void TileNotificationScheduler::CreateNotificationSchedule()
{
    Platform::TileUpdater updater = Platform::TileUpdateManager::CreateTileUpdaterForApplication();
    const QList<Platform::ScheduledTileNotification> scheduled = updater.GetScheduledTileNotifications();
    const QLocale culture = ChooseCulture(languagesOverride() ? *languagesOverride() : QLocale::system().uiLanguages());

    const QDateTime now = Platform::Clock::Current().Now();
    const QDateTime end = now.addSecs(4 * 3600);
    // Cut to the full minute, then moved to the next one: 10:15:42 gives 10:16:00.
    QDateTime start = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute())).addSecs(60);
    for (const Platform::ScheduledTileNotification& s : scheduled) {
        // Minutes before the latest scheduled delivery are not added a second time.
        if (s.DeliveryTime() > start) start = s.DeliveryTime();
    }

    Platform::TileNotification current(BuildTileXml(now, culture));
    current.SetExpirationTime(now.addSecs(60));
    updater.Update(current);

    // The minutes land together (one transaction), each one on its own.
    Platform::Database::Write([&](sqlite3*) {
        // The end is exclusive. Starting from an empty schedule at 10:15:42, the tiles run from
        // 10:16 to 14:15, 240 in all; if start has already reached end, none is added.
        for (QDateTime t = start; t < end; t = t.addSecs(60)) {
            try {
                Platform::ScheduledTileNotification tile(BuildTileXml(t, culture), t, QDateTime(), 0);
                tile.SetExpirationTime(t.addSecs(60));
                updater.AddToSchedule(tile);
            } catch (const std::exception&) {
                // One minute that cannot be added is skipped.
            }
        }
    });
}

} // namespace Notifications
