// Sub-view hosting, keyboard and back navigation of the main page.
#include "Velmora/Views/MainPage.h"

// Provided by the display work; no-op until then.
void MainPage::LoadMainClock(bool /*force*/) {}

// Provided by the display work; no-op until then.
void MainPage::LoadView(SubViewType /*type*/, bool /*force*/) {}

// Provided by the display work; no-op until then.
void MainPage::ShowView(SubViewType /*type*/) {}

// Provided by the display work; no-op until then (the request stays unhandled).
bool MainPage::MainPage_BackRequested() { return false; }

// Provided by the display work; no-op until then.
void MainPage::CoreWindow_KeyDown(int /*key*/, int /*modifiers*/) {}

// Provided by the display work; no-op until then.
void MainPage::CoreWindow_KeyUp(int /*key*/, int /*modifiers*/) {}

// Provided by the display work; no-op until then.
void MainPage::RootGrid_KeyDown(int /*key*/, int /*modifiers*/) {}
