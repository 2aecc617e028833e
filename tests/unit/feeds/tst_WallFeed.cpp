// The wall feed: posts mapped to ticker items, and the one status item whenever there are none.
#include "FBApi/FB.h"
#include "FakeHttpServer.h"
#include "Platform/LocalSettings.h"
#include "Platform/PasswordVault.h"
#include "Platform/ServiceSettings.h"
#include "SecretService.h"
#include "TestSupport.h"

#include <QGuiApplication>
#include <QtTest>
#include <cstdio>

using FBApi::FB;
using FBApi::Models::FacebookWallPost;
using Platform::PasswordVault;

// Fetches the wall through FB::GetFacebookWallPosts from m_graph, a fake server that lives as long
// as the test object, with the token taken from PasswordVault. initTestCase sets the base address
// once, and init restores the token and an empty request log before each test and data row. The
// tests that expect a reply set the route for the feed path before they fetch.
class tst_WallFeed : public QObject {
    Q_OBJECT
public:
    explicit tst_WallFeed(TestSupport::PrivateSecretService&) {}

private slots:
    void initTestCase()
    {
        Platform::ServiceSettings::SetForTesting("FacebookGraphBaseUrl", m_graph.Url("").toString());
    }
    void init()
    {
        // The tests compare absolute request counts, so requests left from an earlier test or row
        // would break them.
        m_graph.ClearRequests();
        // The "+" and "/" are there to test the escaping: they must arrive as %2B and %2F in the
        // query. Storing the token again also undoes the logout made by a statusItem row.
        QCOMPARE(PasswordVault::Add(FB::TokenStorageKey, "EAA+token/1"), PasswordVault::Status::Ok);
    }

    void postsMapped()
    {
        // 21:07:42 UTC on the day of the fixture.
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 3, 6), QTime(21, 7, 42), Qt::UTC).toLocalTime());
        m_graph.RouteFixture("/v2.5/me/feed", "feeds/fb-feed.json", "application/json");
        const QList<FacebookWallPost> posts = TestSupport::Await(FB::GetFacebookWallPosts());
        QCOMPARE(m_graph.Requests().size(), 1);
        QCOMPARE(m_graph.Requests()[0].Target, QByteArray("/v2.5/me/feed?access_token=EAA%2Btoken%2F1"));
        // Guards the indexing below, since a failed QCOMPARE returns from the test.
        QCOMPARE(posts.size(), 4);
        QCOMPARE(posts[0].Story, QString("Ana Lima updated her cover photo."));
        QCOMPARE(posts[0].Message, QString());
        // The age is relative to the manual clock, which therefore has to be set before the posts
        // are fetched.
        QCOMPARE(posts[0].CreatedDate, QString("one hour ago"));
        QCOMPARE(posts[1].Story, QString());
        QCOMPARE(posts[1].Message, QString("Up early for the ferry."));
        QCOMPARE(posts[1].CreatedDate, QString("5 minutes ago"));
        // A date that does not read: "-NA-" for that post only, still shown.
        QCOMPARE(posts[2].Message, QString("No date on this one"));
        QCOMPARE(posts[2].CreatedDate, QString("-NA-"));
        QCOMPARE(posts[3].CreatedDate, QString("-NA-"));
        for (const FacebookWallPost& p : posts) QVERIFY(p.From.isEmpty());
    }

    void statusItem_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // The server would deliver a post here, so a fetch made despite the logout would show up
        // as story "x" and as a recorded request.
        QTest::newRow("not logged in") << false << 200 << QByteArray(R"({"data": [{"story": "x"}]})");
        QTest::newRow("data empty") << true << 200 << QByteArray(R"({"data": [], "paging": {}})");
        // A 200 reply does not count as success by itself: without "data" it ends like the refused
        // token in the next row.
        QTest::newRow("no data") << true << 200 << QByteArray(R"({"error": {"code": 190}})");
        QTest::newRow("token refused") << true << 400 << QByteArray(R"({"error": {"code": 190}})");
        QTest::newRow("server error") << true << 500 << QByteArray("oops");
        QTest::newRow("not JSON") << true << 200 << QByteArray("<html>");
    }
    void statusItem()
    {
        QFETCH(bool, loggedIn);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        if (!loggedIn) FB::Logout();
        m_graph.Route("/v2.5/me/feed", status, body, "application/json");
        const QList<FacebookWallPost> posts = TestSupport::Await(FB::GetFacebookWallPosts());
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts[0].CreatedDate, QString("login required"));
        QCOMPARE(posts[0].Story, QString("Could not get your Facebook feeds. Please open settings, logout and login again to your Facebook account."));
        QCOMPARE(posts[0].Message, QString());
        // Logged out, the feed answers without going to the network. In the other rows exactly one
        // request is made, so a failure is not retried.
        QCOMPARE(m_graph.Requests().size(), loggedIn ? 1 : 0);
    }

    void unreachableGivesStatusItem()
    {
        Platform::ServiceSettings::SetForTesting("FacebookGraphBaseUrl", "http://127.0.0.1:1");
        const QList<FacebookWallPost> posts = TestSupport::Await(FB::GetFacebookWallPosts());
        // Restored before the comparisons, because a failing one returns at once and would leave
        // the dead address set for whatever runs next.
        Platform::ServiceSettings::SetForTesting("FacebookGraphBaseUrl", m_graph.Url("").toString());
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts[0].CreatedDate, QString("login required"));
    }

private:
    // One server for the whole run, so the address stored in initTestCase stays valid.
    TestSupport::FakeHttpServer m_graph;
};

VELMORA_SECRET_SERVICE_TEST_MAIN(tst_WallFeed)
#include "tst_WallFeed.moc"
