// Exchange rates scraped from converter pages of the real page's shape, served on loopback:
// the rate, the first of two, thousands separators, no rate, a rate of 0, a non-number, an error
// page holding the marker; the request's shape with percent-encoded values; no address, no request.
// The rates feed of a base currency in its three formats, and what fails out of it.
#include "AlarmOps/Ops/CurrencyOps.h"
#include "FakeHttpServer.h"
#include "Helpers/WebHttpClientOps.h"
#include "Platform/HttpClient.h"
#include "Platform/ServiceSettings.h"
#include "Platform/SyndicationClient.h"
#include "TestSupport.h"

#include <QRegularExpression>
#include <QtTest>

using AlarmOps::Models::Currency;
using AlarmOps::Ops::CurrencyOps;
using TestSupport::FakeHttpServer;

namespace {
// Setting that holds the converter's base address; the converter tests point it at their own
// server or at an unusable address.
const QString kKey = CurrencyOps::ConverterBaseUrlKey;
// Waits for the asynchronous lookup and returns its result. The amount is fixed at 1, which is
// where "a=1" in the request and the base value "1" in the result come from.
std::optional<Currency> rate(const QString& from, const QString& to)
{
    return TestSupport::Await(CurrencyOps::GetGoogleExchangeRates(1, from, to));
}
// A rates feed of two items in each format; the second item names no author and has no text.
const QByteArray kRss2 =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<rss version=\"2.0\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><channel><title>Rates for USD</title>\n"
    "<description>Daily rates</description><pubDate>Fri, 06 Mar 2026 09:00:00 GMT</pubDate>\n"
    "<item><title>USD/EUR</title><author>desk@rates.example.test (Rates Desk)</author>\n"
    "<description>1 USD = 0.8523 EUR</description><content:encoded xmlns:content=\"http://purl.org/rss/1.0/modules/content/\">long</content:encoded>\n"
    "<pubDate>Fri, 06 Mar 2026 10:15:00 GMT</pubDate></item>\n"
    "<item><title>USD/JPY</title><pubDate>Fri, 06 Mar 2026 10:16:00 GMT</pubDate></item>\n"
    "</channel></rss>";
// The first entry has two authors, and both a summary and a content, so the test can tell which
// one is taken. The second has only "updated", so its date must come from there when "published"
// is missing.
const QByteArray kAtom =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>Rates for USD</title><updated>2026-03-06T09:00:00Z</updated>\n"
    "<entry><title>USD/EUR</title><author><name>Rates Desk</name></author><author><name>Second</name></author>\n"
    "<summary>short</summary><content>1 USD = 0.8523 EUR</content><published>2026-03-06T10:15:00Z</published></entry>\n"
    "<entry><title>USD/JPY</title><updated>2026-03-06T10:16:00Z</updated></entry>\n"
    "</feed>";
// In this format the items are siblings of the channel and not its children, and author and date
// come from the Dublin Core elements. The description is there on purpose, though no content is
// expected.
const QByteArray kRss1 =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" xmlns=\"http://purl.org/rss/1.0/\"\n"
    " xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><channel rdf:about=\"x\"><title>Rates for USD</title></channel>\n"
    "<item rdf:about=\"a\"><title>USD/EUR</title><dc:creator>Rates Desk</dc:creator><description>1 USD = 0.8523 EUR</description>\n"
    "<dc:date>2026-03-06T10:15:00Z</dc:date></item>\n"
    "<item rdf:about=\"b\"><title>USD/JPY</title><dc:date>2026-03-06T10:16:00Z</dc:date></item>\n"
    "</rdf:RDF>";
} // namespace

// Each test starts its own loopback server, stores that server's address as a setting, runs one
// operation and then checks both the result and the requests the server saw.
class tst_ExchangeRates : public QObject {
    Q_OBJECT
private slots:
    // Rates are read in the C locale whatever the user's: run under one with a decimal comma.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    // The setting outlives a single test, so it is cleared after every row, including one that
    // failed.
    void cleanup() { Platform::ServiceSettings::ClearForTesting(); }

