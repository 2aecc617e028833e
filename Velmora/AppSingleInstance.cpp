#include "Velmora/AppSingleInstance.h"
#include "Velmora/App.h"

#include "Platform/Log.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

namespace SingleInstance {

namespace {

const QString kService = QStringLiteral("org.velmora.Velmora");
const QString kPath = QStringLiteral("/org/velmora/Velmora");
const QString kInterface = QStringLiteral("org.freedesktop.Application");
constexpr int kActivateTimeoutMs = 10000;

QQuickWindow* mainWindow()
{
    App* app = App::Current();
    if (!app || !app->Engine() || app->Engine()->rootObjects().isEmpty()) return nullptr;
    return qobject_cast<QQuickWindow*>(app->Engine()->rootObjects().first());
}

// Brings the window forward: shown, not minimised, raised and asked for the focus. A launcher's
// activation token lets a Wayland compositor grant the focus to this request.
void raiseWindow(const QVariantMap& platformData, const char* why)
{
    const QString token = platformData.value(QStringLiteral("activation-token")).toString();
    if (!token.isEmpty()) qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
    QQuickWindow* window = mainWindow();
    if (!window) {
        qCWarning(Platform::Log::Shell(), "%s: there is no window to bring forward", why);
        return;
    }
    if (window->windowStates() & Qt::WindowMinimized) window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    if (!window->isVisible()) window->show();
    window->raise();
    window->requestActivate();
    qCInfo(Platform::Log::Shell(), "%s: window raised", why);
}

// org.freedesktop.Application of the running process.
class ApplicationAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    explicit ApplicationAdaptor(QObject* parent) : QDBusAbstractAdaptor(parent) {}

public slots:
    void Activate(const QVariantMap& platform_data) { raiseWindow(platform_data, "Activate"); }
    // The application opens no documents: it comes forward as on Activate.
    void Open(const QStringList& /*uris*/, const QVariantMap& platform_data) { raiseWindow(platform_data, "Open"); }
    // The application has no actions of its own: it comes forward as on Activate.
    void ActivateAction(const QString& action_name, const QVariantList& /*parameter*/, const QVariantMap& platform_data)
    {
        qCInfo(Platform::Log::Shell(), "ActivateAction: no action \"%s\"", qPrintable(action_name));
        raiseWindow(platform_data, "ActivateAction");
    }
};

// What a launcher gave this launch for the focus, passed on to the running process.
QVariantMap launchPlatformData()
{
    QVariantMap data;
    const QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN");
    if (!token.isEmpty()) data.insert(QStringLiteral("activation-token"), QString::fromUtf8(token));
    const QByteArray startupId = qgetenv("DESKTOP_STARTUP_ID");
    if (!startupId.isEmpty()) data.insert(QStringLiteral("desktop-startup-id"), QString::fromUtf8(startupId));
    return data;
}

} // namespace

std::optional<int> HandOverToRunningInstance()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()) return std::nullopt;   // no session bus: run alone

    // The object is in place before the name, so a call that follows the name finds it.
    auto* host = new QObject(QCoreApplication::instance());
    new ApplicationAdaptor(host);
    if (!bus.registerObject(kPath, host)) {
        qCWarning(Platform::Log::Shell(), "cannot export %s on the session bus: running without it", qPrintable(kPath));
        delete host;
        return std::nullopt;
    }
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> claim = bus.interface()->registerService(
        kService, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (claim.isValid() && claim.value() == QDBusConnectionInterface::ServiceRegistered) return std::nullopt;

    bus.unregisterObject(kPath);
    delete host;
    if (!claim.isValid()) {
        qCWarning(Platform::Log::Shell(), "cannot claim %s: %s; running without it", qPrintable(kService),
                  qPrintable(claim.error().message()));
        return std::nullopt;
    }

    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Activate"));
    call << launchPlatformData();
    const QDBusMessage answer = bus.call(call, QDBus::Block, kActivateTimeoutMs);
    if (answer.type() == QDBusMessage::ErrorMessage) {
        // The other process holds the data; a second window would race it, so this one ends.
        qCWarning(Platform::Log::Shell(), "velmora is already running but did not answer Activate: %s",
                  qPrintable(answer.errorMessage()));
        return 1;
    }
    qCInfo(Platform::Log::Shell(), "velmora is already running: asked it to come forward");
    return 0;
}

} // namespace SingleInstance

#include "AppSingleInstance.moc"
