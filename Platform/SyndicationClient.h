#pragma once
#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>
#include <stdexcept>

// Web feeds: RSS 2.0 (and 0.9x), RSS 1.0 (RDF) and Atom 1.0, fetched over HttpClient and read
// with QXmlStreamReader. The document type's internal subset is skipped (no entity of it is
// declared or expanded; a declaration whose end cannot be found is refused), and the text read
// is never longer than the document; the reply cap and time-out are HttpClient's.
namespace Platform {

// The feed could not be fetched (any HttpError, a failure status) or read (not XML, not a feed,
// a date that does not parse).
class SyndicationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The kind of document a feed was read from.
enum class SyndicationFormat { Rss20, Rss10, Rss09x, Atom10 };

struct SyndicationItem {
    QString Title;                   // as the XML holds it (decoded once); empty when missing
    QStringList Authors;             // Atom author names, RSS author, dc:creator; in document order
    QList<QUrl> Links;               // in document order, resolved against the feed's address
    QDateTime PublishedDate;         // RSS pubDate or dc:date, Atom published or updated; invalid when none
    std::optional<QString> Content;  // RSS content:encoded, Atom content
    std::optional<QString> Summary;  // RSS description, Atom summary
};

struct SyndicationFeed {
    QString Title;
    SyndicationFormat SourceFormat = SyndicationFormat::Rss20;
    QList<SyndicationItem> Items;

    // Reads a feed document. Throws SyndicationError.
    static SyndicationFeed Load(const QString& xml, const QUrl& baseUri = {});
    // The bytes of a reply with its Content-Type (for the charset).
    static SyndicationFeed Load(const QByteArray& bytes, const QByteArray& contentType, const QUrl& baseUri = {});

private:
    static SyndicationFeed read(const QString& xml, const QUrl& baseUri);
};

class SyndicationClient {
public:
    bool BypassCacheOnRetrieve = false;
    void SetRequestHeader(const QByteArray& name, const QByteArray& value);
    // GET and read the feed. Throws SyndicationError.
    QCoro::Task<SyndicationFeed> RetrieveFeedAsync(QUrl uri) const;

private:
    QByteArray m_userAgent;
    QList<QPair<QByteArray, QByteArray>> m_headers;
};

} // namespace Platform
