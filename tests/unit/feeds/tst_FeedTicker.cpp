// The feed ticker on both main faces (LED and analog): reveal and load, stepping every FeedChangeDelay seconds and on
// the buttons (one step per request), reloads every OnlineFeedRefreshInterval minutes, no network,
// replies that arrive too late, and which links are opened. Ticks come from the manual clock.
#include "AlarmOps/G.h"
#include "AlarmOps/Models/Preferences.h"
#include "AlarmOps/PreferenceOps.h"
#include "ClockFaceHost.h"
#include "FBApi/FB.h"
#include "FakeHttpServer.h"
#include "Platform/Clock.h"
#include "Platform/NetworkInformation.h"
#include "TestSupport.h"
#include "Velmora/Views/Clocks/ClockFaceBase.h"
#include "Velmora/Views/Clocks/FeedTicker.h"

#include <QDesktopServices>
#include <QPointer>
#include <QQmlEngine>
#include <QtTest>

using AlarmOps::Models::ClockStyle;
using AlarmOps::Models::FeedType;
using AlarmOps::Models::Preferences;
using TestSupport::FakeHttpServer;

// Takes the place of the browser: initTestCase registers it with QDesktopServices, and links the
// ticker opens end up in a list.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // The recorder lives as long as the test object, so init empties this list before each test.
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this slot by the name given in initTestCase. Renaming it here alone
    // would still compile, but no link would be recorded.
    void open(const QUrl& url) { opened.append(url); }
};

class tst_FeedTicker : public QObject {
    Q_OBJECT
    std::unique_ptr<QQmlEngine> engine;
    // Server and clock are new for each test, while the engine is built once. The preferences take
    // their address from the server, so it must exist before usePrefs runs.
    std::unique_ptr<FakeHttpServer> server;
    std::unique_ptr<TestSupport::ScopedManualClock> clock;
    UrlRecorder urls;

