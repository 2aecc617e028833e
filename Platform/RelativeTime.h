#pragma once
#include <QDateTime>
#include <QString>

namespace Platform {

// A past moment phrased against now in the interface language ("3 hours ago"), from the
// "LblTime…" texts of the resource loader. Seconds below a minute, then minutes, hours, days,
// months (30 days) and years (365 days), whole units rounded down; a moment not before now is "now".
class RelativeTime {
public:
    static QString Format(const QDateTime& moment, const QDateTime& now);
};

} // namespace Platform
