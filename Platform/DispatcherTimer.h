#pragma once
#include <QObject>
#include <QTimer>

namespace Platform {

class ManualClock;

// A periodic timer on the UI thread: fires Tick every Interval while enabled.
// Setting the interval of a running timer restarts its period. Under a ManualClock the
// timer is driven by that clock instead of the event loop.
class DispatcherTimer : public QObject {
    Q_OBJECT
public:
    explicit DispatcherTimer(QObject* parent = nullptr);
    ~DispatcherTimer() override;

    void SetInterval(qint64 ms);
    qint64 Interval() const { return m_interval; }
    void Start();
    void Stop();
    bool IsEnabled() const { return m_enabled; }

    // For ManualClock.
    qint64 DueMonotonicMs() const { return m_due; }
    void FireFromManualClock();

signals:
    void Tick();

private:
    friend class ManualClock;
    void onQtTimeout();
    QTimer m_timer;
    qint64 m_interval = 0;
    bool m_enabled = false;
    qint64 m_due = 0;
    bool m_rearmed = false;
    ManualClock* m_manual = nullptr;
};

} // namespace Platform
