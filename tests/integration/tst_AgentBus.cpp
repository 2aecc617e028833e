// velmora-agent on a private session bus, activated for real, against a fake notification server.
#include "Notifications/ToastManager.h"
#include "Platform/AgentClient.h"
#include "Platform/AppData.h"
#include "Platform/LocalSettings.h"
#include "Platform/ToastNotifier.h"
#include "Platform/TileUpdater.h"
#include "Platform/BackgroundTask.h"
#include "Velmora/Views/MainPage_BgndTasks.h"
#include "FakeNotificationServer.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDir>
#include <QProcess>
#include <QtTest>
#include <algorithm>
#include <csignal>

using namespace Platform;

namespace {

using TestSupport::FakeNotificationServer;
using TestSupport::NotifyCall;

// Asks the agent through the standard Properties interface and unwraps the variant in the reply.
// An error reply or a 10 s timeout gives an invalid QVariant, which the callers' conversions turn
// into 0, false or an empty string.
QVariant agentProperty(const QString& name)
{
    QDBusMessage m = QDBusMessage::createMethodCall(AgentClient::AgentService, AgentClient::AgentPath, "org.freedesktop.DBus.Properties", "Get");
    m << QString(AgentClient::AgentInterface) << name;
    const QDBusMessage r = QDBusConnection::sessionBus().call(m, QDBus::Block, 10000);
    if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty()) return {};
    return r.arguments().first().value<QDBusVariant>().variant();
}

// The agent's current time (its test clock may run ahead of the wall clock).
QDateTime advanceAgent(qint64 seconds)
{
    // Advances add up over the run, and an argument of 0 simply reads the agent's clock. If the
    // call fails the result is an invalid QDateTime.
    QDBusMessage m = QDBusMessage::createMethodCall(AgentClient::AgentService, AgentClient::AgentPath, AgentClient::AgentInterface, "TestAdvanceTime");
    m << seconds;
    const QDBusMessage r = QDBusConnection::sessionBus().call(m, QDBus::Block, 10000);
    if (r.type() != QDBusMessage::ReplyMessage) return {};
    return QDateTime::fromString(r.arguments().first().toString(), Qt::ISODateWithMs);
}

// Returns 0 when nobody owns the service name. Callers must check for that before signalling,
// since kill() with pid 0 would hit the test's own process group.
uint agentPid()
{
    QDBusReply<uint> pid = QDBusConnection::sessionBus().interface()->servicePid(AgentClient::AgentService);
    return pid.isValid() ? pid.value() : 0;
}

// Asks the bus whether the name is owned, which does not activate the agent the way a method call
// to it could.
bool agentRunning() { return QDBusConnection::sessionBus().interface()->isServiceRegistered(AgentClient::AgentService); }

// Writes an alarm record under "RK" + id, the key the snooze test later expects to survive a
// dismissal. The title ends in the id, so tests can find the matching notification by its summary.
// The &, < and > in the texts show whether they arrive unchanged.
void putAlarm(const QString& id, const QDateTime& time, const QString& soundFile)
{
    CompositeValue c;
    c.Insert("IsOn", PropertyValue::FromBoolean(true));
    c.Insert("AlarmId", PropertyValue::FromString(id));
    c.Insert("AlarmTitle", PropertyValue::FromString("Wake & rise " + id));
    c.Insert("AlarmContent", PropertyValue::FromString("<Gym> at 8"));
    // This format has no milliseconds and no time zone, so the stored time is local and cut to
    // whole seconds.
    c.Insert("AlarmTime", PropertyValue::FromString(time.toString("MM/dd/yyyy HH:mm:ss")));
    c.Insert("SnoozeInterval", PropertyValue::FromInt32(5));
    c.Insert("AlarmSchedule", PropertyValue::FromString("Daily"));
    c.Insert("AlarmSoundFileName", PropertyValue::FromString(soundFile));
    c.Insert("AlarmToastSoundId", PropertyValue::FromInt32(1));
    c.Insert("AlarmSoundType", PropertyValue::FromString("CustomMusic"));
    c.Insert("AlarmImageSrc", PropertyValue::FromString("ms-appx:///Assets/Images/alarm.png"));
    c.Insert("AlarmRecurrenceType", PropertyValue::FromString("Repeating"));
    LocalSettings::Current().Insert("RK" + id, PropertyValue::FromComposite(c));
}

