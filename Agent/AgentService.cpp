#include "Agent/AgentService.h"
#include "Agent/NotificationText.h"
#include "Agent/StatusNotifierItem.h"
#include "AlarmCore/C.h"
#include "AlarmCore/Toasts.h"
#include "BgndNotifications/AlarmBackgroundTask.h"
#include "BgndNotifications/Ops.h"
#include "LiveTileBgndTask/TileUpdaterTask.h"
#include "Notifications/ToastManager.h"
#include "Platform/AgentClient.h"
#include "Platform/AppInfo.h"
#include "Platform/BackgroundTask.h"
#include "Platform/Log.h"
#include "Platform/OccurrenceLedger.h"
#include "Platform/ResourceLoader.h"
#include "Platform/TileUpdater.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QSocketNotifier>
#include <QXmlStreamReader>
#include <climits>
#include <ctime>
#include <exception>
#include <sys/timerfd.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>

namespace Agent {

namespace {

const QString kNotifService = QStringLiteral("org.freedesktop.Notifications");
const QString kNotifPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kLocaltime = QStringLiteral("/etc/localtime");
// Without a resume signal (no logind) the agent looks at least this often.
constexpr qint64 kNoResumeSignalRecheckMs = 5 * 60 * 1000;

// A schedule that could not be read (the database busy a moment) is read again this soon.
constexpr qint64 kUnreadScheduleRetryMs = 1000;

template <typename F>
bool guarded(const char* what, F&& f)
{
    return Platform::Log::Guard(Platform::Log::Agent(), what, std::forward<F>(f));
}

// Test runs only: the agent dies at a named step, as a kill -9 there would.
void killPointForTest(const char* step)
{
    if (AgentClock::TestModeEnabled() && qEnvironmentVariable("VELMORA_TEST_KILL_AT") == QLatin1String(step)) ::raise(SIGKILL);
}

QString text(const char* key, const char* fallback)
{
    const QString t = Platform::ResourceLoader::GetForCurrentView().GetString(QString::fromLatin1(key));
    return t.isEmpty() ? QString::fromLatin1(fallback) : t;
}

// Texts of the tile's wide binding (else its last binding): {0} the time, {1} the date.
std::pair<QString, QString> tileTexts(const QString& xml)
{
    if (xml.isEmpty()) return {};
    QXmlStreamReader r(xml);
    QStringList chosen, current;
    bool inBinding = false, wide = false, wideSeen = false;
    while (!r.atEnd()) {
        const QXmlStreamReader::TokenType t = r.readNext();
        if (t == QXmlStreamReader::StartElement) {
            if (r.name() == QLatin1String("binding")) {
                inBinding = true;
                wide = r.attributes().value(QLatin1String("template")) == QLatin1String("TileWide");
                current.clear();
            } else if (inBinding && r.name() == QLatin1String("text")) {
                current.append(r.readElementText(QXmlStreamReader::IncludeChildElements));
            }
        } else if (t == QXmlStreamReader::EndElement && r.name() == QLatin1String("binding")) {
            inBinding = false;
            if (wide) {
                chosen = current;
                wideSeen = true;
            } else if (!wideSeen) {
                chosen = current;
            }
        }
    }
    if (r.hasError()) return {};
    return {chosen.value(0), chosen.value(1)};
}

QDBusMessage closeNotification(quint32 id)
{
    QDBusMessage close = QDBusMessage::createMethodCall(kNotifService, kNotifPath, kNotifService, QStringLiteral("CloseNotification"));
    close << id;
    return close;
}

// glibc reads /etc/localtime once per value of TZ: a changed zone file is only seen after TZ
// changed. A TZ the user set names the zone itself and is left alone.
void reloadSystemTimeZone()
{
    if (qEnvironmentVariableIsSet("TZ")) return;
    qputenv("TZ", ":/etc/localtime");
    tzset();
    qunsetenv("TZ");
    tzset();
}

} // namespace

AgentService::AgentService(AgentClock& clock, QObject* parent) : QObject(parent), m_clock(clock) {}

AgentService::~AgentService()
{
    if (m_clockFd >= 0) ::close(m_clockFd);
}

// The wall clock being set (by hand, NTP, a jump) wakes the agent at once, through the same
// timer that sleeps until the next due instant; CLOCK_REALTIME also runs on across a suspend.
void AgentService::watchClockChanges()
{
    m_clockFd = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_clockFd < 0) {
        qCWarning(Platform::Log::Agent(), "timerfd_create failed: %s", strerror(errno));
        return;
    }
    m_clockNotifier = new QSocketNotifier(m_clockFd, QSocketNotifier::Read, this);
    connect(m_clockNotifier, &QSocketNotifier::activated, this, [this] {
        quint64 expirations = 0;
        if (::read(m_clockFd, &expirations, sizeof expirations) < 0 && errno != ECANCELED && errno != EAGAIN)
            qCWarning(Platform::Log::Agent(), "reading the wake timer failed: %s", strerror(errno));
        // Due, or the wall clock was set: look now (the check arms the timer again).
        check();
    });
}

