#pragma once
#include <QObject>

namespace Platform {

// Keeps the display on while the application runs: asks the desktop portal to inhibit idle,
// falling back to the freedesktop screensaver service. All calls are asynchronous and every
// failure is ignored (the application then runs without keeping the screen on).
class DisplayRequest : public QObject {
    Q_OBJECT
public:
    explicit DisplayRequest(QObject* parent = nullptr);
    // Never released: the inhibition lasts as long as the process (the bus drops it on exit).
    void RequestActive();
    bool IsActive() const { return m_active; }

signals:
    // Emitted once a service accepted the request (tests).
    void Activated(const QString& service);

private:
    void requestViaScreenSaver();
    bool m_requested = false;
    bool m_active = false;
};

} // namespace Platform
