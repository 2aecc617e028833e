#pragma once
#include "Platform/DisplayRequest.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <coroutine>
#include <functional>
#include <vector>
#include <memory>

class QQmlApplicationEngine;
class MainPage;
class QSocketNotifier;

// The application object: start-up (display kept on, preferences, local folders, the window),
// the process-wide ClockStarted flag, the message dialogs every view uses, and the one clean
// way out (window closed, SIGTERM/SIGINT, session end).
class App : public QObject {
    Q_OBJECT
public:
    enum class ApplicationExecutionState { NotRunning, Running, Suspended, Terminated, ClosedByUser };

    explicit App(QObject* parent = nullptr);
    ~App() override;
    static App* Current() { return s_current; }

    // True while the main page's clock machinery runs (set by StartApp, cleared by StopApp).
    static inline bool ClockStarted = false;

    // The launch sequence. With loadWindow false, no QML window is created (tests).
    void OnLaunched(ApplicationExecutionState previousState = ApplicationExecutionState::NotRunning,
                             bool loadWindow = true);
    QQmlApplicationEngine* Engine() const { return m_engine.get(); }

    // G::Prefs from storage; the defaults (saved at once) when the stored record cannot be read.
    static void LoadPreferences();

    static QCoro::Task<> ShowMessage(const QString& title, const QString& content);
    static QCoro::Task<bool> ShowMessageAndWaitTillDismissed(const QString& title, const QString& content);
    static QCoro::Task<bool> ShowYesNoConfirmDialog(const QString& title, const QString& content,
                                                    const QString& affirmative, const QString& negative,
                                                    bool affirmativeIsDefault);
    static QCoro::Task<bool> ShowOkCancelConfirmDialog(const QString& title, const QString& content,
                                                       const QString& affirmative, const QString& negative,
                                                       bool affirmativeIsDefault);

    // The main page announces itself so that the shutdown path can stop it.
    static void RegisterMainPage(MainPage* page);
    static void UnregisterMainPage(MainPage* page);

    // Ends the application: stops the main page once (save, hand-over) unless it is already
    // stopped, then quits. Safe to call any number of times.
    Q_INVOKABLE void Shutdown();
    bool IsShuttingDown() const { return m_shuttingDown; }

    // SIGTERM and SIGINT reach Shutdown() through a self-pipe read on the UI thread.
    // Call once, early in main(), after the application object exists.
    void InstallSignalHandlers();

    // The main window has shown its first frame (QQuickWindow::frameSwapped). Until then only
    // what the first frame needs runs; the keep-awake request, the agent check and audio wait.
    bool IsFirstFrameSwapped() const { return m_firstFrameSwapped; }
    // Returns once the first frame is swapped, or the window goes away before one (at once
    // without an app window, or after 3 s).
    static QCoro::Task<> WhenFirstFrameSwapped();
    // The window goes away before its first frame: a first start waiting for it goes on now,
    // before the page stops.
    static void EndFirstFrameWait() { if (s_current) s_current->endFirstFrameWait(); }
    // Names a start-up step as it runs (debug log "velmora.shell"; StartStep signal for tests).
    static void TraceStartStep(const char* step);

    // Tests: replaces QCoreApplication::quit() at the end of Shutdown().
    static void SetQuitFunctionForTesting(std::function<void()> quit);

    // Window colours ("TitlebarActiveColor", "TitlebarInActiveColor").
    static QString TitlebarActiveColor() { return QStringLiteral("#1F2A44"); }
    static QString TitlebarInActiveColor() { return QStringLiteral("#2B2B2B"); }

signals:
    void FirstFrameSwapped();
    void FirstFrameWaitOver();
    void StartStep(const QString& step);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QCoro::Task<int> showDialog(const QString& title, const QString& content, const QStringList& commands,
                                       int defaultIndex);
    void createWindow();
    void onFirstFrameSwapped();
    void afterFirstFrame();
    void endFirstFrameWait();

    static inline App* s_current = nullptr;
    static inline QPointer<MainPage> s_mainPage;
    std::unique_ptr<Platform::DisplayRequest> _displayRequest;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QSocketNotifier* m_signalNotifier = nullptr;
    bool m_shuttingDown = false;
    bool m_windowShown = false;
    bool m_firstFrameSwapped = false;
    bool m_afterFirstFrameDone = false;
    bool m_firstFrameWaitOver = false;
    // Starts waiting for the first frame; resumed directly (not queued) when the wait is over,
    // so that a shutdown lets them finish before the page stops.
    std::vector<std::coroutine_handle<>> m_firstFrameWaiters;
    friend struct FirstFrameAwaiter;
};
