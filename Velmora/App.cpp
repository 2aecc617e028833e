#include "Velmora/App.h"
#include "Platform/Log.h"
#include "Velmora/AppDialogs.h"
#include "Velmora/Views/MainPage.h"

#include "AlarmOps/G.h"
#include "AlarmOps/LocalSettingsOps.h"
#include "AlarmOps/Models/C.h"
#include "AlarmOps/PreferenceOps.h"
#include "Helpers/Dialogs.h"
#include "Helpers/FileManager.h"
#include "Platform/AgentClient.h"
#include "Platform/Errors.h"
#include "Platform/Globalization.h"
#include "Platform/Log.h"
#include "Platform/Telemetry.h"

#include <QCoroSignal>
#include <QColor>
#include <QDateTime>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using AlarmOps::PreferenceOps;
using AlarmOps::Models::C;

namespace {

// Traces, off unless enabled ("velmora.shell.start.debug=true", "velmora.render.frames.debug=true").
Q_LOGGING_CATEGORY(startTrace, "velmora.shell.start", QtInfoMsg)
Q_LOGGING_CATEGORY(frameTrace, "velmora.render.frames", QtInfoMsg)

int g_signalPipe[2] = {-1, -1};

extern "C" void onTerminationSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    if (g_signalPipe[1] >= 0) {
        [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &byte, 1);
    }
    errno = saved;
}

std::function<void()>& quitFunction()
{
    static std::function<void()> quit;
    return quit;
}

} // namespace

App::App(QObject* parent) : QObject(parent)
{
    s_current = this;
    Platform::Telemetry::Initialize();
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // Session logout and every other quit take the same path as closing the window.
        connect(gui, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { Shutdown(); },
                Qt::DirectConnection);
        connect(gui, &QCoreApplication::aboutToQuit, this, &App::Shutdown, Qt::DirectConnection);
    }
}

App::~App()
{
    m_engine.reset();
    if (s_current == this) s_current = nullptr;
}

void App::SetQuitFunctionForTesting(std::function<void()> quit) { quitFunction() = std::move(quit); }

void App::RegisterMainPage(MainPage* page) { s_mainPage = page; }

void App::UnregisterMainPage(MainPage* page)
{
    if (s_mainPage == page) s_mainPage = nullptr;
}

void App::OnLaunched(ApplicationExecutionState previousState, bool loadWindow)
{
    // 1. Keep the display on for the life of the process (with a window: after its first frame).
    if (!loadWindow) {
        Platform::Log::Guard(Platform::Log::Shell(), "Keeping the display on", [this] {
            if (!_displayRequest) _displayRequest = std::make_unique<Platform::DisplayRequest>();
            _displayRequest->RequestActive();
        });
    }

    // 2. Cold start: temporary media state, preferences, local folders.
    if (previousState == ApplicationExecutionState::NotRunning) {
        try {
            AlarmOps::LocalSettingsOps::ClearTempSettings();
        } catch (...) {
            qCWarning(Platform::Log::Store(), "Clearing the temporary settings failed");
        }
        LoadPreferences();
        // Each folder is created when missing, independently of the other.
        for (const QString& folder : {C::AlarmsFolder, C::ThemesFolder}) {
            // The launch goes on either way; a folder already there is the usual case, not a failure.
            Platform::Log::Guard(Platform::Log::Shell(), qPrintable(QStringLiteral("Creating the folder %1").arg(folder)), [&] {
                try {
                    Helpers::FileManager::CreateFolderAsync(QString(), folder, false);
                } catch (const Platform::AlreadyExistsError&) {
                    if (!Helpers::FileManager::GetFolderNamesListAsync(QString(), QString()).contains(folder)) throw;
                }
            });
        }
    }

    // 3.-5. The window with the main page, once. The agent, which rings the alarms while the
    // window is hidden or closed, is checked once the first frame is on screen.
    if (loadWindow && !m_engine) createWindow();
}

void App::TraceStartStep(const char* step)
{
    qCDebug(startTrace, "start step: %s", step);
    if (s_current) emit s_current->StartStep(QString::fromLatin1(step));
}

struct FirstFrameAwaiter {
    bool await_ready() const noexcept
    {
        App* app = App::Current();
        return !app || !app->m_windowShown || app->m_firstFrameWaitOver;
    }
    void await_suspend(std::coroutine_handle<> h) { App::Current()->m_firstFrameWaiters.push_back(h); }
    void await_resume() const noexcept {}
};

QCoro::Task<> App::WhenFirstFrameSwapped()
{
    co_await FirstFrameAwaiter{};
}

void App::endFirstFrameWait()
{
    if (m_firstFrameWaitOver) return;
    m_firstFrameWaitOver = true;
    emit FirstFrameWaitOver();
    const std::vector<std::coroutine_handle<>> waiters = std::exchange(m_firstFrameWaiters, {});
    for (std::coroutine_handle<> h : waiters) h.resume();
}

void App::onFirstFrameSwapped()
{
    if (m_firstFrameSwapped) return;
    m_firstFrameSwapped = true;
    TraceStartStep("FirstFrameSwapped");
    emit FirstFrameSwapped();
    endFirstFrameWait();
    // Queued: the frame reaches the screen before the keep-awake request and the agent check run.
    QMetaObject::invokeMethod(this, &App::afterFirstFrame, Qt::QueuedConnection);
}

void App::afterFirstFrame()
{
    if (m_afterFirstFrameDone) return;
    m_afterFirstFrameDone = true;
    Platform::Log::Guard(Platform::Log::Shell(), "Keeping the display on", [this] {
        TraceStartStep("DisplayRequest");
        if (!_displayRequest) _displayRequest = std::make_unique<Platform::DisplayRequest>();
        _displayRequest->RequestActive();
    });
    Platform::Log::Guard(Platform::Log::Shell(), "Starting the agent", [] {
        TraceStartStep("AgentEnsureRunning");
        Platform::AgentClient::EnsureRunning();
    });
}