    // Installs fresh default preferences as the global ones; the tests call it before they create
    // a face. The reference stays valid while G::Prefs holds the object, that is until cleanup,
    // and changes made through it are seen by the next load.
    Preferences& usePrefs(FeedType type = FeedType::CustomRSS, quint32 delay = 10, quint32 interval = 30)
    {
        auto p = std::make_shared<Preferences>(AlarmOps::PreferenceOps::CreateDefaultPreferences());
        p->ShowFeeds = true;
        p->FeedType = type;
        p->FeedChangeDelay = delay;
        p->OnlineFeedRefreshInterval = interval;
        p->CustomRSSFeedUrl = server->Url(QStringLiteral("/feed")).toString();
        // The style comes from the global row, so this function works only while a test is
        // running.
        QFETCH_GLOBAL(int, style);
        p->ClockStyle = static_cast<ClockStyle>(style);
        p->ForegroundColor = QStringLiteral("Aquamarine");
        G::Prefs = p;
        return *p;
    }
    // The face of the current global row.
    std::unique_ptr<ClockFaceBase> createFace()
    {
        QFETCH_GLOBAL(QString, face);
        // The caller owns the face, and resetting the pointer destroys it in the middle of a test.
        return TestSupport::CreateFace<ClockFaceBase>(*engine, face);
    }
    static FeedTicker* tickerOf(QQuickItem* face) { return FeedTicker::Of(face); }
    // A step shows as a fade out and then a fade in; either one running means the step is not
    // finished. The names must match the object names in the QML, as findChild returns null for an
    // unknown one.
    static bool fading(FeedTicker* t)
    {
        return t->findChild<QObject*>(QStringLiteral("SbFadeOutFeed"))->property("running").toBool()
            || t->findChild<QObject*>(QStringLiteral("SbFadeInFeed"))->property("running").toBool();
    }
    // Item titles are padded with spaces, hence the trim.
    static QString title(FeedTicker* t) { return t->findChild<QObject*>(QStringLiteral("TbRSSFeedTitle"))->property("text").toString().trimmed(); }
    // isVisible is also false when a parent is hidden, so this tells whether the item can really
    // show.
    static bool shown(FeedTicker* t, const char* name) { return t->findChild<QQuickItem*>(QLatin1String(name))->isVisible(); }
    // Runs the face's ticks until the wall clock shows the given second (of this or the next minute).
    void tickTo(int second)
    {
        // Advances before it looks, so tickTo(0) at second 0 runs a whole minute. From the start
        // time 21:07:42 the first tickTo(0) takes 18 ticks. A value outside 0 to 59 would loop
        // forever.
        do (*clock)->Advance(1000);
        while (Platform::Clock::Current().Now().time().second() != second);
    }

private slots:
    // Every rule runs on both main faces.
    void initTestCase_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("style");
        // Face and style belong together: createFace reads one column and usePrefs the other.
        QTest::newRow("LED") << QStringLiteral("DigitalClockViewLed") << int(ClockStyle::Style1);
        QTest::newRow("analog") << QStringLiteral("AnalogMainClock") << int(ClockStyle::Style3);
    }
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/"));
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &urls, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &urls, "open");
        // Registered although such links must not open: if the ticker did try one, it would land
        // in the recorder and tapOpensOnlyWebLinks would see it.
        QDesktopServices::setUrlHandler(QStringLiteral("javascript"), &urls, "open");
    }
    void init()
    {
        server = std::make_unique<FakeHttpServer>();
        server->RouteFixture("/feed", "feeds/custom-rss2.xml", "application/rss+xml; charset=utf-8");
        clock = std::make_unique<TestSupport::ScopedManualClock>(QDateTime(QDate(2026, 3, 6), QTime(21, 7, 42)));
        urls.opened.clear();
    }
    void cleanup()
    {
        G::Prefs.reset();
        // Puts the real network state back; otherwise the "no network" of one test would carry
        // over into the next.
        Platform::NetworkInformation::SetForTesting(std::nullopt);
        clock.reset();
        server.reset();
    }

    void revealLoadsAndShowsTheFirstItem()
    {
        usePrefs();
        auto face = createFace();
        QVERIFY(face);
        FeedTicker* t = tickerOf(face.get());
        QVERIFY(t);
        // Loading uses real network events, so the test spins the event loop until the item shows
        // or the time-out comes.
        QTRY_VERIFY(t->RssVisible());
        QCOMPARE(title(t), QStringLiteral("Custom one"));
        QVERIFY(!t->ReloadVisible());
        QVERIFY(!t->Busy());
        QVERIFY(t->IsFeedChangeAllowed());
        QVERIFY(!shown(t, "FacebookGrid"));
        // Showing the face must cost a single load.
        QCOMPARE(server->Requests().size(), 1);
        // The face's colour reaches the feed line.
        const QColor foreground = face->property("foregroundColor").value<QColor>();
        // Aquamarine, the colour name set by usePrefs, is 7FFFD4.
        QCOMPARE(foreground, QColor(0x7f, 0xff, 0xd4));
        QCOMPARE(t->findChild<QObject*>(QStringLiteral("TbRSSFeedDate"))->property("color").value<QColor>(), foreground);
    }

    void showFeedsOffCollapsesAndLoadsNothing()
    {
        usePrefs().ShowFeeds = false;
        auto face = createFace();
        FeedTicker* t = tickerOf(face.get());
        QVERIFY(!t->isVisible());
        // Passes second 0, at which an active ticker steps and counts a minute.
        tickTo(0);
        // Real time, because the manual clock does not drive the network: a request sent by
        // mistake gets 700 ms to arrive.
        QTest::qWait(700);
        QCOMPARE(server->Requests().size(), 0);
    }

    void stepsOnMultiplesOfTheDelay_data()
    {
        QTest::addColumn<quint32>("delay");
        // The seconds of the minute at which a step starts: those divisible by the delay.
        QTest::addColumn<QList<int>>("steps");
        QTest::newRow("10") << 10u << QList<int>{0, 10, 20, 30, 40, 50};
        // The count starts over each minute, so after 56 the next step comes at 0, four seconds
        // later.
        QTest::newRow("7") << 7u << QList<int>{0, 7, 14, 21, 28, 35, 42, 49, 56};
        QTest::newRow("60") << 60u << QList<int>{0};
        // Delays of 60 and more still step at second 0, which is a multiple of any delay.
        QTest::newRow("90") << 90u << QList<int>{0};
        // A delay of zero turns automatic stepping off and must not be used as a divisor.
        QTest::newRow("0 never steps") << 0u << QList<int>{};
    }
    void stepsOnMultiplesOfTheDelay()
    {
        QFETCH(quint32, delay);
        QFETCH(QList<int>, steps);
        // With 1000 minutes between reloads, no reload falls into the measured minute and resets
        // the item.
        usePrefs(FeedType::CustomRSS, delay, 1000);
        auto face = createFace();
        FeedTicker* t = tickerOf(face.get());
        QTRY_VERIFY(t->RssVisible());
        // Stops one tick before the minute turns, so that the 60 ticks below cover seconds 0 to 59
        // in order.
        tickTo(59);
        // A step from the run-up may still be fading; the first title has to be read after it is
        // done.
        QTRY_VERIFY(!fading(t));
        QList<int> seen;
        QStringList titles{title(t)};
        for (int i = 0; i < 60; ++i) {
            (*clock)->Advance(1000);
            if (fading(t)) {
                // Noted before the wait. The fade runs in real time while the manual clock stands
                // still, so no second is lost.
                seen << Platform::Clock::Current().Now().time().second();
                QTRY_VERIFY(!fading(t));
                titles << title(t);
            }
        }
        QCOMPARE(seen, steps);
        // Each step moves one item on, wrapping after the last.
        for (int i = 1; i < titles.size(); ++i) {
            static const QStringList order{"Custom one", "Custom two", "Custom three, no date"};
            // Counts from whichever item the run-up left showing. With a delay of 10, six steps go
            // round the three items twice and end on the first title.
            QCOMPARE(titles[i], order[(order.indexOf(titles[0]) + i) % 3]);
        }
    }

    void buttonsStepExactlyOnceEach()
    {
        usePrefs(FeedType::CustomRSS, 10, 1000);
        auto face = createFace();
        FeedTicker* t = tickerOf(face.get());
        QTRY_VERIFY(t->RssVisible());
        // An hour of automatic stepping first.
        for (int m = 0; m < 60; ++m) (*clock)->Advance(60 * 1000);
        // The last automatic step must be over, or its title change would be counted as the tap's.
        QTRY_VERIFY(!fading(t));
        const QString before = title(t);
        t->BtnNextFeedItem_Tapped();
        QTRY_VERIFY(!fading(t));
        const QString after = title(t);
        QVERIFY(after != before);
        t->BtnPrevFeedItem_Tapped();
        QTRY_VERIFY(!fading(t));
        QCOMPARE(title(t), before);
        // Three taps during one fade: three steps, a full round.
        t->BtnNextFeedItem_Tapped();
        t->BtnNextFeedItem_Tapped();
        // Taps during a fade are added up, not lost: three steps through three items end where
        // they began, and a dropped or doubled tap would end elsewhere.
        t->BtnNextFeedItem_Tapped();
        QTRY_VERIFY(!fading(t));
        QCOMPARE(title(t), before);
    }

    void oneItemFadesAndStays()
    {
        // Takes the place of the route set in init. The item has no date, which a custom feed
        // accepts.
        server->Route("/feed", 200, "<rss><channel><item><title>Only</title><link>https://x.test/</link></item></channel></rss>",
                      "application/rss+xml");
        usePrefs();
        auto face = createFace();
        FeedTicker* t = tickerOf(face.get());
        QTRY_VERIFY(t->RssVisible());
        t->BtnNextFeedItem_Tapped();
        // Checked without waiting: the tap itself must start the fade, even when the next item is
        // the same one.
        QVERIFY(fading(t));
        QTRY_VERIFY(!fading(t));
        QCOMPARE(title(t), QStringLiteral("Only"));
    }

    void reloadsEveryInterval_data()
    {
        QTest::addColumn<quint32>("interval");
        QTest::addColumn<QList<int>>("loadsAfterMinute");   // requests after each second-0 tick
        // The reveal's load is the first request. With interval 3 the minutes 1 and 2 add none and
        // minute 3 brings the second, then minute 6 the third.
        QTest::newRow("3") << 3u << QList<int>{1, 1, 2, 2, 2, 3, 3};
        QTest::newRow("1") << 1u << QList<int>{2, 3, 4};
        // Zero behaves like one and does not switch the reloads off.
        QTest::newRow("0 reloads every minute") << 0u << QList<int>{2, 3, 4};
    }
    void reloadsEveryInterval()
    {
        QFETCH(quint32, interval);
        QFETCH(QList<int>, loadsAfterMinute);
        usePrefs(FeedType::CustomRSS, 60, interval);
        auto face = createFace();
        FeedTicker* t = tickerOf(face.get());
        QTRY_VERIFY(t->RssVisible());
        QCOMPARE(server->Requests().size(), 1);   // the reveal's load
        for (int expected : loadsAfterMinute) {
            tickTo(0);
            // Lets the reload finish before the next minute is played, so that two loads do not
            // overlap and blur the count.
            QTRY_VERIFY(!t->IsFeedRefreshInProgress());
            QCOMPARE(server->Requests().size(), expected);
        }
    }

    void reloadButtonDoesNotRestartTheCount()
    {
        // With interval 2 the scheduled reload is due at minute 2. Had the tap at minute 1 set the
        // count back, that minute would bring no third request.
        usePrefs(FeedType::CustomRSS, 60, 2);
        auto face = createFace();
        FeedTicker* t = tickerOf(face.get());
        QTRY_VERIFY(t->RssVisible());
        tickTo(0);   // minute 1
        t->BtnReloadFeeds_Tapped();
        QTRY_COMPARE(server->Requests().size(), 2);
        QTRY_VERIFY(!t->IsFeedRefreshInProgress());
        tickTo(0);   // minute 2: the scheduled reload
        QTRY_COMPARE(server->Requests().size(), 3);
        QTRY_VERIFY(!t->IsFeedRefreshInProgress());
        // The scheduled reload, unlike the tap, starts the count anew.
        QCOMPARE(t->MinutesElapsedForFeedsRefresh(), 0);
    }

    void noNetworkShowsOnlyTheReloadButton()
    {
        // Set before the face exists, because the first load starts as soon as the face is shown.
        Platform::NetworkInformation::SetForTesting(false);
        usePrefs();
        auto face = createFace();
        FeedTicker* t = tickerOf(face.get());
        QTRY_VERIFY(t->ReloadVisible());
        QVERIFY(!t->RssVisible());
        QVERIFY(!t->Busy());
        // Without a network no request is even tried.
        QCOMPARE(server->Requests().size(), 0);
        Platform::NetworkInformation::SetForTesting(true);
        t->BtnReloadFeeds_Tapped();
        QTRY_VERIFY(t->RssVisible());
        QVERIFY(!t->ReloadVisible());
    }

    void failedLoadShowsTheReloadButton()
    {
        server->Route("/feed", 404, "gone");
        usePrefs();
        auto face = createFace();
        FeedTicker* t = tickerOf(face.get());
        QTRY_VERIFY(t->ReloadVisible());
        QVERIFY(!t->RssVisible());
        // With no items loaded there is nothing to step through.
        QVERIFY(!t->IsFeedChangeAllowed());
        QVERIFY(!t->Busy());
    }

    void wallFeedWithoutLoginShowsItsStatusItem()
    {
        usePrefs(FeedType::Facebook);
        auto face = createFace();
        FeedTicker* t = tickerOf(face.get());
        QTRY_VERIFY(t->FacebookVisible());
        QVERIFY(!t->ReloadVisible());
        QVERIFY(!shown(t, "RssGrid"));
        // Without a login the wall feed still has one item, and its date and text are the status
        // constants of FB.
        QCOMPARE(t->findChild<QObject*>(QStringLiteral("TbFBFeedDate"))->property("text").toString(), FBApi::FB::StatusDate);
        QCOMPARE(t->findChild<QObject*>(QStringLiteral("TbFBFeedTitle"))->property("text").toString(), FBApi::FB::StatusStory);
        // One item: a step fades and keeps it.
        t->BtnNextFeedItem_Tapped();
        QTRY_VERIFY(!fading(t));
        QCOMPARE(t->FbTitle(), FBApi::FB::StatusStory);
    }

    void supersededReplyIsDropped()
    {
        // A server of its own for the load that hangs, so the requests of the two loads can be
        // told apart.
        auto slow = std::make_unique<FakeHttpServer>();
        FakeHttpServer::Reply never;
        never.NeverAnswer = true;
        slow->Route("/feed", never);
        Preferences& p = usePrefs();
        p.CustomRSSFeedUrl = slow->Url(QStringLiteral("/feed")).toString();
        auto face = createFace();
        FeedTicker* t = tickerOf(face.get());
        // The first request must have arrived before the address changes; otherwise it might not
        // be hanging yet when the reload starts.
        QTRY_COMPARE(slow->Requests().size(), 1);
        QVERIFY(t->Busy());
        // A reload tap while the first load hangs: the newer load shows its items.
        p.CustomRSSFeedUrl = server->Url(QStringLiteral("/feed")).toString();
        t->BtnReloadFeeds_Tapped();
        QTRY_VERIFY(t->RssVisible());
        QVERIFY(!t->Busy());
        // The first reply now fails; it is dropped and changes nothing.
        slow.reset();
        // That nothing happens can't be polled for, so the late failure gets a fixed time to do
        // its damage before the checks.
        QTest::qWait(300);
        QVERIFY(t->RssVisible());
        QVERIFY(!t->ReloadVisible());
        QCOMPARE(title(t), QStringLiteral("Custom one"));
    }

    // A face goes while its load waits for the reply. The reply then comes, with a feed of its own
    // ("Late item"), and reaches no ticker: the face made since shows its own feed only.
    void replyAfterTheFaceIsGoneIsDropped()
    {
        auto slow = std::make_unique<FakeHttpServer>();
        FakeHttpServer::Reply never;
        never.NeverAnswer = true;
        slow->Route("/feed", never);
        usePrefs().CustomRSSFeedUrl = slow->Url(QStringLiteral("/feed")).toString();
        auto face = createFace();
        QTRY_COMPARE(slow->Requests().size(), 1);
        // A QPointer turns null when its object dies, so the test can tell that the ticker itself
        // is gone and not just the face's pointer.
        QPointer<FeedTicker> gone = tickerOf(face.get());
        QVERIFY(gone);
        face.reset();
        QTRY_VERIFY(!gone);

        G::Prefs->CustomRSSFeedUrl = server->Url(QStringLiteral("/feed")).toString();
        auto next = createFace();
        FeedTicker* t = tickerOf(next.get());
        QTRY_VERIFY(t->RssVisible());
        QCOMPARE(title(t), QStringLiteral("Custom one"));

        FakeHttpServer::Reply late;
        late.ContentType = "application/rss+xml; charset=utf-8";
        late.Body = "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>Late</title>"
                    "<item><title>Late item</title><link>https://late.example.test/1</link>"
                    "<pubDate>Fri, 06 Mar 2026 21:00:00 GMT</pubDate></item></channel></rss>";
        // One held request answered shows that the old request was still waiting, so the late
        // reply really went out.
        QCOMPARE(slow->AnswerHeld(late), 1);
        QTest::qWait(300);
        QCOMPARE(title(t), QStringLiteral("Custom one"));
        // The visible title alone could hide an item added to the list, so a step checks what
        // comes next.
        t->BtnNextFeedItem_Tapped();
        QTRY_VERIFY(!fading(t));
        QCOMPARE(title(t), QStringLiteral("Custom two"));   // the ticker's own list, without the late item
        QCOMPARE(slow->Requests().size(), 1);
    }

    void tapOpensOnlyWebLinks()
    {
        usePrefs();
        auto face = createFace();
        FeedTicker* t = tickerOf(face.get());
        QTRY_VERIFY(t->RssVisible());
        t->CurrentRSSFeed_Tapped();
        // The address comes from the fixture's first item, and one tap opens it exactly once.
        QCOMPARE(urls.opened, QList<QUrl>{QUrl("https://custom.example.test/1")});
        t->BtnNextFeedItem_Tapped();
        QTRY_VERIFY(!fading(t));
        QCOMPARE(title(t), QStringLiteral("Custom two"));   // its link is javascript:
        t->CurrentRSSFeed_Tapped();
        // Still the one link from before: the javascript address was not passed on, or its handler
        // would have recorded it.
        QCOMPARE(urls.opened.size(), 1);
    }
};

// The faces are Qt Quick items, so this test needs a GUI application, unlike the feed reader
// tests.
QTEST_MAIN(tst_FeedTicker)
#include "tst_FeedTicker.moc"
