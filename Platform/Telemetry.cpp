/*
 * Counts Initialize calls in one atomic integer, so threads can raise and read it without a lock.
 */
#include "Platform/Telemetry.h"

#include <atomic>

namespace Platform {

namespace {
std::atomic<int> g_sessions{0};
}

void Telemetry::Initialize() { ++g_sessions; }
bool Telemetry::IsInitialized() { return g_sessions.load() > 0; }
int Telemetry::SessionCount() { return g_sessions.load(); }

} // namespace Platform
