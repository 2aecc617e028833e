/*
 * Turns news feeds and user-chosen custom feeds into lists of ticker items. A news feed is fetched
 * as text and walked here with a pull parser, while a custom feed is fetched and parsed by the
 * syndication client and only mapped here. Both routes share the text clean-up, title padding and
 * relative dates. An exception while fetching or reading becomes a logged warning and nullopt, so
 * a failed feed stays distinct from an empty one; ReadNewsFeed called directly lets its exceptions
 * out.
 */
#include "RSS/RSSApi.h"

#include "Helpers/HtmlText.h"
#include "Platform/Clock.h"
#include "Platform/HttpClient.h"
#include "Platform/InternetDate.h"
#include "Platform/Log.h"
#include "Platform/RelativeTime.h"
#include "Platform/ServiceSettings.h"
#include "Platform/SyndicationClient.h"
#include "Platform/XmlReading.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <stdexcept>

namespace RSS {
namespace {

using Models::RSSFeed;
using Models::RSSFeedList;

const QByteArray kCustomUserAgent = "Mozilla/5.0 (compatible; MSIE 10.0; Windows NT 6.2; WOW64; Trident/6.0)";

QString plain(const QString& text) { return Helpers::HtmlText::DecodeEntities(text); }

// "Now" once per feed, in UTC: comparing against it needs no local-time conversion per item.
QDateTime nowUtc() { return Platform::Clock::Current().Now().toUTC(); }

QString humanized(const QDateTime& pubDate, const QDateTime& now)
{
    // A custom item may carry no date; its relative text is then empty.
    if (!pubDate.isValid()) return QString();
    return Platform::RelativeTime::Format(pubDate, now);
}

// A news <item>: its first child elements "title", "link", "pubDate" and "description".
std::shared_ptr<RSSFeed> readNewsItem(QXmlStreamReader& r, const QDateTime& now, qsizetype& budget)
{
    std::optional<QString> title, link, pubDate, description;
    // Entered with the reader on the item's start tag. Each pass must consume a whole child
    // element, or the loop would mistake a nested tag for a child or stop at the wrong end tag.
    while (r.readNextStartElement()) {
        std::optional<QString>* slot = nullptr;
        // A prefixed element such as media:title belongs to a namespace, so it is skipped and
        // cannot take the plain title's place.
        if (r.namespaceUri().isEmpty()) {
            if (r.name() == QLatin1String("title")) slot = &title;
            else if (r.name() == QLatin1String("link")) slot = &link;
            else if (r.name() == QLatin1String("pubDate")) slot = &pubDate;
            else if (r.name() == QLatin1String("description")) slot = &description;
        }
        // The first of several same-named children wins, even when it is empty.
        if (slot && !*slot) *slot = Platform::XmlReading::InnerText(r, budget);
        else r.skipCurrentElement();
    }
    // Drops just this item. The reader already stands on the item's end tag, so the caller can
    // carry on with the next one.
    if (!title || !link || !pubDate) return nullptr;
    const auto date = Platform::ParseInternetDate(*pubDate);
    // Unlike a missing date, an unreadable one rejects the whole feed.
    if (!date) throw std::runtime_error("a date that does not parse: " + pubDate->left(60).toStdString());
    auto feed = std::make_shared<RSSFeed>();
    feed->Title = plain(*title);
    feed->Link = link->trimmed();
    feed->PubDate = *date;
    if (description) feed->Description = RSSApi::DescriptionOf(*description);
    feed->HumanizedPubDate = humanized(feed->PubDate, now);
    return feed;
}

// The address is taken by value so that the coroutine frame owns it across the suspension.
QCoro::Task<std::optional<RSSFeedList>> readNewsAt(QUrl url)
{
    try {
        const std::optional<QString> text = co_await Platform::HttpClient::GetText(url);
        if (!text) {
            qCWarning(Platform::Log::Feeds(), "news feed %s answered a failure status", qPrintable(Platform::HttpClient::Loggable(url)));
            co_return std::nullopt;
        }
        co_return RSSApi::ReadNewsFeed(*text);
    } catch (const std::exception& e) {
        qCWarning(Platform::Log::Feeds(), "news feed %s failed: %s", qPrintable(Platform::HttpClient::Loggable(url)), e.what());
    }
    co_return std::nullopt;
}

} // namespace

QString RSSApi::UpdateFeedTitleLength(const QString& title)
{
    // A 40-character title gains 110 spaces; one of 150 or more is never cut.
    if (title.size() < 150) return title + QString(150 - title.size(), QLatin1Char(' '));
    return title;
}

// "<b>Rain</b> today. Sun later" becomes "Rain today".
QString RSSApi::DescriptionOf(const QString& text)
{
    // The lazy match ends at the nearest '>', so the text between two tags survives.
    static const QRegularExpression tag(QStringLiteral("<.+?>"));
    QString t = text;
    if (t.contains(QLatin1Char('<'))) t.remove(tag);
    // Decoding follows tag removal, so an escaped '<' in the text is not taken for the start of a
    // tag.
    t = plain(t);
    const qsizetype stop = t.indexOf(QLatin1Char('.'));
    return stop < 0 ? t : t.left(stop);
}

RSSFeedList RSSApi::ReadNewsFeed(const QString& xml)
{
    RSSFeedList items;
    const QDateTime now = nowUtc();
    const std::optional<QString> document = Platform::XmlReading::WithoutInternalSubset(xml);
    if (!document) throw std::runtime_error("not XML: a document type whose end cannot be found");
    // Text read without expanding anything is never longer than the document.
    qsizetype budget = document->size();
    QXmlStreamReader r(*document);
    QStringList path;   // names of the open elements without a namespace ("" for the others)
    while (!r.atEnd()) {
        const auto token = r.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QString name = r.namespaceUri().isEmpty() ? r.name().toString() : QString();
            const qsizetype n = path.size();
            // Only an item directly inside channel inside rss counts; the size test keeps both
            // look-backs within the list.
            if (name == QLatin1String("item") && n >= 2 && path[n - 1] == QLatin1String("channel") && path[n - 2] == QLatin1String("rss")) {
                if (auto item = readNewsItem(r, now, budget)) {
                    item->Title = UpdateFeedTitleLength(item->Title);
                    items.append(item);
                }
                // The item's end tag is already consumed, so its name must not be pushed: no
                // matching removal would follow.
                continue;
            }
            path.append(name);
        } else if (token == QXmlStreamReader::EndElement) {
            path.removeLast();
        }
    }
    // The loop also ends on a parse error, so items read before the damage are discarded with it.
    if (r.hasError()) throw std::runtime_error("not XML: " + r.errorString().toStdString());
    return items;
}

