#pragma once
#include <QDateTime>
#include <QList>

namespace Platform {

class DispatcherTimer;

// "Now" for every time rule. The system clock by default; tests install a ManualClock.
class Clock {
public:
    virtual ~Clock() = default;
    // Local wall-clock date and time.
    virtual QDateTime Now() const = 0;
    // Monotonic milliseconds (never jumps with the wall clock).
    virtual qint64 MonotonicMs() const = 0;
    virtual bool IsManual() const { return false; }

    static Clock& Current();
    // Installs a clock (not owned); nullptr restores the system clock.
    static void Install(Clock* clock);
};

// The local wall-clock time as a count of milliseconds (local date and time read as if it were UTC),
// the unit in which drift-free timers keep their schedule.
qint64 WallClockMs(const QDateTime& local);
QDateTime FromWallClockMs(qint64 ms);

// A clock that only moves when told to, driving every DispatcherTimer while installed.
class ManualClock : public Clock {
public:
    explicit ManualClock(const QDateTime& start);
    ~ManualClock() override;

    QDateTime Now() const override { return m_now; }
    qint64 MonotonicMs() const override { return m_mono; }
    bool IsManual() const override { return true; }

    // Lets time pass: timers fire at their due moments, in order, until `ms` have elapsed.
    void Advance(qint64 ms);
    // Advances to the given wall-clock time (must not be earlier than now).
    void AdvanceTo(const QDateTime& t);
    // The wall clock is set to another time (clock change, DST, time zone); timers do not move.
    void SetNow(const QDateTime& t) { m_now = t; }
    // Time passes while the UI thread is busy: nothing fires until ProcessDue()/Advance().
    void Block(qint64 ms);
    // Fires every timer that is due now (repeatedly, while zero-interval re-arms stay due).
    void ProcessDue();

    // DispatcherTimer bookkeeping.
    void Register(DispatcherTimer* t);
    void Unregister(DispatcherTimer* t);

private:
    DispatcherTimer* nextDue(qint64 limit) const;
    QDateTime m_now;
    qint64 m_mono = 0;
    QList<DispatcherTimer*> m_timers;
};

} // namespace Platform
