#include "Helpers/ClockTimer.h"

#include "Platform/Clock.h"
#include "Platform/DispatcherTimer.h"
#include "Platform/Errors.h"

#include <QPointer>

namespace Helpers {

namespace {
qint64 wallNow() { return Platform::WallClockMs(Platform::Clock::Current().Now()); }
qint64 monoNow() { return Platform::Clock::Current().MonotonicMs(); }
qint64 floorMod(qint64 a, qint64 b)
{
    const qint64 r = a % b;
    return r < 0 ? r + b : r;
}
void requirePositive(qint64 intervalMs)
{
    if (intervalMs <= 0)
        throw Platform::ArgumentOutOfRangeError(QStringLiteral("interval"),
                                                QStringLiteral("The interval must be greater than zero."));
}
} // namespace

// The one dispatcher timer behind every wall-clock-aligned ClockTimer: armed for the earliest
// due tick among the running ones; one wake-up serves all that are due.
class SharedWallClockTimer : public QObject {
public:
    static SharedWallClockTimer& Instance()
    {
        static auto* instance = new SharedWallClockTimer();   // lives as long as the process
        return *instance;
    }

    void Add(ClockTimer* t)
    {
        if (!m_timers.contains(t)) m_timers.append(t);
        rearm();
    }
    void Remove(ClockTimer* t)
    {
        m_timers.removeAll(t);
        if (!m_dispatching) rearm();
    }
    // A running member changed its schedule.
    void Changed()
    {
        if (!m_dispatching) rearm();
    }
    qint64 WakeUps() const { return m_wakeUps; }

private:
    SharedWallClockTimer() { connect(&m_timer, &Platform::DispatcherTimer::Tick, this, &SharedWallClockTimer::onTick); }

    void rearm()
    {
        m_timer.Stop();
        if (m_timers.isEmpty()) return;
        qint64 due = m_timers.first()->m_nextTick;
        for (ClockTimer* t : std::as_const(m_timers)) due = qMin(due, t->m_nextTick);
        const qint64 left = due - wallNow();
        m_timer.SetInterval(left > 0 ? left : 0);
        m_timer.Start();   // (re)binds to the clock installed now
    }

    void onTick()
    {
        ++m_wakeUps;
        m_dispatching = true;
        // A handler may stop, start or delete members: walk a guarded copy.
        QList<QPointer<ClockTimer>> members;
        for (ClockTimer* t : std::as_const(m_timers)) members.append(t);
        for (const QPointer<ClockTimer>& t : members)
            if (t && m_timers.contains(t.data())) t->onTimerTick();
        m_dispatching = false;
        rearm();
    }