RSSFeedList RSSApi::ItemsOfCustomFeed(const Platform::SyndicationFeed& feed)
{
    RSSFeedList items;
    const QDateTime now = nowUtc();
    for (const Platform::SyndicationItem& it : feed.Items) {
        auto item = std::make_shared<RSSFeed>();
        item->Title = plain(it.Title);
        item->PubDate = it.PublishedDate;
        if (!it.Links.isEmpty()) item->Link = it.Links.first().toString();
        item->Description = QStringLiteral("(no content)");
        // Content takes precedence whenever it is present, even if blank; Summary serves only when
        // Content is absent.
        const std::optional<QString>& body = it.Content ? it.Content : it.Summary;
        if (body && !body->trimmed().isEmpty()) item->Description = DescriptionOf(*body);
        item->HumanizedPubDate = humanized(item->PubDate, now);
        // Padding comes after decoding, so the length counts characters as shown.
        item->Title = UpdateFeedTitleLength(item->Title);
        items.append(item);
    }
    return items;
}

QCoro::Task<std::optional<RSSFeedList>> RSSApi::GetGoogleNewsRSSFeed(Lists::NewsCategory category)
{
    const QString base = Platform::ServiceSettings::BaseUrl(NewsBaseUrlSetting);
    if (base.isEmpty()) {
        qCWarning(Platform::Log::Feeds(), "no news service address: set %s in %s", qPrintable(NewsBaseUrlSetting),
                  qPrintable(Platform::ServiceSettings::FilePath()));
        co_return std::nullopt;
    }
    QString path = GoogleSectionNewsUrl;
    // Encoding turns braces into %7B and %7D, so a keyword containing "{1}" is not hit by the next
    // replacement. A country code "us" fills {1} as "us" and {2} as "US".
    path.replace(QLatin1String("{0}"), QString::fromLatin1(QUrl::toPercentEncoding(category.SearchKeyword)))
        .replace(QLatin1String("{1}"), QString::fromLatin1(QUrl::toPercentEncoding(category.CountryCode)))
        .replace(QLatin1String("{2}"), QString::fromLatin1(QUrl::toPercentEncoding(category.CountryCode.toUpper())));
    co_return co_await readNewsAt(QUrl(base + path));
}

QCoro::Task<std::optional<RSSFeedList>> RSSApi::GetRSSFeed(QString url)
{
    co_return co_await readNewsAt(QUrl(url));
}

QCoro::Task<std::optional<RSSFeedList>> RSSApi::GetCustomRSSFeed(QString url)
{
    // Strict parsing makes a malformed address invalid instead of repairing it; surrounding spaces
    // are trimmed first.
    const QUrl uri(url.trimmed(), QUrl::StrictMode);
    const QString scheme = uri.scheme().toLower();
    // "example.com/feed" has no scheme, so it counts as relative and is refused before any
    // request.
    if (!uri.isValid() || uri.isRelative() || uri.host().isEmpty() || (scheme != u"http" && scheme != u"https")) {
        qCWarning(Platform::Log::Feeds(), "custom feed address is not an absolute http(s) address");
        co_return std::nullopt;
    }
    try {
        Platform::SyndicationClient client;
        client.BypassCacheOnRetrieve = true;
        client.SetRequestHeader("User-Agent", kCustomUserAgent);
        const Platform::SyndicationFeed feed = co_await client.RetrieveFeedAsync(uri);
        co_return ItemsOfCustomFeed(feed);
    } catch (const std::exception& e) {
        qCWarning(Platform::Log::Feeds(), "custom feed %s failed: %s", qPrintable(Platform::HttpClient::Loggable(uri)), e.what());
    }
    co_return std::nullopt;
}

} // namespace RSS
