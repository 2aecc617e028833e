#pragma once
#include <QObject>
#include <QTime>

namespace Platform { class DispatcherTimer; }

namespace Helpers {

// A periodic timer that keeps the wall-clock time of its next tick and re-arms the dispatcher
// timer with exactly the time left, so ticks keep their phase and do not drift. A late tick is
// raised late and no step is skipped; after a jump of the wall clock the schedule is re-phased
// (at most one late tick) instead of stalling or bursting.
class ClockTimer : public QObject {
    Q_OBJECT
public:
    // Throws Platform::ArgumentOutOfRangeError ("interval") for a step <= 0.
    explicit ClockTimer(qint64 intervalMs, QObject* parent = nullptr);
    ~ClockTimer() override;

    void Start();
    void Stop();
    // Clears the count and the schedule phase.
    void Reset();
    // Stop, clear, and take a new step (> 0, else ArgumentOutOfRangeError "interval").
    void StopAndResetInterval(qint64 intervalMs);
    // Ticks raised since construction or the last reset, times the step (ms).
    qint64 Elapsed() const { return m_n * m_step; }
    bool IsRunning() const;
    qint64 Interval() const { return m_step; }

signals:
    void Tick();

private:
    void onTimerTick();
    void rearm();
    Platform::DispatcherTimer* m_timer;
    qint64 m_step;
    qint64 m_nextTick = 0;    // wall-clock ms of the next tick while running; phase after Stop
    qint64 m_n = 0;
    qint64 m_wallMinusMono = 0; // wall-clock minus monotonic ms when last scheduled
};

// Fires MinuteElapsed near whole minutes (the next one, or the one after when past the half).
class MinuteTimer : public QObject {
    Q_OBJECT
public:
    static MinuteTimer& Instance();
    static void StartTimer();
    static void StopTimer();
    static bool IsRunning();
    // Milliseconds to wait from now (Platform::Clock).
    static qint64 GetInterval();
    static qint64 GetInterval(const QTime& now);

signals:
    void MinuteElapsed();

private:
    MinuteTimer() = default;
    void onTimerTick();
    Platform::DispatcherTimer* m_timer = nullptr;
};

} // namespace Helpers
