/*
 * Runs dbus-daemon and gnome-keyring-daemon as child processes out of one temporary folder and
 * controls them with signals. Start must bring up the bus first, because the keyring is launched
 * with the address the bus prints. A launch or a signal says nothing about when it takes effect,
 * so waitFor polls the bus with gdbus until the login collection appears or disappears.
 */
#include "SecretService.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace TestSupport {
namespace {

// The private bus: the session bus's rules, no service files, so nothing is activated on it.
const char* const kBusConfig = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// The keyring's password: only this test's keyring uses it (an empty one does not create the
// login keyring).
const char* const kPassword = "velmora-test";

// Inside single quotes the shell expands nothing. A quote in the text closes the string, adds an
// escaped quote and reopens it: it's becomes 'it'\''s'.
QByteArray shellQuote(const QString& s)
{
    QByteArray q = s.toLocal8Bit();
    q.replace('\'', "'\\''");
    return '\'' + q + '\'';
}

// Collects the command's standard output. A command that cannot run gives empty output, the same
// as one that prints nothing.
QByteArray runCapture(const QByteArray& command)
{
    QByteArray out;
    FILE* p = popen(command.constData(), "r");
    if (!p) return out;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, qsizetype(n));
    pclose(p);
    return out;
}

// fork + exec with the child ending when this process ends: stdin from `in`, the extra
// environment, one more descriptor left open, stdout and stderr to `log` (or inherited).
pid_t spawn(const QList<QByteArray>& argv, int in, const QList<QByteArray>& env, int keepOpen = -1, const QByteArray& log = {})
{
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0) return pid;
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The death signal covers only a parent that ends after the prctl call. If it ended between
    // fork and prctl, the parent id has already changed and the child quits here.
    if (getppid() != parent) _exit(127);
    if (in >= 0) dup2(in, 0);
    if (!log.isEmpty()) {
        const int fd = open(log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) { dup2(fd, 1); dup2(fd, 2); }
    }
    // Closes the inherited pipe ends too. If the keyring kept the write end of its own input pipe,
    // it would not see the end of the password.
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != keepOpen) close(fd);
    for (const QByteArray& e : env) putenv(const_cast<char*>(e.constData()));
    std::vector<char*> args;
    for (const QByteArray& a : argv) args.push_back(const_cast<char*>(a.constData()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when exec fails. The caller still got a valid pid, so Start notices the failure
    // by the missing address or by waitFor timing out.
    _exit(127);
}

// Asks the process to end and reaps it, waiting up to 100 times 20 ms, about 2 seconds. The pid
// becomes 0, so stopping again does nothing.
void stop(pid_t& pid)
{
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 100 && waitpid(pid, nullptr, WNOHANG) == 0; ++i) QThread::msleep(20);
    pid = 0;
}

} // namespace

PrivateSecretService::~PrivateSecretService()
{
    // The keyring goes before the bus it is connected to, and the folder last, since both use
    // files in it.
    stop(m_keyringPid);
    stop(m_busPid);
    // An empty path would mean the current directory, so the check keeps a failed Start from
    // deleting that.
    if (!m_dir.isEmpty()) QDir(m_dir).removeRecursively();
}

