#pragma once
#include <optional>

namespace Platform {

// Whether the machine has a network to reach the feeds through, from QNetworkInformation.
// Local, site and internet reachability all count; only "disconnected" does not. Where Qt has no
// backend (no NetworkManager) or the state is unknown, the network counts as available.
class NetworkInformation {
public:
    static bool IsNetworkAvailable();
    // Tests: a fixed answer (nullopt: the real one again).
    static void SetForTesting(std::optional<bool> available);
};

} // namespace Platform
