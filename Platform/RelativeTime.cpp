#include "Platform/RelativeTime.h"

#include "Platform/ResourceLoader.h"

#include <QCoreApplication>
#include <QLocale>
#include <stdexcept>

namespace Platform {

QString RelativeTime::Format(const QDateTime& moment, const QDateTime& now)
{
    const ResourceLoader& res = ResourceLoader::GetForCurrentView();
    const qint64 secs = moment.secsTo(now);
    if (secs <= 0) return res.GetString(QStringLiteral("LblTimeNow"));
    struct Unit { qint64 secs; const char* one; const char* many; };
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
        const qint64 n = secs / u.secs;
        if (n == 1) return res.GetString(QLatin1String(u.one));
        return res.GetString(QLatin1String(u.many)).replace(QLatin1String("{0}"), QLocale().toString(n));
    }
    return res.GetString(QStringLiteral("LblTimeNow"));
}

QString RelativeTime::Phrase(const QDateTime& moment, const QDateTime& now)
{
    if (!moment.isValid() || !now.isValid()) throw std::invalid_argument("no valid moment to phrase");
    const qint64 secs = moment.secsTo(now);
    const bool past = secs >= 0;
    const qint64 s = past ? secs : -secs;
    auto say = [past](const char* text, qint64 n) {
        const QString amount = QCoreApplication::translate("RelativeTime", text, nullptr, int(n));
        return past ? QCoreApplication::translate("RelativeTime", "%1 ago").arg(amount)
                    : QCoreApplication::translate("RelativeTime", "in %1").arg(amount);
    };
    if (s < 60) return say(s == 1 ? "1 second" : "%n seconds", s).replace(QLatin1String("%n"), QString::number(s));
    if (s < 3600) {
        const qint64 m = s / 60;
        return say(m == 1 ? "1 minute" : "%n minutes", m).replace(QLatin1String("%n"), QString::number(m));
    }
    if (s < 86400) {
        const qint64 h = s / 3600;
        return say(h == 1 ? "1 hour" : "%n hours", h).replace(QLatin1String("%n"), QString::number(h));
    }
    const qint64 d = s / 86400;
    return say(d == 1 ? "1 day" : "%n days", d).replace(QLatin1String("%n"), QString::number(d));
}

} // namespace Platform
