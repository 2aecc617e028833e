#pragma once

namespace Platform {

// Usage telemetry, local only: nothing is collected beyond a count of sessions in this
// process and nothing ever leaves the machine.
class Telemetry {
public:
    static void Initialize();
    static bool IsInitialized();
    static int SessionCount();
};

} // namespace Platform
