// The news and custom-feed readers over loopback: the request address and headers, failure
// statuses, a reply over the size cap, addresses that are not absolute http(s), no base address.
#include "AlarmOps/G.h"
#include "FakeHttpServer.h"
#include "Platform/ServiceSettings.h"
#include "RSS/Lists/NewsCategory.h"
#include "RSS/RSSApi.h"
#include "TestSupport.h"

#include <QtTest>

using RSS::RSSApi;
using RSS::Lists::NewsCategory;
using TestSupport::FakeHttpServer;

// Each test drives the RSSApi readers against a FakeHttpServer on loopback and checks the returned
// items, the recorded request, or both. The news reader finds its host through NewsBaseUrlSetting,
// which has to be set before the call, while the custom reader is handed the whole address. A
// refused or failed load is an empty result that tests as false, not an empty list. The clock and
// the settings are shared by the whole process, so init and cleanup set them up and clear them
// around every test and data row.
class tst_NewsFeeds : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedManualClock> clock;

    static NewsCategory technology()
    {
        // Id 4 is Technology, as categories() checks. The country set here comes back in the
        // request as ned=us and, in upper case, gl=US.
        auto c = NewsCategory::GetCategoryById(4);
        c->CountryCode = QStringLiteral("us");
        return *c;
    }

