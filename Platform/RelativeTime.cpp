/*
 * Phrases the age of a moment by taking the largest unit that fits into it at least once and
 * filling that unit's text from the resource loader.
 */
#include "Platform/RelativeTime.h"

#include "Platform/ResourceLoader.h"

#include <QLocale>

namespace Platform {

QString RelativeTime::Format(const QDateTime& moment, const QDateTime& now)
{
    const ResourceLoader& res = ResourceLoader::GetForCurrentView();
    // Whole seconds: a difference of 0.9 s is 0 and so counts as now.
    const qint64 secs = moment.secsTo(now);
    if (secs <= 0) return res.GetString(QStringLiteral("LblTimeNow"));
    struct Unit { qint64 secs; const char* one; const char* many; };
    // Must run from largest to smallest, as the loop takes the first unit that fits.
    static const Unit units[] = {
        {365 * 86400LL, "LblTimeYearAgo", "LblTimeYearsAgo"},
        {30 * 86400LL, "LblTimeMonthAgo", "LblTimeMonthsAgo"},
        {86400, "LblTimeDayAgo", "LblTimeDaysAgo"},
        {3600, "LblTimeHourAgo", "LblTimeHoursAgo"},
        {60, "LblTimeMinuteAgo", "LblTimeMinutesAgo"},
        {1, "LblTimeSecondAgo", "LblTimeSecondsAgo"},
    };
    for (const Unit& u : units) {
        if (secs < u.secs) continue;
        // 7300 s gives 7300 / 3600 = 2 hours; 90000 s gives 1 day and the singular text.
        const qint64 n = secs / u.secs;
        if (n == 1) return res.GetString(QLatin1String(u.one));
        return res.GetString(QLatin1String(u.many)).replace(QLatin1String("{0}"), QLocale().toString(n));
    }
    return res.GetString(QStringLiteral("LblTimeNow"));
}

} // namespace Platform
