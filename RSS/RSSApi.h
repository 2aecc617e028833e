#pragma once
#include "RSS/Lists/NewsCategory.h"
#include "RSS/Models/RSSFeed.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace Platform { struct SyndicationFeed; }

namespace RSS {

// News headlines by category and custom RSS / Atom feeds as ticker items. Every reader answers
// nullopt on any failure (logged under velmora.feeds) and an empty list for a feed without items.
class RSSApi {
public:
    // Path and query on the news service's base address (the setting "NewsBaseUrl").
    static inline const QString GoogleSectionNewsUrl = QStringLiteral("/news/rss/headlines/section/topic/{0}?ned={1}&hl=en&gl={2}");
    static inline const QString GoogleTopNewsUrl = QStringLiteral("/news/rss/headlines?ned={0}&hl=en&gl={1}");
    // The services.conf key (or VELMORA_NEWSBASEURL) of the news service's base address.
    static inline const QString NewsBaseUrlSetting = QStringLiteral("NewsBaseUrl");

    static QCoro::Task<std::optional<Models::RSSFeedList>> GetGoogleNewsRSSFeed(Lists::NewsCategory category);
    // The news reader on any RSS 2.0 address.
    static QCoro::Task<std::optional<Models::RSSFeedList>> GetRSSFeed(QString url);
    // Any RSS 2.0, RSS 1.0 or Atom feed; the address must be an absolute http(s) URL.
    static QCoro::Task<std::optional<Models::RSSFeedList>> GetCustomRSSFeed(QString url);

    // Reading a news reply's text (the news reader's steps 3 to 5). Throws on text that is not
    // XML (a document type whose end cannot be found counts as such) and on a date that does not
    // parse. No entity of the document type is expanded; the text read is never longer than the
    // document.
    static Models::RSSFeedList ReadNewsFeed(const QString& xml);
    // The custom reader's items from a read feed.
    static Models::RSSFeedList ItemsOfCustomFeed(const Platform::SyndicationFeed& feed);

    // The feed text as shown: tags removed, one HTML-entity decode, cut at the first full stop.
    static QString DescriptionOf(const QString& text);

private:
    static QString UpdateFeedTitleLength(const QString& title);
};

} // namespace RSS
