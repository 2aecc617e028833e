#pragma once
#include <QDateTime>
#include <QString>
#include <optional>

namespace Platform {

// Dates of feeds and web replies: RFC 822 / RFC 1123 ("Tue, 10 Jun 2003 04:00:00 GMT", named US
// zones, military letters, two-digit years) and RFC 3339 / W3C date-time ("2003-06-10T04:00:00Z",
// "+02:00", fractions, a date alone). A zone is kept as the value's offset; a text without one is
// local time. nullopt when the text is none of these or names an impossible date.
std::optional<QDateTime> ParseInternetDate(const QString& text);

} // namespace Platform
