#include "Platform/WebLoginView.h"

#include "Platform/GraphicsChoice.h"
#include "Platform/Log.h"
#include "VelmoraConfig.h"

#include <QFile>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QOpenGLContext>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <unistd.h>


// Qt's setter of the context every GL context shares with (exported by Qt GUI, not in a public header).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace Platform {
namespace {

bool switchedOff()
{
    // Read anew on each call. A value that is not a number reads as 0 and so does not switch the
    // view off.
    return qEnvironmentVariableIntValue("VELMORA_NO_WEB_LOGIN") != 0;
}

// The popup: black at 0.7 over the whole window, the web view inset 72 (10 on narrow windows).
const char* const kPopupQml = R"QML(
import QtQuick
import QtQuick.Controls
import QtWebEngine

Rectangle {
    id: border
    objectName: "WebLoginPopup"
    anchors.fill: parent
    z: 100000
    color: Qt.rgba(0, 0, 0, 0.7)
    property url address
    signal navigationCompleted(url address)
    signal closeRequested()

    MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons; onWheel: (wheel) => wheel.accepted = true }
    WebEngineProfile { id: privateProfile; offTheRecord: true }
    WebEngineView {
        id: webView
        objectName: "WebLoginWebView"
        anchors.fill: parent
        anchors.margins: border.width > 548 ? 72 : 10
        profile: privateProfile
        url: border.address
        onLoadingChanged: (request) => {
            if (request.status === WebEngineView.LoadSucceededStatus || request.status === WebEngineView.LoadFailedStatus)
                border.navigationCompleted(request.url)
        }
    }
    Button {
        objectName: "WebLoginCloseButton"
        anchors.top: webView.top
        anchors.right: webView.right
        text: "\u2715"
        Accessible.name: "Close"
        onClicked: border.closeRequested()
    }
    Keys.onEscapePressed: border.closeRequested()
    Component.onCompleted: forceActiveFocus()
}
)QML";

QQuickWindow* applicationWindow()
{
    // No window of this application has the focus while another program is in front, hence the
    // search for a visible one.
    if (auto* w = qobject_cast<QQuickWindow*>(QGuiApplication::focusWindow())) return w;
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (auto* q = qobject_cast<QQuickWindow*>(w); q && q->isVisible()) return q;
    return nullptr;
}

QQmlEngine* engineOf(QQuickWindow* window)
{
    // qmlEngine gives null for an object that QML did not create, such as a window built in C++;
    // its direct child items are asked instead.
    if (QQmlEngine* e = qmlEngine(window)) return e;
    for (QQuickItem* child : window->contentItem()->childItems())
        if (QQmlEngine* e = qmlEngine(child)) return e;
    return nullptr;
}

} // namespace

void WebLoginView::InitializeBeforeApplication(int argc, char** argv)
{
#if VELMORA_WEB_LOGIN
    if (switchedOff()) return;
    // The browser's sandbox cannot start as root; root needs no sandbox from itself.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // What the web engine needs before the application object exists; the engine itself is
    // loaded only when the popup is first shown (its QML module starts it). Sharing GL contexts
    // makes the application object create a GL context at once, which loads GL into every
    // launch: on a windowing system whose windows render in software, the shared context is
    // made when the popup is first shown instead (Show).
    const GraphicsChoice::Probe probe = GraphicsChoice::Detect(GraphicsChoice::PlatformBeforeApplication(argc, argv));
    if (GraphicsChoice::RendersWithGl(probe) || GraphicsChoice::IsSoftwareOnlyPlatform(probe.Platform))
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#else
    Q_UNUSED(argc);
    Q_UNUSED(argv);
#endif
}

bool WebLoginView::IsAvailable()
{
    return UnavailableReason().isEmpty();
}

QString WebLoginView::UnavailableReason()
{
#if VELMORA_WEB_LOGIN
    if (switchedOff())
        return QStringLiteral("The login page cannot be shown: the web view is switched off (VELMORA_NO_WEB_LOGIN).");
    // Looked up once per process: a module installed while the program runs is noticed only after
    // a restart.
    static const bool installed = QFile::exists(QLibraryInfo::path(QLibraryInfo::QmlImportsPath) + QStringLiteral("/QtWebEngine/qmldir"));
    if (!installed)
        return QStringLiteral("The login page cannot be shown: the web view (qml6-module-qtwebengine) is not installed.");
    return {};
#else
    return QStringLiteral("The login page cannot be shown: this build has no web view (Qt WebEngine).");
#endif
}

std::unique_ptr<WebLoginView> WebLoginView::Show(const QUrl& address)
{
    if (!IsAvailable()) {
        qCWarning(Log::Shell(), "%s", qPrintable(UnavailableReason()));
        return nullptr;
    }
    QQuickWindow* window = applicationWindow();
    QQmlEngine* engine = window ? engineOf(window) : nullptr;
    if (!engine) {
        qCWarning(Log::Shell(), "login view: no application window to show it in");
        return nullptr;
    }
#if QT_CONFIG(opengl)
    // Windows rendering in software asked for no shared GL context at start (see
    // InitializeBeforeApplication); the web engine needs one, so it is made now.
    if (!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts)) {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        auto* shared = new QOpenGLContext(QCoreApplication::instance());
        if (shared->create()) {
            qt_gl_set_global_share_context(shared);
        } else {
            qCWarning(Log::Shell(), "login view: no GL context for the web engine");
            delete shared;
        }
    }
#endif
    QQmlComponent component(engine);
    component.setData(kPopupQml, QUrl(QStringLiteral("qrc:/velmora/platform/WebLoginPopup.qml")));
    auto* popup = qobject_cast<QQuickItem*>(component.beginCreate(engine->rootContext()));
    if (!popup) {
        qCWarning(Log::Shell(), "login view: %s", qPrintable(component.errorString()));
        return nullptr;
    }
    popup->setParentItem(window->contentItem());
    popup->setParent(window->contentItem());
    popup->setProperty("address", address);
    component.completeCreate();

    std::unique_ptr<WebLoginView> view(new WebLoginView);
    view->m_popup = popup;
    WebLoginView* raw = view.get();
    connect(popup, SIGNAL(navigationCompleted(QUrl)), raw, SIGNAL(NavigationCompleted(QUrl)));
    connect(popup, SIGNAL(closeRequested()), raw, SLOT(Close()));
    return view;
}

WebLoginView::~WebLoginView()
{
    // Destroying the view takes the popup away without emitting Finished. The pointer is null when
    // the window has already destroyed the popup.
    if (m_popup) m_popup->deleteLater();
}

void WebLoginView::Close()
{
    if (m_finished) return;
    // Set before Finished is emitted, so a slot that calls Close() again returns at once instead
    // of emitting a second time.
    m_finished = true;
    if (m_popup) {
        // Hidden at once because the deletion waits for the event loop. It has to wait: Close()
        // may be running from the popup's own button handler, and a direct delete would destroy
        // the object beneath it.
        m_popup->setVisible(false);
        m_popup->deleteLater();
    }
    Q_EMIT Finished();
}

} // namespace Platform
