#pragma once
#include <QDateTime>
#include <QString>

namespace Platform {

// Moments phrased against now in the interface language.
class RelativeTime {
public:
    // A past moment ("3 hours ago"), from the "LblTime…" texts of the resource loader. Seconds
    // below a minute, then minutes, hours, days, months (30 days) and years (365 days), whole
    // units rounded down; a moment not before now is "now".
    static QString Format(const QDateTime& moment, const QDateTime& now);
    // A past or future moment ("5 minutes ago", "in 2 hours"). Throws std::invalid_argument for
    // an invalid moment.
    static QString Phrase(const QDateTime& moment, const QDateTime& now);
};

} // namespace Platform