void AgentService::armWake(qint64 agentUtcMs)
{
    if (m_clockFd < 0) return;
    // The agent's clock may run ahead of the system's (test runs): the timer counts system time.
    const qint64 systemMs = agentUtcMs - m_clock.OffsetMs();
    itimerspec spec{};
    spec.it_value.tv_sec = time_t(systemMs / 1000);
    spec.it_value.tv_nsec = long(systemMs % 1000) * 1000000L;
    if (spec.it_value.tv_sec <= 0) spec.it_value.tv_nsec = 1;   // an all-zero value would disarm it
    if (timerfd_settime(m_clockFd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr) < 0)
        qCWarning(Platform::Log::Agent(), "arming the wake timer failed: %s", strerror(errno));
}

// A change of the system time zone: timedate1 announces it on the system bus; the zone file is
// watched too, for systems without timedated.
void AgentService::watchTimeZone()
{
    m_zoneWatcher = new QFileSystemWatcher(this);
    if (QFileInfo::exists(kLocaltime)) m_zoneWatcher->addPath(kLocaltime);
    connect(m_zoneWatcher, &QFileSystemWatcher::fileChanged, this, [this] {
        // The link is usually replaced, not written: watch the new one.
        if (!m_zoneWatcher->files().contains(kLocaltime) && QFileInfo::exists(kLocaltime)) m_zoneWatcher->addPath(kLocaltime);
        onTimeZoneChanged();
    });
}

void AgentService::onTimeZoneChanged()
{
    reloadSystemTimeZone();
    // Alarms name wall times: their instants are planned again in the new zone.
    if (m_leaseKnown && !m_appVisible) renewAlarms(true);
    check();
}

