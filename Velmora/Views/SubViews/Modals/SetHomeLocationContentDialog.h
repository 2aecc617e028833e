#pragma once
#include "AlarmOps/Models/HomeLocation.h"
#include "TimeZone/Models.h"
#include "Velmora/Views/SubViews/Modals/ContentDialog.h"

#include <QList>
#include <QStringList>

namespace Velmora::Views::SubViews::Modals {

// Asks for the home location: a city, a country and one of that country's time zones. A valid
// save raises SaveButtonClicked with the location; the receiver stores it.
// Markup: SetHomeLocationContentDialog.qml.
class SetHomeLocationContentDialog : public Velmora::Views::SubViews::Modals::ContentDialog {
    Q_OBJECT
    QML_NAMED_ELEMENT(SetHomeLocationContentDialogBase)
    Q_PROPERTY(QStringList countryNames READ CountryNames NOTIFY countriesChanged)
    Q_PROPERTY(QStringList timeZoneNames READ TimeZoneNames NOTIFY timeZonesChanged)
public:
    static inline const QString Markup = QStringLiteral("qrc:/Velmora/Views/SubViews/Modals/SetHomeLocationContentDialog.qml");

    explicit SetHomeLocationContentDialog(QQuickItem* parent = nullptr);
    // Shows the dialog over `host`; null when it cannot be built.
    static SetHomeLocationContentDialog* Create(QQuickItem* host);

    Q_INVOKABLE void SetHomeLocationContentDialog_Loaded();
    // The country box's choice changed: its zones fill the zone box, the first one chosen.
    Q_INVOKABLE void CmbCountries_SelectionChanged();
    Q_INVOKABLE void ContentDialog_PrimaryButtonClick();

    const QList<TimeZone::Models::CountryModel>& Countries() const { return _countries; }
    const QList<TimeZone::Models::TimeZoneModel>& CountryTimeZones() const { return _countryTimeZones; }
    QString SelectedCountryCode() const { return _selectedCountryCode; }
    QStringList CountryNames() const;
    QStringList TimeZoneNames() const;

signals:
    void SaveButtonClicked(const AlarmOps::Models::HomeLocation& location);
    void countriesChanged();
    void timeZonesChanged();

private:
    QList<TimeZone::Models::CountryModel> _countries;
    QList<TimeZone::Models::TimeZoneModel> _countryTimeZones;
    QString _selectedCountryCode;
    bool _filling = false;
};

} // namespace Velmora::Views::SubViews::Modals
