// velmora-agent: delivery latency after the due time, and idle wake-ups and CPU.
// Runs its own private session bus and agent; prints the figures.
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
    const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
    return fields.value(11).toLongLong() + fields.value(12).toLongLong();   // utime + stime
}

qlonglong wakeups()
{
    QDBusMessage m = QDBusMessage::createMethodCall(Platform::AgentClient::AgentService, Platform::AgentClient::AgentPath,
                                                    "org.freedesktop.DBus.Properties", "Get");
    m << QString(Platform::AgentClient::AgentInterface) << QString("Wakeups");
    const QDBusMessage r = QDBusConnection::sessionBus().call(m, QDBus::Block, 10000);
    return r.arguments().isEmpty() ? -1 : r.arguments().first().value<QDBusVariant>().variant().toLongLong();
}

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
    bus.start("dbus-daemon", {"--config-file=" + conf, "--nofork", "--print-address=1"});
    if (!bus.waitForStarted(5000) || !bus.waitForReadyRead(5000)) {
        std::fprintf(stderr, "bench_agent_latency: cannot start dbus-daemon\n");
        return 1;
    }
    const QByteArray address = bus.readLine().trimmed();
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    qputenv("VELMORA_DATA_DIR", tmp.filePath("data").toUtf8());
    QCoreApplication app(argc, argv);

    Recorder recorder;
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

    const int toasts = qEnvironmentVariableIntValue("BENCH_TOASTS") > 0 ? qEnvironmentVariableIntValue("BENCH_TOASTS") : 10;
    QHash<QString, QDateTime> due;
    const QDateTime first = QDateTime::currentDateTime().addSecs(2);
    for (int i = 0; i < toasts; ++i) {
        const QString title = QStringLiteral("bench %1").arg(i);
        // Spread over the seconds so that due times fall at any phase of the agent's 30 s check.
        const QDateTime at = first.addMSecs(qint64(i) * 1730);
        due.insert(title, at);
        Notifications::ToastManager::CreateNewScheduledToastNotification("", at, title, "", "", Notifications::SnoozeInterval::FiveMins, 1, "");
    }
    pump(int(first.msecsTo(QDateTime::currentDateTime().addMSecs(qint64(toasts) * 1730 + 4000))) + 2000);

    QList<qint64> lat;
    int missing = 0;
    for (auto it = due.cbegin(); it != due.cend(); ++it) {
        if (!recorder.Arrived.contains(it.key())) { ++missing; continue; }
        lat.append(it.value().msecsTo(recorder.Arrived.value(it.key())));
    }
    std::sort(lat.begin(), lat.end());
    if (!lat.isEmpty()) {
        std::printf("delivery latency after the due time (%lld toasts): min %lld ms, median %lld ms, max %lld ms%s\n",
                    qlonglong(lat.size()), lat.first(), lat.at(lat.size() / 2), lat.last(), lat.last() < 1000 ? "  [target < 1000 ms: met]" : "  [target < 1000 ms: MISSED]");
    }
    if (missing) std::printf("toasts not delivered: %d\n", missing);

    // The delivered toasts ring on until withdrawn: take them down before measuring the idle agent.
    Platform::ToastNotificationManager::History().Clear();
    pump(3000);

    const int idleSeconds = qEnvironmentVariableIntValue("BENCH_IDLE_SECONDS") > 0 ? qEnvironmentVariableIntValue("BENCH_IDLE_SECONDS") : 65;
    const qint64 pid = agent.processId();
    const qlonglong w0 = wakeups();
    const qint64 c0 = cpuTicks(pid);
    QElapsedTimer idle;
    idle.start();
    pump(idleSeconds * 1000);
    const double secs = idle.elapsed() / 1000.0;
    const qlonglong w1 = wakeups();   // reading the property wakes no check
    const qint64 c1 = cpuTicks(pid);
    const double cpuPct = 100.0 * double(c1 - c0) / double(sysconf(_SC_CLK_TCK)) / secs;
    // Checks fall on the wall clock's :00 and :30 seconds: a window of S seconds holds at most S/30 + 1.
    const qlonglong allowed = qlonglong(secs / 30.0) + 1;
    std::printf("idle for %.1f s: %lld checks (at most %lld allowed)%s, CPU %.3f %% (tick %.3f %%)%s\n", secs, w1 - w0, allowed,
                (w1 - w0) <= allowed ? "  [target: at most once per 30 s: met]" : "  [target: at most once per 30 s: MISSED]", cpuPct,
                100.0 / double(sysconf(_SC_CLK_TCK)) / secs,
                cpuPct < 0.1 ? "  [target < 0.1 %: met]" : "  [target < 0.1 %: MISSED]");

    agent.terminate();
    agent.waitForFinished(5000);
    bus.terminate();
    bus.waitForFinished(5000);
    return 0;
}

#include "agent_latency.moc"