bool AgentService::Start()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QString::fromLatin1(Platform::AgentClient::AgentPath), this,
                            QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportAllProperties)) {
        return false;
    }
    bus.connect(kNotifService, kNotifPath, kNotifService, QStringLiteral("ActionInvoked"), this, SLOT(onActionInvoked(uint, QString)));
    bus.connect(kNotifService, kNotifPath, kNotifService, QStringLiteral("NotificationClosed"), this, SLOT(onNotificationClosed(uint, uint)));
    // User present: the screen saver ends or the session is unlocked; resume from suspend.
    bus.connect(QString(), QString(), QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("ActiveChanged"), this,
                SLOT(onScreenSaverActiveChanged(bool)));
    QDBusConnection sys = QDBusConnection::systemBus();
    if (sys.isConnected()) {
        sys.connect(QStringLiteral("org.freedesktop.login1"), QString(), QStringLiteral("org.freedesktop.login1.Session"),
                    QStringLiteral("Unlock"), this, SLOT(onSessionUnlock()));
        sys.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                    QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this, SLOT(onPrepareForSleep(bool)));
        sys.connect(QStringLiteral("org.freedesktop.timedate1"), QStringLiteral("/org/freedesktop/timedate1"),
                    QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"), this, SLOT(onTimeZoneChanged()));
        // Is there a logind to announce resume? (It is activatable: ask for activatable names too.)
        QDBusMessage names = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListActivatableNames"));
        auto* lw = new QDBusPendingCallWatcher(sys.asyncCall(names), this);
        connect(lw, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
            QDBusPendingReply<QStringList> r = *call;
            call->deleteLater();
            const bool found = r.isValid() && r.value().contains(QStringLiteral("org.freedesktop.login1"));
            if (!found) {
                QDBusMessage has = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                                  QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
                has << QStringLiteral("org.freedesktop.login1");
                auto* hw = new QDBusPendingCallWatcher(QDBusConnection::systemBus().asyncCall(has), this);
                connect(hw, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* c2) {
                    QDBusPendingReply<bool> owner = *c2;
                    c2->deleteLater();
                    m_haveLogind = owner.isValid() && owner.value();
                    if (!m_haveLogind) rearm(m_clock.Now());
                });
            }
        });
    } else {
        m_haveLogind = false;
    }

    // The notification server's capabilities are read again whenever another server takes over.
    m_notificationServerWatcher.setConnection(bus);
    m_notificationServerWatcher.setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
    m_notificationServerWatcher.addWatchedService(kNotifService);
    connect(&m_notificationServerWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] {
        m_capsKnown = false;
        queryCapabilities();
    });

    m_leaseWatcher.setConnection(bus);
    m_leaseWatcher.setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
    m_leaseWatcher.addWatchedService(QString::fromLatin1(Platform::AgentClient::AppLeaseService));
    connect(&m_leaseWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &AgentService::onLeaseOwnerChanged);

    m_ringingWatcher.setConnection(bus);
    m_ringingWatcher.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(&m_ringingWatcher, &QDBusServiceWatcher::serviceUnregistered, this, &AgentService::onRingingProcessGone);

    watchClockChanges();
    watchTimeZone();
    queryCapabilities();
    m_tray = new StatusNotifierItem(this);
    m_tray->Publish();

    // Toasts delivered before a restart ring again.
    guarded("restore", [&] {
        for (const Platform::ActiveToast& t : Platform::ToastDeliveryStore::Active()) deliver(t);
    });

    // The lease's current state; until it is known, the app counts as absent.
    QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                    QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    m << QString::fromLatin1(Platform::AgentClient::AppLeaseService);
    auto* w = new QDBusPendingCallWatcher(bus.asyncCall(m), this);
    connect(w, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        QDBusPendingReply<bool> r = *call;
        call->deleteLater();
        const bool visible = r.isValid() && r.value();
        m_leaseKnown = true;
        m_appVisible = visible;
        if (!visible) renewAlarms(true);   // started without the app: the schedule is renewed at once
        check();
    });
    check();
    return true;
}

int AgentService::PlayingSounds() const
{
    int n = 0;
    for (const auto& [row, a] : m_active) n += a->Playing ? 1 : 0;
    return n;
}

void AgentService::queryCapabilities()
{
    if (m_capsPending) return;
    m_capsPending = true;
    QDBusMessage m = QDBusMessage::createMethodCall(kNotifService, kNotifPath, kNotifService, QStringLiteral("GetCapabilities"));
    auto* w = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(m), this);
    connect(w, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        QDBusPendingReply<QStringList> r = *call;
        call->deleteLater();
        if (!r.isValid()) {
            // No server yet: plain text until one appears (its arrival asks again).
            qCWarning(Platform::Log::Notify(), "GetCapabilities failed: %s", qPrintable(r.error().message()));
            capabilitiesKnown(QStringList(), QString());
            return;
        }
        // Whether the summary is markup depends on the server, not on its capabilities.
        const QStringList caps = r.value();
        QDBusMessage info = QDBusMessage::createMethodCall(kNotifService, kNotifPath, kNotifService, QStringLiteral("GetServerInformation"));
        auto* wi = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(info), this);
        connect(wi, &QDBusPendingCallWatcher::finished, this, [this, caps](QDBusPendingCallWatcher* c) {
            const QDBusMessage reply = c->reply();
            c->deleteLater();
            QString name;
            if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) name = reply.arguments().first().toString();
            else qCWarning(Platform::Log::Notify(), "GetServerInformation failed: %s", qPrintable(reply.errorMessage()));
            capabilitiesKnown(caps, name);
        });
    });
}

