/*
 * Creates dialog markup over a host's window and drives the Dialog inside it by object name.
 * ShowAsync and hide call its open and close methods; the markup's call to ContentDialog_Closed
 * then emits Closed, which completes ShowAsync.
 */
#include "Velmora/Views/Modals/ContentDialog.h"

#include "AlarmOps/G.h"
#include "Platform/Log.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <qcoro/qcorosignal.h>

namespace Velmora::Views::Modals {

QQuickItem* ContentDialog::CreateItem(QQuickItem* host, const QString& qrcUrl)
{
    QQmlEngine* engine = host ? qmlEngine(host) : nullptr;
    if (!engine) return nullptr;
    QQmlComponent component(engine, QUrl(qrcUrl));
    auto* item = qobject_cast<QQuickItem*>(component.create(qmlContext(host)));
    if (!item) {
        qCWarning(Platform::Log::Shell(), "Dialog %s not created: %s", qPrintable(qrcUrl), qPrintable(component.errorString()));
        return nullptr;
    }
    // Over the whole window, so the dialog centres on it.
    QQuickItem* parent = host->window() ? host->window()->contentItem() : host;
    item->setParentItem(parent);
    item->setSize(parent->size());
    return item;
}

// The name given to setDialogName must match the Dialog's objectName; with no match, IsOpen is
// false and hide does nothing.
QObject* ContentDialog::dialog() const { return findChild<QObject*>(_dialogName); }

bool ContentDialog::IsOpen() const
{
    QObject* d = dialog();
    return d && d->property("visible").toBool();
}

QCoro::Task<> ContentDialog::ShowAsync()
{
    QObject* d = dialog();
    // With no Dialog to open, Closed would never come, so the task completes at once.
    if (!d) co_return;
    QMetaObject::invokeMethod(d, "open");
    co_await qCoro(this, &ContentDialog::Closed);
}

void ContentDialog::hide()
{
    if (QObject* d = dialog()) QMetaObject::invokeMethod(d, "close");
}

void ContentDialog::ContentDialog_Closed() { emit Closed(); }

QString ContentDialog::GetString(const QString& key) const { return G::ResLoader().GetString(key); }

} // namespace Velmora::Views::Modals