    void pages_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("expected");   // null: no rate
        QTest::newRow("rate") << "converter-rate.html" << 200 << "0.8523";
        QTest::newRow("first of two spans") << "converter-two-spans.html" << 200 << "1.2345";
        // The expected text has no grouping and a point as decimal mark, although the default
        // locale is German, where those two signs swap roles.
        QTest::newRow("thousands separator") << "converter-thousands.html" << 200 << "1234.5";
        // The status doesn't decide: a 503 page with the marker still gives its rate. The value
        // 0.8511 differs from the 0.8523 of the ordinary page, so a mixed-up fixture would be
        // noticed.
        QTest::newRow("error page with the marker") << "converter-error.html" << 503 << "0.8511";
        QTest::newRow("no rate") << "converter-no-rate.html" << 200 << QString();
        QTest::newRow("error page without the marker") << "converter-no-rate.html" << 500 << QString();
        // A rate of 0 is reported as no rate, not as a currency worth nothing.
        QTest::newRow("rate 0") << "converter-rate-zero.html" << 200 << QString();
        QTest::newRow("not a number") << "converter-not-number.html" << 200 << QString();
        QTest::newRow("no digits") << "converter-empty-span.html" << 200 << QString();
    }
    void pages()
    {
        QFETCH(QString, fixture);
        QFETCH(int, status);
        QFETCH(QString, expected);
        QFile page(TestSupport::FixturePath(QStringLiteral("world/") + fixture));
        QVERIFY(page.open(QIODevice::ReadOnly));
        FakeHttpServer server;
        server.Route("/finance/converter", status, page.readAll(), "text/html; charset=utf-8");
        Platform::ServiceSettings::SetForTesting(kKey, server.Url().toString());
        // An announced message that doesn't arrive fails the test, so each row without a rate also
        // proves that a warning mentioning "rate" is logged. It must be announced before the call.
        if (expected.isNull()) QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("rate")));
        const std::optional<Currency> c = rate(QStringLiteral("USD"), QStringLiteral("EUR"));
        // Exactly one request, also in the rows that fail: the lookup doesn't try again.
        QCOMPARE(server.Requests().size(), 1);
        QCOMPARE(c.has_value(), !expected.isNull());
        if (!c) return;
        // Compared as text, so a change in formatting such as "1234.50" for "1234.5" would fail
        // too.
        QCOMPARE(c->TargetCurrencyValue, expected);
        QCOMPARE(c->BaseCurrencyValue, QStringLiteral("1"));
        QCOMPARE(c->BaseCurrencyCode, QStringLiteral("USD"));
        QCOMPARE(c->TargetCurrencyCode, QStringLiteral("EUR"));
    }

    void requestShape_data()
    {
        QTest::addColumn<QString>("basePath");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("plain") << "" << "GBP" << "JPY" << QByteArray("/finance/converter?a=1&from=GBP&to=JPY");
        // The slash at the end of the base must not be doubled when the path is appended.
        QTest::newRow("base with a path and a slash") << "/rates/" << "GBP" << "JPY"
                                                      << QByteArray("/rates/finance/converter?a=1&from=GBP&to=JPY");
        // Unescaped, the "&" in "A&to=X" would add a second "to" and the "#" in "B#C/D" would cut
        // the query off. Encoded as %26, %3D, %23 and %2F, they stay inside their values.
        QTest::newRow("values cannot change the request")
            << "" << "A&to=X" << "B#C/D" << QByteArray("/finance/converter?a=1&from=A%26to%3DX&to=B%23C%2FD");
        // A space becomes %20 and not "+", and the euro sign becomes its three UTF-8 bytes, E2 82
        // AC.
        QTest::newRow("spaces and non-ASCII") << "" << "U S" << "\u20AC" << QByteArray("/finance/converter?a=1&from=U%20S&to=%E2%82%AC");
    }
    void requestShape()
    {
        QFETCH(QString, basePath);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QByteArray, target);
        FakeHttpServer server;
        QFile page(TestSupport::FixturePath(QStringLiteral("world/converter-rate.html")));
        QVERIFY(page.open(QIODevice::ReadOnly));
        // Routes are set up by path alone, so the query is cut off:
        // "/rates/finance/converter?a=1..." gives "/rates/finance/converter".
        const QByteArray path = target.left(target.indexOf('?'));
        server.Route(path, 200, page.readAll(), "text/html");
        Platform::ServiceSettings::SetForTesting(kKey, server.Url(basePath.isEmpty() ? QStringLiteral("/") : basePath).toString());
        QVERIFY(rate(from, to));
        QCOMPARE(server.Requests().size(), 1);
        QCOMPARE(server.Requests()[0].Method, QByteArray("GET"));
        // The raw target as sent, before any decoding, so the percent-encoding itself is compared.
        QCOMPARE(server.Requests()[0].Target, target);
    }

    // Equal codes give a rate of "1" directly. The server has no route but would still record a
    // request if one were made.
    void sameCurrencyNeedsNoRequest()
    {
        FakeHttpServer server;
        Platform::ServiceSettings::SetForTesting(kKey, server.Url().toString());
        const auto c = rate(QStringLiteral("JPY"), QStringLiteral("JPY"));
        QVERIFY(c);
        QCOMPARE(c->TargetCurrencyValue, QStringLiteral("1"));
        QCOMPARE(c->BaseCurrencyCode, QStringLiteral("JPY"));
        QVERIFY(server.Requests().isEmpty());
    }

    void unusableAddressRequestsNothing_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("none") << "";
        QTest::newRow("blank") << "   ";
        QTest::newRow("not http") << "file:///etc";
        QTest::newRow("no host") << "http://";
    }
    // An unusable address ends as an empty result here, whereas the feed operation throws when its
    // address is missing.
    void unusableAddressRequestsNothing()
    {
        QFETCH(QString, address);
        FakeHttpServer server;
        Platform::ServiceSettings::SetForTesting(kKey, address);
        QVERIFY(!rate(QStringLiteral("USD"), QStringLiteral("EUR")));
        QVERIFY(server.Requests().isEmpty());
    }

    void connectionFailureIsNoRate()
    {
        // The server lives only inside the inner block; afterwards its port is known but nobody
        // listens on it, so the connection is refused.
        quint16 port;
        { FakeHttpServer gone; port = gone.Port(); }
        Platform::ServiceSettings::SetForTesting(kKey, QStringLiteral("http://127.0.0.1:%1").arg(port));
        // The failure must be logged as a warning containing "failed"; without it the test fails.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("failed")));
        QVERIFY(!rate(QStringLiteral("USD"), QStringLiteral("EUR")));
    }

    // The GET helpers: a failure status is no answer, an empty body is the empty text.
    // The feed's items in feed order: title, date, first author, and the content of an Atom
    // feed or the summary of an RSS 2.0 one (nothing for other formats). The feed's own title,
    // description and date stay unset.
    void ratesFeed_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("author");
        QTest::addColumn<QString>("content");   // null: none
        // The item also carries content:encoded with "long"; the description is what must be
        // taken.
        QTest::newRow("RSS 2.0") << kRss2 << "desk@rates.example.test (Rates Desk)" << "1 USD = 0.8523 EUR";
        // Of the two authors only the first is kept, and the content wins over the summary
        // "short".
        QTest::newRow("Atom 1.0") << kAtom << "Rates Desk" << "1 USD = 0.8523 EUR";
        QTest::newRow("RSS 1.0") << kRss1 << "Rates Desk" << QString();
    }
    void ratesFeed()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, author);
        QFETCH(QString, content);
        FakeHttpServer server;
        server.Route("/rates/rss-feed/USD/rss.xml", 200, body, "application/xml");
        // The feed has a setting of its own, apart from the converter's, and its base again ends
        // in a slash that must not be doubled.
        Platform::ServiceSettings::SetForTesting(CurrencyOps::RatesFeedBaseUrlKey, server.Url("/rates/").toString());
        const AlarmOps::Models::Feed::FeedData feed = TestSupport::Await(CurrencyOps::GetCurrencyExchangeRatesFeed("USD"));
        QCOMPARE(server.Requests().size(), 1);
        QCOMPARE(server.Requests().first().Target, QByteArray("/rates/rss-feed/USD/rss.xml"));
        // Null although the documents do have a feed title: the operation leaves these fields
        // unset.
        QVERIFY(feed.Title.isNull());
        QVERIFY(feed.Description.isNull());
        QVERIFY(!feed.PubDate.isValid());
        QCOMPARE(feed.Items.size(), 2);
        QCOMPARE(feed.Items[0].Title, QStringLiteral("USD/EUR"));
        QCOMPARE(feed.Items[1].Title, QStringLiteral("USD/JPY"));
        // The three documents write this moment differently, as "GMT" or "Z"; all must give the
        // same instant in UTC.
        QCOMPARE(feed.Items[0].PubDate, QDateTime(QDate(2026, 3, 6), QTime(10, 15), Qt::UTC));
        // In the Atom document this date comes from "updated", as the entry has no "published".
        QCOMPARE(feed.Items[1].PubDate, QDateTime(QDate(2026, 3, 6), QTime(10, 16), Qt::UTC));
        QCOMPARE(feed.Items[0].Author, author);
        QCOMPARE(feed.Items[0].Content, content);
        // The second item names no author, which must give a null text and not carry over the
        // first item's.
        QVERIFY(feed.Items[1].Author.isNull());
        QVERIFY(feed.Items[1].Content.isNull());
    }

    // The currency is one path segment; a failure status, a body that is not a feed and a
    // missing address fail out of the operation.
    void ratesFeedFailures()
    {
        FakeHttpServer server;
        server.Route("/rss-feed/USD/rss.xml", 503, "busy");
        server.Route("/rss-feed/EUR/rss.xml", 200, "<html><body>rates</body></html>", "text/html");
        Platform::ServiceSettings::SetForTesting(CurrencyOps::RatesFeedBaseUrlKey, server.Url().toString());
        // Three different causes end in the same exception type: a 503 status, a 200 answer that
        // is HTML and no feed, and a path the server has no route for.
        QVERIFY_THROWS_EXCEPTION(Platform::SyndicationError, TestSupport::Await(CurrencyOps::GetCurrencyExchangeRatesFeed("USD")));
        QVERIFY_THROWS_EXCEPTION(Platform::SyndicationError, TestSupport::Await(CurrencyOps::GetCurrencyExchangeRatesFeed("EUR")));
        QVERIFY_THROWS_EXCEPTION(Platform::SyndicationError, TestSupport::Await(CurrencyOps::GetCurrencyExchangeRatesFeed("../x/y")));
        // All three calls reached the server, so the failures come from its answers and not from a
        // check made beforehand.
        QCOMPARE(server.Requests().size(), 3);
        // The slashes in "../x/y" are sent as %2F, so the currency stays one segment and can't
        // climb out of the feed's path.
        QCOMPARE(server.Requests().last().Target, QByteArray("/rss-feed/..%2Fx%2Fy/rss.xml"));
        Platform::ServiceSettings::SetForTesting(CurrencyOps::RatesFeedBaseUrlKey, QString());
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, TestSupport::Await(CurrencyOps::GetCurrencyExchangeRatesFeed("USD")));
        // Still 3: with the address missing, the call threw before sending anything.
        QCOMPARE(server.Requests().size(), 3);
    }

    // Shows the difference between no answer, an empty answer and an exception. "/gone" has no
    // route, so it stands for a failure status.
    void getHelpers()
    {
        FakeHttpServer server;
        server.Route("/ok", 200, QByteArray());
        server.Route("/png", 200, QByteArray("\x89PNG"), "image/png");
        const auto missing = TestSupport::Await(Helpers::WebHttpClientOps::GetDataOverSSLConnection(server.Url("/gone").toString()));
        QVERIFY(!missing);
        const auto empty = TestSupport::Await(Helpers::WebHttpClientOps::GetDataOverNormalConnection(server.Url("/ok").toString()));
        // The optional holds a value that is an empty text; a caller testing only isEmpty()
        // couldn't tell this from a missing answer.
        QVERIFY(empty && empty->isEmpty());
        // The byte 0x89 isn't valid UTF-8 on its own, so the image must come through as raw bytes
        // and not by way of text.
        const auto bytes = TestSupport::Await(Helpers::HttpClientOps::DownloadImageFromUrlAsync(server.Url("/png").toString()));
        // A missing answer becomes an empty array and fails the comparison, where dereferencing an
        // empty optional would be undefined.
        QCOMPARE(bytes.value_or(QByteArray()), QByteArray("\x89PNG"));
        // A string that is no URL throws, unlike a failure status, which just gives no value.
        QVERIFY_THROWS_EXCEPTION(Platform::HttpError,
                                 TestSupport::Await(Helpers::WebHttpClientOps::GetDataOverSSLConnection(QStringLiteral("not a url"))));
    }
};

// No windows are opened, so a core application is enough; it supplies the event loop that the
// network calls need.
QTEST_GUILESS_MAIN(tst_ExchangeRates)
#include "tst_ExchangeRates.moc"
