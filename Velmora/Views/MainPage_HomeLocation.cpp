// The home-location step of the start: asked for while no home location is set.
#include "Velmora/Views/MainPage.h"

// There is no home-location dialog yet: the start goes on without one.
QCoro::Task<> MainPage::ShowSetHomeLocationDialog() { co_return; }
