// velmora-agent: delivery latency after the due time; resident memory idle, while ringing and a
// minute after; idle wake-ups (all threads) and CPU. Runs its own private session bus and agent;
// prints the figures.
//   BENCH_TOASTS (default 10), BENCH_IDLE_SECONDS (default 65)
#include "Notifications/ToastManager.h"
#include "Platform/AgentClient.h"
#include "Platform/ToastNotifier.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

// Plays the desktop's notification server on the private bus and notes when each toast arrives.
// Arrivals are keyed by summary, so titles must be unique; a second call with the same title
// replaces the earlier time.
class Recorder : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QHash<QString, QDateTime> Arrived;
public slots:
    Q_SCRIPTABLE uint Notify(const QString&, uint, const QString&, const QString& summary, const QString&, const QStringList&,
                             const QVariantMap&, int)
    {
        Arrived.insert(summary, QDateTime::currentDateTime());
        // The count after the insertion serves as the notification id, so the first toast gets 1
        // and an id is never 0.
        return uint(Arrived.size());
    }
    Q_SCRIPTABLE void CloseNotification(uint) {}
    Q_SCRIPTABLE QStringList GetCapabilities() { return {"actions", "body"}; }
};

qint64 cpuTicks(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray s = f.readAll();
    // The process name stands in parentheses and may itself hold spaces or a ")", so splitting
    // starts two characters after the last one. Index 0 is then the state, the third field of the
    // line, which puts utime (field 14) at 11 and stime (field 15) at 12.
    const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
    return fields.value(11).toLongLong() + fields.value(12).toLongLong();   // utime + stime
}

// Context switches of all the process's threads: each one is a wake-up of a thread.
qlonglong threadSwitches(qint64 pid)
{
    qlonglong n = 0;
    const QStringList tasks = QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& t : tasks) {
        QFile f(QStringLiteral("/proc/%1/task/%2/status").arg(pid).arg(t));
        // A thread may end between the listing and this open; it is skipped, and its count drops
        // out of the sum.
        if (!f.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& line : f.readAll().split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:"))
                n += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
    }
    return n;
}

