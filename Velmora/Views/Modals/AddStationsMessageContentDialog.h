#pragma once
#include "NetRadio/RadioStation.h"
#include "Velmora/Views/SubViews/Modals/ContentDialog.h"

#include <QtQml/qqmlregistration.h>

namespace Velmora::Views::Modals {

// Asks how stations are to be added to a new radio playlist: built-in stations or a station from
// a playlist file. Either button reports its choice; Cancel, Escape or closing reports nothing.
// Markup: AddStationsMessageContentDialog.qml.
class AddStationsMessageContentDialog : public Velmora::Views::SubViews::Modals::ContentDialog {
    Q_OBJECT
    QML_NAMED_ELEMENT(AddStationsMessageContentDialogBase)
public:
    explicit AddStationsMessageContentDialog(QQuickItem* parent = nullptr);
    static AddStationsMessageContentDialog* Create(QQuickItem* host);

    Q_INVOKABLE void ContentDialog_PrimaryButtonClick();     // built-in stations
    Q_INVOKABLE void ContentDialog_SecondaryButtonClick();   // a playlist file
    Q_INVOKABLE void ContentDialog_CancelButtonClick();

signals:
    void StationTypeSelected(NetRadio::StationType type);

private:
    void choose(NetRadio::StationType type);
};

} // namespace Velmora::Views::Modals
