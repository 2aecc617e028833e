#pragma once
#include "Velmora/Views/SubViews/Modals/ContentDialog.h"

namespace Velmora::Views::Modals {

// Asks for a name: of a new item (no name given) or a new name for an existing one. Save reports
// the old name, the text as typed and whether a new item is named; Cancel, Escape or closing the
// dialog otherwise reports nothing. The callers check the name.
// Markup: AddEditNameContentDialog.qml (root AddEditNameContentDialogBase).
class AddEditNameContentDialog : public Velmora::Views::SubViews::Modals::ContentDialog {
    Q_OBJECT
    QML_NAMED_ELEMENT(AddEditNameContentDialogBase)
    Q_PROPERTY(QString name READ Name NOTIFY ContentChanged)
public:
    explicit AddEditNameContentDialog(QQuickItem* parent = nullptr);

    // The title and the name to edit (blank: a new item is named).
    void Initialize(const QString& title, const QString& name);
    // Creates the dialog over `host` (a view's item); the caller subscribes to SaveButtonClicked,
    // then awaits ShowAsync and deletes the dialog (deleteLater). Null when it cannot be created.
    static AddEditNameContentDialog* Create(QQuickItem* host, const QString& title, const QString& name);

    Q_INVOKABLE void ContentDialog_PrimaryButtonClick();     // Save
    Q_INVOKABLE void ContentDialog_SecondaryButtonClick();   // Cancel
    void ContentDialog_Closed() override;

    QString Name() const { return _name; }
    bool IsAddNewName() const { return _isAddNewName; }
    // The text in TxtName now.
    QString Text() const;

signals:
    void SaveButtonClicked(const QString& oldName, const QString& newName, bool isAddNewName);
    void ContentChanged();

private:
    QString _name;
    bool _isAddNewName = true;
    bool _saveChosen = false;
};

} // namespace Velmora::Views::Modals
