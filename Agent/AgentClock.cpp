/*
 * Supplies wall-clock time plus an offset seeded once at construction; monotonic time stays
 * unshifted.
 */
#include "Agent/AgentClock.h"

namespace Agent {

AgentClock::AgentClock()
{
    m_elapsed.start();
    // Seconds become milliseconds: "90" gives 90000; unset or non-numeric text gives 0.
    if (TestModeEnabled()) m_offsetMs = qEnvironmentVariable("VELMORA_TEST_TIME_OFFSET").toLongLong() * 1000;
}

QDateTime AgentClock::Now() const { return QDateTime::currentDateTime().addMSecs(m_offsetMs); }

bool AgentClock::TestModeEnabled() { return qEnvironmentVariable("VELMORA_AGENT_TEST") == QLatin1String("1"); }

} // namespace Agent
