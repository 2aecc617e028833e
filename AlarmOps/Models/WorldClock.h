#pragma once
#include "Helpers/BindableBase.h"

#include <QString>
#include <memory>
#include <vector>

namespace AlarmOps::Models {

// A city the user follows on the world clocks. ClockId, CityName, TimeZoneId, CountryCode and
// CurrencyCode are stored (WorldClockOps); Temperature and the five display texts are live values
// that are never stored. Every field starts null. Each display text raises PropertyChanged with
// its own name on every assignment, also when the text is unchanged.
class WorldClock : public Helpers::BindableBase {
    Q_OBJECT
    Q_PROPERTY(QString clockId MEMBER ClockId CONSTANT)
    Q_PROPERTY(QString cityName MEMBER CityName CONSTANT)
    Q_PROPERTY(QString timeZoneId MEMBER TimeZoneId CONSTANT)
    Q_PROPERTY(QString countryCode MEMBER CountryCode CONSTANT)
    Q_PROPERTY(QString currencyCode MEMBER CurrencyCode CONSTANT)
    Q_PROPERTY(QString currentTime READ CurrentTime WRITE SetCurrentTime NOTIFY displayTextsChanged)
    Q_PROPERTY(QString currentDate READ CurrentDate WRITE SetCurrentDate NOTIFY displayTextsChanged)
    Q_PROPERTY(QString weatherIconCode READ WeatherIconCode WRITE SetWeatherIconCode NOTIFY displayTextsChanged)
    Q_PROPERTY(QString displayTemperature READ DisplayTemperature WRITE SetDisplayTemperature NOTIFY displayTextsChanged)
    Q_PROPERTY(QString currencyExchange READ CurrencyExchange WRITE SetCurrencyExchange NOTIFY displayTextsChanged)
public:
    explicit WorldClock(QObject* parent = nullptr) : BindableBase(parent) {}

    QString ClockId;        // 1 to 8 decimal digits; null or empty until first stored
    QString CityName;
    QString TimeZoneId;     // IANA identifier
    QString CountryCode;
    QString CurrencyCode;   // null when the country has no currency of its own
    QString Temperature;    // last fetched, degrees Fahrenheit as the service gave it

    QString CurrentTime() const { return _currentTime; }
    QString CurrentDate() const { return _currentDate; }
    QString WeatherIconCode() const { return _weatherIconCode; }
    QString DisplayTemperature() const { return _displayTemperature; }
    QString CurrencyExchange() const { return _currencyExchange; }
    void SetCurrentTime(const QString& v) { _currentTime = v; changed(QStringLiteral("CurrentTime")); }
    void SetCurrentDate(const QString& v) { _currentDate = v; changed(QStringLiteral("CurrentDate")); }
    void SetWeatherIconCode(const QString& v) { _weatherIconCode = v; changed(QStringLiteral("WeatherIconCode")); }
    void SetDisplayTemperature(const QString& v) { _displayTemperature = v; changed(QStringLiteral("DisplayTemperature")); }
    void SetCurrencyExchange(const QString& v) { _currencyExchange = v; changed(QStringLiteral("CurrencyExchange")); }

    // The JSON form of a list of clocks (the world-clock cache): an array of objects with the
    // eleven members "ClockId", "CityName", "TimeZoneId", "CountryCode", "CurrencyCode",
    // "Temperature", "CurrentTime", "CurrentDate", "WeatherIconCode", "DisplayTemperature",
    // "CurrencyExchange" in that order, each a string or null.
    static QString ToJson(const std::vector<const WorldClock*>& clocks);
    // Reads that form back (members in any order; a missing member is null). Throws
    // Platform::FormatError when the text is not such an array.
    static std::vector<std::unique_ptr<WorldClock>> FromJson(const QString& json);

signals:
    // For the markup's bindings: one of the display texts was assigned.
    void displayTextsChanged();

private:
    void changed(const QString& name)
    {
        OnPropertyChanged(name);
        emit displayTextsChanged();
    }
    QString _currentTime;
    QString _currentDate;
    QString _weatherIconCode;
    QString _displayTemperature;
    QString _currencyExchange;
};

} // namespace AlarmOps::Models
