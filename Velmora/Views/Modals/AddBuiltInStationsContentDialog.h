#pragma once
#include "NetRadio/RadioStation.h"
#include "Velmora/Views/SubViews/Modals/ContentDialog.h"

#include <QList>
#include <QSet>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace Velmora::Views::Modals {

// Lists the built-in stations for choice (several at once). Save, enabled while at least one
// station is chosen, reports the chosen stations; Cancel or closing reports nothing.
// Markup: AddBuiltInStationsContentDialog.qml.
class AddBuiltInStationsContentDialog : public Velmora::Views::SubViews::Modals::ContentDialog {
    Q_OBJECT
    QML_NAMED_ELEMENT(AddBuiltInStationsContentDialogBase)
    Q_PROPERTY(QVariantList stationRows READ StationRows NOTIFY SelectionChanged)
    Q_PROPERTY(bool primaryButtonEnabled READ PrimaryButtonEnabled NOTIFY SelectionChanged)
public:
    explicit AddBuiltInStationsContentDialog(QQuickItem* parent = nullptr);
    static AddBuiltInStationsContentDialog* Create(QQuickItem* host);

    Q_INVOKABLE void RadioStationsListView_ToggleSelection(int row);
    Q_INVOKABLE void ContentDialog_PrimaryButtonClick();
    Q_INVOKABLE void ContentDialog_SecondaryButtonClick();

    QVariantList StationRows() const;
    bool PrimaryButtonEnabled() const { return !_selected.isEmpty(); }
    const QList<NetRadio::RadioStation>& Stations() const { return _stations; }

signals:
    void SaveButtonClicked(const QList<NetRadio::RadioStation>& stations);
    void SelectionChanged();

private:
    QList<NetRadio::RadioStation> _stations;
    QSet<int> _selected;
};

} // namespace Velmora::Views::Modals
