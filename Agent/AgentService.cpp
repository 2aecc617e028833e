#include "Agent/AgentService.h"
#include "Agent/StatusNotifierItem.h"
#include "BgndNotifications/AlarmBackgroundTask.h"
#include "BgndNotifications/Ops.h"
#include "LiveTileBgndTask/TileUpdaterTask.h"
#include "Notifications/ToastManager.h"
#include "Platform/AgentClient.h"
#include "Platform/AppInfo.h"
#include "Platform/BackgroundTask.h"
#include "Platform/ResourceLoader.h"
#include "Platform/TileUpdater.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QSocketNotifier>
#include <exception>
#include <sys/timerfd.h>
#include <unistd.h>
#include <cerrno>

namespace Agent {

namespace {

const QString kNotifService = QStringLiteral("org.freedesktop.Notifications");
const QString kNotifPath = QStringLiteral("/org/freedesktop/Notifications");
constexpr qint64 kRecheckMs = 30000;

template <typename F>
void guarded(const char* what, F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        qWarning("velmora-agent: %s failed: %s", what, e.what());
    }
}

QString text(const char* key, const char* fallback)
{
    const QString t = Platform::ResourceLoader::GetForCurrentView().GetString(QString::fromLatin1(key));
    return t.isEmpty() ? QString::fromLatin1(fallback) : t;
}

// Texts of the tile's wide binding: {0} the time, {1} the date.
std::pair<QString, QString> tileTexts(const QString& xml)
{
    QDomDocument d;
    if (xml.isEmpty() || !d.setContent(xml)) return {};
    const QDomNodeList bindings = d.elementsByTagName(QStringLiteral("binding"));
    QDomElement chosen;
    for (int i = 0; i < bindings.size(); ++i) {
        const QDomElement b = bindings.at(i).toElement();
        if (b.attribute(QStringLiteral("template")) == QLatin1String("TileWide")) chosen = b;
    }
    if (chosen.isNull() && !bindings.isEmpty()) chosen = bindings.at(bindings.size() - 1).toElement();
    const QDomElement t1 = chosen.firstChildElement(QStringLiteral("text"));
    return {t1.text(), t1.nextSiblingElement(QStringLiteral("text")).text()};
}

} // namespace

AgentService::AgentService(AgentClock& clock, QObject* parent) : QObject(parent), m_clock(clock)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &AgentService::check);
}

AgentService::~AgentService()
{
    if (m_clockFd >= 0) ::close(m_clockFd);
}

// The wall clock being set (by hand, NTP, a jump) wakes the agent at once; the 30 s re-check and
// the resume signal cover the rest.
void AgentService::watchClockChanges()
{
    if (m_clockFd < 0) {
        m_clockFd = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
        if (m_clockFd < 0) return;
        m_clockNotifier = new QSocketNotifier(m_clockFd, QSocketNotifier::Read, this);
        connect(m_clockNotifier, &QSocketNotifier::activated, this, [this] {
            quint64 expirations = 0;
            if (::read(m_clockFd, &expirations, sizeof expirations) < 0 && errno == ECANCELED) {
                watchClockChanges();
                Nudge();
            }
        });
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    itimerspec spec{};
    spec.it_value.tv_sec = now.tv_sec + 10LL * 365 * 86400;
    timerfd_settime(m_clockFd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr);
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
    }

    m_leaseWatcher.setConnection(bus);
    m_leaseWatcher.setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
    m_leaseWatcher.addWatchedService(QString::fromLatin1(Platform::AgentClient::AppLeaseService));
    connect(&m_leaseWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &AgentService::onLeaseOwnerChanged);

    watchClockChanges();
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
        if (!visible) renewAlarms();   // started without the app: the schedule is renewed at once
        check();
    });
    check();
    return true;
}

int AgentService::PlayingSounds() const
{
    int n = 0;
    for (const auto& [row, a] : m_active) {
        if (a->Player && a->Player->playbackState() == QMediaPlayer::PlayingState) ++n;
    }
    return n;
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
    if (!visible) renewAlarms();
}

void AgentService::onLeaseOwnerChanged(const QString&, const QString&, const QString& newOwner)
{
    m_leaseKnown = true;
    setLease(!newOwner.isEmpty());
    Nudge();
}

void AgentService::check()
{
    if (m_inCheck) return;
    m_inCheck = true;
    ++m_wakeups;
    const QDateTime now = m_clock.Now();
    guarded("tasks", [&] { runDueTasks(now); });
    guarded("tile", [&] { presentTile(now); });
    if (m_leaseKnown) guarded("toasts", [&] {
        // While the window is visible the app rings alarms itself; with all alarms disabled
        // nothing rings. Due alarm toasts are then dropped, not kept to ring late.
        if (m_appVisible || BgndNotifications::Ops::AreAllAlarmsDisabled()) Platform::ToastDeliveryStore::DropDueAlarmToasts(now.toMSecsSinceEpoch());
        for (const Platform::ActiveToast& t : Platform::ToastDeliveryStore::TakeDue(now.toMSecsSinceEpoch(), 10 * 60000, QStringLiteral("agent"))) deliver(t);
        reconcileActive();
    });
    m_inCheck = false;
    rearm(m_clock.Now());
}