    Platform::DispatcherTimer m_timer;
    QList<ClockTimer*> m_timers;
    bool m_dispatching = false;
    qint64 m_wakeUps = 0;
};

ClockTimer::ClockTimer(qint64 intervalMs, QObject* parent) : ClockTimer(intervalMs, Phase::FromStart, parent) {}

ClockTimer::ClockTimer(qint64 intervalMs, Phase phase, QObject* parent)
    : QObject(parent), m_timer(nullptr), m_aligned(phase == Phase::WallClock), m_step(intervalMs)
{
    requirePositive(intervalMs);
    if (m_aligned) return;
    m_timer = new Platform::DispatcherTimer(this);
    connect(m_timer, &Platform::DispatcherTimer::Tick, this, &ClockTimer::onTimerTick);
}

ClockTimer::~ClockTimer()
{
    if (m_sharedRunning) SharedWallClockTimer::Instance().Remove(this);
}

qint64 ClockTimer::SharedWakeUpsForTesting() { return SharedWallClockTimer::Instance().WakeUps(); }

bool ClockTimer::IsRunning() const { return m_aligned ? m_sharedRunning : m_timer->IsEnabled(); }

void ClockTimer::Start()
{
    const qint64 now = wallNow();
    // Aligned: the next whole step of the wall clock (the phase is always 0).
    m_nextTick = now + (m_step - floorMod(m_aligned ? now : m_nextTick, m_step));
    m_wallMinusMono = now - monoNow();
    if (m_aligned) {
        m_sharedRunning = true;
        SharedWallClockTimer::Instance().Add(this);
        return;
    }
    rearm();
    m_timer->Start();
}

void ClockTimer::Stop()
{
    if (m_aligned) {
        if (m_sharedRunning) SharedWallClockTimer::Instance().Remove(this);
        m_sharedRunning = false;
    } else {
        m_timer->Stop();
    }
    m_nextTick = floorMod(wallNow(), m_step);
}

void ClockTimer::Reset()
{
    m_n = 0;
    if (IsRunning()) {
        // A running timer starts a fresh schedule one step from now (aligned: the next whole step).
        const qint64 now = wallNow();
        m_nextTick = now + m_step - (m_aligned ? floorMod(now, m_step) : 0);
        m_wallMinusMono = now - monoNow();
        rearm();
    } else {
        m_nextTick = 0;
    }
}

void ClockTimer::StopAndResetInterval(qint64 intervalMs)
{
    requirePositive(intervalMs);
    Stop();
    m_n = 0;
    m_nextTick = 0;
    m_step = intervalMs;
}

void ClockTimer::onTimerTick()
{
    const qint64 now = wallNow();
    const qint64 mono = monoNow();
    const qint64 offset = now - mono;
    const qint64 drift = offset - m_wallMinusMono;
    // An aligned timer shows the wall clock: it re-phases at half a step already.
    const qint64 limit = m_aligned ? m_step / 2 : 2 * m_step;

    if (drift > limit || drift < -limit) {
        // The wall clock was set (DST change, new time zone, user): judge the due tick by the
        // monotonic clock, raise at most one, and continue on the old phase from now on.
        const bool due = mono >= m_nextTick - m_wallMinusMono;
        qint64 next = now - floorMod(now, m_step) + floorMod(m_nextTick, m_step);
        if (next <= now) next += m_step;
        m_wallMinusMono = offset;
        if (due) {
            m_nextTick = next - m_step;
            ++m_n;
            emit Tick();
            m_nextTick += m_step;
        } else {
            m_nextTick = next;
        }
    } else if (now >= m_nextTick) {
        ++m_n;
        emit Tick();
        m_nextTick += m_step;
    }
    rearm();
}

void ClockTimer::rearm()
{
    if (m_aligned) {
        if (m_sharedRunning) SharedWallClockTimer::Instance().Changed();
        return;
    }
    const qint64 left = m_nextTick - wallNow();
    m_timer->SetInterval(left > 0 ? left : 0);
}

// MinuteTimer

MinuteTimer& MinuteTimer::Instance()
{
    static MinuteTimer* instance = new MinuteTimer();
    return *instance;
}

qint64 MinuteTimer::GetInterval(const QTime& now)
{
    const int s = now.second();
    const int ms = now.msec();
    return (s <= 30 ? (60 - s) : (120 - s)) * 1000LL - ms;
}

qint64 MinuteTimer::GetInterval() { return GetInterval(Platform::Clock::Current().Now().time()); }

void MinuteTimer::StartTimer()
{
    MinuteTimer& self = Instance();
    if (self.m_timer) StopTimer();
    self.m_timer = new Platform::DispatcherTimer(&self);
    self.m_timer->SetInterval(GetInterval());
    connect(self.m_timer, &Platform::DispatcherTimer::Tick, &self, &MinuteTimer::onTimerTick);
    self.m_timer->Start();
}

void MinuteTimer::StopTimer()
{
    MinuteTimer& self = Instance();
    if (!self.m_timer) return;
    self.m_timer->Stop();
    self.m_timer->disconnect(&self);
    self.m_timer->deleteLater();
    self.m_timer = nullptr;
}

bool MinuteTimer::IsRunning() { return Instance().m_timer && Instance().m_timer->IsEnabled(); }

void MinuteTimer::onTimerTick()
{
    emit MinuteElapsed();
    if (!m_timer) return;
    m_timer->SetInterval(GetInterval());
    m_timer->Start();
}

} // namespace Helpers
