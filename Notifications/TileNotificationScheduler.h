#pragma once
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace Notifications {

class ITileNotificationSchedulerStatic {
public:
    virtual ~ITileNotificationSchedulerStatic() = default;
};

// Fills the tile schedule: one tile per minute up to four hours ahead, each expiring a minute later.
// The app builds the first schedule at start; the background component renews it
// (LiveTileBgndTask::TileUpdaterTask).
class TileNotificationScheduler {
public:
    static void CreateNotificationSchedule();

    // The culture whose patterns format the texts: the first preferred language, else "en".
    static QLocale ChooseCulture(const QStringList& preferredLanguages);
    // {0} the short time of t, {1} its long date (patterns of `culture`, names of the current culture).
    static QString TimeText(const QDateTime& t, const QLocale& culture);
    static QString DateText(const QDateTime& t, const QLocale& culture);
    static QString BuildTileXml(const QDateTime& t, const QLocale& culture);

    // Tests replace the preferred languages (empty list: none usable).
    static void SetPreferredLanguagesForTesting(const QStringList* languages);
};

} // namespace Notifications