void App::createWindow()
{
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    m_engine->setUiLanguage(Platform::Globalization::ApplicationLanguages().value(0));
    m_engine->load(QUrl(QStringLiteral("qrc:/Velmora/Views/Main.qml")));
    auto* window = m_engine->rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(m_engine->rootObjects().first());
    if (!window) {
        std::fprintf(stderr, "Failed to load Page MainPage\n");
        return;
    }
    // The window colour follows the active state (the title bar itself belongs to the compositor).
    auto colour = [window] {
        window->setColor(QColor(window->isActive() ? TitlebarActiveColor() : TitlebarInActiveColor()));
    };
    colour();
    connect(window, &QWindow::activeChanged, window, colour);

    // Closing the window hides it first (the main page stops as when hidden), then the process ends.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) gui->setQuitOnLastWindowClosed(false);
    window->installEventFilter(this);
    // Render thread or not, the first frame is handled on this thread.
    connect(window, &QQuickWindow::frameSwapped, this, &App::onFirstFrameSwapped,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    // A window that never shows a frame (started hidden) still gets the agent checked.
    QTimer::singleShot(3000, this, [this] {
        if (!m_firstFrameSwapped) qCInfo(Platform::Log::Shell(), "no frame shown after 3 s: starting the agent anyway");
        endFirstFrameWait();
        afterFirstFrame();
    });
    // With the frame trace on, each frame is logged with its place in the wall-clock second.
    if (frameTrace().isDebugEnabled()) {
        connect(window, &QQuickWindow::frameSwapped, window, [] {
            qCDebug(frameTrace, "frame swapped %lld ms into the second",
                    static_cast<long long>(QDateTime::currentDateTime().time().msec()));
        }, Qt::DirectConnection);
    }
    // Hidden before its first frame: the start goes on without waiting for one.
    connect(window, &QWindow::visibilityChanged, this, [this](QWindow::Visibility v) {
        if (v == QWindow::Hidden || v == QWindow::Minimized) endFirstFrameWait();
    });
    m_windowShown = true;
    window->show();
}

bool App::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close && qobject_cast<QWindow*>(watched))
        QMetaObject::invokeMethod(this, &App::Shutdown, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

void App::LoadPreferences()
{
    // A record that cannot be read gives the defaults; it is replaced only when preferences are saved.
    try {
        G::Prefs = std::make_shared<AlarmOps::Models::Preferences>(PreferenceOps::GetPreferencesOrDefaults());
    } catch (const std::exception& e) {
        qCWarning(Platform::Log::Store(), "Reading the preferences failed (%s); the defaults are used", e.what());
        G::Prefs = std::make_shared<AlarmOps::Models::Preferences>(PreferenceOps::CreateDefaultPreferences());
    }
}

void App::Shutdown()
{
    if (m_shuttingDown) return;
    m_shuttingDown = true;
    // A first start still waiting for its first frame finishes before the page stops.
    endFirstFrameWait();
    if (s_mainPage && !s_mainPage->IsStopped()) s_mainPage->StopApp();
    if (quitFunction())
        quitFunction()();
    else
        QCoreApplication::quit();
}

void App::InstallSignalHandlers()
{
    if (g_signalPipe[0] >= 0) return;
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    m_signalNotifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, this);
    connect(m_signalNotifier, &QSocketNotifier::activated, this, [this] {
        char buf[16];
        while (::read(g_signalPipe[0], buf, sizeof buf) > 0) {
        }
        Shutdown();
    });
    struct sigaction sa = {};
    sa.sa_handler = onTerminationSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
}

QCoro::Task<int> App::showDialog(const QString& title, const QString& content, const QStringList& commands,
                                 int defaultIndex)
{
    auto* request = new DialogRequest(title, content, commands, defaultIndex);
    DialogQueue::Instance().Enqueue(request);
    int result = request->Result();
    if (!request->IsDone()) result = co_await qCoro(request, &DialogRequest::Finished);
    request->deleteLater();
    co_return result;
}

QCoro::Task<> App::ShowMessage(const QString& title, const QString& content)
{
    const QStringList commands{G::ResLoader().GetString(QStringLiteral("BtnClose"))};
    co_await showDialog(title, content, commands, 0);
}

QCoro::Task<bool> App::ShowMessageAndWaitTillDismissed(const QString& title, const QString& content)
{
    const QStringList commands{G::ResLoader().GetString(QStringLiteral("BtnClose"))};
    co_await showDialog(title, content, commands, 0);
    co_return true;
}

QCoro::Task<bool> App::ShowYesNoConfirmDialog(const QString& title, const QString& content, const QString& affirmative,
                                              const QString& negative, bool affirmativeIsDefault)
{
    Helpers::UICommandPtr yes, no;
    const Helpers::MessageDialog dialog =
        Helpers::Dialogs::GetYesNoMessageDialog(title, content, affirmative, negative, affirmativeIsDefault, yes, no);
    QStringList commands;
    for (const auto& command : dialog.Commands) commands.append(command->Label);
    const int chosen = co_await showDialog(dialog.Title, dialog.Content, commands, dialog.DefaultCommandIndex);
    co_return chosen >= 0 && chosen < dialog.Commands.size() && dialog.Commands.at(chosen) == yes;
}

QCoro::Task<bool> App::ShowOkCancelConfirmDialog(const QString& title, const QString& content, const QString& affirmative,
                                                 const QString& negative, bool affirmativeIsDefault)
{
    co_return co_await ShowYesNoConfirmDialog(title, content, affirmative, negative, affirmativeIsDefault);
}