void AgentService::capabilitiesKnown(const QStringList& caps, const QString& serverName)
{
    m_capsPending = false;
    m_bodyMarkup = caps.contains(QStringLiteral("body-markup"));
    m_summaryMarkup = NotificationText::ReadsSummaryMarkup(serverName, caps);
    m_capsKnown = true;
    // Toasts that waited for the answer go out now.
    QList<qint64> waiting;
    for (const auto& [row, a] : m_active) {
        if (a->Toast.NotificationId == 0 && !a->NotifyPending) waiting.append(row);
    }
    for (qint64 row : waiting) notify(row);
}

// velmora-ringer beside the agent (installed, and in the build tree).
void AgentService::startRinger(qint64 rowId, const QString& soundPath)
{
    Active& a = *m_active.at(rowId);
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/velmora-ringer");
    if (!QFileInfo(program).isExecutable()) {
        qCWarning(Platform::Log::Audio(), "no ringer at %s: the alarm rings silently", qPrintable(program));
        return;
    }
    auto* p = new QProcess(this);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    a.Ringer = p;
    connect(p, &QProcess::readyReadStandardOutput, this, [this, p, rowId] {
        const QByteArray out = p->readAllStandardOutput();
        auto it = m_active.find(rowId);
        if (it != m_active.end() && it->second->Ringer == p && out.contains("playing")) it->second->Playing = true;
    });
    connect(p, &QProcess::finished, this, [this, p, rowId](int code, QProcess::ExitStatus status) {
        auto it = m_active.find(rowId);
        if (it != m_active.end() && it->second->Ringer == p) {
            it->second->Ringer = nullptr;
            it->second->Playing = false;
            qCWarning(Platform::Log::Audio(), "the ringer ended by itself (exit %d, %s)", code, status == QProcess::NormalExit ? "normal" : "crashed");
        }
        p->deleteLater();
    });
    connect(p, &QProcess::errorOccurred, this, [this, p, rowId](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart) return;   // the other errors end in finished()
        qCWarning(Platform::Log::Audio(), "cannot start the ringer: %s", qPrintable(p->errorString()));
        auto it = m_active.find(rowId);
        if (it != m_active.end() && it->second->Ringer == p) it->second->Ringer = nullptr;
        p->deleteLater();
    });
    // The ringer checks that its parent is still this agent (the agent may die before the
    // ringer has asked to be told of its parent's death).
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELMORA_RINGER_PARENT"), QString::number(QCoreApplication::applicationPid()));
    p->setProcessEnvironment(env);
    p->start(program, {soundPath});
}

void AgentService::stopRinger(Active& a)
{
    QProcess* p = a.Ringer;
    a.Ringer = nullptr;
    a.Playing = false;
    if (!p) return;
    // It ends on the end of its input or on SIGTERM; it deletes itself once it has ended.
    p->closeWriteChannel();
    p->terminate();
}

void AgentService::Nudge() { QMetaObject::invokeMethod(this, &AgentService::check, Qt::QueuedConnection); }

QString AgentService::Version() { return Platform::AppInfo::Version(); }

QString AgentService::TestAdvanceTime(qint64 seconds)
{
    if (!AgentClock::TestModeEnabled()) {
        if (calledFromDBus()) sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Test methods are disabled."));
        return QString();
    }
    m_clock.AdvanceSeconds(seconds);
    Nudge();
    return m_clock.Now().toString(Qt::ISODateWithMs);
}

void AgentService::setLease(bool visible)
{
    m_appVisible = visible;
    // The app is gone (hidden, quit, crashed or killed): whatever it handed over or not, the
    // schedule is renewed now so that nothing is missed.
    if (!visible) renewAlarms(true);
}

void AgentService::onLeaseOwnerChanged(const QString&, const QString&, const QString& newOwner)
{
    m_leaseKnown = true;
    setLease(!newOwner.isEmpty());
    Nudge();
}

