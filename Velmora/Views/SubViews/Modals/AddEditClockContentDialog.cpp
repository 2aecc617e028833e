/*
 * Fills a form for one world clock and copies the form's values back into that clock when the
 * primary button is pressed. The loaded handler lists the zones and reads the currency table; the
 * button handler then uses both, so it relies on loading having run first. The zone box works by
 * position, which makes its index valid only for the current order of _timeZones. Input that fails
 * a check leaves the clock untouched and the dialog open.
 */
#include "Velmora/Views/SubViews/Modals/AddEditClockContentDialog.h"

#include "Platform/Log.h"
#include "TimeZone/TimeZoneApi.h"

#include <QLocale>

using AlarmOps::Models::WorldClock;

namespace Velmora::Views::SubViews::Modals {

AddEditClockContentDialog::AddEditClockContentDialog(QQuickItem* parent) : ContentDialog(parent) {}

AddEditClockContentDialog* AddEditClockContentDialog::Create(QQuickItem* host, WorldClock* clock)
{
    // The clock goes in through the setup callback because the loaded handler reads it to preset
    // the city and zone. The outer cast yields null if no dialog of this type was created.
    auto* dialog = qobject_cast<AddEditClockContentDialog*>(CreateOver(host, QUrl(Markup), [clock](ContentDialog& d) {
        if (auto* self = qobject_cast<AddEditClockContentDialog*>(&d)) self->SetClock(clock);
    }));
    return dialog;
}

void AddEditClockContentDialog::SetClock(WorldClock* clock)
{
    _clock = clock;
    SetTitle(!clock || clock->ClockId.isEmpty() ? QStringLiteral("NEW CLOCK") : QStringLiteral("EDIT CLOCK"));
}

QStringList AddEditClockContentDialog::TimeZoneNames() const
{
    return Texts(_timeZones, &TimeZone::Models::TimeZoneModel::TimeZoneDisplayName);
}

void AddEditClockContentDialog::AddEditClockContentDialog_Loaded()
{
    if (_clock && !_clock->CityName.isEmpty()) setElementProperty("TxtCityName", "text", _clock->CityName);
    Platform::Log::Guard(Platform::Log::World(), "Listing the time zones",
                         [this] { _timeZones = TimeZone::TimeZoneApi::GetTimeZonesForCountry(QString(), false); });
    emit timeZonesChanged();
    int selected = -1;
    // No clock or a null zone id preselects the first zone. A stored id that matches no entry
    // leaves -1, so saving shows the zone error until the user picks one.
    if (!_clock || _clock->TimeZoneId.isNull()) {
        selected = _timeZones.isEmpty() ? -1 : 0;
    } else {
        for (int i = 0; i < _timeZones.size(); ++i) {
            if (_timeZones[i].TimeZoneId == _clock->TimeZoneId) {
                selected = i;
                break;
            }
        }
    }
    setElementProperty("CmbTimeZones", "currentIndex", selected);
    Platform::Log::Guard(Platform::Log::World(), "Reading the country and currency table",
                         [this] { _currencyCodes = Helpers::CsvOps::GetAllCountryCurrencyCodes(); });
}

void AddEditClockContentDialog::ContentDialog_PrimaryButtonClick()
{
    setElementProperty("TbCityNameErrorMsg", "visible", false);
    setElementProperty("TbTimeZoneErrorMsg", "visible", false);
    const QString city = elementProperty("TxtCityName", "text").toString();
    // A city of spaces alone names no place: refused like an empty one.
    const bool cityMissing = city.trimmed().isEmpty();
    if (cityMissing) setElementProperty("TbCityNameErrorMsg", "visible", true);
    const int index = elementProperty("CmbTimeZones", "currentIndex").toInt();
    // The city was checked above without returning, so a blank city and a missing zone show both
    // messages in one press.
    if (index < 0 || index >= _timeZones.size()) {
        setElementProperty("TbTimeZoneErrorMsg", "visible", true);
        return;
    }
    if (cityMissing) return;
    if (_clock) {
        const auto& zone = _timeZones[index];
        // Must be read before CountryCode is overwritten below; afterwards the two codes would
        // always match and an outdated currency would never be cleared. Moving from a US zone to a
        // German one without a table row empties the currency, while switching between two US
        // zones without a row keeps it.
        const bool sameCountry = _clock->CountryCode == zone.CountryCode;
        _clock->CityName = QLocale().toUpper(city);
        _clock->TimeZoneId = zone.TimeZoneId;
        _clock->CountryCode = zone.CountryCode;
        bool found = false;
        if (_currencyCodes) {
            for (const auto& row : *_currencyCodes) {
                if (row.CountryCode == zone.CountryCode) {
                    _clock->CurrencyCode = row.CurrencyCode;
                    found = true;
                    break;
                }
            }
        }
        // Without a row the currency of another country must not stay.
        if (!found && !sameCountry) _clock->CurrencyCode = QString();
        emit SaveButtonClicked(_clock);
    }
    Hide();
}

} // namespace Velmora::Views::SubViews::Modals
