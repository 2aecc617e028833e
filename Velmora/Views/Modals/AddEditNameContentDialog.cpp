/*
 * Lets the user type a name and reports it only once the dialog has closed. Create builds the
 * markup over the host's window and hands the title and name to Initialize; ShowAsync opens it and
 * waits for Closed. The buttons merely record the choice in _saveChosen and ask the dialog to
 * close, and ContentDialog_Closed turns that choice into a report.
 */
#include "Velmora/Views/Modals/AddEditNameContentDialog.h"

#include "AlarmOps/G.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <qcoro/qcorosignal.h>

namespace Velmora::Views::Modals {

AddEditNameContentDialog::AddEditNameContentDialog(QQuickItem* parent) : QQuickItem(parent) {}

void AddEditNameContentDialog::Initialize(const QString& title, const QString& name)
{
    _title = title;
    // A name of blanks counts as none and means a new item, while " Rock " is kept with its
    // spaces.
    _isAddNewName = name.trimmed().isEmpty();
    _name = _isAddNewName ? QString() : name;
    if (QObject* box = findChild<QObject*>(QStringLiteral("TxtName"))) box->setProperty("text", _name);
    emit ContentChanged();
}

AddEditNameContentDialog* AddEditNameContentDialog::Create(QQuickItem* host, const QString& title, const QString& name)
{
    QQmlEngine* engine = host ? qmlEngine(host) : nullptr;
    if (!engine) return nullptr;
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/Velmora/Views/Modals/AddEditNameContentDialog.qml")));
    auto* d = qobject_cast<AddEditNameContentDialog*>(component.create(qmlContext(host)));
    if (!d) {
        qWarning() << component.errors();
        return nullptr;
    }
    // Over the whole window, so the dialog centres on it.
    QQuickItem* parent = host->window() ? host->window()->contentItem() : host;
    // This sets the visual parent only, not the QObject owner, so the window does not delete the
    // dialog for the caller.
    d->setParentItem(parent);
    d->setSize(parent->size());
    d->Initialize(title, name);
    return d;
}

QObject* AddEditNameContentDialog::dialog() const { return findChild<QObject*>(QStringLiteral("AddEditNameContentDialog")); }

bool AddEditNameContentDialog::IsOpen() const
{
    QObject* d = dialog();
    return d && d->property("visible").toBool();
}

QString AddEditNameContentDialog::Text() const
{
    QObject* box = findChild<QObject*>(QStringLiteral("TxtName"));
    return box ? box->property("text").toString() : QString();
}

QCoro::Task<> AddEditNameContentDialog::ShowAsync()
{
    QObject* d = dialog();
    if (!d) co_return;
    // Cleared before opening, so that a choice from an earlier showing cannot turn Escape into a
    // save.
    _saveChosen = false;
    QMetaObject::invokeMethod(d, "open");
    co_await qCoro(this, &AddEditNameContentDialog::Closed);
}

void AddEditNameContentDialog::ContentDialog_PrimaryButtonClick()
{
    _saveChosen = true;
    if (QObject* d = dialog()) QMetaObject::invokeMethod(d, "close");
}

void AddEditNameContentDialog::ContentDialog_SecondaryButtonClick()
{
    _saveChosen = false;
    if (QObject* d = dialog()) QMetaObject::invokeMethod(d, "close");
}

void AddEditNameContentDialog::ContentDialog_Closed()
{
    // Only the Save command reports; the text goes as typed.
    if (_saveChosen) emit SaveButtonClicked(_name, Text(), _isAddNewName);
    // By now the save report has gone out, so listeners have the name before Closed completes
    // ShowAsync.
    _saveChosen = false;
    emit Closed();
}

QString AddEditNameContentDialog::GetString(const QString& key) const { return G::ResLoader().GetString(key); }

} // namespace Velmora::Views::Modals
