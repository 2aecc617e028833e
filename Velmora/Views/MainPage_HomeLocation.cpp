// The home-location step of the start: asked for while no home location is set.
#include "Velmora/Views/MainPage.h"

// Provided by the world-clocks work (the home-location dialog); no-op until then.
QCoro::Task<> MainPage::ShowSetHomeLocationDialog() { co_return; }
