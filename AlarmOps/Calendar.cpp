/*
 * Builds the repeat choices from fixed literals, not from the locale, so they are the same in
 * every language.
 */
#include "AlarmOps/Calendar.h"

namespace AlarmOps::Models::Lists {

QStringList Calendar::GetAlarmRepeatSchedule()
{
    return {QStringLiteral("Once"), QStringLiteral("Daily"), QStringLiteral("Mon"), QStringLiteral("Tue"),
            QStringLiteral("Wed"), QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat"),
            QStringLiteral("Sun")};
}

} // namespace AlarmOps::Models::Lists
