#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <memory>

class QQuickItem;

// A sign-in page of a web service in a popup over the application window: a web view on an
// off-the-record profile (no cookie or cache outlives the popup) with a close control.
// Built with Qt WebEngine when the build has it (CMake option VELMORA_WEB_LOGIN);
// VELMORA_NO_WEB_LOGIN=1 makes a run behave as a build without it.
namespace Platform {

class WebLoginView : public QObject {
    Q_OBJECT
public:
    // Call in main() before the application object exists (the web engine needs it then), with
    // main()'s arguments (they may name the platform plugin).
    static void InitializeBeforeApplication(int argc = 0, char** argv = nullptr);
    static bool IsAvailable();
    // Why the web view cannot be shown (empty when it can).
    static QString UnavailableReason();

    // Shows the popup over the application's window and loads the address; nullptr when the
    // web view is not available or there is no window.
    static std::unique_ptr<WebLoginView> Show(const QUrl& address);
    ~WebLoginView() override;

public Q_SLOTS:
    // Closes the popup (once); Finished follows.
    void Close();

Q_SIGNALS:
    // A page finished loading (or failed to): the address the view shows now.
    void NavigationCompleted(const QUrl& address);
    // The popup closed: by Close() or by the user's close control.
    void Finished();

private:
    WebLoginView() = default;
    QPointer<QQuickItem> m_popup;
    bool m_finished = false;
};

} // namespace Platform
