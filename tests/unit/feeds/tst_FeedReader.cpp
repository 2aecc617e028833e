// Reading feed documents: RSS 2.0 news items, RSS 1.0, Atom, CDATA, entities decoded once, a
// document type whose entities are never expanded, dates in several zones, and the phrasing of
// an item's age.
#include "Helpers/HtmlText.h"
#include "Platform/Clock.h"
#include "Platform/InternetDate.h"
#include "Platform/RelativeTime.h"
#include "Platform/SyndicationClient.h"
#include "RSS/RSSApi.h"
#include "TestSupport.h"

#include <QFile>
#include <QtTest>

using Platform::SyndicationFeed;
using RSS::RSSApi;

namespace {
// Reads a whole feed fixture as raw bytes, leaving any decoding to the caller. A missing file ends
// the run through qFatal, so it can't pass for an empty document that a reader refuses.
QByteArray fixture(const QString& name)
{
    QFile f(TestSupport::FixturePath(QStringLiteral("feeds/") + name));
    if (!f.open(QIODevice::ReadOnly)) qFatal("no fixture %s", qPrintable(name));
    return f.readAll();
}
// The moment at which the tests run. The ages expected from the fixtures are counted back from it,
// so moving it changes those texts. It is in UTC, which keeps the machine's own zone out of the
// comparison.
const QDateTime kNow(QDate(2026, 3, 6), QTime(21, 7, 42), Qt::UTC);
// Fills a title with spaces up to 150 characters, the form in which RSSApi hands titles out: the
// 23 characters of "Solar roofs get cheaper" get 127 spaces. Meant for titles of at most 150
// characters.
QString padded(const QString& t) { return t + QString(150 - t.size(), QLatin1Char(' ')); }
} // namespace

