#include "Platform/AgentClient.h"
#include "Platform/Log.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <atomic>

namespace Platform {

namespace {
std::atomic<bool> g_nudgePending{false};
// The lease state last sent (-1: none yet): repeated calls with the same state send nothing.
std::atomic<int> g_visible{-1};

void sendNudge()
{
    g_nudgePending = false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    QDBusMessage m = QDBusMessage::createMethodCall(QLatin1String(AgentClient::AgentService), QLatin1String(AgentClient::AgentPath),
                                                    QLatin1String(AgentClient::AgentInterface), QStringLiteral("Nudge"));
    bus.asyncCall(m);
}

void busCall(const QString& method, const QVariantList& args)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                    QStringLiteral("org.freedesktop.DBus"), method);
    m.setArguments(args);
    bus.asyncCall(m);
}

const QString kSystemd = QStringLiteral("org.freedesktop.systemd1");
const QString kSystemdPath = QStringLiteral("/org/freedesktop/systemd1");
const QString kSystemdManager = QStringLiteral("org.freedesktop.systemd1.Manager");
const QString kUnit = QStringLiteral("velmora-agent.service");
// First line of a unit file this program wrote (and may therefore rewrite).
const QString kWrittenMarker = QStringLiteral("# Written by velmora for the agent beside it.");

// How this session starts the agent, learned by EnsureRunning.
enum class Launch { Unknown, Systemd, Activation, Direct };
std::atomic<Launch> g_launch{Launch::Unknown};

QDBusMessage busMethod(const QString& method)
{
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                          QStringLiteral("org.freedesktop.DBus"), method);
}

QDBusMessage managerMethod(const QString& method, const QVariantList& args)
{
    QDBusMessage m = QDBusMessage::createMethodCall(kSystemd, kSystemdPath, kSystemdManager, method);
    m.setArguments(args);
    return m;
}

// Runs `then(reply)` on the reply of an asynchronous call (in the thread of the application object).
template <typename F>
void onReply(const QDBusMessage& m, F then, int timeoutMs = -1)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    auto* w = new QDBusPendingCallWatcher(bus.asyncCall(m, timeoutMs), QCoreApplication::instance());
    QObject::connect(w, &QDBusPendingCallWatcher::finished, [then](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        then(call->reply());
    });
}

// The velmora-agent program installed beside this one or in the build tree (or named by
// VELMORA_AGENT_BIN).
QString agentProgram()
{
    const QString given = qEnvironmentVariable("VELMORA_AGENT_BIN");   // test runs
    if (!given.isEmpty() && QFileInfo(given).isExecutable()) return QFileInfo(given).canonicalFilePath();
    const QString dir = QCoreApplication::applicationDirPath();
    for (const QString& path : {dir + QStringLiteral("/velmora-agent"), dir + QStringLiteral("/../Agent/velmora-agent")}) {
        const QFileInfo info(path);
        if (info.isFile() && info.isExecutable()) return info.canonicalFilePath();
    }
    return QString();
}

void startAgentDirectly()
{
    const QString program = agentProgram();
    if (program.isEmpty()) {
        qCWarning(Log::Agent(), "no velmora-agent beside %s: alarms ring only while the window is open",
                  qPrintable(QCoreApplication::applicationDirPath()));
        return;
    }
    if (!QProcess::startDetached(program, {})) qCWarning(Log::Agent(), "cannot start %s", qPrintable(program));
}

// D-Bus activation (an installed service file), else the program itself. A second agent in the
// same session exits at once.
void startByActivation()
{
    QDBusMessage m = busMethod(QStringLiteral("StartServiceByName"));
    m.setArguments({QString::fromLatin1(AgentClient::AgentService), 0u});
    onReply(m, [](const QDBusMessage& r) {
        if (r.type() == QDBusMessage::ReplyMessage) {
            g_launch = Launch::Activation;
            return;
        }
        g_launch = Launch::Direct;
        startAgentDirectly();
    });
}

void startUnit()
{
    onReply(managerMethod(QStringLiteral("StartUnit"), {kUnit, QStringLiteral("replace")}), [](const QDBusMessage& r) {
        if (r.type() == QDBusMessage::ReplyMessage) return;
        qCWarning(Log::Agent(), "starting %s failed: %s", qPrintable(kUnit), qPrintable(r.errorMessage()));
        startByActivation();
    });
}

