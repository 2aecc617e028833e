/*
 * Starts helper daemons for a test and points this process at them through environment variables.
 * Each constructor gives up quietly when its program is missing or does not come up, so ask
 * IsRunning() before relying on it. The variables stay set after the objects are gone.
 */
#include "PrivateSessionBus.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <csignal>
#include <sys/prctl.h>

namespace TestSupport {

namespace {
// The helper ends with the test, also when the test crashes.
void endWithParent(QProcess& p)
{
    // Runs in the child between fork and exec; the death signal set here survives the exec.
    p.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}
} // namespace

PrivateSessionBus::PrivateSessionBus()
{
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) return;
    endWithParent(m_daemon);
    // Without forking, the daemon stays the direct child that QProcess watches and can stop. It
    // prints its address on standard output.
    m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                  QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(5000)) return;
    QDeadlineTimer deadline(10000);
    QByteArray line;
    // The address can arrive in pieces, so reading goes on in 200 ms slices until a newline or the
    // 10 s limit.
    while (!deadline.hasExpired() && !line.contains('\n')) {
        m_daemon.waitForReadyRead(200);
        line += m_daemon.readAllStandardOutput();
    }
    m_address = QString::fromUtf8(line).trimmed();
    if (!m_address.isEmpty()) qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
}

PrivateSessionBus::~PrivateSessionBus()
{
    if (m_daemon.state() == QProcess::NotRunning) return;
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(3000)) m_daemon.kill();
    m_daemon.waitForFinished(3000);
}

int PrivateSessionBus::RunClient(const QString& program, const QStringList& args, QByteArray* out, int timeoutMs)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(5000)) return -1;
    QDeadlineTimer deadline(timeoutMs);
    // Events are handled in turns of up to 20 ms, so a D-Bus service living in this thread can
    // reply to the client being waited for.
    while (p.state() != QProcess::NotRunning && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(2000);
        return -1;
    }
    // Filled for a failing exit code too, but left untouched when the client never started or
    // timed out.
    if (out) *out = p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

NullAudioSink::NullAudioSink()
{
    if (!m_runtime.isValid() || QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty()) return;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    env.insert(QStringLiteral("HOME"), m_runtime.path());
    m_server.setProcessEnvironment(env);
    endWithParent(m_server);
    m_server.start(QStringLiteral("pulseaudio"),
                   {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                    QStringLiteral("--disallow-exit"), QStringLiteral("--system=false"),
                    QStringLiteral("--load=module-native-protocol-unix"),
                    QStringLiteral("--load=module-null-sink sink_name=nullsink"), QStringLiteral("--log-target=stderr")});
    if (!m_server.waitForStarted(5000)) return;
    const QString socket = m_runtime.path() + QStringLiteral("/pulse/native");
    QDeadlineTimer deadline(10000);
    // The socket file shows that the server is listening; the wait ends early if the server exits.
    while (!QFile::exists(socket) && !deadline.hasExpired() && m_server.state() == QProcess::Running)
        QThread::msleep(50);
    if (!QFile::exists(socket)) return;
    qputenv("PULSE_SERVER", ("unix:" + socket).toUtf8());
    m_running = true;
}

NullAudioSink::~NullAudioSink()
{
    if (m_server.state() == QProcess::NotRunning) return;
    m_server.terminate();
    if (!m_server.waitForFinished(3000)) m_server.kill();
    m_server.waitForFinished(3000);
}

} // namespace TestSupport