void AgentService::watchRinging()
{
    QSet<QString> owners;
    for (const Platform::OccurrenceLedger::Ringing& r : Platform::OccurrenceLedger::RingingNow()) owners.insert(r.RingingIn);
    for (const QString& owner : owners) {
        if (m_ringingGone.contains(owner) || m_ringingWatcher.watchedServices().contains(owner)) continue;
        // Watched first, then asked: a process that went before the watch began is found gone too.
        m_ringingWatcher.addWatchedService(owner);
        QDBusMessage has = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                          QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
        has << owner;
        auto* w = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(has), this);
        connect(w, &QDBusPendingCallWatcher::finished, this, [this, owner](QDBusPendingCallWatcher* call) {
            QDBusPendingReply<bool> r = *call;
            call->deleteLater();
            if (!r.isValid()) {
                qCWarning(Platform::Log::Agent(), "cannot ask for %s: %s", qPrintable(owner), qPrintable(r.error().message()));
                m_ringingWatcher.removeWatchedService(owner);   // asked again at the next check
                return;
            }
            if (r.value()) m_ringingAlive.insert(owner);
            else onRingingProcessGone(owner);
        });
    }
    // Take-overs that failed (the store busy) are tried again.
    for (const QString& owner : m_ringingGone.keys()) takeOverRinging(owner);
}

void AgentService::onRingingProcessGone(const QString& busName)
{
    if (m_ringingGone.contains(busName)) return;
    // A process seen ringing that went away: all it rang is taken over. One found gone at the
    // first look (the agent was not running when it went) only for what began within the late limit.
    m_ringingGone.insert(busName, !m_ringingAlive.contains(busName));
    m_ringingAlive.remove(busName);
    m_ringingWatcher.removeWatchedService(busName);
    takeOverRinging(busName);
    rearm(m_clock.Now());
}

void AgentService::takeOverRinging(const QString& busName)
{
    const bool lateLimited = m_ringingGone.value(busName, true);
    QList<Platform::ActiveToast> taken;
    const bool done = guarded("take-over", [&] { taken = AlarmCore::TakeOverRinging(busName, m_clock.Now().toMSecsSinceEpoch(), lateLimited); });
    if (!done) return;
    m_ringingGone.remove(busName);
    for (const Platform::ActiveToast& t : taken) {
        qCInfo(Platform::Log::Agent(), "alarm %s was left ringing by %s: it rings here", qPrintable(t.Id), qPrintable(busName));
        deliver(t);
    }
}

void AgentService::check()
{
    if (m_inCheck) return;
    m_inCheck = true;
    ++m_wakeups;
    const QDateTime now = m_clock.Now();
    guarded("tasks", [&] { runDueTasks(now); });
    guarded("tile", [&] { presentTile(now); });
    guarded("ringing", [&] { watchRinging(); });
    if (m_leaseKnown) guarded("toasts", [&] {
        // While the window is visible the app rings alarms itself; with all alarms disabled
        // nothing rings. Due alarm toasts are then dropped, not kept to ring late.
        if (m_appVisible || BgndNotifications::Ops::AreAllAlarmsDisabled()) Platform::ToastDeliveryStore::DropDueAlarmToasts(now.toMSecsSinceEpoch());
        for (const Platform::ActiveToast& t : Platform::ToastDeliveryStore::TakeDue(now.toMSecsSinceEpoch(), AlarmCore::C::MaxLateMs, QStringLiteral("agent"))) deliver(t);
        reconcileActive();
    });
    m_inCheck = false;
    rearm(m_clock.Now());
}

qint64 AgentService::nextWakeUtcMs(qint64 nowUtcMs) const
{
    qint64 next = m_haveLogind ? LLONG_MAX : nowUtcMs + kNoResumeSignalRecheckMs;
    const bool read = guarded("next due", [&] {
        if (const auto toast = Platform::ToastDeliveryStore::NextDueUtcMs()) next = std::min(next, *toast);
        const QDateTime tile = Platform::TilePresenterStore::NextDue();
        if (tile.isValid()) next = std::min(next, tile.toMSecsSinceEpoch());
        if (m_tileExpires.isValid()) next = std::min(next, m_tileExpires.toMSecsSinceEpoch());
        // Time-triggered tasks: after their period (counted on the wall clock, as runDueTasks does).
        for (const Platform::BackgroundTaskRegistration& r : Platform::BackgroundTaskRegistration::AllTasks()) {
            if (r.Kind() != Platform::BackgroundTaskRegistration::TriggerKind::Time) continue;
            const qint64 last = r.LastRun().isValid() ? Platform::WallClockMs(r.LastRun()) : Platform::WallClockMs(r.Registered());
            const QDateTime due = Platform::FromWallClockMs(last + qint64(r.PeriodMinutes()) * 60000);
            if (due.isValid()) next = std::min(next, due.toMSecsSinceEpoch());
        }
    });
    // Not knowing what is due must not mean sleeping past it; a take-over that failed is tried again as soon.
    if (!read || !m_ringingGone.isEmpty()) next = std::min(next, nowUtcMs + kUnreadScheduleRetryMs);
    return next;
}

