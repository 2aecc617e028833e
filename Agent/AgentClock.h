#pragma once
#include "Platform/Clock.h"

#include <QElapsedTimer>
#include <atomic>

namespace Agent {

// The agent's "now": the system wall clock, plus an offset that only test runs can set
// (VELMORA_AGENT_TEST=1 with VELMORA_TEST_TIME_OFFSET seconds, or the TestAdvanceTime method).
class AgentClock final : public Platform::Clock {
public:
    AgentClock();
    QDateTime Now() const override;
    qint64 MonotonicMs() const override { return m_elapsed.elapsed(); }
    void AdvanceSeconds(qint64 seconds) { m_offsetMs += seconds * 1000; }
    qint64 OffsetMs() const { return m_offsetMs; }
    static bool TestModeEnabled();

private:
    QElapsedTimer m_elapsed;
    std::atomic<qint64> m_offsetMs{0};
};

} // namespace Agent
