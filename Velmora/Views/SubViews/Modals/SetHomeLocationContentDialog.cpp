/*
 * Fills a country box and a zone box that depends on it, then turns the choices into one location.
 * Control runs from the loaded handler, which empties the form, through the country handler, which
 * fetches the zones and keeps the country code, to the primary button, which checks and emits.
 * Both boxes work by position in their lists, so each list is announced before an index is set.
 */
#include "Velmora/Views/SubViews/Modals/SetHomeLocationContentDialog.h"

#include "Platform/Log.h"
#include "TimeZone/TimeZoneApi.h"

#include <QLocale>

namespace Velmora::Views::SubViews::Modals {

SetHomeLocationContentDialog::SetHomeLocationContentDialog(QQuickItem* parent) : ContentDialog(parent)
{
    SetTitle(text(QStringLiteral("LblSetHomeLocationTitle"), QStringLiteral("Home location")));
}

SetHomeLocationContentDialog* SetHomeLocationContentDialog::Create(QQuickItem* host)
{
    return qobject_cast<SetHomeLocationContentDialog*>(CreateOver(host, QUrl(Markup), {}));
}

QStringList SetHomeLocationContentDialog::CountryNames() const
{
    return Texts(_countries, &TimeZone::Models::CountryModel::CountryName);
}

QStringList SetHomeLocationContentDialog::TimeZoneNames() const
{
    return Texts(_countryTimeZones, &TimeZone::Models::TimeZoneModel::TimeZoneDisplayName);
}

void SetHomeLocationContentDialog::SetHomeLocationContentDialog_Loaded()
{
    // While this is set, the country handler ignores changes caused by filling the boxes, so no
    // country is taken over and no zones are fetched before the user chooses.
    _filling = true;
    setElementProperty("TxtCityName", "text", QString());
    _countryTimeZones.clear();
    emit timeZonesChanged();
    Platform::Log::Guard(Platform::Log::World(), "Listing the countries",
                         [this] { _countries = TimeZone::TimeZoneApi::GetCountriesList(); });
    emit countriesChanged();
    // No country is chosen until the user chooses one.
    setElementProperty("CmbCountries", "currentIndex", -1);
    setElementProperty("CmbTimeZones", "currentIndex", -1);
    _filling = false;
}

void SetHomeLocationContentDialog::CmbCountries_SelectionChanged()
{
    if (_filling) return;
    const int index = elementProperty("CmbCountries", "currentIndex").toInt();
    if (index < 0 || index >= _countries.size()) return;
    _selectedCountryCode = _countries[index].CountryCode;
    Platform::Log::Guard(Platform::Log::World(), "Listing the country's time zones", [this] {
        _countryTimeZones = TimeZone::TimeZoneApi::GetTimeZonesForCountry(_selectedCountryCode, false);
    });
    // The new names go out before the index is set, so that 0 refers to this country's first zone
    // and not to one of the previous country.
    emit timeZonesChanged();
    setElementProperty("CmbTimeZones", "currentIndex", _countryTimeZones.isEmpty() ? -1 : 0);
}

void SetHomeLocationContentDialog::ContentDialog_PrimaryButtonClick()
{
    for (const char* label : {"TbCityNameErrorMsg", "TbCountryErrorMsg", "TbTimeZoneErrorMsg"})
        setElementProperty(label, "visible", false);
    const QString city = elementProperty("TxtCityName", "text").toString();
    // A city of spaces alone would count as no home location at the next start.
    bool missing = city.trimmed().isEmpty();
    if (missing) setElementProperty("TbCityNameErrorMsg", "visible", true);
    const int country = elementProperty("CmbCountries", "currentIndex").toInt();
    // A valid index is not enough: the code is stored by CmbCountries_SelectionChanged, and a
    // choice without a code is refused too.
    if (country < 0 || country >= _countries.size() || _selectedCountryCode.isEmpty()) {
        setElementProperty("TbCountryErrorMsg", "visible", true);
        missing = true;
    }
    const int zone = elementProperty("CmbTimeZones", "currentIndex").toInt();
    // This check may return at once because the city and country were checked above. An untouched
    // form therefore shows all three messages together.
    if (zone < 0 || zone >= _countryTimeZones.size()) {
        setElementProperty("TbTimeZoneErrorMsg", "visible", true);
        return;
    }
    if (missing) return;
    // The city is upper-cased by the rules of the user's locale but not trimmed; trimming served
    // only the check for blanks.
    const AlarmOps::Models::HomeLocation location{QLocale().toUpper(city), _selectedCountryCode,
                                                  _countryTimeZones[zone].TimeZoneId};
    emit SaveButtonClicked(location);
    Hide();
}

} // namespace Velmora::Views::SubViews::Modals
