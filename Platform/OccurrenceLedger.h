#pragma once
#include "Platform/Occurrence.h"

#include <QList>
#include <QString>

namespace Platform {

// Which occurrences have rung, kept in the shared database (both processes read and write it).
// An occurrence rung in the window stays marked as ringing in that process (by its session-bus
// name) until its ringing ends; the agent takes over what a process that went away left ringing.
class OccurrenceLedger {
public:
    // Marks the occurrence rung by `by` ("app" or "agent"), ringing in the process whose bus name
    // is `ringingIn` (empty: nowhere to watch). True when it had not rung before (the caller rings
    // it); false when it already had.
    static bool TryMarkRung(const Occurrence& occurrence, qint64 rungUtcMs, const QString& by, const QString& ringingIn = QString());
    static bool WasRung(const Occurrence& occurrence);
    // The ringing of the occurrence in `ringingIn` ended (snoozed, dismissed, closed or replaced).
    // True when it was still ringing there.
    static bool EndRinging(const Occurrence& occurrence, const QString& ringingIn);

    struct Ringing {
        Platform::Occurrence Occurrence;
        qint64 RungUtcMs = 0;
        QString RingingIn;
    };
    // Every occurrence still ringing in some process, oldest first.
    static QList<Ringing> RingingNow();
    // The occurrences left ringing in `ringingIn` become `by`'s; their ringing there ends. Answers
    // those rung at or after notBeforeUtcMs (older ones only end).
    static QList<Ringing> TakeOverRinging(const QString& ringingIn, qint64 notBeforeUtcMs, const QString& by);
    // Forgets the occurrences rung before that instant.
    static void PruneBefore(qint64 utcMs);
};

} // namespace Platform
