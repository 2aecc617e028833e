#pragma once
#include <QDateTime>
#include <QString>

// Phrases a moment relative to now, in the interface language ("5 minutes ago", "in 2 hours").
namespace Platform::RelativeTime {
// Throws std::invalid_argument for an invalid moment.
QString Phrase(const QDateTime& moment, const QDateTime& now);
} // namespace Platform::RelativeTime
