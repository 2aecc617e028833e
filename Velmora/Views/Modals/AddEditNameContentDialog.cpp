#include "Velmora/Views/Modals/AddEditNameContentDialog.h"

namespace Velmora::Views::Modals {

AddEditNameContentDialog::AddEditNameContentDialog(QQuickItem* parent) : ContentDialog(parent)
{
    setDialogName(QStringLiteral("AddEditNameContentDialog"));
}

void AddEditNameContentDialog::Initialize(const QString& title, const QString& name)
{
    SetTitle(title);
    _isAddNewName = name.trimmed().isEmpty();
    _name = _isAddNewName ? QString() : name;
    setElementProperty("TxtName", "text", _name);
    emit ContentChanged();
}

AddEditNameContentDialog* AddEditNameContentDialog::Create(QQuickItem* host, const QString& title, const QString& name)
{
    auto* d = CreateOver<AddEditNameContentDialog>(host, "qrc:/Velmora/Views/Modals/AddEditNameContentDialog.qml");
    if (d) d->Initialize(title, name);
    return d;
}

QString AddEditNameContentDialog::Text() const { return elementProperty("TxtName", "text").toString(); }

void AddEditNameContentDialog::ContentDialog_PrimaryButtonClick()
{
    _saveChosen = true;
    Hide();
}

void AddEditNameContentDialog::ContentDialog_SecondaryButtonClick()
{
    _saveChosen = false;
    Hide();
}

void AddEditNameContentDialog::ContentDialog_Closed()
{
    // Only the Save command reports; the text goes as typed.
    if (_saveChosen) emit SaveButtonClicked(_name, Text(), _isAddNewName);
    _saveChosen = false;
    ContentDialog::ContentDialog_Closed();
}

} // namespace Velmora::Views::Modals