void AgentService::rearm(const QDateTime& now)
{
    const qint64 nowMs = now.toMSecsSinceEpoch();
    const qint64 next = nextWakeUtcMs(nowMs);
    if (next == LLONG_MAX) {
        armWake(nowMs + 365LL * 86400 * 1000);   // nothing due: only a clock change wakes the agent
        return;
    }
    armWake(std::max(next, nowMs) + 1);
}

void AgentService::runDueTasks(const QDateTime& now)
{
    const qint64 nowMs = Platform::WallClockMs(now);
    for (const Platform::BackgroundTaskRegistration& r : Platform::BackgroundTaskRegistration::AllTasks()) {
        if (r.Kind() != Platform::BackgroundTaskRegistration::TriggerKind::Time) continue;
        const qint64 last = r.LastRun().isValid() ? Platform::WallClockMs(r.LastRun()) : Platform::WallClockMs(r.Registered());
        const qint64 period = qint64(r.PeriodMinutes()) * 60000;
        // Due after its period, and also when the clock was set back before the last run.
        if (nowMs >= last + period || nowMs < last - 60000) {
            runTask(r.TaskId(), r.TaskEntryPoint());
            if (r.OneShot()) {
                Platform::BackgroundTaskRegistration copy = r;
                copy.Unregister(false);
            }
        }
    }
}

void AgentService::runTask(const QString& taskId, const QString& entryPoint)
{
    Platform::BackgroundTaskRegistration::MarkRun(taskId, m_clock.Now());
    Platform::BackgroundTaskInstance instance(taskId);
    guarded(qPrintable(entryPoint), [&] {
        if (entryPoint == QLatin1String("BgndNotifications.AlarmBackgroundTask")) {
            BgndNotifications::AlarmBackgroundTask().Run(instance);
        } else if (entryPoint == QLatin1String("LiveTileBgndTask.TileUpdaterTask")) {
            LiveTileBgndTask::TileUpdaterTask().Run(instance);
        } else {
            qCWarning(Platform::Log::Agent(), "unknown task entry point %s", qPrintable(entryPoint));
        }
    });
}

void AgentService::raiseUserPresent()
{
    guarded("user present", [&] {
        for (const Platform::BackgroundTaskRegistration& r : Platform::BackgroundTaskRegistration::AllTasks()) {
            if (r.Kind() == Platform::BackgroundTaskRegistration::TriggerKind::System && r.SystemTrigger() == Platform::SystemTriggerType::UserPresent)
                runTask(r.TaskId(), r.TaskEntryPoint());
        }
    });
    Nudge();
}

void AgentService::onScreenSaverActiveChanged(bool active)
{
    if (!active) raiseUserPresent();
}

void AgentService::onSessionUnlock() { raiseUserPresent(); }

void AgentService::onPrepareForSleep(bool sleeping)
{
    if (sleeping) return;
    // Resumed: overdue toasts and tasks are handled at once.
    raiseUserPresent();
    check();
}

void AgentService::renewAlarms(bool includeOverdue)
{
    guarded("renewal", [&] {
        BgndNotifications::Ops::RenewToastNotifications(includeOverdue);
        for (const Platform::BackgroundTaskRegistration& r : Platform::BackgroundTaskRegistration::AllTasks()) {
            if (r.TaskEntryPoint() == QLatin1String("BgndNotifications.AlarmBackgroundTask"))
                Platform::BackgroundTaskRegistration::MarkRun(r.TaskId(), m_clock.Now());
        }
    });
}

