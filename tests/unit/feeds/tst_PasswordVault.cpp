// The credential locker on a real Secret Service (GNOME Keyring on a private bus).
#include "FBApi/FB.h"
#include "Platform/LocalSettings.h"
#include "Platform/PasswordVault.h"
#include "SecretService.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QtTest>
#include <cstdio>

using Platform::PasswordVault;
using Status = Platform::PasswordVault::Status;

class tst_PasswordVault : public QObject {
    Q_OBJECT
public:
    explicit tst_PasswordVault(TestSupport::PrivateSecretService& secrets) : m_secrets(secrets) {}

private slots:
    void init()
    {
        // The status is ignored on purpose: NotFound is as good as Ok here, since the aim is just
        // that no entry remains.
        PasswordVault::Remove(QStringLiteral("FBTOKEN"));
        Platform::LocalSettings::Current().Remove(QStringLiteral("FBTOKEN"));
    }

    void addRetrieveRemove()
    {
        QCOMPARE(PasswordVault::Retrieve("FBTOKEN").Result, Status::NotFound);
        QCOMPARE(PasswordVault::Add("FBTOKEN", "first"), Status::Ok);
        // Adding under an existing key replaces the value and is no error. The single Remove below
        // then leaves nothing behind, not even "first".
        QCOMPARE(PasswordVault::Add("FBTOKEN", "second"), Status::Ok);
        const PasswordVault::Lookup found = PasswordVault::Retrieve("FBTOKEN");
        QCOMPARE(found.Result, Status::Ok);
        QCOMPARE(found.Password, QString("second"));
        QCOMPARE(PasswordVault::Retrieve("OTHER").Result, Status::NotFound);
        QCOMPARE(PasswordVault::Remove("FBTOKEN"), Status::Ok);
        QCOMPARE(PasswordVault::Retrieve("FBTOKEN").Result, Status::NotFound);
        QVERIFY(!Platform::LocalSettings::Current().HasKey("FBTOKEN"));
    }

    // The entry is the keyring's, under the app's service name: another client finds it there.
    void keptInTheKeyring()
    {
        QCOMPARE(PasswordVault::Add("FBTOKEN", "in-the-keyring"), Status::Ok);
        // A separate process has its own bus connection, so it can find only what the keyring
        // holds, not something cached in this process.
        QProcess gdbus;
        gdbus.start("gdbus", {"call", "--session", "--dest", "org.freedesktop.secrets", "--object-path",
                              "/org/freedesktop/secrets", "--method", "org.freedesktop.Secret.Service.SearchItems",
                              "{'server': '" + PasswordVault::Service() + "', 'user': 'FBTOKEN'}"});
        QVERIFY(gdbus.waitForFinished(10000));
        const QByteArray out = gdbus.readAllStandardOutput();
        // The path of a found item names the collection it lies in; an empty search result has no
        // such path.
        QVERIFY2(out.contains("/collection/login/"), out.constData());
    }

    void userWithTokenIsLoggedIn()
    {
        QVERIFY(!FBApi::FB::IsUserLoggedIn());
        QCOMPARE(PasswordVault::Add("FBTOKEN", "EAAtoken"), Status::Ok);
        QVERIFY(FBApi::FB::IsUserLoggedIn());
        FBApi::FB::Logout();
        QVERIFY(!FBApi::FB::IsUserLoggedIn());
        QCOMPARE(PasswordVault::Retrieve("FBTOKEN").Result, Status::NotFound);
    }

    // A keyring that takes no call any more (stopped, its name still on the bus): each call gives
    // up after the time-out, well before the bus's own 25 s, and says the locker is unavailable.
    void silentKeyringIsGivenUp()
    {
        QCOMPARE(PasswordVault::Add("FBTOKEN", "before"), Status::Ok);
        PasswordVault::SetTimeoutForTesting(500);
        QVERIFY(m_secrets.FreezeKeyring());
        QElapsedTimer took;
        took.start();
        const PasswordVault::Lookup found = PasswordVault::Retrieve("FBTOKEN");
        const bool loggedIn = FBApi::FB::IsUserLoggedIn();
        const qint64 ms = took.elapsed();
        QVERIFY(m_secrets.ThawKeyring());
        PasswordVault::SetTimeoutForTesting(0);
        QCOMPARE(found.Result, Status::Unavailable);
        QVERIFY(found.Password.isEmpty());
        QVERIFY(!loggedIn);
        QVERIFY2(ms < 10000, qPrintable(QString::number(ms)));
        // Answering again, it is used again.
        QTRY_COMPARE_WITH_TIMEOUT(PasswordVault::Retrieve("FBTOKEN").Password, QString("before"), 15000);
    }

    // Runs last: the keyring goes away. Nothing is kept, nothing falls back to the settings, and
    // a token an older version left in the settings stays there (nowhere to move it).
    void withoutSecretService()
    {
        QVERIFY(m_secrets.StopKeyring());
        QCOMPARE(PasswordVault::Add("FBTOKEN", "lost"), Status::Unavailable);
        // Unavailable is distinct from NotFound, so a caller can tell a missing service from a
        // missing token.
        QCOMPARE(PasswordVault::Retrieve("FBTOKEN").Result, Status::Unavailable);
        QVERIFY(!Platform::LocalSettings::Current().HasKey("FBTOKEN"));
        QVERIFY(!FBApi::FB::IsUserLoggedIn());

        Platform::LocalSettings::Current().Insert("FBTOKEN", Platform::PropertyValue::FromString("EAAold"));
        QCOMPARE(FBApi::FB::GetSavedFbToken(), std::optional<QString>("EAAold"));
        // Reading must leave the settings entry alone: with the vault unavailable, removing it
        // would lose the only copy.
        QCOMPARE(Platform::LocalSettings::Current().At("FBTOKEN").GetString(), QString("EAAold"));
        // Logout clears the settings entry too, even though the keyring cannot be reached.
        FBApi::FB::Logout();
        QVERIFY(!Platform::LocalSettings::Current().HasKey("FBTOKEN"));
    }

private:
    // Not owned; the object passed to the constructor must outlive the test.
    TestSupport::PrivateSecretService& m_secrets;
};

// The class has no default constructor, which QTEST_MAIN would need.
VELMORA_SECRET_SERVICE_TEST_MAIN(tst_PasswordVault)
#include "tst_PasswordVault.moc"
