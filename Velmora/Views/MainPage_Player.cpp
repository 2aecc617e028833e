// The main page's media player element.
#include "Velmora/Views/MainPage.h"

// Provided by the player work; no-op until then.
QCoro::Task<> MainPage::InitializePlayer() { co_return; }

// Provided by the player work (ends the sleep fade-out); no-op until then.
QCoro::Task<> MainPage::ExitSleepMode() { co_return; }

// Provided by the player work (opens the player's command bar); no-op until then.
void MainPage::ShowPlayerCommandBar() {}