bool PrivateSecretService::Start()
{
    char tmpl[] = "/tmp/velmora-secrets-XXXXXX";
    // mkdtemp writes the final name into the array, which therefore cannot be a string literal.
    if (!mkdtemp(tmpl)) { m_error = QStringLiteral("no temporary folder"); return false; }
    m_dir = QString::fromLocal8Bit(tmpl);
    QDir(m_dir).mkpath(QStringLiteral("data"));
    QDir(m_dir).mkpath(QStringLiteral("run"));
    QFile::setPermissions(m_dir + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile config(m_dir + QStringLiteral("/bus.conf"));
    if (!config.open(QIODevice::WriteOnly)) { m_error = QStringLiteral("cannot write the bus configuration"); return false; }
    config.write(QString::fromLatin1(kBusConfig).arg(m_dir).toUtf8());
    config.close();

    // Both daemons are children that end with this process, however it ends.
    int busOut[2];
    if (pipe(busOut) != 0) { m_error = QStringLiteral("no pipe"); return false; }
    // The daemon prints its address to the pipe's write end, so spawn has to leave that descriptor
    // open.
    m_busPid = spawn({"dbus-daemon", "--nofork", "--print-address=" + QByteArray::number(busOut[1]),
                      "--config-file=" + config.fileName().toLocal8Bit()}, -1, {}, busOut[1]);
    // With this copy closed, the read loop below ends when the daemon dies without printing;
    // otherwise it would block forever.
    close(busOut[1]);
    QByteArray address;
    char c;
    while (read(busOut[0], &c, 1) == 1 && c != '\n') address.append(c);
    close(busOut[0]);
    if (m_busPid <= 0 || !address.startsWith("unix:")) {
        m_error = QStringLiteral("dbus-daemon did not start");
        return false;
    }
    m_address = QString::fromLocal8Bit(address);
    // Points this process at the private bus; it affects only connections made from now on.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);

    int keyringIn[2];
    if (pipe(keyringIn) != 0) { m_error = QStringLiteral("no pipe"); return false; }
    // Home, data and runtime folders all lie in the temporary folder, which keeps the user's own
    // keyring out of the test.
    const QList<QByteArray> env = {"DBUS_SESSION_BUS_ADDRESS=" + address, "XDG_DATA_HOME=" + (m_dir + "/data").toLocal8Bit(),
                                   "XDG_RUNTIME_DIR=" + (m_dir + "/run").toLocal8Bit(), "HOME=" + m_dir.toLocal8Bit()};
    m_keyringPid = spawn({"gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"}, keyringIn[0], env, -1,
                         (m_dir + "/keyring.log").toLocal8Bit());
    close(keyringIn[0]);
    if (write(keyringIn[1], kPassword, strlen(kPassword)) < 0) m_error = QStringLiteral("cannot give the keyring its password");
    // The daemon reads the password up to end of file, so closing the pipe completes it.
    close(keyringIn[1]);
    if (m_keyringPid <= 0) { m_error = QStringLiteral("gnome-keyring-daemon did not start"); return false; }
    if (!waitFor(true, 15000)) {
        QFile log(m_dir + QStringLiteral("/keyring.log"));
        log.open(QIODevice::ReadOnly);
        m_error = QStringLiteral("no unlocked login keyring on the private bus: ") + QString::fromLocal8Bit(log.readAll());
        return false;
    }
    return true;
}

bool PrivateSecretService::StopKeyring()
{
    stop(m_keyringPid);
    return waitFor(false, 10000);
}

bool PrivateSecretService::FreezeKeyring()
{
    return m_keyringPid > 0 && kill(m_keyringPid, SIGSTOP) == 0;
}

bool PrivateSecretService::ThawKeyring()
{
    // Being resumed is not enough: success means the collection can be read from the bus again.
    return m_keyringPid > 0 && kill(m_keyringPid, SIGCONT) == 0 && waitFor(true, 10000);
}

// Whether the keyring's login collection is (or is no longer) on the bus.
bool PrivateSecretService::waitFor(bool present, int timeoutMs) const
{
    // The 2-second limit keeps a frozen keyring from blocking a query for long. Time is checked
    // between queries, so the whole wait can run somewhat past timeoutMs.
    const QByteArray query = "DBUS_SESSION_BUS_ADDRESS=" + shellQuote(m_address)
        + " gdbus call --session --timeout 2 --dest org.freedesktop.secrets --object-path /org/freedesktop/secrets"
          " --method org.freedesktop.DBus.Properties.Get org.freedesktop.Secret.Service Collections 2>/dev/null";
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        // A failed query prints nothing here and counts as absent, which is how waiting for the
        // keyring to go away succeeds.
        const bool found = runCapture(query).contains("/collection/login");
        if (found == present) return true;
        QThread::msleep(100);
    }
    return false;
}

} // namespace TestSupport