// A one-second 16-bit WAV tone written with plain Qt (no sox needed).
void writeWav(const QString& path)
{
    // As many samples as the rate means exactly one second, or 16000 bytes of PCM.
    const int rate = 8000, samples = rate;
    QByteArray pcm;
    for (int i = 0; i < samples; ++i) {
        const qint16 v = qint16(8000 * std::sin(2 * M_PI * 440 * i / rate));
        // WAV samples are little-endian, so the low byte goes first; u32 and u16 below do the same
        // for the header fields.
        pcm.append(char(v & 0xff)).append(char((v >> 8) & 0xff));
    }
    QByteArray h;
    auto u32 = [&](quint32 v) { for (int i = 0; i < 4; ++i) h.append(char((v >> (8 * i)) & 0xff)); };
    auto u16 = [&](quint16 v) { h.append(char(v & 0xff)).append(char(v >> 8)); };
    // The field order is fixed by the format: a 16-byte fmt chunk with PCM (1), one channel, 8000
    // samples/s, 16000 bytes/s, 2 bytes per frame and 16 bits. The RIFF size counts what follows
    // it, here 36 + 16000 = 16036.
    h.append("RIFF"); u32(36 + pcm.size()); h.append("WAVEfmt "); u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    h.append("data"); u32(pcm.size());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(h + pcm);
}

// Searches from the newest call back, so a toast that rang twice yields its latest copy. The
// pointer refers into s.Calls and may dangle once another call is recorded, so take what you need,
// such as Id, before waiting on the event loop. Returns null if there is no match.
const NotifyCall* lastFor(const FakeNotificationServer& s, const QString& summary)
{
    for (int i = s.Calls.size() - 1; i >= 0; --i) if (s.Calls[i].Summary == summary) return &s.Calls[i];
    return nullptr;
}

// Counts repeats as well, which is how the tests tell a second ring from the first.
int countFor(const FakeNotificationServer& s, const QString& summary)
{
    int n = 0;
    for (const auto& c : s.Calls) n += c.Summary == summary ? 1 : 0;
    return n;
}

// Waits until the process prints `line` (the stand-in app's progress reports).
bool waitForLine(QProcess& p, const QByteArray& line, int timeoutMs = 30000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        while (p.canReadLine()) {
            // Lines that do not match are read and dropped, so progress lines must be awaited in
            // the order the process prints them.
            if (p.readLine().trimmed() == line) return true;
        }
        // Checked only after the buffered lines have been read, so a line printed just before the
        // process ended is still found.
        if (p.state() != QProcess::Running) return false;
        // The lower bound of 1 keeps an expired deadline from passing 0 or a negative value, which
        // would mean waiting without limit. The upper bound has the process state looked at again
        // about once a second.
        p.waitForReadyRead(int(std::clamp<qint64>(deadline.remainingTime(), 1, 1000)));
    }
    return false;
}

} // namespace

// The tests run in declaration order and build on each other: they share one fake server, one data
// folder and one agent, whose clock keeps its lead from test to test until the agent is replaced.
// The snooze test, for instance, needs toast 41 still ringing from the delivery test. Each test
// that rings a toast and does not hand it on dismisses it and waits for the active store to empty.
class TestAgentBus : public QObject {
    Q_OBJECT
    FakeNotificationServer m_server;

private slots:
    // Clears the data folder so that nothing from an earlier run can ring, then puts the tone
    // where the toasts look for it. The server object is registered before its name, so whoever
    // sees the name can already call the object.
    void initTestCase()
    {
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        QDir(AppData::RootFolder()).removeRecursively();
        QDir().mkpath(AppData::LocalFolder() + "/Alarms");
        writeWav(AppData::LocalFolder() + "/Alarms/tone.wav");
        QVERIFY(QDBusConnection::sessionBus().registerObject("/org/freedesktop/Notifications", &m_server, QDBusConnection::ExportScriptableSlots));
        QVERIFY(QDBusConnection::sessionBus().registerService("org.freedesktop.Notifications"));
    }

