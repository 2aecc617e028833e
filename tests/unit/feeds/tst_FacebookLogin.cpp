// The login's pieces: the dialog address, which page ends it, the token taken from it, the
// exchange for a long-lived token, and a token left in the settings by an older version.
#include "FBApi/FB.h"
#include "FakeHttpServer.h"
#include "Platform/LocalSettings.h"
#include "Platform/PasswordVault.h"
#include "Platform/ServiceSettings.h"
#include "Platform/WebLoginView.h"
#include "SecretService.h"
#include "TestSupport.h"

#include <QGuiApplication>
#include <QNetworkProxy>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <cstdio>

using FBApi::FB;
using Platform::PasswordVault;
using Platform::ServiceSettings::SetForTesting;
using Nav = FBApi::FB::Navigation;
// Checks the Facebook login first in pieces and then as a whole, from the dialog address through
// the judging of each page to the token exchange and the stored token. Service addresses come from
// settings that the tests replace: the graph address leads to the local m_graph server, and the
// dialog address is a fixed example unless a web view has to load it. A test that changes an
// address puts the usual one back for those after it. Whether a login worked is read from
// IsUserLoggedIn(), the PasswordVault and the requests m_graph received. Navigation is declared as
// a metatype so that it can be a test data column.
Q_DECLARE_METATYPE(FBApi::FB::Navigation)

namespace {
// Must stay the dialog base address set in initTestCase() plus the fixed path, since pages are
// judged against that setting.
const QString kRedirect = QStringLiteral("https://dialog.example/connect/login_success.html");
}

class tst_FacebookLogin : public QObject {
    Q_OBJECT
public:
    // The parameter is not used. As a reference it demands an existing service, so the test object
    // cannot be made before there is one.
    explicit tst_FacebookLogin(TestSupport::PrivateSecretService&) {}

private slots:
    // Runs once, before the first test. m_graph is a member and so already listening, which is why
    // its address can be read here.
    void initTestCase()
    {
        SetForTesting("FacebookDialogBaseUrl", "https://dialog.example/");
        SetForTesting("FacebookGraphBaseUrl", m_graph.Url("").toString());
    }
    // Runs before every test and data row. Both places are emptied because a token in either one
    // counts as logged in, and the request list is cleared so that counts start from zero.
    void init()
    {
        PasswordVault::Remove(FB::TokenStorageKey);
        Platform::LocalSettings::Current().Remove(FB::TokenStorageKey);
        m_graph.ClearRequests();
    }

    // Compares the whole encoded address, so the order of the parameters counts too. The space
    // between the scopes becomes %20, while the comma and the colon and slashes of the redirect
    // address stay as they are.
    void loginAddressKeepsFixedPathAndQuery()
    {
        QCOMPARE(FB::WebRedirectUrl().toString(), kRedirect);
        QCOMPARE(FB::LoginAddress("123456789012345").toString(QUrl::FullyEncoded),
                 QString("https://dialog.example/dialog/oauth?client_id=123456789012345&redirect_uri=" + kRedirect
                         + "&scope=public_profile,%20user_posts&display=popup&response_type=token"));
    }

