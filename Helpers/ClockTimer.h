#pragma once
#include <QObject>
#include <QTime>

namespace Platform { class DispatcherTimer; }

namespace Helpers {

// A periodic timer that keeps the wall-clock time of its next tick and re-arms the dispatcher
// timer with exactly the time left, so ticks keep their phase and do not drift. A late tick is
// raised late and no step is skipped; after a jump of the wall clock the schedule is re-phased
// (at most one late tick) instead of stalling or bursting.
//
// A timer made with Phase::WallClock ticks on whole multiples of its step on the wall clock
// (a one-second timer at every whole second): Start schedules the first tick at the next whole
// step rather than one step later, and a jump of the wall clock by half a step or more
// re-phases it. All such timers share one dispatcher timer, so the page's timer and the clock
// faces' timers wake the thread once per step together.
class ClockTimer : public QObject {
    Q_OBJECT
public:
    enum class Phase { FromStart, WallClock };

    // Throws Platform::ArgumentOutOfRangeError ("interval") for a step <= 0.
    explicit ClockTimer(qint64 intervalMs, QObject* parent = nullptr);
    ClockTimer(qint64 intervalMs, Phase phase, QObject* parent = nullptr);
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
    bool IsWallClockAligned() const { return m_aligned; }
    // Wall-clock ms of the next tick while running.
    qint64 NextTickWallMs() const { return m_nextTick; }

    // Dispatcher wake-ups of the shared timer of the wall-clock-aligned timers (tests, bench).
    static qint64 SharedWakeUpsForTesting();

signals:
    void Tick();

private:
    friend class SharedWallClockTimer;
    void onTimerTick();
    void rearm();
    Platform::DispatcherTimer* m_timer;   // null for a wall-clock-aligned timer (shared one)
    bool m_aligned = false;
    bool m_sharedRunning = false;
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