class tst_FeedReader : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedManualClock> clock;
private slots:
    // Runs before every test function and data row, so ages are measured from kNow and not from
    // the machine's time.
    void init() { clock = std::make_unique<TestSupport::ScopedManualClock>(kNow); }
    // The old clock has to go here. Otherwise init would construct the next one while the old
    // still exists, and the old one's destructor would run after the new constructor.
    void cleanup() { clock.reset(); }

    void newsItems()
    {
        // ReadNewsFeed takes text, so the bytes are decoded as UTF-8 first. SyndicationFeed::Load
        // also accepts the raw bytes.
        const auto items = RSSApi::ReadNewsFeed(QString::fromUtf8(fixture("news-rss2.xml")));
        // The item without a pubDate is skipped.
        QCOMPARE(items.size(), 4);
        QCOMPARE(items[0]->Title, padded("Solar roofs get cheaper"));
        QCOMPARE(items[0]->Link, QStringLiteral("https://news.example.test/a1"));
        // The description ends before its first full stop; descriptionCut has the detailed cases.
        QCOMPARE(items[0]->Description, QStringLiteral("First sentence"));
        QCOMPARE(items[0]->HumanizedPubDate, QStringLiteral("one hour ago"));
        // CDATA: the title keeps its markup as text (only descriptions lose tags); a namespaced
        // element of the same local name is not the title.
        QCOMPARE(items[1]->Title, padded("Chips & <b>boards</b>"));
        QCOMPARE(items[1]->Description, QStringLiteral("Text after the image"));
        QCOMPARE(items[1]->PubDate.toUTC(), QDateTime(QDate(2026, 3, 6), QTime(20, 7, 42), Qt::UTC));
        // Comparing in UTC checks the moment, and this checks that the zone written in the feed is
        // kept: 15:07:42 at -05:00 is 20:07:42 UTC.
        QCOMPARE(items[1]->PubDate.offsetFromUtc(), -5 * 3600);
        // Decoded once by the XML reader and once as HTML.
        QCOMPARE(items[2]->Title, padded("Tom & Jerry &lt;3"));
        // The &amp; must still be there as text; one more round of decoding would turn it into a
        // bare &.
        QCOMPARE(items[2]->Description, QStringLiteral("Spaced out &amp; decoded once"));
        QCOMPARE(items[2]->HumanizedPubDate, QStringLiteral("one minute ago"));
        // isNull is stricter than isEmpty: an item without a description must give a null string,
        // and "" would fail here.
        QVERIFY(items[3]->Description.isNull());
        // Ages round down, so this text covers dates after 04:07:42 and up to 05:07:42 UTC on the
        // day of kNow.
        QCOMPARE(items[3]->HumanizedPubDate, QStringLiteral("16 hours ago"));
    }

    // A date that is present but unreadable fails the document as a whole, while an item with no
    // date at all is just skipped, as newsItems shows.
    void badDateFailsTheWholeNewsFeed()
    {
        QVERIFY_THROWS_EXCEPTION(std::exception, RSSApi::ReadNewsFeed(QString::fromUtf8(fixture("news-bad-date.xml"))));
    }

    void notXmlFails_data()
    {
        QTest::addColumn<QString>("text");
        // Tags that are closed out of order: the p element is still open when body ends.
        QTest::newRow("html") << "<html><body><p>moved</body></html>";
        QTest::newRow("truncated") << "<rss><channel><item><title>x</title>";
        // XML predefines five entities, and nbsp is not one of them. With no document type at all,
        // the reference makes the document malformed.
        QTest::newRow("undeclared entity") << "<rss><channel><item><title>a&nbsp;b</title></item></channel></rss>";
        QTest::newRow("empty") << "";
    }
    void notXmlFails()
    {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(std::exception, RSSApi::ReadNewsFeed(text));
        // The syndication reader is held to its own error type, the one the tests below catch; for
        // the news reader any std::exception will do here.
        QVERIFY_THROWS_EXCEPTION(Platform::SyndicationError, SyndicationFeed::Load(text));
    }

    void xmlWithoutItemsIsEmpty()
    {
        // Well-formed XML without news items is a valid empty result and not an error. The
        // channel's own title must not be taken for an item.
        QVERIFY(RSSApi::ReadNewsFeed(QStringLiteral("<rss><channel><title>t</title></channel></rss>")).isEmpty());
        QVERIFY(RSSApi::ReadNewsFeed(QStringLiteral("<feed xmlns='http://www.w3.org/2005/Atom'/>")).isEmpty());
    }

    // The rows sit on both sides of 150 to show that padding fills up but never cuts: 149 grows by
    // one space, 151 stays 151.
    void titlePadding_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("expected");
        QTest::newRow("20") << 20 << 150;
        QTest::newRow("149") << 149 << 150;
        QTest::newRow("150") << 150 << 150;
        QTest::newRow("151") << 151 << 151;
        QTest::newRow("200") << 200 << 200;
    }
    void titlePadding()
    {
        QFETCH(int, length);
        QFETCH(int, expected);
        const QString title(length, QLatin1Char('t'));
        // The item needs its pubDate, since the news reader skips items without one and the list
        // would then be empty.
        const QString xml = QStringLiteral("<rss><channel><item><title>%1</title><link>https://x.test/</link>"
                                           "<pubDate>Fri, 06 Mar 2026 21:00:00 GMT</pubDate></item></channel></rss>").arg(title);
        const auto items = RSSApi::ReadNewsFeed(xml);
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0]->Title.size(), expected);
        QVERIFY(items[0]->Title.startsWith(title));
        // What follows the original title must be spaces and nothing else: 130 of them for length
        // 20, none for 151.
        QCOMPARE(items[0]->Title.mid(length).count(QLatin1Char(' ')), expected - length);
    }

    void descriptionCut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The cut drops the first full stop and everything behind it.
        QTest::newRow("two sentences") << "First sentence. Second sentence." << "First sentence";
        QTest::newRow("no stop") << "No stop at all" << "No stop at all";
        // Tags are gone before the stop is looked for; otherwise the dot in y.png would end the
        // text.
        QTest::newRow("leading tag") << "<a href='x'><img src='y.png'></a>Text. After" << "Text";
        QTest::newRow("dot inside a tag") << "<img src='a.png'>Caption here. More" << "Caption here";
        // A stop in first place leaves nothing. QCOMPARE treats a null and an empty QString as
        // equal, so this row accepts either.
        QTest::newRow("starts with a stop") << ".Hidden" << "";
        // Without the tags and decoded once, the text is "&lt;b&gt; literal. x", which is then cut
        // at the stop. A second decoding would bring a <b> back.
        QTest::newRow("entity after tags") << "<b>&amp;lt;b&amp;gt;</b> literal. x" << "&lt;b&gt; literal";
        QTest::newRow("nbsp") << "a&nbsp;b" << "a b";
    }
    void descriptionCut()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // Called directly, without an XML reader in front, so the entities in these rows go
        // through the HTML decoding alone.
        QCOMPARE(RSSApi::DescriptionOf(text), expected);
    }

    void rdf()
    {
        // The bytes go in undecoded so that the reader can apply the encoding the document
        // declares. In ISO-8859-1 the é is the single byte E9, which is not valid UTF-8 on its
        // own, so decoding with fromUtf8 first would lose the letter.
        const auto feed = SyndicationFeed::Load(fixture("rdf.xml"), "application/rdf+xml", QUrl("https://rdf.example.test/feed"));
        QCOMPARE(feed.Title, QStringLiteral("RDF site"));
        QCOMPARE(feed.Items.size(), 2);
        // The declared ISO-8859-1 encoding is honoured.
        QCOMPARE(feed.Items[0].Title, QStringLiteral("Caf\u00e9 opens"));
        // The feed keeps the whole summary; the cut at the first stop happens later, in
        // ItemsOfCustomFeed.
        QCOMPARE(feed.Items[0].Summary.value(), QStringLiteral("A new caf\u00e9. Downtown."));
        QCOMPARE(feed.Items[0].PublishedDate.toUTC(), QDateTime(QDate(2026, 3, 6), QTime(20, 37, 42), Qt::UTC));
        // value(0) yields an empty QUrl when an item has no link, so a missing link fails the
        // comparison instead of reading past the list's end.
        QCOMPARE(feed.Items[1].Links.value(0), QUrl("https://rdf.example.test/2"));
        QCOMPARE(feed.Items[1].PublishedDate.toUTC().time(), QTime(18, 7, 42, 250));
        const auto items = RSSApi::ItemsOfCustomFeed(feed);
        QCOMPARE(items[0]->Description, QStringLiteral("A new caf\u00e9"));
        // Custom feeds put this text in place of a missing description, whereas ReadNewsFeed
        // leaves the description null.
        QCOMPARE(items[1]->Description, QStringLiteral("(no content)"));
        QCOMPARE(items[1]->HumanizedPubDate, QStringLiteral("2 hours ago"));   // 2 h 59 min 59.75 s
    }

    void atom()
    {
        const auto feed = SyndicationFeed::Load(fixture("atom.xml"), "application/atom+xml");
        QCOMPARE(feed.Items.size(), 3);
        QCOMPARE(feed.Items[0].Links.value(0), QUrl("https://atom.example.test/1"));
        // published wins over updated.
        QCOMPARE(feed.Items[0].PublishedDate.toUTC(), QDateTime(QDate(2026, 3, 6), QTime(21, 7, 42), Qt::UTC));
        // This entry has no published date, so its updated date is used, two days before kNow.
        QCOMPARE(feed.Items[1].PublishedDate.toUTC(), QDateTime(QDate(2026, 3, 4), QTime(21, 7, 42), Qt::UTC));
        const auto items = RSSApi::ItemsOfCustomFeed(feed);
        QCOMPARE(items[0]->Title, padded("AT&T <b>news</b>"));
        QCOMPARE(items[0]->Description, QStringLiteral("The content wins"));   // content before summary
        // Published at exactly kNow: an age of zero is phrased as "now".
        QCOMPARE(items[0]->HumanizedPubDate, QStringLiteral("now"));
        QCOMPARE(items[1]->Title, padded("Only updated"));
        QCOMPARE(items[1]->HumanizedPubDate, QStringLiteral("2 days ago"));
        QCOMPARE(items[2]->Description, QStringLiteral("(no content)"));
        // An entry without a link is still listed, with an empty Link.
        QVERIFY(items[2]->Link.isEmpty());
        QCOMPARE(items[2]->HumanizedPubDate, QStringLiteral("one second ago"));
    }

    void doctypeIsSkippedAndItsEntitiesNeverExpanded()
    {
        const QString xml = QString::fromUtf8(fixture("doctype.xml"));
        const auto news = RSSApi::ReadNewsFeed(xml);
        QCOMPARE(news.size(), 1);
        QVERIFY(!news[0]->Title.contains(QLatin1String("EXPANDED")));
        QVERIFY(!news[0]->Title.contains(QLatin1String("lollol")));
        // References to entities of the document type stay in the title as written. trimmed()
        // takes off the padding up to 150 characters.
        QCOMPARE(news[0]->Title.trimmed(), QStringLiteral("Before &secret; after &lol2;"));
        QCOMPARE(news[0]->Description, QStringLiteral("Non breaking"));
        const auto feed = SyndicationFeed::Load(xml);
        QCOMPARE(feed.Items.size(), 1);
        QVERIFY(!feed.Items[0].Title.contains(QLatin1String("EXPANDED")));
    }

    // Declarations hidden from a plain scan for the subset's end: a quote in a processing
    // instruction or comment, a ">" in a literal, a second declaration, an unterminated subset.
    // Both readers refuse the document or read it with no entity declared: nothing expands, and
    // what they read is no longer than the document.
    void hiddenDeclarationsNeverExpand_data()
    {
        QTest::addColumn<QString>("doctype");
        QTest::addColumn<bool>("readable");   // false: refused
        // Every row plants this same entity. A reader that took in its declaration would turn the
        // title "a &e; b" into "a EXPANDED b".
        const QString e = QStringLiteral("<!ENTITY e \"EXPANDED\">");
        // A scan that takes this quote for the start of a literal would run past the entity
        // declaration behind it.
        QTest::newRow("quote in a processing instruction") << "<!DOCTYPE rss [<?pi \"?>" + e + "]>" << true;
        QTest::newRow("apostrophe in a processing instruction") << "<!DOCTYPE rss [<?pi '?>" + e + "]>" << true;
        QTest::newRow("quote in a comment") << "<!DOCTYPE rss [<!-- \" -->" + e + "]>" << true;
        // The "]>" inside the literal looks like the end of the subset, yet the declaration of e
        // comes after it.
        QTest::newRow("> and ] in literals") << "<!DOCTYPE rss SYSTEM \"a>]b\" [<!ENTITY f \"]>\">" + e + "]>" << true;
        // XML allows one document type declaration, so stopping after the first would leave the
        // one that holds the entity in place.
        QTest::newRow("two declarations") << "<!DOCTYPE rss><!DOCTYPE rss [" + e + "]>" << true;
        QTest::newRow("unterminated subset") << "<!DOCTYPE rss [" + e << false;
        // Without its "?>" the processing instruction swallows the rest, the closing "]>"
        // included.
        QTest::newRow("unterminated processing instruction") << "<!DOCTYPE rss [<?pi " + e + "]>" << false;
        QTest::newRow("a subset never closed by >") << "<!DOCTYPE rss [" + e + "] " << false;
    }
    void hiddenDeclarationsNeverExpand()
    {
        QFETCH(QString, doctype);
        QFETCH(bool, readable);
        // The title refers to the planted entity, and the pubDate keeps the item from being
        // skipped by the news reader.
        const QString xml = "<?xml version=\"1.0\"?>\n" + doctype + "\n<rss version=\"2.0\"><channel><title>c</title>"
            "<item><title>a &e; b</title><link>https://pi.example.test/1</link>"
            "<pubDate>Fri, 06 Mar 2026 21:06:42 GMT</pubDate></item></channel></rss>";
        // The row decides which branch may run: reading a document marked as refused fails at the
        // first QVERIFY, and refusing a readable one fails in the catch.
        try {
            const auto feed = SyndicationFeed::Load(xml);
            QVERIFY(readable);
            QCOMPARE(feed.Items.size(), 1);
            QCOMPARE(feed.Items[0].Title, QStringLiteral("a &e; b"));
        } catch (const Platform::SyndicationError&) {
            QVERIFY(!readable);
        }
        try {
            const auto news = RSSApi::ReadNewsFeed(xml);
            QVERIFY(readable);
            QCOMPARE(news.size(), 1);
            QCOMPARE(news[0]->Title.trimmed(), QStringLiteral("a &e; b"));
        } catch (const std::runtime_error&) {
            QVERIFY(!readable);
        }
    }

    // A 4000-character entity referenced 2000 times behind a processing instruction's quote: both
    // readers refuse it or read it unexpanded, within the size of the 10 KB document.
    void entityBehindAProcessingInstructionNeverExpands()
    {
        const QByteArray bytes = fixture("doctype-pi.xml");
        const QString xml = QString::fromUtf8(bytes);
        try {
            const auto feed = SyndicationFeed::Load(bytes, "application/rss+xml");
            QCOMPARE(feed.Items.size(), 1);
            QVERIFY(!feed.Items[0].Title.contains(QLatin1String("INSIDE!")));
            // Expanded, the references would give 4000 * 2000 = 8 million characters. Bytes are a
            // fair limit for characters, because UTF-8 spends at least one byte on each UTF-16
            // unit.
            QVERIFY(feed.Items[0].Title.size() + feed.Items[0].Summary.value_or(QString()).size() <= bytes.size());
        } catch (const Platform::SyndicationError& e) {
            // A refusal is a pass as well; the message only records which way the reader went.
            qInfo("refused: %s", e.what());
        }
        try {
            const auto news = RSSApi::ReadNewsFeed(xml);
            QCOMPARE(news.size(), 1);
            QVERIFY(!news[0]->Title.contains(QLatin1String("INSIDE!")));
            // The title is trimmed before it is measured, since its padding is added by the reader
            // and does not come from the document.
            QVERIFY(news[0]->Title.trimmed().size() + news[0]->Description.size() <= bytes.size());
        } catch (const std::runtime_error& e) {
            qInfo("refused: %s", e.what());
        }
    }

    void customRssWithExternalDoctype()
    {
        const auto feed = SyndicationFeed::Load(fixture("custom-rss2.xml"), "application/rss+xml; charset=utf-8");
        const auto items = RSSApi::ItemsOfCustomFeed(feed);
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[0]->Description, QStringLiteral("Short summary"));
        QCOMPARE(items[0]->HumanizedPubDate, QStringLiteral("30 seconds ago"));
        QCOMPARE(items[1]->Description, QStringLiteral("Encoded body"));
        // A missing date is no failure of a custom feed: the item shows without an age.
        QVERIFY(!items[2]->PubDate.isValid());
        // With no valid date the age stays empty and does not fall back to "now".
        QVERIFY(items[2]->HumanizedPubDate.isEmpty());
    }

    void customFeedBadDateFails()
    {
        // A missing date is accepted in a custom feed, but an unreadable one fails the load.
        QVERIFY_THROWS_EXCEPTION(Platform::SyndicationError, SyndicationFeed::Load(fixture("news-bad-date.xml"), {}));
    }

    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("utc");
        QTest::addColumn<int>("offset");
        // Most rows write this one moment in different ways; offset is the zone written in the
        // text, in seconds east of UTC.
        const QDateTime t(QDate(2026, 3, 6), QTime(20, 7, 42), Qt::UTC);
        QTest::newRow("rfc1123 GMT") << "Fri, 06 Mar 2026 20:07:42 GMT" << t << 0;
        // 01:37:42 less 5 h 30 min is 20:07:42 on the day before; 5.5 * 3600 = 19800.
        QTest::newRow("rfc822 +0530") << "Sat, 07 Mar 2026 01:37:42 +0530" << t << 19800;
        QTest::newRow("rfc822 EST") << "Fri, 06 Mar 2026 15:07:42 EST" << t << -18000;
        QTest::newRow("rfc822 PDT") << "Fri, 06 Mar 2026 13:07:42 PDT" << t << -25200;
        QTest::newRow("rfc822 no weekday, 1-digit day") << "6 Mar 2026 20:07:42 UT" << t << 0;
        // Seconds left out count as zero, hence 42 seconds before t.
        QTest::newRow("rfc822 no seconds") << "Fri, 06 Mar 2026 20:07 Z" << t.addSecs(-42) << 0;
        QTest::newRow("rfc822 2-digit year") << "Fri, 06 Mar 26 20:07:42 GMT" << t << 0;
        // The single letter A shifts nothing: the time is read as UTC with offset 0.
        QTest::newRow("rfc822 military") << "Fri, 06 Mar 2026 20:07:42 A" << t << 0;
        QTest::newRow("rfc3339 Z") << "2026-03-06T20:07:42Z" << t << 0;
        QTest::newRow("rfc3339 -09:30") << "2026-03-06T10:37:42-09:30" << t << -34200;
        QTest::newRow("rfc3339 fraction") << "2026-03-06T20:07:42.5+00:00" << t.addMSecs(500) << 0;
        // A small t as separator and an offset without a colon are both accepted.
        QTest::newRow("rfc3339 lower case") << "2026-03-06t21:07:42+0100" << t << 3600;
    }
    void dates()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, utc);
        QFETCH(int, offset);
        const auto d = Platform::ParseInternetDate(text);
        // Has to come before the dereferences below, as an unreadable text gives an empty result.
        QVERIFY(d);
        QCOMPARE(d->toUTC(), utc);
        QCOMPARE(d->offsetFromUtc(), offset);
    }

    void badDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("words") << "yesterday";
        // A day that does not exist is refused and not rolled over into March.
        QTest::newRow("31 Feb") << "Tue, 31 Feb 2026 10:00:00 GMT";
        // An unknown zone name is refused; guessing UTC or local time would shift the item's age
        // unnoticed.
        QTest::newRow("unknown zone") << "Fri, 06 Mar 2026 20:07:42 XYZ";
        // The weekday may be left out, as in dates, but if there is one it has to be a real day
        // name.
        QTest::newRow("wrong weekday word") << "Xyz, 06 Mar 2026 20:07:42 GMT";
        QTest::newRow("hour 25") << "2026-03-06T25:00:00Z";
        QTest::newRow("empty") << "";
    }
    void badDates()
    {
        QFETCH(QString, text);
        QVERIFY(!Platform::ParseInternetDate(text));
    }

    void localWithoutZone()
    {
        const auto d = Platform::ParseInternetDate(QStringLiteral("2026-03-06"));
        QVERIFY(d);
        // A date without time or zone is taken as local time, so the calendar day stays the one
        // written.
        QCOMPARE(d->timeSpec(), Qt::LocalTime);
        QCOMPARE(d->date(), QDate(2026, 3, 6));
    }

    void relativePhrasing_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("expected");
        // A negative age means a date in the future, for instance from a server whose clock runs
        // ahead; it reads "now".
        QTest::newRow("future") << qint64(-30) << "now";
        QTest::newRow("same moment") << qint64(0) << "now";
        QTest::newRow("1 s") << qint64(1) << "one second ago";
        QTest::newRow("59 s") << qint64(59) << "59 seconds ago";
        QTest::newRow("60 s") << qint64(60) << "one minute ago";
        // Units round down: 119 s is still one minute, and only an exact count of one uses the
        // word "one".
        QTest::newRow("119 s") << qint64(119) << "one minute ago";
        QTest::newRow("45 min") << qint64(45 * 60) << "45 minutes ago";
        QTest::newRow("1 h") << qint64(3600) << "one hour ago";
        QTest::newRow("23 h 59") << qint64(86399) << "23 hours ago";
        QTest::newRow("1 day") << qint64(86400) << "one day ago";
        QTest::newRow("2 days") << qint64(2 * 86400 + 5) << "2 days ago";
        QTest::newRow("29 days") << qint64(29 * 86400) << "29 days ago";
        // A month counts as 30 days, so 330 days are 11 months. A year counts as 365 days, with
        // leap days ignored.
        QTest::newRow("1 month") << qint64(30 * 86400) << "one month ago";
        QTest::newRow("11 months") << qint64(330 * 86400) << "11 months ago";
        QTest::newRow("1 year") << qint64(365 * 86400) << "one year ago";
        QTest::newRow("3 years") << qint64(3 * 365 * 86400) << "3 years ago";
    }
    void relativePhrasing()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, expected);
        QCOMPARE(Platform::RelativeTime::Format(kNow.addSecs(-secondsAgo), kNow), expected);
        // The same moment written in another zone is the same age.
        QCOMPARE(Platform::RelativeTime::Format(kNow.addSecs(-secondsAgo).toOffsetFromUtc(-7 * 3600), kNow), expected);
    }

    void htmlEntities_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("once") << "&amp;lt;" << "&lt;";
        QTest::newRow("nbsp") << "a&nbsp;b" << "a b";
        // The last reference lies above U+FFFF, so it has to become a surrogate pair, two QChars.
        QTest::newRow("numeric") << "&#65;&#x42;&#x1F600;" << QString::fromUtf8("AB\xF0\x9F\x98\x80");
        QTest::newRow("named") << "&eacute;&mdash;&euro;&hellip;" << QString::fromUtf8("é—€…");
        QTest::newRow("unknown stays") << "&bogus; & &;" << "&bogus; & &;";
        QTest::newRow("no semicolon stays") << "AT&T &amp" << "AT&T &amp";
        // Zero, a lone surrogate and 1114112 (hex 110000, one past the last code point) are no
        // characters; each becomes one U+FFFD.
        QTest::newRow("bad code point") << "&#0;&#xD800;&#1114112;" << QString(3, QChar(0xFFFD));
    }
    void htmlEntities()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Helpers::HtmlText::DecodeEntities(text), expected);
    }
};

// The tests need no window, so a core application is enough.
QTEST_GUILESS_MAIN(tst_FeedReader)
#include "tst_FeedReader.moc"
