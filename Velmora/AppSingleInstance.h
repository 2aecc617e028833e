#pragma once
#include <optional>

// One velmora per session. The first process owns the name org.velmora.Velmora on the session
// bus and answers org.freedesktop.Application at /org/velmora/Velmora (Activate, Open and
// ActivateAction bring its window forward). A later launch asks that process to come forward
// and ends without a window of its own.
namespace SingleInstance {

// Call once the application object exists and before any window. Answers the exit code when
// another process of this session holds the name (0 once it was asked to activate), or none
// when this process is the one: it then owns the name, or there is no session bus and it runs
// on its own.
std::optional<int> HandOverToRunningInstance();

} // namespace SingleInstance
