#pragma once
#include "Platform/Occurrence.h"

namespace Platform {

// Which occurrences have rung, kept in the shared database (both processes read and write it).
class OccurrenceLedger {
public:
    // Marks the occurrence rung by `by` ("app" or "agent"). True when it had not rung before
    // (the caller rings it); false when it already had.
    static bool TryMarkRung(const Occurrence& occurrence, qint64 rungUtcMs, const QString& by);
    static bool WasRung(const Occurrence& occurrence);
    // Forgets the occurrences rung before that instant.
    static void PruneBefore(qint64 utcMs);
};

} // namespace Platform
