// The main page's media player element.
#include "Velmora/Views/MainPage.h"

// The page has no media player element yet: nothing to set up.
QCoro::Task<> MainPage::InitializePlayer() { co_return; }

// Without a player there is no sleep music to start or fade-out to end.
QCoro::Task<> MainPage::PlayerStartSleepMode() { co_return; }
QCoro::Task<> MainPage::PlayerExitSleepMode() { co_return; }

// Without a player there is no command bar to open.
void MainPage::ShowPlayerCommandBar() {}
