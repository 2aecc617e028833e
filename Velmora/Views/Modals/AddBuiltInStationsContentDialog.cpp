#include "Velmora/Views/Modals/AddBuiltInStationsContentDialog.h"

#include "NetRadio/RadioManager.h"

#include <QVariantMap>

namespace Velmora::Views::Modals {

AddBuiltInStationsContentDialog::AddBuiltInStationsContentDialog(QQuickItem* parent)
    : ContentDialog(parent), _stations(NetRadio::RadioManager::GetAllBuiltInRadioStations())
{
    setDialogName(QStringLiteral("AddBuiltInStationsContentDialog"));
}

AddBuiltInStationsContentDialog* AddBuiltInStationsContentDialog::Create(QQuickItem* host)
{
    return CreateOver<AddBuiltInStationsContentDialog>(host, "qrc:/Velmora/Views/Modals/AddBuiltInStationsContentDialog.qml");
}

QVariantList AddBuiltInStationsContentDialog::StationRows() const
{
    QVariantList rows;
    for (int i = 0; i < _stations.size(); ++i)
        rows << QVariantMap{{QStringLiteral("name"), _stations[i].StationName},
                            {QStringLiteral("detail"), _stations[i].Genre},
                            {QStringLiteral("selected"), _selected.contains(i)}};
    return rows;
}

void AddBuiltInStationsContentDialog::RadioStationsListView_ToggleSelection(int row)
{
    if (row < 0 || row >= _stations.size()) return;
    // QSet::remove is true only if the row was in the set, so toggling row 2 twice leaves it
    // unticked.
    if (!_selected.remove(row)) _selected.insert(row);
    emit SelectionChanged();
}

void AddBuiltInStationsContentDialog::ContentDialog_PrimaryButtonClick()
{
    if (_selected.isEmpty()) return;
    QList<NetRadio::RadioStation> chosen;
    for (int i = 0; i < _stations.size(); ++i)
        if (_selected.contains(i)) chosen << _stations[i];
    emit SaveButtonClicked(chosen);
    Hide();
}

void AddBuiltInStationsContentDialog::ContentDialog_SecondaryButtonClick() { Hide(); }

} // namespace Velmora::Views::Modals
