#pragma once
#include <QString>

namespace Platform {

// The app's side of the background agent (velmora-agent, D-Bus name org.velmora.Agent1).
// Calls are sent without waiting for the agent; only NotifyVisible(false) blocks, for one round
// trip to the bus daemon (at most 2 s), so the release has left before the process quits.
// D-Bus activation starts the agent when needed.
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
    // false: gives it up (call after the alarms were handed over to scheduled toasts); blocks as above.
    // A call that repeats the state last sent does nothing.
    static void NotifyVisible(bool visible);
    // Asks the agent to re-read the schedule now (coalesced; a no-op without a session bus).
    static void Nudge();
    // Makes sure an agent runs in this session: D-Bus activation (installed service file) first,
    // else the velmora-agent program installed beside this one or in the build tree.
    // Does nothing without a session bus or with VELMORA_NO_AGENT_START set.
    static void EnsureRunning();
};

} // namespace Platform