    // A toast scheduled a few seconds ahead reaches the notification server with its texts and actions.
    void scheduledToastIsDelivered()
    {
        // The agent must not be running yet, otherwise the later check would not prove that the
        // schedule change activated it.
        QVERIFY(!agentRunning());
        // The record's own time lies in the past on purpose: the toast rings by the due time
        // passed to the toast manager below.
        putAlarm("41", QDateTime(QDate(2020, 1, 1), QTime(3, 0)), "tone.wav");
        const QDateTime due = QDateTime::currentDateTime().addSecs(3);
        Notifications::ToastManager::CreateNewScheduledToastNotification("41", due, "Wake & rise 41", "<Gym> at 8", "ms-appx:///Assets/Images/alarm.png",
                                                                           Notifications::SnoozeInterval::FiveMins, 1, "ms-appdata:///local/alarms/tone.wav");
        // The schedule change nudged the bus, which activated the agent.
        QTRY_VERIFY_WITH_TIMEOUT(agentRunning(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(lastFor(m_server, "Wake & rise 41") != nullptr, 20000);
        // Delivery may be late but not early; 50 ms is allowed for timer rounding.
        QVERIFY(QDateTime::currentDateTime() >= due.addMSecs(-50));
        const NotifyCall& c = *lastFor(m_server, "Wake & rise 41");
        QCOMPARE(c.Body, QStringLiteral("<Gym> at 8"));
        // In the notification protocol a timeout of 0 means that the notification does not expire
        // by itself.
        QCOMPARE(c.Timeout, 0);
        QVERIFY(c.Actions.contains("snooze"));
        QVERIFY(c.Actions.contains("dismiss"));
        QVERIFY(c.Actions.contains("default"));
        // Actions is a flat list of alternating keys and labels, so the label sits one place after
        // its key.
        QCOMPARE(c.Actions.at(c.Actions.indexOf("snooze") + 1), QStringLiteral("Snooze 5 minutes"));
        // Urgency 2 is critical. The resident hint asks the server to keep the notification after
        // an action is used, so the agent has to close it itself, which the snooze test checks
        // through Closed.
        QCOMPARE(c.Hints.value("urgency").toInt(), 2);
        QCOMPARE(c.Hints.value("resident").toBool(), true);
        // Polled, as the sound need not have started by the time the notification arrives.
        QTRY_COMPARE_WITH_TIMEOUT(agentProperty("PlayingSounds").toInt(), 1, 10000);
        QVERIFY(ToastDeliveryStore::Active().size() == 1);
    }

    // Snooze writes "SZ"+id, stops the sound and rings again after the interval; dismiss removes the copy.
    void snoozeThenDismiss()
    {
        const NotifyCall* c = lastFor(m_server, "Wake & rise 41");
        QVERIFY(c);
        // The id is copied because the waits below run the event loop, where new calls may be
        // recorded and leave c dangling.
        const uint id = c->Id;
        m_server.Invoke(id, "snooze");
        QTRY_VERIFY_WITH_TIMEOUT(LocalSettings::Current().HasKey("SZ41"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(m_server.Closed.contains(id), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(agentProperty("PlayingSounds").toInt(), 0, 10000);
        const QDateTime agentNow = advanceAgent(0);
        // The snooze copy holds the time at which it ends in AlarmTime, in the same text format
        // putAlarm writes.
        const QDateTime until = QDateTime::fromString(LocalSettings::Current().At("SZ41").GetComposite().At("AlarmTime").ToString(), "MM/dd/yyyy HH:mm:ss");
        // Five minutes are 300 s. The slack of 5 s covers the polling before the clock was read
        // and the milliseconds the format drops.
        QVERIFY2(qAbs(agentNow.secsTo(until) - 300) <= 5, qPrintable(until.toString()));
        // The snoozed toast must be scheduled again under the same alarm id.
        QVERIFY(ToastManagerHasToast("41"));

        // Taken before the clock moves, so the second ring shows up as exactly one more call.
        const int before = countFor(m_server, "Wake & rise 41");
        // Moves the agent's clock over the whole snooze interval instead of waiting five minutes.
        advanceAgent(300);
        QTRY_COMPARE_WITH_TIMEOUT(countFor(m_server, "Wake & rise 41"), before + 1, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(agentProperty("PlayingSounds").toInt(), 1, 10000);

        const uint again = lastFor(m_server, "Wake & rise 41")->Id;
        m_server.Invoke(again, "dismiss");
        QTRY_VERIFY_WITH_TIMEOUT(!LocalSettings::Current().HasKey("SZ41"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(m_server.Closed.contains(again), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(agentProperty("PlayingSounds").toInt(), 0, 10000);
        // Dismissing drops only the snooze copy; the alarm record itself must stay.
        QVERIFY(LocalSettings::Current().HasKey("RK41"));
        QTRY_VERIFY_WITH_TIMEOUT(ToastDeliveryStore::Active().isEmpty(), 10000);
    }

    // Killed and started again, the agent still delivers what was scheduled and rings what was ringing.
    void agentKilledAndRestartedLosesNothing()
    {
        // The previous test left the agent's clock about 300 s ahead, so the due time is based on
        // that clock and not on the wall clock.
        const QDateTime base = advanceAgent(0);
        Notifications::ToastManager::CreateNewScheduledToastNotification("", base.addSecs(1), "Ringing before the kill", "", "",
                                                                           Notifications::SnoozeInterval::FiveMins, 1, "");
        QTRY_VERIFY_WITH_TIMEOUT(lastFor(m_server, "Ringing before the kill") != nullptr, 20000);
        Notifications::ToastManager::CreateNewScheduledToastNotification("", QDateTime::currentDateTime().addSecs(8), "After the restart", "", "",
                                                                           Notifications::SnoozeInterval::FiveMins, 1, "");
        // Kept to prove further down that a different process answers after the restart.
        const uint pid = agentPid();
        QVERIFY(pid > 0);
        ::kill(pid_t(pid), SIGKILL);
        QTRY_VERIFY_WITH_TIMEOUT(!agentRunning(), 10000);
        AgentClient::Nudge();   // activation starts a new agent (its test clock starts from the wall clock)
        QTRY_VERIFY_WITH_TIMEOUT(agentRunning(), 15000);
        QVERIFY(agentPid() != pid);
        // One call came from the killed agent and the second from its successor, which rings the
        // undismissed toast again.
        QTRY_COMPARE_WITH_TIMEOUT(countFor(m_server, "Ringing before the kill"), 2, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(lastFor(m_server, "After the restart") != nullptr, 25000);
        // Clean up: dismiss both.
        m_server.Invoke(lastFor(m_server, "Ringing before the kill")->Id, "dismiss");
        m_server.Invoke(lastFor(m_server, "After the restart")->Id, "dismiss");
        QTRY_VERIFY_WITH_TIMEOUT(ToastDeliveryStore::Active().isEmpty(), 10000);
    }

    // While the app holds its lease no alarm toast rings; killed with SIGKILL, its alarm is still delivered.
    void appKilledStillGetsItsAlarm()
    {
        QProcess app;
        app.start(qEnvironmentVariable("VELMORA_TEST_APP"), {"lease"});
        QVERIFY(app.waitForStarted(30000));
        // The printed line proves that the bus has handled the lease calls; the agent acts on them
        // in its own time, so AppVisible is still polled.
        QVERIFY(waitForLine(app, "lease"));
        QTRY_VERIFY_WITH_TIMEOUT(agentProperty("AppVisible").toBool(), 15000);

        // A toast due while the app is visible is left to the app.
        const QDateTime n0 = advanceAgent(0);
        Notifications::ToastManager::CreateNewScheduledToastNotification("77", n0.addSecs(1), "Rung by the app", "", "",
                                                                           Notifications::SnoozeInterval::FiveMins, 1, "");
        // Once the toast has left the schedule the agent has dealt with it. Only then does the
        // missing notification show that it was left to the app; checked earlier, it could simply
        // not be due yet.
        QTRY_VERIFY_WITH_TIMEOUT(Platform::ToastNotificationManager::CreateToastNotifier().GetScheduledToastNotifications().isEmpty(), 15000);
        QVERIFY(!lastFor(m_server, "Rung by the app"));

        // An alarm at the next whole minute of the agent's clock, which is then moved to a few
        // seconds before it (measured after the alarm was written, which may take a while).
        const QDateTime now = advanceAgent(0);
        QDateTime minute(now.date(), QTime(now.time().hour(), now.time().minute()));
        // Leaves at least about 20 s to write the alarm. At 10:15:20 the alarm is set for
        // 10:16:00, 40 s ahead; at 10:15:50 the next minute is too close, so it becomes 10:17:00,
        // 70 s ahead.
        minute = minute.addSecs(now.time().second() > 40 ? 120 : 60);
        // Only the record is written and no toast is scheduled from here, so the alarm can ring
        // only if the agent works from the record.
        putAlarm("52", minute, "tone.wav");
        const QDateTime written = advanceAgent(0);
        // More than 5 s must remain, or the advance computed next would be zero or negative.
        QVERIFY2(written.secsTo(minute) > 5, qPrintable(written.toString(Qt::ISODateWithMs)));
        // Whole seconds are cut off, which errs on the early side: with 38400 ms left it advances
        // 38 - 5 = 33 s and lands 5.4 s before the alarm.
        const QDateTime moved = advanceAgent(written.msecsTo(minute) / 1000 - 5);
        QVERIFY2(moved < minute, qPrintable(moved.toString(Qt::ISODateWithMs)));
        ::kill(pid_t(app.processId()), SIGKILL);
        app.waitForFinished(5000);
        // SIGKILL leaves the app no chance to give its lease back, so the agent has to notice the
        // loss by itself.
        QTRY_VERIFY_WITH_TIMEOUT(!agentProperty("AppVisible").toBool(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(lastFor(m_server, "Wake & rise 52") != nullptr, 20000);
        // Shows that the alarm did not ring ahead of its minute.
        QVERIFY(advanceAgent(0) >= minute);
        m_server.Invoke(lastFor(m_server, "Wake & rise 52")->Id, "dismiss");
        QTRY_VERIFY_WITH_TIMEOUT(ToastDeliveryStore::Active().isEmpty(), 10000);
    }

    // Hidden (alarms handed over, lease given up) and then killed: the alarm still rings.
    void appKilledWhileHiddenStillGetsItsAlarm()
    {
        QProcess app;
        app.start(qEnvironmentVariable("VELMORA_TEST_APP"), {"hide", "Handed over"});
        QVERIFY(app.waitForStarted(30000));
        QVERIFY(waitForLine(app, "ready"));
        // The due time is taken once the app is up; "hidden" comes once the bus has its lease calls.
        const QDateTime due = advanceAgent(0).addSecs(4);
        app.write(due.toString(Qt::ISODateWithMs).toLatin1() + '\n');
        QVERIFY(waitForLine(app, "hidden"));
        QVERIFY(Notifications::ToastManager::ToastNotificationExists("901"));
        ::kill(pid_t(app.processId()), SIGKILL);
        app.waitForFinished(5000);
        // Still silent after the app has gone, so the ring awaited next can only come from the
        // agent.
        QVERIFY(!lastFor(m_server, "Handed over"));
        QTRY_VERIFY_WITH_TIMEOUT(lastFor(m_server, "Handed over") != nullptr, 20000);
        QVERIFY(advanceAgent(0) >= due);
        m_server.Invoke(lastFor(m_server, "Handed over")->Id, "dismiss");
        QTRY_VERIFY_WITH_TIMEOUT(ToastDeliveryStore::Active().isEmpty(), 10000);
    }

    // The current tile's texts are published as a property.
    void tileIsPublished()
    {
        Platform::TileNotification t([] {
            QDomDocument d;
            d.setContent(QStringLiteral("<tile><visual><binding template='TileWide'><text>07:15</text><text>Sunday</text></binding></visual></tile>"));
            return d;
        }());
        t.SetExpirationTime(QDateTime::currentDateTime().addYears(1));
        Platform::TileUpdateManager::CreateTileUpdaterForApplication().Update(t);
        // The property joins the tile's text elements with newlines, in document order.
        QTRY_COMPARE_WITH_TIMEOUT(agentProperty("TileText").toString(), QStringLiteral("07:15\nSunday"), 15000);
        // The tray item's tooltip carries the same texts.
        QDBusMessage m = QDBusMessage::createMethodCall(AgentClient::AgentService, "/StatusNotifierItem", "org.freedesktop.DBus.Properties", "Get");
        m << QString("org.kde.StatusNotifierItem") << QString("ToolTip");
        const QDBusMessage r = QDBusConnection::sessionBus().call(m, QDBus::Block, 10000);
        QCOMPARE(r.type(), QDBusMessage::ReplyMessage);
        // Has to be const: on a const QDBusArgument beginStructure() and beginArray() read, while
        // the non-const overloads are for writing.
        const QDBusArgument arg = r.arguments().first().value<QDBusVariant>().variant().value<QDBusArgument>();
        QString icon, title, text;
        arg.beginStructure();
        arg >> icon;
        arg.beginArray();
        // The argument is read strictly in sequence, so the icon's pixmaps, each a width, a height
        // and bytes, must be consumed to reach the title and text behind them.
        while (!arg.atEnd()) {
            int w, h;
            QByteArray data;
            arg.beginStructure();
            arg >> w >> h >> data;
            arg.endStructure();
        }
        arg.endArray();
        arg >> title >> text;
        arg.endStructure();
        // The tile's first text becomes the tooltip's title and the second one its text.
        QCOMPARE(title, QStringLiteral("07:15"));
        QCOMPARE(text, QStringLiteral("Sunday"));
    }

    // The user becomes present (the screen saver ends): the tile task runs and the tile shows the time.
    void userPresentRunsTheTileTask()
    {
        // Removes the tile left by the previous test, so what is seen later comes from the task.
        // Waiting for the empty text makes sure the agent has taken in the change.
        Platform::TileUpdateManager::CreateTileUpdaterForApplication().Clear();
        QTRY_VERIFY_WITH_TIMEOUT(agentProperty("TileText").toString().isEmpty(), 15000);
        MainPageBgndTasks::RegisterUserIsPresentBackgroundTask();
        // Stands in for the desktop's screen saver: ActiveChanged with false says that it has
        // ended. The task is registered first, so that it exists when the signal arrives.
        QDBusMessage s = QDBusMessage::createSignal("/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver", "ActiveChanged");
        s << false;
        QDBusConnection::sessionBus().send(s);
        QTRY_VERIFY_WITH_TIMEOUT(Platform::TileUpdateManager::CreateTileUpdaterForApplication().GetScheduledTileNotifications().size() >= 230, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(agentProperty("TileTime").toString().contains(':'), 15000);
        QVERIFY(!agentProperty("TileDate").toString().isEmpty());
    }

    // The renewal task runs on its 60-minute trigger, judged by the agent's clock.
    void renewalRunsEveryHour()
    {
        MainPageBgndTasks::StartAlarmBackgroundTask();
        // Falls back to the registration time while the task has not run yet, so there is a
        // baseline to compare with. An invalid result means that the task is not registered.
        auto lastRun = [] {
            for (const auto& r : Platform::BackgroundTaskRegistration::AllTasks())
                if (r.Name() == "AlarmsRenewalTask") return r.LastRun().isValid() ? r.LastRun() : r.Registered();
            return QDateTime();
        };
        const QDateTime before = lastRun();
        QVERIFY(before.isValid());
        advanceAgent(30 * 60);
        // Half of the interval has passed; the pause gives a run that comes too early time to show
        // up before the check.
        QTest::qWait(1500);
        QCOMPARE(lastRun(), before);
        // 30 + 31 minutes make 61, just past the 60-minute trigger.
        const QDateTime now = advanceAgent(31 * 60);
        // 3000 s is 50 minutes: more than the first advance could explain, yet below the 3660 s
        // moved in total.
        QTRY_VERIFY_WITH_TIMEOUT(lastRun() > before.addSecs(3000), 15000);
        // The run must be stamped with the agent's clock; by the wall clock it would be about an
        // hour off.
        QVERIFY(qAbs(lastRun().secsTo(now)) < 60);
    }

    // The bus started the agent, so it is no child of this process and has to be ended by hand. A
    // pid of 0 means that none is running, and no signal is sent.
    void cleanupTestCase()
    {
        if (const uint pid = agentPid()) ::kill(pid_t(pid), SIGTERM);
    }

private:
    static bool ToastManagerHasToast(const QString& id) { return Notifications::ToastManager::ToastNotificationExists(id); }
};

// Runs the tests under a QCoreApplication, which supplies the event loop that D-Bus and the
// polling need without a display.
QTEST_GUILESS_MAIN(TestAgentBus)
#include "tst_AgentBus.moc"
