// Background access and task registration, asked for on a cold start.
#include "Velmora/Views/MainPage.h"

// Provided by the agent work; no-op until then.
QCoro::Task<> MainPage::RequestPermissionAndStartBgndTasks() { co_return; }