void AgentService::presentTile(const QDateTime& now)
{
    const Platform::CurrentTile tile = Platform::TilePresenterStore::Advance(now);
    m_tileExpires = tile.Expires;
    const auto [time, date] = tileTexts(tile.Xml);
    if (time == m_tileTime && date == m_tileDate) return;
    m_tileTime = time;
    m_tileDate = date;
    emit TileChanged();
    if (m_tray) m_tray->SetToolTip(time.isEmpty() ? text("AgentTrayTitle", "Velmora") : time, date);
    QDBusMessage sig = QDBusMessage::createSignal(QString::fromLatin1(Platform::AgentClient::AgentPath), QStringLiteral("org.freedesktop.DBus.Properties"),
                                                  QStringLiteral("PropertiesChanged"));
    QVariantMap changed{{QStringLiteral("TileText"), TileText()}, {QStringLiteral("TileTime"), m_tileTime}, {QStringLiteral("TileDate"), m_tileDate}};
    sig << QString::fromLatin1(Platform::AgentClient::AgentInterface) << changed << QStringList();
    QDBusConnection::sessionBus().send(sig);
}

void AgentService::deliver(const Platform::ActiveToast& toast)
{
    if (m_active.count(toast.RowId)) return;
    auto a = std::make_unique<Active>();
    a->Toast = toast;
    a->Content = ToastContent::Parse(toast.Xml);
    const QString sound = a->Content.SoundPath;
    const quint32 oldId = toast.NotificationId;
    a->Toast.NotificationId = 0;
    m_active[toast.RowId] = std::move(a);
    if (!sound.isEmpty()) startRinger(toast.RowId, sound);
    // A notification left by an earlier run of the agent is replaced by a fresh one.
    if (oldId != 0) QDBusConnection::sessionBus().asyncCall(closeNotification(oldId));
    notify(toast.RowId);
}

void AgentService::notify(qint64 rowId)
{
    auto it = m_active.find(rowId);
    if (it == m_active.end()) return;
    Active& a = *it->second;
    if (!m_capsKnown) {
        queryCapabilities();   // notified once the answer is in
        return;
    }
    a.NotifyPending = true;
    const ToastContent& c = a.Content;
    QStringList actions{QStringLiteral("default"), text("AgentOpenAction", "Open Velmora"),
                        QStringLiteral("snooze"), text("AgentSnoozeAction", "Snooze %1").arg(c.SnoozeLabel),
                        QStringLiteral("dismiss"), text("AgentDismissAction", "Dismiss")};
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue<uchar>(2));
    hints.insert(QStringLiteral("resident"), true);
    hints.insert(QStringLiteral("suppress-sound"), true);
    hints.insert(QStringLiteral("category"), QStringLiteral("alarm"));
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("org.velmora.Velmora"));
    if (!c.ImagePath.isEmpty()) hints.insert(QStringLiteral("image-path"), QUrl::fromLocalFile(c.ImagePath).toString());

    QDBusMessage m = QDBusMessage::createMethodCall(kNotifService, kNotifPath, kNotifService, QStringLiteral("Notify"));
    m << QStringLiteral("Velmora") << quint32(0) << QStringLiteral("org.velmora.Velmora") << NotificationText::Summary(c.Title, m_summaryMarkup)
      << NotificationText::Body(c.Body, m_bodyMarkup) << actions << hints << qint32(0);
    auto* w = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(m), this);
    connect(w, &QDBusPendingCallWatcher::finished, this, [this, rowId](QDBusPendingCallWatcher* call) {
        QDBusPendingReply<uint> r = *call;
        call->deleteLater();
        auto it = m_active.find(rowId);
        if (it == m_active.end()) {
            // Finished meanwhile: take the notification down again.
            if (r.isValid()) QDBusConnection::sessionBus().asyncCall(closeNotification(r.value()));
            return;
        }
        it->second->NotifyPending = false;
        if (!r.isValid()) {
            // No notification server yet: the sound rings on and the next check tries again.
            qCWarning(Platform::Log::Notify(), "Notify failed: %s", qPrintable(r.error().message()));
            return;
        }
        it->second->Toast.NotificationId = r.value();
        guarded("store id", [&] { Platform::ToastDeliveryStore::SetNotificationId(rowId, r.value()); });
    });
}