double rssMb(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n')) {
        // The kernel gives the figure in kB, as in "VmRSS:   10240 kB", which yields 10.0 here.
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

const char* verdict(bool met) { return met ? "met" : "MISSED"; }

// Asks the agent for its own counter over D-Bus. The call itself wakes the agent, so it has to
// stay outside the span in which thread switches are counted.
qlonglong wakeups()
{
    QDBusMessage m = QDBusMessage::createMethodCall(Platform::AgentClient::AgentService, Platform::AgentClient::AgentPath,
                                                    "org.freedesktop.DBus.Properties", "Get");
    m << QString(Platform::AgentClient::AgentInterface) << QString("Wakeups");
    const QDBusMessage r = QDBusConnection::sessionBus().call(m, QDBus::Block, 10000);
    // Properties.Get wraps its answer in a variant, which is unwrapped before the number is read;
    // a reply without arguments gives -1.
    return r.arguments().isEmpty() ? -1 : r.arguments().first().value<QDBusVariant>().variant().toLongLong();
}

// Waits while handling events. A plain sleep would not do, since the recorder's Notify runs in
// this thread and would note arrivals late; the short sleep in the loop keeps the bench from
// spinning.
void pump(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir tmp;
    const QString conf = tmp.filePath("session.conf");
    {
        QFile f(conf);
        f.open(QIODevice::WriteOnly);
        f.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">"
                "<busconfig><include>/usr/share/dbus-1/session.conf</include></busconfig>");
    }
    QProcess bus;
    // With --nofork the daemon stays this QProcess's own child, so terminate() at the end reaches
    // it. The address it prints on standard output is read below.
    bus.start("dbus-daemon", {"--config-file=" + conf, "--nofork", "--print-address=1"});
    if (!bus.waitForStarted(5000) || !bus.waitForReadyRead(5000)) {
        std::fprintf(stderr, "bench_agent_latency: cannot start dbus-daemon\n");
        return 1;
    }
    const QByteArray address = bus.readLine().trimmed();
    // Both variables are set before the first use of sessionBus(), which connects once and keeps
    // that connection. The agent started later inherits them and so joins the same bus and data
    // folder.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    qputenv("VELMORA_DATA_DIR", tmp.filePath("data").toUtf8());
    QCoreApplication app(argc, argv);

    Recorder recorder;
    // The object is exported before the name is claimed, and both before the agent starts, so no
    // toast can meet a server that is not ready.
    QDBusConnection::sessionBus().registerObject("/org/freedesktop/Notifications", &recorder, QDBusConnection::ExportScriptableSlots);
    QDBusConnection::sessionBus().registerService("org.freedesktop.Notifications");

    QString agentBin = qEnvironmentVariable("VELMORA_AGENT_BIN");
    if (agentBin.isEmpty()) agentBin = QCoreApplication::applicationDirPath() + "/../Agent/velmora-agent";
    QProcess agent;
    agent.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    agent.start(agentBin, {});
    if (!agent.waitForStarted(5000)) {
        std::fprintf(stderr, "bench_agent_latency: cannot start %s\n", qPrintable(agentBin));
        return 1;
    }
    pump(1500);
    const qint64 pid = agent.processId();
    // Together with the wait above this gives the agent 5 s to finish starting before its idle
    // memory is read.
    pump(3500);
    const double rssIdle = rssMb(pid);
    std::printf("agent RSS idle: %.1f MB  [target <= 12 MB: %s]\n", rssIdle, verdict(rssIdle <= 12.0));

    // Unset, zero, negative or non-numeric values all fall back to 10.
    const int toasts = qEnvironmentVariableIntValue("BENCH_TOASTS") > 0 ? qEnvironmentVariableIntValue("BENCH_TOASTS") : 10;
    QHash<QString, QDateTime> due;
    const QDateTime first = QDateTime::currentDateTime().addSecs(2);
    for (int i = 0; i < toasts; ++i) {
        const QString title = QStringLiteral("bench %1").arg(i);
        // Spread over the seconds so that due times fall at any phase of a second.
        const QDateTime at = first.addMSecs(qint64(i) * 1730);
        // Steps of 1730 ms put the first due times 0, 730, 460 and 190 ms into a second, counted
        // from the first. The title is the key that later pairs a due time with its arrival.
        due.insert(title, at);
        Notifications::ToastManager::CreateNewScheduledToastNotification("", at, title, "", "", Notifications::SnoozeInterval::FiveMins, 1, "");
    }
    // As `first` lies 2 s ahead, this comes to about toasts × 1730 + 4000 ms. For 10 toasts that
    // is 21.3 s, while the last is due some 17.6 s from now, leaving over 3 s for a late delivery.
    pump(int(first.msecsTo(QDateTime::currentDateTime().addMSecs(qint64(toasts) * 1730 + 4000))) + 2000);

    QList<qint64> lat;
    int missing = 0;
    for (auto it = due.cbegin(); it != due.cend(); ++it) {
        // Undelivered toasts are counted apart and do not enter the latency figures.
        if (!recorder.Arrived.contains(it.key())) { ++missing; continue; }
        lat.append(it.value().msecsTo(recorder.Arrived.value(it.key())));
    }
    std::sort(lat.begin(), lat.end());
    // first(), last() and at() need at least one entry. With an even number of toasts the median
    // is the upper of the two middle values, index 5 of 10.
    if (!lat.isEmpty()) {
        std::printf("delivery latency after the due time (%lld toasts): min %lld ms, median %lld ms, max %lld ms%s\n",
                    qlonglong(lat.size()), lat.first(), lat.at(lat.size() / 2), lat.last(), lat.last() < 1000 ? "  [target < 1000 ms: met]" : "  [target < 1000 ms: MISSED]");
    }
    if (missing) std::printf("toasts not delivered: %d\n", missing);
    const double rssRinging = rssMb(pid);
    std::printf("agent RSS with %d toasts ringing: %.1f MB\n", toasts, rssRinging);

    // The delivered toasts ring on until withdrawn: take them down before measuring the idle agent.
    Platform::ToastNotificationManager::History().Clear();
    // Lets the work of the withdrawal die down before the idle span starts; the last figure
    // printed adds these 3 s to its time.
    pump(3000);

    const int idleSeconds = qEnvironmentVariableIntValue("BENCH_IDLE_SECONDS") > 0 ? qEnvironmentVariableIntValue("BENCH_IDLE_SECONDS") : 65;
    // The counter is read first because asking for it wakes the agent, and the thread switches
    // last, right before the span begins. The end reads in the reverse order.
    const qlonglong w0 = wakeups();
    const qint64 c0 = cpuTicks(pid);
    const qlonglong s0 = threadSwitches(pid);
    QElapsedTimer idle;
    idle.start();
    pump(idleSeconds * 1000);
    const double secs = idle.elapsed() / 1000.0;
    const qlonglong s1 = threadSwitches(pid);   // read before the property call below wakes the agent
    const qint64 c1 = cpuTicks(pid);
    const qlonglong w1 = wakeups();
    // Ticks become seconds through the clock rate. At 100 ticks a second and 65 s, one tick is
    // 0.015 %, so the 0.1 % target allows 6 ticks.
    const double cpuPct = 100.0 * double(c1 - c0) / double(sysconf(_SC_CLK_TCK)) / secs;
    // Over 65 s a single switch is 0.015 per second and meets the target; two are 0.031 and miss
    // it.
    const double perSecond = double(s1 - s0) / secs;
    std::printf("idle for %.1f s: %lld schedule checks, %lld thread wake-ups = %.3f /s  [target <= 0.02 /s: %s]\n", secs, w1 - w0,
                s1 - s0, perSecond, verdict(perSecond <= 0.02));
    std::printf("idle CPU %.3f %% (one tick = %.3f %%)  [target < 0.1 %%: %s]\n", cpuPct, 100.0 / double(sysconf(_SC_CLK_TCK)) / secs,
                verdict(cpuPct < 0.1));
    const double rssAfter = rssMb(pid);
    std::printf("agent RSS %.0f s after the ringing ended: %.1f MB  [target <= 20 MB: %s]\n", secs + 3, rssAfter, verdict(rssAfter <= 20.0));

    // The agent is stopped before the bus, so its connection does not vanish while it shuts down.
    agent.terminate();
    agent.waitForFinished(5000);
    bus.terminate();
    bus.waitForFinished(5000);
    // A missed target shows only in the printed verdicts; the exit code is 1 just for a bus or
    // agent that did not start.
    return 0;
}

#include "agent_latency.moc"
