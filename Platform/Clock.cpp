/*
 * Hands out the current time and drives timers by it. Clock::Current gives the installed clock or
 * else the system one, and DispatcherTimer::Start picks its driver from that: a QTimer under the
 * system clock, or registration with the ManualClock, whose Advance then fires it. Both routes end
 * in Tick. The choice is made at Start, so a manual clock has to be installed before the timers it
 * should drive are started.
 */
#include "Platform/Clock.h"
#include "Platform/DispatcherTimer.h"

#include <QElapsedTimer>
#include <limits>

namespace Platform {

namespace {
class SystemClock final : public Clock {
public:
    SystemClock() { m_elapsed.start(); }
    QDateTime Now() const override { return QDateTime::currentDateTime(); }
    qint64 MonotonicMs() const override { return m_elapsed.elapsed(); }
private:
    QElapsedTimer m_elapsed;
};

SystemClock& systemClock()
{
    static SystemClock c;
    return c;
}

Clock*& installed()
{
    static Clock* c = nullptr;
    return c;
}
} // namespace

Clock& Clock::Current()
{
    Clock* c = installed();
    return c ? *c : systemClock();
}

void Clock::Install(Clock* clock) { installed() = clock; }

// For 1970-01-01 00:00:01 local time, Julian day 2440588 gives 2440588 * 86400000 + 1000 =
// 210866803201000. Two instants with the same local reading, as when clocks go back, give the same
// number.
qint64 WallClockMs(const QDateTime& local)
{
    const QDateTime l = local.toLocalTime();
    return l.date().toJulianDay() * 86400000LL + l.time().msecsSinceStartOfDay();
}

QDateTime FromWallClockMs(qint64 ms)
{
    const qint64 day = ms / 86400000LL;
    const int msOfDay = int(ms % 86400000LL);
    return QDateTime(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(msOfDay));
}

ManualClock::ManualClock(const QDateTime& start) : m_now(start), m_mono(1000000) {}

ManualClock::~ManualClock()
{
    // Timers may outlive the clock; clearing their pointer keeps ~DispatcherTimer from calling
    // Unregister on a destroyed object.
    for (DispatcherTimer* t : m_timers) t->m_manual = nullptr;
    if (&Clock::Current() == this) Clock::Install(nullptr);
}

void ManualClock::Register(DispatcherTimer* t)
{
    // Start registers on every call and Stop does not unregister, so a restarted timer is usually
    // here already.
    if (!m_timers.contains(t)) m_timers.append(t);
}

void ManualClock::Unregister(DispatcherTimer* t) { m_timers.removeAll(t); }

DispatcherTimer* ManualClock::nextDue(qint64 limit) const
{
    DispatcherTimer* best = nullptr;
    for (DispatcherTimer* t : m_timers) {
        if (!t->IsEnabled() || t->DueMonotonicMs() > limit) continue;
        // The strict comparison leaves ties to the timer registered first.
        if (!best || t->DueMonotonicMs() < best->DueMonotonicMs()) best = t;
    }
    return best;
}

void ManualClock::Advance(qint64 ms)
{
    const qint64 target = m_mono + ms;
    int guard = 0;
    // The list is searched afresh after each firing, since a Tick handler may start, stop or
    // re-arm timers. With a 400 ms timer just started, Advance(1000) fires at +400 and +800, finds
    // the next due at +1200, and moves the last 200 ms below.
    while (DispatcherTimer* t = nextDue(target)) {
        // After Block a due moment can lie in the past; the timer then fires at the present time
        // and the clock does not run backwards.
        const qint64 due = qMax(t->DueMonotonicMs(), m_mono);
        m_now = m_now.addMSecs(due - m_mono);
        m_mono = due;
        t->FireFromManualClock();
        // Ends the loop when a zero-interval timer stays due for ever.
        if (++guard > 10000000) break;
    }
    m_now = m_now.addMSecs(target - m_mono);
    m_mono = target;
}

void ManualClock::AdvanceTo(const QDateTime& t)
{
    const qint64 delta = m_now.msecsTo(t);
    Advance(qMax<qint64>(0, delta));
}

void ManualClock::Block(qint64 ms)
{
    m_now = m_now.addMSecs(ms);
    m_mono += ms;
}

void ManualClock::ProcessDue() { Advance(0); }

DispatcherTimer::DispatcherTimer(QObject* parent) : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &DispatcherTimer::onQtTimeout);
}

DispatcherTimer::~DispatcherTimer()
{
    if (m_manual) m_manual->Unregister(this);
}

void DispatcherTimer::SetInterval(qint64 ms)
{
    m_interval = qMax<qint64>(0, ms);
    if (!m_enabled) return;
    // A running timer counts its new interval from now. m_rearmed tells FireFromManualClock that
    // the due moment has been set already.
    if (m_manual) {
        m_due = m_manual->MonotonicMs() + m_interval;
        m_rearmed = true;
    } else {
        // QTimer takes an int, so the value is capped at 2147483647 ms, about 24.8 days.
        m_timer.start(int(qMin<qint64>(m_interval, std::numeric_limits<int>::max())));
    }
}

void DispatcherTimer::Start()
{
    Clock& c = Clock::Current();
    m_enabled = true;
    m_rearmed = true;
    if (c.IsManual()) {
        // The cast relies on IsManual() being true only for a ManualClock.
        m_manual = static_cast<ManualClock*>(&c);
        m_manual->Register(this);
        m_due = m_manual->MonotonicMs() + m_interval;
    } else {
        m_timer.start(int(qMin<qint64>(m_interval, std::numeric_limits<int>::max())));
    }
}

void DispatcherTimer::Stop()
{
    m_enabled = false;
    m_timer.stop();
}

void DispatcherTimer::FireFromManualClock()
{
    m_rearmed = false;
    emit Tick();
    // Tick may have stopped the timer, re-armed it or destroyed the clock. Only if none of these
    // happened is the next due moment set, counted from the time after the handler ran.
    if (m_enabled && !m_rearmed && m_manual) m_due = m_manual->MonotonicMs() + m_interval;
}

void DispatcherTimer::onQtTimeout()
{
    if (!m_enabled) return;
    emit Tick();
}

} // namespace Platform

// DispatcherTimer's meta-object lives here, outside the library's shared moc unit (see BackgroundTask.cpp).
#include "moc_DispatcherTimer.cpp"
