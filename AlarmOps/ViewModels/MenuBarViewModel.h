#pragma once
#include "AlarmOps/Models/Fwd.h"
#include "Helpers/BindableBase.h"

#include <QColor>
#include <QCoroTask>
#include <functional>
#include <memory>

namespace AlarmOps::ViewModels {

// The menu bar's data: the home weather it shows and the preferences the markup reads.
class MenuBarViewModel : public Helpers::BindableBase {
    Q_OBJECT
    Q_PROPERTY(bool hasHomeWeather READ HasHomeWeather NOTIFY weatherChanged)
    Q_PROPERTY(QString weatherIconCode READ WeatherIconCode NOTIFY weatherChanged)
    Q_PROPERTY(QString currentTemp READ CurrentTemp NOTIFY weatherChanged)
    // The preferences "ShowWeather" and "WeatherIconColor" as the markup reads them.
    Q_PROPERTY(bool showWeather READ ShowWeather NOTIFY weatherChanged)
    Q_PROPERTY(QColor weatherIconColor READ WeatherIconColor NOTIFY weatherChanged)
public:
    using WeatherPtr = std::shared_ptr<Weather::Models::CurrentConditionOverview>;
    using PrefsPtr = std::shared_ptr<Models::Preferences>;
    // Where the home weather comes from: (preferences, force) -> weather or null.
    using HomeWeatherSource = std::function<QCoro::Task<WeatherPtr>(PrefsPtr, bool)>;
    // Glyph and temperature texts of a weather record.
    using WeatherTextsFn = std::function<std::pair<QString, QString>(const WeatherPtr&, const PrefsPtr&)>;

    explicit MenuBarViewModel(QObject* parent = nullptr);

    WeatherPtr HomeWeather() const { return _homeWeather; }
    void SetHomeWeather(const WeatherPtr& weather);
    PrefsPtr Prefs() const { return _prefs; }
    void SetPrefs(const PrefsPtr& prefs);

    bool HasHomeWeather() const { return bool(_homeWeather); }
    QString WeatherIconCode() const { return _weatherIconCode; }
    QString CurrentTemp() const { return _currentTemp; }
    bool ShowWeather() const;
    // The colour of that name, white when it names none.
    QColor WeatherIconColor() const;

    // A new view model with Prefs set and the home weather refreshed.
    static QCoro::Task<std::shared_ptr<MenuBarViewModel>> CreateAsync(PrefsPtr prefs, bool force);
    // HomeWeather from the home-weather source (its one-hour cache unless forced), then
    // G::CurrentHomeWeather = HomeWeather.
    QCoro::Task<> RefreshHomeWeather(bool force);

    // Replace the home-weather source (WeatherDataOps::GetHomeWeather) and the texts (the glyph
    // and CurrentTempForDisplay); an empty function restores the default.
    static void SetHomeWeatherSource(HomeWeatherSource source);
    static void SetWeatherTexts(WeatherTextsFn texts);

signals:
    // The home weather or its texts changed (for bindings).
    void weatherChanged();

private:
    WeatherPtr _homeWeather;
    PrefsPtr _prefs;
    QString _weatherIconCode;
    QString _currentTemp;
};

} // namespace AlarmOps::ViewModels
