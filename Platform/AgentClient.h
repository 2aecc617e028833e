#pragma once
#include <QString>

namespace Platform {

// The app's side of the background agent (velmora-agent, D-Bus name org.velmora.Agent1).
// Calls are sent without waiting for the agent; only NotifyVisible(false) blocks, for a round
// trip to the bus daemon (at most 2 s; when no agent is there, one more to start it), so
// the release has left before the process quits.
//
// Visibility lease: while the window is visible the app owns the bus name org.velmora.App1.
// The agent watches that name: while it has an owner it delivers no alarm toasts (the app rings
// them); when it loses its owner (window hidden, app quit, crash, kill -9) it renews the alarm
// schedule at once.
class AgentClient {
public:
    static constexpr const char* AgentService = "org.velmora.Agent1";
    static constexpr const char* AgentPath = "/org/velmora/Agent1";
    static constexpr const char* AgentInterface = "org.velmora.Agent1";
    static constexpr const char* AppLeaseService = "org.velmora.App1";

    // true: takes the lease (call when the window becomes visible, before withdrawing toasts).
    // false: gives it up (call after the alarms were handed over to scheduled toasts), and starts
    // the agent when none is on the bus.
    // A call that repeats the state last sent does nothing.
    static void NotifyVisible(bool visible);
    // Asks the agent to re-read the schedule now (coalesced; a no-op without a session bus).
    static void Nudge();
    // Makes sure an agent runs in this session, asynchronously. With a user systemd manager the
    // unit velmora-agent.service is enabled (a unit for the agent beside this program is written
    // to the user's unit folder when none is installed) and started when the agent does not
    // answer; without one, D-Bus activation (installed service file), else the velmora-agent
    // program installed beside this one or in the build tree.
    // Does nothing without a session bus or with VELMORA_NO_AGENT_START set.
    static void EnsureRunning();
    // This process's unique name on the session bus (empty without a bus). An occurrence ringing
    // in the window is marked with it; when the name goes away, the agent takes the ringing over.
    static QString ProcessBusName();
};

} // namespace Platform