private slots:
    // The clock stands 1 h 7 min 42 s after the 20:00:00 GMT publication date used in the bodies
    // below.
    void init() { clock = std::make_unique<TestSupport::ScopedManualClock>(QDateTime(QDate(2026, 3, 6), QTime(21, 7, 42), Qt::UTC)); }
    void cleanup()
    {
        clock.reset();
        // The base address names a server that ended with its test, so it must not reach the next
        // one.
        Platform::ServiceSettings::ClearForTesting();
    }

    void categories()
    {
        const auto all = NewsCategory::GetAllNewsCategories();
        QCOMPARE(all.size(), 8);
        QCOMPARE(all.first().SearchKeyword, QStringLiteral("NATION"));
        QCOMPARE(all.last().Title, QStringLiteral("Health"));
        QCOMPARE(NewsCategory::GetCategoryById(4)->Title, QStringLiteral("Technology"));
        QVERIFY(!NewsCategory::GetCategoryById(9));
    }

    void newsRequestAndItems()
    {
        FakeHttpServer server;
        // The route is given without a query although the request carries one. The base has a path
        // of its own, which must be kept and joined with a single slash.
        server.RouteFixture("/base/news/rss/headlines/section/topic/TECHNOLOGY", "feeds/news-rss2.xml", "application/rss+xml; charset=utf-8");
        Platform::ServiceSettings::SetForTesting(RSSApi::NewsBaseUrlSetting, server.Url(QStringLiteral("/base/")).toString());
        const auto items = TestSupport::Await(RSSApi::GetGoogleNewsRSSFeed(technology()));
        QVERIFY(items);
        QCOMPARE(items->size(), 4);
        QCOMPARE(server.Requests().size(), 1);
        QCOMPARE(server.Requests()[0].Target, QByteArray("/base/news/rss/headlines/section/topic/TECHNOLOGY?ned=us&hl=en&gl=US"));
    }

    void failuresAnswerNull_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // The body is well-formed XML, so broken markup cannot be the cause of the refusal.
        QTest::newRow("404") << 404 << QByteArray("<rss><channel/></rss>");
        QTest::newRow("500") << 500 << QByteArray();
        // The p element is never closed, so this is not well-formed XML even though the status is
        // 200.
        QTest::newRow("not xml") << 200 << QByteArray("<html><p>oops</html>");
        // One item with an unreadable date voids the whole feed; the item is not just dropped.
        QTest::newRow("bad date") << 200 << QByteArray("<rss><channel><item><title>t</title><link>https://x.test</link>"
                                                      "<pubDate>soon</pubDate></item></channel></rss>");
        // One byte over the 1 MiB cap: refused as a whole, never read cut short.
        QByteArray big = "<rss><channel><item><title>t</title><link>https://x.test</link><pubDate>Fri, 06 Mar 2026 20:00:00 GMT</pubDate></item><!--";
        // The 3 is the length of the closing mark and the 1 goes past the cap: big is now
        // 1,048,577 bytes, before the row adds the closing tags. The item is complete ahead of the
        // padding, so a reader that merely stopped at the cap would already have seen it.
        big += QByteArray(1024 * 1024 - big.size() - 3 + 1, 'x') + "-->";
        QTest::newRow("over 1 MiB") << 200 << big + "</channel></rss>";
    }
    // Both readers get the same reply, so each row holds for the news path and the custom path.
    void failuresAnswerNull()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        FakeHttpServer server;
        server.Route("/news/rss/headlines/section/topic/TECHNOLOGY", status, body, "application/rss+xml");
        server.Route("/custom", status, body, "application/rss+xml");
        Platform::ServiceSettings::SetForTesting(RSSApi::NewsBaseUrlSetting, server.Url(QStringLiteral("")).toString());
        QVERIFY(!TestSupport::Await(RSSApi::GetGoogleNewsRSSFeed(technology())));
        QVERIFY(!TestSupport::Await(RSSApi::GetCustomRSSFeed(server.Url(QStringLiteral("/custom")).toString())));
    }

    void justUnderTheCapReads()
    {
        QByteArray body = "<rss><channel><item><title>t</title><link>https://x.test</link><pubDate>Fri, 06 Mar 2026 20:00:00 GMT</pubDate></item><!--";
        const QByteArray tail = "--></channel></rss>";
        // The padding leaves room for the tail, so the body is exactly 1,048,576 bytes: a reply
        // that just fills the cap is still accepted.
        body += QByteArray(1024 * 1024 - body.size() - tail.size(), 'x') + tail;
        QCOMPARE(body.size(), 1024 * 1024);
        FakeHttpServer server;
        server.Route("/custom", 200, body, "application/rss+xml");
        const auto items = TestSupport::Await(RSSApi::GetCustomRSSFeed(server.Url(QStringLiteral("/custom")).toString()));
        QVERIFY(items);
        QCOMPARE(items->size(), 1);
    }

    void noBaseAddressLoadsNothing()
    {
        Platform::ServiceSettings::SetForTesting(RSSApi::NewsBaseUrlSetting, QString());
        QVERIFY(!TestSupport::Await(RSSApi::GetGoogleNewsRSSFeed(technology())));
    }

    void customFeedRequest()
    {
        FakeHttpServer server;
        server.RouteFixture("/atom", "feeds/atom.xml", "application/atom+xml");
        // The reader for custom addresses takes Atom as well as RSS.
        const auto items = TestSupport::Await(RSSApi::GetCustomRSSFeed(server.Url(QStringLiteral("/atom")).toString()));
        QVERIFY(items);
        QCOMPARE(items->size(), 3);
        // value(0) gives an empty request if none arrived, so the comparisons fail instead of
        // reading past the end. Binding the reference to its member keeps that temporary copy
        // alive.
        const auto& headers = server.Requests().value(0).Headers;
        QCOMPARE(headers.value("user-agent"), QByteArray("Mozilla/5.0 (compatible; MSIE 10.0; Windows NT 6.2; WOW64; Trident/6.0)"));
        QCOMPARE(headers.value("cache-control"), QByteArray("no-cache"));
    }

    void customAddressMustBeAbsoluteHttp_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("empty") << "";
        QTest::newRow("relative") << "/feed.xml";
        QTest::newRow("no scheme") << "example.test/feed";
        QTest::newRow("file") << "file:///etc/passwd";
        QTest::newRow("ftp") << "ftp://127.0.0.1/feed";
        QTest::newRow("javascript") << "javascript:alert(1)";
    }
    // The first three rows have no scheme at all, the last three have one other than http or
    // https.
    void customAddressMustBeAbsoluteHttp()
    {
        QFETCH(QString, url);
        QVERIFY(!TestSupport::Await(RSSApi::GetCustomRSSFeed(url)));
    }

    // A custom feed that cannot be reached and an address that gives no feed end alike (no
    // result), and the settings view shows one text for both: it must be true of both, naming
    // the connection as well as the address.
    void oneMessageForAnUnreachableAndANonFeedAddress()
    {
        FakeHttpServer server;
        // This page is well-formed and comes with status 200, so it is refused for not being a
        // feed.
        server.Route("/page.html", 200, "<!DOCTYPE html><html><body><p>Hello</p></body></html>", "text/html");
        quint16 closedPort = 0;
        {
            // The inner scope ends this server, which leaves a port nobody listens on. The outer
            // server is still running, so the two ports differ.
            FakeHttpServer gone;
            closedPort = gone.Port();
        }
        QVERIFY(!TestSupport::Await(RSSApi::GetCustomRSSFeed(server.Url(QStringLiteral("/page.html")).toString())));
        QVERIFY(!TestSupport::Await(RSSApi::GetCustomRSSFeed(QStringLiteral("http://127.0.0.1:%1/feed.xml").arg(closedPort))));
        const QString text = G::ResLoader().GetString(QStringLiteral("LblFeedValidationErrorMsg"));
        QVERIFY2(text.contains(QLatin1String("address")) && text.contains(QLatin1String("connection")), qPrintable(text));
        QVERIFY2(!text.contains(QLatin1String("gives no feed")), qPrintable(text));
    }
};

// The sockets need an event loop but no display. The moc include must follow because the Q_OBJECT
// class is declared in this source file.
QTEST_GUILESS_MAIN(tst_NewsFeeds)
#include "tst_NewsFeeds.moc"