    void classifyNavigation_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<Nav>("expected");
        QTest::newRow("token") << kRedirect + "#access_token=AAA&expires_in=5183999" << Nav::Token;
        QTest::newRow("token, more after") << kRedirect + "#access_token=AAA&expires_in=1&data_access_expiration_time=9&state=x" << Nav::Token;
        // Host names do not depend on case, and QUrl turns them into lower case.
        QTest::newRow("upper-case host") << "https://DIALOG.example/connect/login_success.html#access_token=AAA" << Nav::Token;
        // A refusal arrives in the query, a token in the fragment after the #. The fragment here
        // holds no token and must not confuse the result.
        QTest::newRow("denied") << kRedirect + "?error=access_denied&error_code=200&error_reason=user_denied#_=_" << Nav::Denied;
        // The redirect address appears as a parameter of another page, so a search for it anywhere
        // in the address would end the login too early.
        QTest::newRow("dialog page") << "https://dialog.example/dialog/oauth?client_id=1&redirect_uri=" + kRedirect << Nav::Other;
        QTest::newRow("redirect, nothing") << kRedirect << Nav::Other;
        // The token counts only in the fragment, even on the right page.
        QTest::newRow("token in the query") << kRedirect + "?access_token=AAA" << Nav::Other;
        // The host begins with the expected name but goes on, so hosts must be compared whole and
        // not by their beginning.
        QTest::newRow("forged host") << "https://dialog.example.evil.test/connect/login_success.html#access_token=AAA" << Nav::Other;
        QTest::newRow("forged host, denied") << "https://evil.test/connect/login_success.html?error=access_denied" << Nav::Other;
        // What stands before the @ is user info; the host is the part after it.
        QTest::newRow("user info") << "https://dialog.example@evil.test/connect/login_success.html#access_token=AAA" << Nav::Other;
        // This row and the next two each change one part, the scheme, the port or the path, and
        // each change alone is enough to make it another page.
        QTest::newRow("http") << "http://dialog.example/connect/login_success.html#access_token=AAA" << Nav::Other;
        QTest::newRow("other port") << "https://dialog.example:8443/connect/login_success.html#access_token=AAA" << Nav::Other;
        QTest::newRow("other path") << "https://dialog.example/connect/login_success.html.evil#access_token=AAA" << Nav::Other;
        // With %23 for the # the text stays inside the query, so this address has no fragment at
        // all.
        QTest::newRow("token in another page's query") << "https://evil.test/?next=" + kRedirect + "%23access_token%3DAAA" << Nav::Other;
    }
    void classifyNavigation()
    {
        QFETCH(QString, address);
        QFETCH(Nav, expected);
        QCOMPARE(FB::ClassifyNavigation(QUrl(address)), expected);
    }

    void parseAuthenticationResult_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("token");
        QTest::newRow("token") << kRedirect + "#access_token=EAAshort&expires_in=5183999" << "EAAshort";
        // The value must end at the next &. The later long_lived_token and the second expires_in
        // must not change what is found.
        QTest::newRow("parameters after the token") << kRedirect + "#access_token=EAAshort&expires_in=6180&long_lived_token=x&expires_in=7"
                                                    << "EAAshort";
        QTest::newRow("token last") << kRedirect + "#expires_in=6180&access_token=EAAshort" << "EAAshort";
        // Percent codes are decoded: %2B becomes + and %3D becomes =, giving "EAA+short=".
        QTest::newRow("encoded") << kRedirect + "#access_token=EAA%2Bshort%3D&expires_in=1" << "EAA+short=";
        QTest::newRow("forged host") << "https://evil.test/connect/login_success.html#access_token=EAAshort&expires_in=1" << "";
        QTest::newRow("no token") << kRedirect + "#expires_in=1" << "";
        QTest::newRow("denied") << kRedirect + "?error=access_denied" << "";
    }
    void parseAuthenticationResult()
    {
        QFETCH(QString, address);
        QFETCH(QString, token);
        // The expected value is always wrapped, so a result of std::nullopt would fail each row,
        // those without a token included.
        QCOMPARE(FB::ParseAuthenticationResult(address), std::optional<QString>(token));
    }

    // The + in the short token has to be sent as %2B, because a bare + in a query is often read as
    // a space. The rest of the target fixes the names and the order of the parameters.
    void exchangeForLongToken()
    {
        m_graph.RouteFixture("/oauth/access_token", "feeds/fb-token.json", "application/json");
        const std::optional<QString> token = TestSupport::Await(FB::GetLongDurationToken("EAA+short", "123456789012345", "0123abcd"));
        QCOMPARE(token, std::optional<QString>("EAAlongLivedToken123"));
        QCOMPARE(m_graph.Requests().size(), 1);
        QCOMPARE(m_graph.Requests()[0].Target,
                 QByteArray("/oauth/access_token?client_id=123456789012345&client_secret=0123abcd"
                            "&grant_type=fb_exchange_token&fb_exchange_token=EAA%2Bshort"));
    }

    void exchangeFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // The bodies are wrapped in QByteArray because a bare literal would be stored as a
        // QString, which does not fit the column's type.
        QTest::newRow("no access_token") << 200 << QByteArray(R"({"token_type": "bearer", "expires_in": 5183944})");
        // A token made of spaces only counts as none.
        QTest::newRow("blank access_token") << 200 << QByteArray(R"({"access_token": "  "})");
        // The status decides before the body: this body holds a usable token and still gives
        // nothing.
        QTest::newRow("failure status") << 400 << QByteArray(R"({"access_token": "EAAlong"})");
        QTest::newRow("not JSON") << 200 << QByteArray("access_token=EAAlong&expires=1");
    }
    void exchangeFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        m_graph.Route("/oauth/access_token", status, body, "application/json");
        QCOMPARE(TestSupport::Await(FB::GetLongDurationToken("EAAshort", "1", "2")), std::nullopt);
    }

    // The secret and the tokens go over https only. A plain http address elsewhere than this
    // machine is refused before anything is sent: a proxy on loopback, which every request
    // would pass through, sees none.
    void plainHttpAddressesSendNothing_data()
    {
        // Each row has one plain address and one https address, so each of the two is shown to
        // stop the login by itself.
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("graph");
        QTest::newRow("graph over http") << "https://dialog.example" << "http://graph.example";
        QTest::newRow("dialog over http") << "http://dialog.example" << "https://graph.example";
    }
    void plainHttpAddressesSendNothing()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, graph);
        TestSupport::FakeHttpServer proxy;
        // The application proxy holds for the whole process, so it is taken away again below,
        // before other tests need the local servers.
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", proxy.Port()));
        SetForTesting("FacebookDialogBaseUrl", dialog);
        SetForTesting("FacebookGraphBaseUrl", graph);
        const bool graphInClear = graph.startsWith("http:");
        if (graphInClear) {
            QCOMPARE(TestSupport::Await(FB::GetLongDurationToken("EAAshort", "123456789012345", "0123abcd")), std::nullopt);
            // Wall posts need a stored token. With one in place, the missing request can only be
            // due to the plain address, and the caller gets a single status entry instead of
            // posts.
            QCOMPARE(PasswordVault::Add(FB::TokenStorageKey, "EAAstored"), PasswordVault::Status::Ok);
            const auto posts = TestSupport::Await(FB::GetFacebookWallPosts());
            QCOMPARE(posts.size(), 1);
            QCOMPARE(posts[0].Story, FB::StatusStory);
        }
        // The login ends logged out without showing the dialog.
        QCOMPARE(PasswordVault::Add(FB::TokenStorageKey, "EAAprevious"), PasswordVault::Status::Ok);
        TestSupport::Await(FB::Login("123456789012345", "0123abcd"));
        QVERIFY(!FB::IsUserLoggedIn());
        // The proxy and addresses are put back before the last two checks, because a failing check
        // leaves the function at once.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        SetForTesting("FacebookDialogBaseUrl", "https://dialog.example/");
        SetForTesting("FacebookGraphBaseUrl", m_graph.Url("").toString());
        // On failure the message names the first request that got through. The condition keeps [0]
        // from being read on an empty list.
        QVERIFY2(proxy.Requests().isEmpty(), proxy.Requests().isEmpty() ? "" : proxy.Requests()[0].Target.constData());
        QVERIFY(m_graph.Requests().isEmpty());
    }

    // An older version kept the token in the settings container: it moves to the locker once.
    void plainTokenMovesToTheLocker()
    {
        auto& settings = Platform::LocalSettings::Current();
        settings.Insert(FB::TokenStorageKey, Platform::PropertyValue::FromString("EAAplain"));
        // Asking whether the user is logged in is what sets off the move, so this line must come
        // before the checks on both stores.
        QVERIFY(FB::IsUserLoggedIn());
        QVERIFY(!settings.HasKey(FB::TokenStorageKey));
        const PasswordVault::Lookup stored = PasswordVault::Retrieve(FB::TokenStorageKey);
        QCOMPARE(stored.Result, PasswordVault::Status::Ok);
        QCOMPARE(stored.Password, QString("EAAplain"));
        QCOMPARE(FB::GetSavedFbToken(), std::optional<QString>("EAAplain"));
    }

    // The locker's own token is newer than one left in the settings: it stays, the plain one goes.
    void lockerTokenWinsOverPlain()
    {
        auto& settings = Platform::LocalSettings::Current();
        QCOMPARE(PasswordVault::Add(FB::TokenStorageKey, "EAAnew"), PasswordVault::Status::Ok);
        settings.Insert(FB::TokenStorageKey, Platform::PropertyValue::FromString("EAAold"));
        // Here reading the token, not the logged-in question, does the clearing up: both ways in
        // deal with a token left in the settings.
        QCOMPARE(FB::GetSavedFbToken(), std::optional<QString>("EAAnew"));
        QVERIFY(!settings.HasKey(FB::TokenStorageKey));
    }

    // Three spaces are not a token: the entry is removed from the settings, and nothing is written
    // to the locker.
    void blankPlainTokenIsDropped()
    {
        auto& settings = Platform::LocalSettings::Current();
        settings.Insert(FB::TokenStorageKey, Platform::PropertyValue::FromString("   "));
        QVERIFY(!FB::IsUserLoggedIn());
        QVERIFY(!settings.HasKey(FB::TokenStorageKey));
        QCOMPARE(PasswordVault::Retrieve(FB::TokenStorageKey).Result, PasswordVault::Status::NotFound);
    }

    // The run-time switch makes the app behave as a build without the web view.
    void loginUnavailableWhenSwitchedOff()
    {
        qputenv("VELMORA_NO_WEB_LOGIN", "1");
        QVERIFY(!FB::IsLoginAvailable());
        // The reason names the variable, so that whoever reads it can tell what switched the login
        // off.
        QVERIFY(FB::LoginUnavailableReason().contains("VELMORA_NO_WEB_LOGIN"));
        // What the settings view binds its login command to.
        QQmlEngine engine;
        QQmlComponent component(&engine);
        // The component is built from text and copies both values of the QML type into its own
        // properties, where the test can read them.
        component.setData("import QtQuick\nimport Velmora\nQtObject { property bool available: FacebookLoginState.loginAvailable;"
                          " property string reason: FacebookLoginState.loginUnavailableReason }", QUrl());
        std::unique_ptr<QObject> bound(component.create());
        // create() gives null when the text does not compile or an import is not found;
        // errorString() then says why.
        QVERIFY2(bound, qPrintable(component.errorString()));
        QCOMPARE(bound->property("available").toBool(), false);
        QCOMPARE(bound->property("reason").toString(), FB::LoginUnavailableReason());
        // The login then ends logged out at once, with no page shown.
        QCOMPARE(PasswordVault::Add(FB::TokenStorageKey, "EAAprevious"), PasswordVault::Status::Ok);
        TestSupport::Await(FB::Login("1", "2"));
        QVERIFY(!FB::IsUserLoggedIn());
        QVERIFY(m_graph.Requests().isEmpty());
        // The variable holds for the whole process. Left set, it would make the web view tests
        // further down skip themselves.
        qunsetenv("VELMORA_NO_WEB_LOGIN");
    }

    // Without the dialog's address there is nothing to show: the login ends logged out.
    void loginWithoutAddresses()
    {
        QCOMPARE(PasswordVault::Add(FB::TokenStorageKey, "EAAprevious"), PasswordVault::Status::Ok);
        SetForTesting("FacebookDialogBaseUrl", "");
        TestSupport::Await(FB::Login("1", "2"));
        SetForTesting("FacebookDialogBaseUrl", "https://dialog.example/");
        QVERIFY(!FB::IsUserLoggedIn());
    }

    // The whole login through the web view: the dialog redirects to the redirect page with the
    // token (other parameters after it), the token is exchanged and the long one kept.
    void loginThroughTheDialog_data()
    {
        QTest::addColumn<QByteArray>("redirect");      // where the dialog sends the browser
        QTest::addColumn<bool>("loggedIn");
        // Only path and fragment are given, because the server's port is known only once the test
        // has started it. The state parameter stands after the token to show that it is cut off.
        QTest::newRow("token") << QByteArray("/connect/login_success.html#access_token=EAAshort&expires_in=5183999&state=abc") << true;
        QTest::newRow("cancelled") << QByteArray("/connect/login_success.html?error=access_denied&error_code=200&error_reason=user_denied#_=_")
                                   << false;
    }
    void loginThroughTheDialog()
    {
        QFETCH(QByteArray, redirect);
        QFETCH(bool, loggedIn);
        // Builds or runs without the web view cannot show the dialog, so the test is skipped with
        // the reason.
        if (!FB::IsLoginAvailable()) QSKIP(qPrintable(FB::LoginUnavailableReason()));
        QCOMPARE(PasswordVault::Add(FB::TokenStorageKey, "EAAprevious"), PasswordVault::Status::Ok);
        QQuickWindow* window = showWindow();
        QVERIFY(window);
        TestSupport::FakeHttpServer dialog;
        routeDialog(dialog, dialog.Url(QString::fromLatin1(redirect)).toString().toLatin1());
        m_graph.RouteFixture("/oauth/access_token", "feeds/fb-token.json", "application/json");
        // This address is plain http, which is accepted here because the server runs on this
        // machine.
        SetForTesting("FacebookDialogBaseUrl", dialog.Url("").toString());
        TestSupport::Await(FB::Login("123456789012345", "0123abcd"), 60000);
        SetForTesting("FacebookDialogBaseUrl", "https://dialog.example/");
        // The popup may be gone or merely hidden after the login; both count as closed.
        QVERIFY(!window->findChild<QQuickItem*>("WebLoginPopup") || !window->findChild<QQuickItem*>("WebLoginPopup")->isVisible());
        QCOMPARE(FB::IsUserLoggedIn(), loggedIn);
        if (loggedIn) {
            // The stored token is the long one from the fixture, not the EAAshort that the
            // redirect carried.
            QCOMPARE(PasswordVault::Retrieve(FB::TokenStorageKey).Password, QString("EAAlongLivedToken123"));
            QCOMPARE(m_graph.Requests().size(), 1);
            // The target ends right after EAAshort, so neither expires_in nor state was taken for
            // part of the token.
            QVERIFY(m_graph.Requests()[0].Target.endsWith("&fb_exchange_token=EAAshort"));
        } else {
            // A cancelled dialog ends the login before any exchange, and the earlier token is gone
            // as well.
            QVERIFY(m_graph.Requests().isEmpty());
        }
        QVERIFY(!Platform::LocalSettings::Current().HasKey(FB::TokenStorageKey));
    }

    // A redirect page on another host is not the end of the login: the popup stays until closed.
    void forgedRedirectRefused()
    {
        if (!FB::IsLoginAvailable()) QSKIP(qPrintable(FB::LoginUnavailableReason()));
        QQuickWindow* window = showWindow();
        QVERIFY(window);
        TestSupport::FakeHttpServer dialog;
        // "localhost" is another host than the dialog's 127.0.0.1.
        routeDialog(dialog, "http://localhost:" + QByteArray::number(dialog.Port())
                                + "/connect/login_success.html#access_token=EAAforged&expires_in=1");
        // The exchange is made ready to succeed, so that a login wrongly ended by this page would
        // show as a request and a stored token.
        m_graph.RouteFixture("/oauth/access_token", "feeds/fb-token.json", "application/json");
        SetForTesting("FacebookDialogBaseUrl", dialog.Url("").toString());
        bool finished = false;
        // The login runs beside the test instead of being awaited, so its state can be looked at
        // midway. The lambda has a name because the coroutine uses its captures through the lambda
        // object, which must live until the login has ended.
        auto login = [&]() -> QCoro::Task<> {
            co_await FB::Login("1", "2");
            finished = true;
        };
        QCoro::Task<> running = login();
        // Tells when the browser has asked for the redirect page. Browsers do not send the
        // fragment, so the path is all that can be matched.
        auto landed = [&] {
            for (const auto& r : dialog.Requests())
                if (r.Target.startsWith("/connect/login_success.html")) return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(landed(), 30000);
        // Gives a login that took this page for its end the time to finish, so that the next check
        // would notice.
        QTest::qWait(500);
        QVERIFY(!finished);
        QQuickItem* popup = window->findChild<QQuickItem*>("WebLoginPopup");
        QVERIFY(popup && popup->isVisible());
        // Emits the popup's signal as closing it would, which is what ends the waiting login.
        QMetaObject::invokeMethod(popup, "closeRequested");
        QTRY_VERIFY(finished);
        SetForTesting("FacebookDialogBaseUrl", "https://dialog.example/");
        QVERIFY(!FB::IsUserLoggedIn());
        QVERIFY(m_graph.Requests().isEmpty());
    }

private:
    // The engine and its window are made on the first call and used again after that. The result
    // is null when the QML gave no window, so callers check it. The engine owns the window.
    QQuickWindow* showWindow()
    {
        if (!m_engine) {
            m_engine = std::make_unique<QQmlApplicationEngine>();
            m_engine->loadData("import QtQuick\nimport QtQuick.Window\nWindow { width: 800; height: 600; visible: true }");
        }
        auto* window = m_engine->rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(m_engine->rootObjects().first());
        if (window) window->requestActivate();
        return window;
    }
    // Plays the dialog: its address answers at once with a redirect to location, and the success
    // page is served by the same server. A browser keeps the fragment of a Location header, which
    // is how the token reaches the page's address.
    static void routeDialog(TestSupport::FakeHttpServer& dialog, const QByteArray& location)
    {
        TestSupport::FakeHttpServer::Reply toRedirect;
        toRedirect.Status = 302;
        toRedirect.Headers = {{"Location", location}};
        dialog.Route("/dialog/oauth", toRedirect);
        dialog.Route("/connect/login_success.html", 200, "<html><body>Success</body></html>", "text/html");
    }

    // Lives as long as the test object, so the graph address in the settings stays valid through
    // the tests.
    TestSupport::FakeHttpServer m_graph;
    // Empty until showWindow() is first called, so tests that need no window do not create it.
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};

// Used in place of QTEST_MAIN, which makes the test object without arguments and so could not give
// the constructor its service.
VELMORA_SECRET_SERVICE_TEST_MAIN(tst_FacebookLogin)
#include "tst_FacebookLogin.moc"
