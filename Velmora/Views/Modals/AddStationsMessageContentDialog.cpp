/*
 * Turns the dialog's two choice buttons into a station type and reports it through choose, which
 * then closes the dialog. The cancel button closes it without a signal.
 */
#include "Velmora/Views/Modals/AddStationsMessageContentDialog.h"

namespace Velmora::Views::Modals {

AddStationsMessageContentDialog::AddStationsMessageContentDialog(QQuickItem* parent) : ContentDialog(parent)
{
    setDialogName(QStringLiteral("AddStationsMessageContentDialog"));
}

AddStationsMessageContentDialog* AddStationsMessageContentDialog::Create(QQuickItem* host)
{
    return CreateOver<AddStationsMessageContentDialog>(host, "qrc:/Velmora/Views/Modals/AddStationsMessageContentDialog.qml");
}

void AddStationsMessageContentDialog::choose(NetRadio::StationType type)
{
    // The choice is emitted before hiding, so directly connected receivers have it before the
    // closing starts.
    emit StationTypeSelected(type);
    Hide();
}

void AddStationsMessageContentDialog::ContentDialog_PrimaryButtonClick() { choose(NetRadio::StationType::BuiltIn); }

void AddStationsMessageContentDialog::ContentDialog_SecondaryButtonClick() { choose(NetRadio::StationType::Custom); }

void AddStationsMessageContentDialog::ContentDialog_CancelButtonClick() { Hide(); }

} // namespace Velmora::Views::Modals