void startAgent()
{
    switch (g_launch.load()) {
    case Launch::Systemd: startUnit(); break;
    case Launch::Direct: startAgentDirectly(); break;
    default: startByActivation(); break;
    }
}

// Asks whether the agent answers (a method call, not only a name on the bus) and starts it if not.
void checkAgentAnswers()
{
    QDBusMessage has = busMethod(QStringLiteral("NameHasOwner"));
    has << QString::fromLatin1(AgentClient::AgentService);
    onReply(has, [](const QDBusMessage& r) {
        if (r.type() != QDBusMessage::ReplyMessage || !r.arguments().value(0).toBool()) {
            startAgent();
            return;
        }
        QDBusMessage ping = QDBusMessage::createMethodCall(QLatin1String(AgentClient::AgentService), QLatin1String(AgentClient::AgentPath),
                                                           QLatin1String(AgentClient::AgentInterface), QStringLiteral("Version"));
        onReply(ping, [](const QDBusMessage& answer) {
            if (answer.type() == QDBusMessage::ReplyMessage) return;
            qCWarning(Log::Agent(), "the agent does not answer: %s", qPrintable(answer.errorMessage()));
            // A supervised agent that hangs is restarted; an unsupervised one cannot be replaced
            // while it holds the name.
            if (g_launch == Launch::Systemd)
                QDBusConnection::sessionBus().asyncCall(managerMethod(QStringLiteral("RestartUnit"), {kUnit, QStringLiteral("replace")}));
        }, 5000);
    });
}

QString quotedExecPath(const QString& path)
{
    QString out = path;
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    out.replace(QLatin1Char('%'), QLatin1String("%%")).replace(QLatin1Char('$'), QLatin1String("$$"));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QString userUnitPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/systemd/user/") + kUnit;
}

// A unit for the agent beside this program, in the user's unit folder. Only a unit file this
// program wrote is ever replaced. Answers true when the file changed.
bool writeUserUnit(const QString& program)
{
    const QString path = userUnitPath();
    const QString text = kWrittenMarker + QStringLiteral("\n"
        "[Unit]\n"
        "Description=Velmora alarm agent (alarm notifications, background tasks, live tile)\n"
        "PartOf=graphical-session.target\n"
        "After=graphical-session.target\n"
        "StartLimitIntervalSec=0\n"
        "\n"
        "[Service]\n"
        "Type=dbus\n"
        "BusName=org.velmora.Agent1\n"
        "ExecStart=%1\n"
        "Restart=always\n"
        "RestartSec=2\n"
        "SuccessExitStatus=3\n"
        "RestartPreventExitStatus=3\n"
        "\n"
        "[Install]\n"
        "WantedBy=graphical-session.target default.target\n").arg(quotedExecPath(program));
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly)) {
        const QByteArray old = existing.readAll();
        if (!old.startsWith(kWrittenMarker.toUtf8())) return false;   // the user's own unit
        if (old == text.toUtf8()) return false;
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        qCWarning(Log::Agent(), "cannot create %s", qPrintable(QFileInfo(path).absolutePath()));
        return false;
    }
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0 || !f.commit()) {
        qCWarning(Log::Agent(), "cannot write %s: %s", qPrintable(path), qPrintable(f.errorString()));
        return false;
    }
    return true;
}

void enableUnit()
{
    // EnableUnitFiles(files, runtime, force)
    onReply(managerMethod(QStringLiteral("EnableUnitFiles"), {QStringList{kUnit}, false, false}), [](const QDBusMessage& r) {
        if (r.type() != QDBusMessage::ReplyMessage) qCWarning(Log::Agent(), "enabling %s failed: %s", qPrintable(kUnit), qPrintable(r.errorMessage()));
        // The enabled links exist now: the manager reads them.
        onReply(managerMethod(QStringLiteral("Reload"), {}), [](const QDBusMessage&) { checkAgentAnswers(); });
    });
}

