#pragma once
#include "AlarmOps/Models/WorldClock.h"
#include "Helpers/CsvOps.h"
#include "TimeZone/Models.h"
#include "Velmora/Views/SubViews/Modals/ContentDialog.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <optional>

namespace Velmora::Views::SubViews::Modals {

// Creates or edits a world clock: a city and a zone of any country; the country and the
// currency follow from the zone. The clock it was given is changed only by a valid save, which
// raises SaveButtonClicked with it; nothing is stored here. Markup: AddEditClockContentDialog.qml.
class AddEditClockContentDialog : public Velmora::Views::SubViews::Modals::ContentDialog {
    Q_OBJECT
    QML_NAMED_ELEMENT(AddEditClockContentDialogBase)
    Q_PROPERTY(QStringList timeZoneNames READ TimeZoneNames NOTIFY timeZonesChanged)
public:
    static inline const QString Markup = QStringLiteral("qrc:/Velmora/Views/SubViews/Modals/AddEditClockContentDialog.qml");

    explicit AddEditClockContentDialog(QQuickItem* parent = nullptr);
    // Shows the dialog over `host` for the clock (not owned); null when it cannot be built.
    static AddEditClockContentDialog* Create(QQuickItem* host, AlarmOps::Models::WorldClock* clock);

    // Keeps the clock; the title is "NEW CLOCK" for a clock without ClockId, else "EDIT CLOCK".
    void SetClock(AlarmOps::Models::WorldClock* clock);
    AlarmOps::Models::WorldClock* Clock() const { return _clock; }

    Q_INVOKABLE void AddEditClockContentDialog_Loaded();
    Q_INVOKABLE void ContentDialog_PrimaryButtonClick();

    const QList<TimeZone::Models::TimeZoneModel>& TimeZones() const { return _timeZones; }
    QStringList TimeZoneNames() const;

signals:
    void SaveButtonClicked(AlarmOps::Models::WorldClock* clock);
    void timeZonesChanged();

private:
    QPointer<AlarmOps::Models::WorldClock> _clock;
    QList<TimeZone::Models::TimeZoneModel> _timeZones;
    std::optional<QList<Helpers::CountryCurrencyCode>> _currencyCodes;   // unset when unreadable
};

} // namespace Velmora::Views::SubViews::Modals
