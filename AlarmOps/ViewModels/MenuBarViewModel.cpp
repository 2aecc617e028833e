/*
 * Loads the home weather, derives a glyph and a temperature text from it for the menu bar, and
 * shares the record through G::CurrentHomeWeather. CreateAsync sets the preferences, then
 * RefreshHomeWeather awaits the source and hands the record to SetHomeWeather. The source and text
 * functions are static, so replacing one affects every instance.
 */
#include "AlarmOps/ViewModels/MenuBarViewModel.h"
#include "AlarmOps/G.h"
#include "AlarmOps/Models/Preferences.h"
#include "Helpers/ColorUtil.h"
#include "AlarmOps/WeatherDataOps.h"
#include "Weather/Models/CurrentConditionOverview.h"

namespace AlarmOps::ViewModels {

namespace {
MenuBarViewModel::HomeWeatherSource& source()
{
    static MenuBarViewModel::HomeWeatherSource s;
    return s;
}
MenuBarViewModel::WeatherTextsFn& texts()
{
    static MenuBarViewModel::WeatherTextsFn t;
    return t;
}
} // namespace

MenuBarViewModel::MenuBarViewModel(QObject* parent) : Helpers::BindableBase(parent) {}

void MenuBarViewModel::SetHomeWeather(const WeatherPtr& weather)
{
    std::pair<QString, QString> t;
    // Null weather leaves both texts empty, which clears the glyph and temperature shown before.
    if (weather && texts()) t = texts()(weather, _prefs);
    else if (weather) t = {weather->WeatherIconCode, weather->CurrentTempForDisplay};
    // Set before SetProperty, so a handler of PropertyChanged already reads texts that match the
    // new record.
    _weatherIconCode = t.first;
    _currentTemp = t.second;
    SetProperty(_homeWeather, weather, QStringLiteral("HomeWeather"));
    // Emitted even for the same record, since its texts may differ under changed preferences.
    emit weatherChanged();
}

bool MenuBarViewModel::ShowWeather() const { return !_prefs || _prefs->ShowWeather; }

QColor MenuBarViewModel::WeatherIconColor() const
{
    return Helpers::ColorUtil::GetColorFromName(_prefs ? _prefs->WeatherIconColor : QString(), QStringLiteral("White"));
}

void MenuBarViewModel::SetPrefs(const PrefsPtr& prefs) { SetProperty(_prefs, prefs, QStringLiteral("Prefs")); }

QCoro::Task<std::shared_ptr<MenuBarViewModel>> MenuBarViewModel::CreateAsync(PrefsPtr prefs, bool force)
{
    auto vm = std::make_shared<MenuBarViewModel>();
    // Must come first: the refresh passes these preferences to the source.
    vm->SetPrefs(prefs);
    co_await vm->RefreshHomeWeather(force);
    co_return vm;
}

QCoro::Task<> MenuBarViewModel::RefreshHomeWeather(bool force)
{
    WeatherPtr weather;
    if (source()) weather = co_await source()(_prefs, force);
    else weather = co_await WeatherDataOps::GetHomeWeather(_prefs, force);
    SetHomeWeather(weather);
    G::CurrentHomeWeather = _homeWeather;
}

void MenuBarViewModel::SetHomeWeatherSource(HomeWeatherSource s) { source() = std::move(s); }
void MenuBarViewModel::SetWeatherTexts(WeatherTextsFn t) { texts() = std::move(t); }

} // namespace AlarmOps::ViewModels
