#pragma once
#include <QDateTime>
#include <QList>
#include <QString>

namespace AlarmOps::Models::Feed {

// One item of a currency-rates feed.
struct FeedItem {
    QString Title;
    QString Author;    // the item's first author; null when it names none
    QString Content;   // Atom content or RSS 2.0 summary; null for other formats or when absent
    QDateTime PubDate;
};

// A currency-rates feed: its items in feed order. The feed's own title, description and date
// are not read.
struct FeedData {
    QString Title;
    QString Description;
    QDateTime PubDate;
    QList<FeedItem> Items;
};

} // namespace AlarmOps::Models::Feed