void AgentService::rearm(const QDateTime& now)
{
    const qint64 nowMs = Platform::WallClockMs(now);
    qint64 next = nowMs + (kRecheckMs - nowMs % kRecheckMs);
    guarded("rearm", [&] {
        if (const auto toast = Platform::ToastDeliveryStore::NextDueUtcMs())
            next = std::min(next, nowMs + (*toast - now.toMSecsSinceEpoch()));
        const QDateTime tile = Platform::TilePresenterStore::NextDue();
        if (tile.isValid()) next = std::min(next, Platform::WallClockMs(tile));
    });
    m_timer.start(int(std::clamp<qint64>(next - nowMs + 2, 0, kRecheckMs)));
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
            qWarning("velmora-agent: unknown task entry point %s", qPrintable(entryPoint));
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

void AgentService::renewAlarms()
{
    guarded("renewal", [&] {
        BgndNotifications::Ops::RenewToastNotifications();
        for (const Platform::BackgroundTaskRegistration& r : Platform::BackgroundTaskRegistration::AllTasks()) {
            if (r.TaskEntryPoint() == QLatin1String("BgndNotifications.AlarmBackgroundTask"))
                Platform::BackgroundTaskRegistration::MarkRun(r.TaskId(), m_clock.Now());
        }
    });
}

void AgentService::presentTile(const QDateTime& now)
{
    const Platform::CurrentTile tile = Platform::TilePresenterStore::Advance(now);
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
    if (!a->Content.SoundPath.isEmpty()) {
        a->Output = std::make_unique<QAudioOutput>();
        a->Player = std::make_unique<QMediaPlayer>();
        a->Player->setAudioOutput(a->Output.get());
        a->Player->setLoops(QMediaPlayer::Infinite);
        a->Player->setSource(QUrl::fromLocalFile(a->Content.SoundPath));
        a->Player->play();
    }
    const quint32 oldId = toast.NotificationId;
    m_active[toast.RowId] = std::move(a);
    if (oldId != 0) {
        // A notification left by an earlier run of the agent is replaced by a fresh one.
        QDBusMessage close = QDBusMessage::createMethodCall(kNotifService, kNotifPath, kNotifService, QStringLiteral("CloseNotification"));
        close << oldId;
        QDBusConnection::sessionBus().asyncCall(close);
    }
    notify(toast.RowId);
}

void AgentService::notify(qint64 rowId)
{
    auto it = m_active.find(rowId);
    if (it == m_active.end()) return;
    Active& a = *it->second;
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
    m << QStringLiteral("Velmora") << quint32(0) << QStringLiteral("org.velmora.Velmora") << c.Title << c.Body << actions << hints << qint32(0);
    auto* w = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(m), this);
    connect(w, &QDBusPendingCallWatcher::finished, this, [this, rowId](QDBusPendingCallWatcher* call) {
        QDBusPendingReply<uint> r = *call;
        call->deleteLater();
        auto it = m_active.find(rowId);
        if (it == m_active.end()) {
            if (r.isValid()) {   // finished meanwhile: take the notification down again
                QDBusMessage close = QDBusMessage::createMethodCall(kNotifService, kNotifPath, kNotifService, QStringLiteral("CloseNotification"));
                close << r.value();
                QDBusConnection::sessionBus().asyncCall(close);
            }
            return;
        }
        it->second->NotifyPending = false;
        if (!r.isValid()) {
            // No notification server yet: the sound rings on and the next check tries again.
            qWarning("velmora-agent: Notify failed: %s", qPrintable(r.error().message()));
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
    if (a->Player) a->Player->stop();
    if (closeNotification && a->Toast.NotificationId != 0) {
        QDBusMessage close = QDBusMessage::createMethodCall(kNotifService, kNotifPath, kNotifService, QStringLiteral("CloseNotification"));
        close << a->Toast.NotificationId;
        QDBusConnection::sessionBus().asyncCall(close);
    }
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
    finish(rowId, true);
    guarded("snooze", [&] {
        const QDateTime now = m_clock.Now();
        if (!id.isEmpty() && BgndNotifications::Ops::SnoozeAlarm(id, minutes, now)) {
            // The snoozed copy is scheduled with the alarm's other toasts, its identifier withdrawn first.
            Notifications::ToastManager::DeleteScheduledToastNotification(id);
            BgndNotifications::Ops::RenewToastNotifications();
        } else {
            // A toast without an alarm record (a test toast) comes back as it was.
            QDomDocument d;
            d.setContent(xml);
            Platform::ScheduledToastNotification again(d, now.addSecs(qint64(minutes) * 60));
            again.SetId(id);
            Platform::ToastNotificationManager::CreateToastNotifier().AddToSchedule(again);
        }
    });
}

void AgentService::dismiss(qint64 rowId)
{
    auto it = m_active.find(rowId);
    if (it == m_active.end()) return;
    const QString id = it->second->Toast.Id;
    finish(rowId, true);
    if (id.isEmpty()) return;
    guarded("dismiss", [&] {
        BgndNotifications::Ops::DismissAlarm(id);
        Notifications::ToastManager::DeleteScheduledToastNotification(id);
        BgndNotifications::Ops::RenewToastNotifications();
    });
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