// A user systemd manager runs: the agent's unit is made known (written when none is installed),
// enabled, and the agent checked.
void superviseWithSystemd()
{
    g_launch = Launch::Systemd;
    const QString program = agentProgram();
    onReply(managerMethod(QStringLiteral("GetUnitFileState"), {kUnit}), [program](const QDBusMessage& r) {
        const QString state = r.type() == QDBusMessage::ReplyMessage ? r.arguments().value(0).toString() : QString();
        const bool ours = QFile::exists(userUnitPath());
        if (state.isEmpty() || ours) {
            // No unit installed (or the one written here earlier, whose program may have moved).
            if (program.isEmpty()) {
                if (state.isEmpty()) {
                    g_launch = Launch::Unknown;
                    startAgent();
                    return;
                }
            } else if (writeUserUnit(program)) {
                onReply(managerMethod(QStringLiteral("Reload"), {}), [](const QDBusMessage&) { enableUnit(); });
                return;
            }
        }
        if (state == QLatin1String("masked")) {
            // The user turned the unit off: the agent is still started, unsupervised.
            g_launch = Launch::Unknown;
            checkAgentAnswers();
            return;
        }
        if (state == QLatin1String("disabled") || state.isEmpty()) {
            enableUnit();
            return;
        }
        checkAgentAnswers();   // enabled, static, linked, generated …
    });
}
} // namespace

void AgentClient::NotifyVisible(bool visible)
{
    if (g_visible.exchange(visible ? 1 : 0) == (visible ? 1 : 0)) return;
    if (visible) {
        // DBUS_NAME_FLAG_DO_NOT_QUEUE (4): a second window does not wait in line.
        busCall(QStringLiteral("RequestName"), {QString::fromLatin1(AppLeaseService), 4u});
    } else {
        busCall(QStringLiteral("ReleaseName"), {QString::fromLatin1(AppLeaseService)});
    }
    // Messages on one connection arrive in order: the agent sees the lease change first.
    // Sent at once (not coalesced): the process may be about to quit.
    sendNudge();
    if (!visible) {
        // The window is going away (possibly the process too): one round trip to the bus daemon
        // (not to the agent) makes sure the release and the nudge have left this process, and
        // tells whether an agent is there to take the alarms over.
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected()) {
            QDBusMessage has = busMethod(QStringLiteral("NameHasOwner"));
            has << QString::fromLatin1(AgentService);
            const QDBusMessage r = bus.call(has, QDBus::Block, 2000);
            if (r.type() == QDBusMessage::ReplyMessage && !r.arguments().value(0).toBool()
                && !qEnvironmentVariableIsSet("VELMORA_NO_AGENT_START")) {
                qCWarning(Log::Agent(), "no agent at hand-over: starting one");
                if (g_launch == Launch::Direct) {
                    startAgentDirectly();
                } else {
                    QDBusMessage start = g_launch == Launch::Systemd ? managerMethod(QStringLiteral("StartUnit"), {kUnit, QStringLiteral("replace")})
                                                                     : busMethod(QStringLiteral("StartServiceByName"));
                    if (g_launch != Launch::Systemd) start.setArguments({QString::fromLatin1(AgentService), 0u});
                    // Sent now; the bus (or the manager) starts the agent even if this process quits.
                    const QDBusMessage started = bus.call(start, QDBus::Block, 2000);
                    if (started.type() == QDBusMessage::ErrorMessage) startAgentDirectly();
                }
            }
        }
    }
}

void AgentClient::EnsureRunning()
{
    if (qEnvironmentVariableIsSet("VELMORA_NO_AGENT_START")) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !QCoreApplication::instance()) return;
    QDBusMessage has = busMethod(QStringLiteral("NameHasOwner"));
    has << kSystemd;
    onReply(has, [](const QDBusMessage& r) {
        if (r.type() == QDBusMessage::ReplyMessage && r.arguments().value(0).toBool()) superviseWithSystemd();
        else checkAgentAnswers();
    });
}

QString AgentClient::ProcessBusName()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() ? bus.baseService() : QString();
}

void AgentClient::Nudge()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        sendNudge();
        return;
    }
    if (g_nudgePending.exchange(true)) return;
    QMetaObject::invokeMethod(app, [] { sendNudge(); }, Qt::QueuedConnection);
}

} // namespace Platform
