// The status line of the alarms list asks the background agent on the session bus: allowed while
// an agent answers, not allowed otherwise. Runs against a private bus daemon.
#include "AlarmViewsTestUtil.h"
#include "Platform/AgentClient.h"
#include "Velmora/Views/SubViews/ManageAlarms.h"

#include <QColor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>

using namespace AlarmViewsTest;
using Velmora::Views::SubViews::ManageAlarms;

namespace {
const QDateTime kNow(QDate(2026, 3, 10), QTime(8, 0, 0));

ManageAlarms* openList(World& w)
{
    auto* view = w.load<ManageAlarms>("qrc:/Velmora/Views/SubViews/ManageAlarms.qml");
    if (view && !QTest::qWaitFor([&] { return view->IsLoaded(); }, 20000)) return nullptr;
    return view;
}
} // namespace

class TestAgentStatus : public QObject {
    Q_OBJECT
    QProcess m_bus;
    QString m_address;
private slots:
    void initTestCase()
    {
        // A private session bus for this process only (set before the first use of the bus).
        m_bus.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
        if (!m_bus.waitForStarted(10000)) QSKIP("no dbus-daemon");
        QTRY_VERIFY_WITH_TIMEOUT(m_bus.canReadLine(), 10000);
        m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
        QVERIFY(QDBusConnection::sessionBus().isConnected());
    }
    void cleanupTestCase()
    {
        m_bus.terminate();
        m_bus.waitForFinished(5000);
    }

    void noAgentIsNotAllowed()
    {
        World w(kNow);
        ManageAlarms* view = openList(w);
        QVERIFY(view);
        QCOMPARE(get(view, "DefaultAlarmStatusMsg", "text").toString(), res("LblDefaultAlarmNotAllowed"));
        QCOMPARE(get(view, "TbDefaultAlarmStatusTextBlock", "fontWeight").toInt(), 600);
        QCOMPARE(get(view, "TbDefaultAlarmStatusTextBlock", "foreground").value<QColor>(), QColor(Qt::red));
        QVERIFY(get(view, "TbDefaultAlarmStatusTextBlock", "visible").toBool());
    }

    void answeringAgentIsAllowed()
    {
        // Something owns the agent's name on the bus and answers pings.
        QDBusConnection agent = QDBusConnection::connectToBus(m_address, QStringLiteral("fake-agent"));
        QVERIFY(agent.isConnected());
        QVERIFY(agent.registerService(QLatin1String(Platform::AgentClient::AgentService)));
        World w(kNow);
        ManageAlarms* view = openList(w);
        QVERIFY(view);
        QCOMPARE(get(view, "DefaultAlarmStatusMsg", "text").toString(), res("LblDefaultAlarmWithoutWakeUp"));
        QVERIFY(get(view, "TbDefaultAlarmStatusTextBlock", "fontWeight").toInt() != 600);
        agent.unregisterService(QLatin1String(Platform::AgentClient::AgentService));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-agent"));
    }
};

QTEST_MAIN(TestAgentStatus)
#include "tst_AgentStatus.moc"