void AgentService::reconcileActive()
{
    QSet<qint64> stored;
    for (const Platform::ActiveToast& t : Platform::ToastDeliveryStore::Active()) stored.insert(t.RowId);
    QList<qint64> gone;
    for (const auto& [row, a] : m_active) {
        if (!stored.contains(row)) gone.append(row);
        else if (a->Toast.NotificationId == 0 && !a->NotifyPending) notify(row);
    }
    for (qint64 row : gone) finish(row, true);
}

qint64 AgentService::rowForNotification(uint id) const
{
    for (const auto& [row, a] : m_active) {
        if (a->Toast.NotificationId == id) return row;
    }
    return 0;
}

void AgentService::finish(qint64 rowId, bool closeNotification)
{
    auto it = m_active.find(rowId);
    if (it == m_active.end()) return;
    std::unique_ptr<Active> a = std::move(it->second);
    m_active.erase(it);
    stopRinger(*a);
    if (closeNotification && a->Toast.NotificationId != 0) QDBusConnection::sessionBus().asyncCall(Agent::closeNotification(a->Toast.NotificationId));
    guarded("remove", [&] { Platform::ToastDeliveryStore::RemoveActive(rowId); });
}

void AgentService::onActionInvoked(uint id, const QString& actionKey)
{
    const qint64 row = rowForNotification(id);
    if (!row) return;
    if (actionKey == QLatin1String("snooze")) snooze(row);
    else if (actionKey == QLatin1String("dismiss")) dismiss(row);
    else if (actionKey == QLatin1String("default")) openApp(row);
    rearm(m_clock.Now());
}

void AgentService::onNotificationClosed(uint id, uint)
{
    // Closed by the user or the server: the sound stops; the records stay as they are.
    if (const qint64 row = rowForNotification(id)) finish(row, false);
}

void AgentService::snooze(qint64 rowId)
{
    auto it = m_active.find(rowId);
    if (it == m_active.end()) return;
    const QString id = it->second->Toast.Id;
    const QString xml = it->second->Toast.Xml;
    const int minutes = it->second->Content.SnoozeMinutes;
    // The snoozed copy and its toast are written before the ringing one goes: a kill between
    // the two steps leaves the ringing toast to ring again, never neither.
    guarded("snooze", [&] {
        const QDateTime now = m_clock.Now();
        if (!id.isEmpty() && BgndNotifications::Ops::SnoozeFromNotification(id, minutes, now)) return;
        // A toast without an alarm record (a test toast) comes back as it was.
        Platform::ScheduledToastNotification again(xml, now.addSecs(qint64(minutes) * 60));
        again.SetId(id);
        Platform::ToastNotificationManager::CreateToastNotifier().AddToSchedule(again);
    });
    killPointForTest("snooze-written");
    finish(rowId, true);
}

void AgentService::dismiss(qint64 rowId)
{
    auto it = m_active.find(rowId);
    if (it == m_active.end()) return;
    const QString id = it->second->Toast.Id;
    // The rung occurrence is in the ledger: the renewal does not plan it again.
    if (!id.isEmpty()) guarded("dismiss", [&] { BgndNotifications::Ops::DismissFromNotification(id); });
    finish(rowId, true);
}

void AgentService::openApp(qint64 rowId)
{
    finish(rowId, true);
    QString app = qEnvironmentVariable("VELMORA_APP_PATH");
    if (app.isEmpty()) {
        const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/velmora");
        const QString buildTree = QCoreApplication::applicationDirPath() + QStringLiteral("/../Velmora/velmora");
        if (QFileInfo(beside).isExecutable()) app = beside;
        else if (QFileInfo(buildTree).isExecutable()) app = QDir::cleanPath(buildTree);
        else app = QStandardPaths::findExecutable(QStringLiteral("velmora"));
    }
    if (!app.isEmpty()) QProcess::startDetached(app, {});
}

} // namespace Agent
