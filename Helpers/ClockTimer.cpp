#include "Helpers/ClockTimer.h"

#include "Platform/Clock.h"
#include "Platform/DispatcherTimer.h"
#include "Platform/Errors.h"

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

ClockTimer::ClockTimer(qint64 intervalMs, QObject* parent) : QObject(parent), m_timer(nullptr), m_step(intervalMs)
{
    requirePositive(intervalMs);
    m_timer = new Platform::DispatcherTimer(this);
    connect(m_timer, &Platform::DispatcherTimer::Tick, this, &ClockTimer::onTimerTick);
}

ClockTimer::~ClockTimer() = default;

bool ClockTimer::IsRunning() const { return m_timer->IsEnabled(); }

void ClockTimer::Start()
{
    const qint64 now = wallNow();
    m_nextTick = now + (m_step - floorMod(m_nextTick, m_step));
    m_wallMinusMono = now - monoNow();
    rearm();
    m_timer->Start();
}

void ClockTimer::Stop()
{
    m_timer->Stop();
    m_nextTick = floorMod(wallNow(), m_step);
}

void ClockTimer::Reset()
{
    m_n = 0;
    if (IsRunning()) {
        // A running timer starts a fresh schedule one step from now.
        const qint64 now = wallNow();
        m_nextTick = now + m_step;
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

    if (drift > 2 * m_step || drift < -2 * m_step) {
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
