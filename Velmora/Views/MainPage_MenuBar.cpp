// The main page's menu bar.
#include "Velmora/Views/MainPage.h"

namespace {
// Provided by the display work; no-op until then.
class NoMenuBar final : public AlarmOps::Interfaces::IMainMenuBar {
public:
    QCoro::Task<> ReloadWeather(bool /*force*/) override { co_return; }
    void ShowNextAlarm() override {}
};
} // namespace

// Provided by the display work (the MenuBar element); no-op until then.
AlarmOps::Interfaces::IMainMenuBar& MainPage::MenuBar()
{
    static NoMenuBar none;
    return none;
}
