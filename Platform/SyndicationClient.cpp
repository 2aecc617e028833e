/*
 * Turns a feed document, given as text, as reply bytes or as an address to fetch, into a
 * SyndicationFeed. The three ways meet in read(), which tells the dialect from the root element
 * and passes items or entries to the matching reader. The readers share one forward-only
 * QXmlStreamReader: each is entered on a start element and must leave on its end element, or the
 * caller's loop loses its place. They also draw on one text budget, passed by reference. A
 * FormatError met while reading and an HttpError from the GET are rethrown as SyndicationError.
 */
#include "Platform/SyndicationClient.h"

#include "Platform/Errors.h"
#include "Platform/HttpClient.h"
#include "Platform/InternetDate.h"
#include "Platform/XmlReading.h"

#include <QXmlStreamReader>

namespace Platform {
namespace {

const QString kAtom = QStringLiteral("http://www.w3.org/2005/Atom");
const QString kRdf = QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#");
const QString kRss10 = QStringLiteral("http://purl.org/rss/1.0/");
const QString kRss090 = QStringLiteral("http://my.netscape.com/rdf/simple/0.9/");
const QString kContent = QStringLiteral("http://purl.org/rss/1.0/modules/content/");
const QString kDc = QStringLiteral("http://purl.org/dc/elements/1.1/");

// Being noreturn, it lets Load and dateOf go on without a dummy return value after the call.
[[noreturn]] void fail(const QString& why) { throw SyndicationError(why.toStdString()); }

// One date that does not parse rejects the whole feed, not just its item, as the exception passes
// through read() and Load.
QDateTime dateOf(const QString& text)
{
    const auto d = ParseInternetDate(text);
    if (!d) fail(QStringLiteral("a date that does not parse: ") + text.left(60));
    return *d;
}

void addLink(SyndicationItem& item, const QString& href, const QUrl& base)
{
    const QString h = href.trimmed();
    if (h.isEmpty()) return;
    const QUrl url(h);
    // With a base path of /news/feed.xml, the href "a.html" becomes /news/a.html. Without a valid
    // base a relative link stays relative.
    item.Links.append(base.isValid() && url.isRelative() ? base.resolved(url) : url);
}

// Compares the namespace, not the prefix, so a document may bind any prefix it likes. An empty ns
// matches only elements in no namespace: an atom:link inside an RSS 2.0 item is not taken for the
// item's own link.
bool is(const QXmlStreamReader& r, const QString& ns, QLatin1String name)
{
    return r.namespaceUri() == ns && r.name() == name;
}

// RSS 0.9x / 2.0 <item> or RSS 1.0 <item>: `ns` is the namespace of the core elements.
SyndicationItem readRssItem(QXmlStreamReader& r, const QString& ns, const QUrl& base, qsizetype& budget)
{
    SyndicationItem item;
    // Held as text until the loop ends, so that pubDate wins over dc:date whichever comes first in
    // the item.
    std::optional<QString> pubDate, dcDate;
    // Each branch has to consume its element up to the end tag, by InnerText or by skipping. A
    // repeated title or description overwrites the earlier one, while links and authors add up.
    while (r.readNextStartElement()) {
        if (is(r, ns, QLatin1String("title"))) item.Title = XmlReading::InnerText(r, budget);
        else if (is(r, ns, QLatin1String("link"))) addLink(item, XmlReading::InnerText(r, budget), base);
        else if (is(r, ns, QLatin1String("description"))) item.Summary = XmlReading::InnerText(r, budget);
        else if (is(r, ns, QLatin1String("pubDate"))) pubDate = XmlReading::InnerText(r, budget);
        else if (is(r, kContent, QLatin1String("encoded"))) item.Content = XmlReading::InnerText(r, budget);
        else if (is(r, kDc, QLatin1String("date"))) dcDate = XmlReading::InnerText(r, budget);
        else if (is(r, ns, QLatin1String("author")) || is(r, kDc, QLatin1String("creator"))) item.Authors.append(XmlReading::InnerText(r, budget));
        else r.skipCurrentElement();
    }
    // When pubDate is present, dc:date is not even parsed, so a malformed one does no harm then.
    if (pubDate) item.PublishedDate = dateOf(*pubDate);
    else if (dcDate) item.PublishedDate = dateOf(*dcDate);
    return item;
}

// An Atom text construct (title, summary, content): its text, also for type "xhtml".
std::optional<QString> readAtomText(QXmlStreamReader& r, qsizetype& budget)
{
    // With a src attribute the content lies elsewhere. The result is then nullopt, not an empty
    // text, so callers can tell the two apart; the element is still skipped to keep the reader in
    // step.
    if (r.attributes().hasAttribute(QLatin1String("src"))) {
        r.skipCurrentElement();
        return std::nullopt;
    }
    return XmlReading::InnerText(r, budget);
}

SyndicationItem readAtomEntry(QXmlStreamReader& r, const QUrl& base, qsizetype& budget)
{
    SyndicationItem item;
    std::optional<QString> published, updated;
    while (r.readNextStartElement()) {
        if (is(r, kAtom, QLatin1String("title"))) item.Title = readAtomText(r, budget).value_or(QString());
        else if (is(r, kAtom, QLatin1String("link"))) {
            // Atom keeps the target in an attribute, which must be read before the skip moves the
            // reader off the start tag. The rel attribute is not looked at, so links of every kind
            // are added.
            addLink(item, r.attributes().value(QLatin1String("href")).toString(), base);
            r.skipCurrentElement();
        } else if (is(r, kAtom, QLatin1String("content"))) item.Content = readAtomText(r, budget);
        else if (is(r, kAtom, QLatin1String("summary"))) item.Summary = readAtomText(r, budget);
        else if (is(r, kAtom, QLatin1String("published"))) published = XmlReading::InnerText(r, budget);
        else if (is(r, kAtom, QLatin1String("updated"))) updated = XmlReading::InnerText(r, budget);
        else if (is(r, kAtom, QLatin1String("author"))) {
            // Walks only the children of this author, up to its end tag. An author without a name
            // adds nothing.
            while (r.readNextStartElement()) {
                if (is(r, kAtom, QLatin1String("name"))) item.Authors.append(XmlReading::InnerText(r, budget));
                else r.skipCurrentElement();
            }
        } else r.skipCurrentElement();
    }
    // As with RSS, the choice waits for the end of the entry: updated counts only when published
    // is missing.
    if (published) item.PublishedDate = dateOf(*published);
    else if (updated) item.PublishedDate = dateOf(*updated);
    return item;
}

void readRss2Channel(QXmlStreamReader& r, SyndicationFeed& feed, const QUrl& base, qsizetype& budget)
{
    // Visits direct children only. The title inside a channel's image element is skipped along
    // with the image and cannot replace the feed's title.
    while (r.readNextStartElement()) {
        if (is(r, QString(), QLatin1String("item"))) feed.Items.append(readRssItem(r, QString(), base, budget));
        else if (is(r, QString(), QLatin1String("title"))) feed.Title = XmlReading::InnerText(r, budget);
        else r.skipCurrentElement();
    }
}

} // namespace

SyndicationFeed SyndicationFeed::Load(const QString& xml, const QUrl& baseUri)
{
    try {
        return read(xml, baseUri);
    } catch (const FormatError& e) {
        fail(e.Message());
    }
}

SyndicationFeed SyndicationFeed::read(const QString& xml, const QUrl& baseUri)
{
    SyndicationFeed feed;
    const std::optional<QString> document = XmlReading::WithoutInternalSubset(xml);
    if (!document) fail(QStringLiteral("a document type whose end cannot be found"));
    // Text read without expanding anything is never longer than the document.
    qsizetype budget = document->size();
    QXmlStreamReader r(*document);
    if (!r.readNextStartElement()) fail(QStringLiteral("not XML: ") + r.errorString());
    if (is(r, QString(), QLatin1String("rss"))) {
        const QStringView version = r.attributes().value(QLatin1String("version"));
        // "0.91" and "0.92" give Rss09x; any other version, or none, gives Rss20. This sets only
        // the label, as both are read the same way.
        feed.SourceFormat = version.startsWith(QLatin1String("0.9")) ? SyndicationFormat::Rss09x : SyndicationFormat::Rss20;
        while (r.readNextStartElement()) {
            if (is(r, QString(), QLatin1String("channel"))) readRss2Channel(r, feed, baseUri, budget);
            else r.skipCurrentElement();
        }
    } else if (is(r, kRdf, QLatin1String("RDF"))) {
        feed.SourceFormat = SyndicationFormat::Rss10;
        while (r.readNextStartElement()) {
            // In RDF the items stand beside the channel, not inside it, so both are handled at
            // this level. The namespace is copied because it is still needed after the reader has
            // moved on, and an item's children must match the item's own namespace.
            const QString ns = r.namespaceUri().toString();
            if ((ns == kRss10 || ns == kRss090) && r.name() == QLatin1String("item")) feed.Items.append(readRssItem(r, ns, baseUri, budget));
            else if ((ns == kRss10 || ns == kRss090) && r.name() == QLatin1String("channel")) {
                while (r.readNextStartElement()) {
                    if (r.namespaceUri() == ns && r.name() == QLatin1String("title")) feed.Title = XmlReading::InnerText(r, budget);
                    else r.skipCurrentElement();
                }
            } else r.skipCurrentElement();
        }
    } else if (is(r, kAtom, QLatin1String("feed"))) {
        feed.SourceFormat = SyndicationFormat::Atom10;
        while (r.readNextStartElement()) {
            if (is(r, kAtom, QLatin1String("entry"))) feed.Items.append(readAtomEntry(r, baseUri, budget));
            else if (is(r, kAtom, QLatin1String("title"))) feed.Title = readAtomText(r, budget).value_or(QString());
            else r.skipCurrentElement();
        }
    } else {
        fail(QStringLiteral("not a feed: <%1>").arg(r.qualifiedName()));
    }
    // The rest of the document must be well-formed too.
    while (!r.atEnd()) r.readNext();
    // The loops above cannot report broken XML, because readNextStartElement returns false for an
    // error just as for an end tag. A document cut off after its third item would leave them
    // quietly; this check refuses it instead of returning three items.
    if (r.hasError()) fail(QStringLiteral("not XML: ") + r.errorString());
    return feed;
}

SyndicationFeed SyndicationFeed::Load(const QByteArray& bytes, const QByteArray& contentType, const QUrl& baseUri)
{
    return Load(XmlReading::DecodeDocument(bytes, contentType), baseUri);
}

void SyndicationClient::SetRequestHeader(const QByteArray& name, const QByteArray& value)
{
    // The user agent has its own field in HttpOptions, and the last value set wins. Other names
    // are appended unchecked, so setting one twice keeps both entries.
    if (name.compare("User-Agent", Qt::CaseInsensitive) == 0) m_userAgent = value;
    else m_headers.append({name, value});
}

// The address is taken by value so that the coroutine owns it across the co_await; a reference
// could outlive the caller's object.
QCoro::Task<SyndicationFeed> SyndicationClient::RetrieveFeedAsync(QUrl uri) const
{
    HttpOptions options;
    options.UserAgent = m_userAgent;
    options.Headers = m_headers;
    options.BypassCache = BypassCacheOnRetrieve;
    HttpResponse response;
    try {
        response = co_await HttpClient::Get(uri, options);
    } catch (const HttpError& e) {
        throw SyndicationError(e.what());
    }
    if (!response.IsSuccess())
        fail(QStringLiteral("HTTP %1 from %2").arg(response.Status).arg(HttpClient::Loggable(uri)));
    // After a redirect, relative links must resolve against the address that really answered; the
    // requested one serves only when no valid final address is given.
    co_return SyndicationFeed::Load(response.Body, response.ContentType, response.FinalUrl.isValid() ? response.FinalUrl : uri);
}

} // namespace Platform
