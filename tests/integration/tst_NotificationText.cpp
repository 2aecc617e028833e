// Alarm texts reach the notification server as typed: escaped in the body only where the server
// reads markup, the summary on one line and escaped only for a server that reads markup in it.
// Runs against a fake server that advertises "body-markup" when VELMORA_FAKE_BODY_MARKUP=1, and
// not otherwise, and names itself VELMORA_FAKE_SERVER_NAME ("dunst" reads summary markup).
#include "Notifications/ToastManager.h"
#include "Platform/AgentClient.h"
#include "Platform/AppData.h"
#include "Platform/ToastNotifier.h"
#include "FakeNotificationServer.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDir>
#include <QUrl>
#include <QXmlStreamReader>
#include <QtTest>
#include <csignal>

using TestSupport::FakeNotificationServer;
using TestSupport::NotifyCall;

namespace {
// What a server that reads markup shows of a text, and whether the markup holds any element
// (a link among them). Malformed markup shows nothing.
struct Shown {
    QString Text;
    bool HasElement = false;
    bool Valid = true;
};
Shown asMarkup(const QString& markup)
{
    Shown out;
    QXmlStreamReader r("<markup>" + markup + "</markup>");
    r.readNext();   // start of document
    r.readNext();   // <markup>
    while (!r.atEnd()) {
        r.readNext();
        if (r.isCharacters()) out.Text += r.text();
        if (r.isStartElement()) out.HasElement = true;
    }
    out.Valid = !r.hasError();
    return out;
}
} // namespace

class TestNotificationText : public QObject {
    Q_OBJECT
    FakeNotificationServer m_server;

private slots:
    void initTestCase()
    {
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        m_server.Markup = qEnvironmentVariable("VELMORA_FAKE_BODY_MARKUP") == QLatin1String("1");
        if (qEnvironmentVariableIsSet("VELMORA_FAKE_SERVER_NAME")) m_server.ServerName = qEnvironmentVariable("VELMORA_FAKE_SERVER_NAME");
        QDir(Platform::AppData::RootFolder()).removeRecursively();
        QVERIFY(QDBusConnection::sessionBus().registerObject("/org/freedesktop/Notifications", &m_server, QDBusConnection::ExportScriptableSlots));
        QVERIFY(QDBusConnection::sessionBus().registerService("org.freedesktop.Notifications"));
    }

    void textsArriveAsTyped_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("summary");   // what the server is to receive
        QTest::addColumn<QString>("bodyPlain");
        QTest::addColumn<QString>("bodyMarkup");
        QTest::newRow("ampersand and tags") << "Tom & Jerry <b>wake</b>" << "<Gym> & <a href=\"file:///etc/passwd\">x</a>"
                                            << "Tom & Jerry <b>wake</b>" << "<Gym> & <a href=\"file:///etc/passwd\">x</a>"
                                            << "&lt;Gym&gt; &amp; &lt;a href=\"file:///etc/passwd\"&gt;x&lt;/a&gt;";
        QTest::newRow("placeholders") << "Meet {1} at {3}" << "{2} {1} {0}" << "Meet {1} at {3}" << "{2} {1} {0}" << "{2} {1} {0}";
        QTest::newRow("link in title") << "<b>x</b> &amp; <a href=\"file:///etc/passwd\">y</a>" << "body"
                                       << "<b>x</b> &amp; <a href=\"file:///etc/passwd\">y</a>" << "body" << "body";
        QTest::newRow("quotes in title") << "It's \"now\"" << "" << "It's \"now\"" << "" << "";
        QTest::newRow("newline in title") << "Wake\nup\tnow" << "two\nlines" << "Wake up now" << "two\nlines" << "two\nlines";
    }

    void textsArriveAsTyped()
    {
        QFETCH(QString, title);
        QFETCH(QString, body);
        QFETCH(QString, summary);
        QFETCH(QString, bodyPlain);
        QFETCH(QString, bodyMarkup);
        const int before = int(m_server.Calls.size());
        Notifications::ToastManager::CreateNewScheduledToastNotification("", QDateTime::currentDateTime().addSecs(1), title, body,
                                                                           "ms-appx:///Assets/Images/alarm.png",
                                                                           Notifications::SnoozeInterval::FiveMins, 1, "");
        QTRY_COMPARE_WITH_TIMEOUT(int(m_server.Calls.size()), before + 1, 20000);
        const NotifyCall c = m_server.Calls.last();
        // dunst reads the summary as markup: it is to show the title literally and hold no link.
        const bool summaryMarkup = m_server.ServerName == QLatin1String("dunst") && m_server.Markup;
        if (summaryMarkup) {
            const Shown shown = asMarkup(c.Summary);
            QVERIFY2(shown.Valid, qPrintable(c.Summary));
            QCOMPARE(shown.Text, summary);
            QVERIFY2(!shown.HasElement, qPrintable(c.Summary));
        } else {
            QCOMPARE(c.Summary, summary);
        }
        QVERIFY(!c.Summary.contains('\n'));
        QCOMPARE(c.Body, m_server.Markup ? bodyMarkup : bodyPlain);
        // The picture goes as a local file the server can open.
        const QString image = QUrl(c.Hints.value("image-path").toString()).toLocalFile();
        QVERIFY2(QFileInfo(image).isFile(), qPrintable(c.Hints.value("image-path").toString()));
        m_server.Invoke(c.Id, "dismiss");
        QTRY_VERIFY_WITH_TIMEOUT(Platform::ToastDeliveryStore::Active().isEmpty(), 10000);
    }

    // A toast whose picture file is gone still shows the default picture.
    void missingPictureFallsBackToTheDefault()
    {
        const int before = int(m_server.Calls.size());
        Notifications::ToastManager::CreateNewScheduledToastNotification("", QDateTime::currentDateTime().addSecs(1), "No picture", "",
                                                                           "ms-appdata:///local/Alarms/gone.png",
                                                                           Notifications::SnoozeInterval::FiveMins, 1, "");
        QTRY_COMPARE_WITH_TIMEOUT(int(m_server.Calls.size()), before + 1, 20000);
        const NotifyCall c = m_server.Calls.last();
        // Only the file name is compared, so the folder that holds the default picture does not
        // matter.
        QCOMPARE(QFileInfo(QUrl(c.Hints.value("image-path").toString()).toLocalFile()).fileName(), QStringLiteral("alarm.png"));
        m_server.Invoke(c.Id, "dismiss");
        QTRY_VERIFY_WITH_TIMEOUT(Platform::ToastDeliveryStore::Active().isEmpty(), 10000);
    }

    void cleanupTestCase()
    {
        QDBusReply<uint> pid = QDBusConnection::sessionBus().interface()->servicePid(Platform::AgentClient::AgentService);
        // The zero check matters: kill with pid 0 would send SIGTERM to the test's own process
        // group.
        if (pid.isValid() && pid.value()) ::kill(pid_t(pid.value()), SIGTERM);
    }
};

QTEST_GUILESS_MAIN(TestNotificationText)
#include "tst_NotificationText.moc"
