#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>

namespace RSS::Models {

// One ticker item of a news or custom feed. Items are compared by identity (the list holds
// shared pointers), so two items with the same text are still two items.
struct RSSFeed {
    QString Title;              // padded with spaces to at least 150 characters
    QString Link;
    QString Description;        // plain text up to the first full stop; "(no content)" for a custom item without one
    QDateTime PubDate;          // with the feed's zone; invalid when a custom item has none
    QString HumanizedPubDate;   // PubDate against now, in the interface language
};

using RSSFeedList = QList<std::shared_ptr<RSSFeed>>;

} // namespace RSS::Models
