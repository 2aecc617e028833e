// The settings view's login command against a real Secret Service: it names the action it
// offers, logs out, and a login that does not complete leaves it as it was.
#include "../alarmviews/AlarmViewsTestUtil.h"
#include "FBApi/FB.h"
#include "Platform/PasswordVault.h"
#include "Platform/ServiceSettings.h"
#include "SecretService.h"
#include "Velmora/Views/SubViews/AppSettings.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <cstdio>

using namespace AlarmViewsTest;
using FBApi::FB;
using Platform::PasswordVault;
using Velmora::Views::SubViews::AppSettings;

namespace {

// A fixed moment, so the result does not depend on the day the test runs.
const QDateTime kNow(QDate(2026, 3, 10), QTime(8, 0, 0));

// Returns null both when the view cannot be loaded and when it does not report itself loaded
// within 10 seconds; callers check the pointer before they use it.
AppSettings* open(World& w)
{
    auto* view = w.load<AppSettings>("qrc:/Velmora/Views/SubViews/AppSettings.qml");
    if (view && !QTest::qWaitFor([&] { return view->IsLoaded(); }, 10000)) return nullptr;
    return view;
}

} // namespace

// The token in the vault decides which action the button offers, so each test sets or clears it
// before it opens the view. Both then press the button, wait for FacebookFinished and check the
// login state together with the button's text.
class tst_SettingsLogin : public QObject {
    Q_OBJECT
public:
    // The service is not used here, but taking it as a parameter means the test object cannot be
    // built before one exists.
    explicit tst_SettingsLogin(TestSupport::PrivateSecretService&) {}

private slots:
    void init()
    {
        // Runs before each test, so a token or setting left by one does not decide the next.
        Platform::ServiceSettings::ClearForTesting();
        PasswordVault::Remove(FB::TokenStorageKey);
    }

    void logoutWhileLoggedIn()
    {
        QCOMPARE(PasswordVault::Add(FB::TokenStorageKey, QStringLiteral("long-token")), PasswordVault::Status::Ok);
        World w(kNow);
        AppSettings* view = open(w);
        QVERIFY(view);
        QCOMPARE(get(view, "BtnFacebook", "text").toString(), AppSettings::LogoutText);
        QSignalSpy finished(view, &AppSettings::FacebookFinished);
        view->BtnFacebook_OnClick();
        // The signal may come during the click or later. Waiting alone would miss one already sent
        // and run into the timeout.
        QVERIFY(finished.count() == 1 || finished.wait(10000));
        QVERIFY(!FB::IsUserLoggedIn());
        QCOMPARE(get(view, "BtnFacebook", "text").toString(), AppSettings::LoginText);
    }

    // Without the sign-in service's addresses the login ends logged out: the button stays.
    void loginThatDoesNotCompleteLeavesTheButton()
    {
        World w(kNow);
        AppSettings* view = open(w);
        QVERIFY(view);
        QCOMPARE(get(view, "BtnFacebook", "text").toString(), AppSettings::LoginText);
        QSignalSpy finished(view, &AppSettings::FacebookFinished);
        view->BtnFacebook_OnClick();
        QVERIFY(finished.count() == 1 || finished.wait(10000));
        QVERIFY(!FB::IsUserLoggedIn());
        QCOMPARE(get(view, "BtnFacebook", "text").toString(), AppSettings::LoginText);
    }

};

VELMORA_SECRET_SERVICE_TEST_MAIN(tst_SettingsLogin)
#include "tst_SettingsLogin.moc"
