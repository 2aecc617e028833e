/*
 * Creates dialogs from markup over a host item and lets a coroutine wait until they close.
 * CreateOver builds the object, attaches it to the host and lets the caller prepare it before the
 * markup completes. Hide then ends the dialog by raising Closed, the signal ShowAsync waits for.
 */
#include "Velmora/Views/CustomControls/ContentDialog.h"

#include "AlarmOps/G.h"
#include "Platform/Log.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <qcoro/qcorosignal.h>

ContentDialog::ContentDialog(QQuickItem* parent) : QQuickItem(parent) {}

void ContentDialog::SetTitle(const QString& title)
{
    if (m_title == title) return;
    m_title = title;
    emit titleChanged();
}

void ContentDialog::Hide()
{
    if (!m_open) return;
    // Cleared before Closed is raised, so a handler that calls Hide again returns at once.
    m_open = false;
    setVisible(false);
    emit Closed();
}

QCoro::Task<> ContentDialog::ShowAsync()
{
    // Closed is not raised again for a hidden dialog, so waiting for it here would never end.
    if (!m_open) co_return;
    co_await qCoro(this, &ContentDialog::Closed);
}

QString ContentDialog::text(const QString& key, const QString& fallback) const
{
    const QString t = G::ResLoader().GetString(key);
    return t.isEmpty() ? fallback : t;
}

QVariant ContentDialog::elementProperty(const char* element, const char* property) const
{
    const QObject* o = findChild<QObject*>(QLatin1String(element));
    return o ? o->property(property) : QVariant();
}

void ContentDialog::setElementProperty(const char* element, const char* property, const QVariant& value) const
{
    if (QObject* o = findChild<QObject*>(QLatin1String(element))) o->setProperty(property, value);
}

ContentDialog* ContentDialog::CreateOver(QQuickItem* host, const QUrl& url, const std::function<void(ContentDialog&)>& init)
{
    QQmlEngine* engine = host ? qmlEngine(host) : nullptr;
    if (!engine) {
        qCWarning(Platform::Log::Shell(), "The dialog %s has no host to show over", qPrintable(url.toString()));
        return nullptr;
    }
    QQmlComponent component(engine, url);
    QObject* created = component.beginCreate(qmlContext(host));
    auto* dialog = qobject_cast<ContentDialog*>(created);
    if (!dialog) {
        qCWarning(Platform::Log::Shell(), "The dialog %s cannot be built: %s", qPrintable(url.toString()),
                  qPrintable(component.errorString()));
        delete created;
        return nullptr;
    }
    // The QObject parent makes the host own the dialog; the parent item set next is what places it
    // in the scene.
    dialog->setParent(host);
    dialog->setParentItem(host);
    dialog->setZ(900);
    dialog->setSize(host->size());
    // With the dialog as context object, the connection ends when the dialog is destroyed.
    connect(host, &QQuickItem::widthChanged, dialog, [dialog, host] { dialog->setWidth(host->width()); });
    connect(host, &QQuickItem::heightChanged, dialog, [dialog, host] { dialog->setHeight(host->height()); });
    if (init) init(*dialog);
    component.completeCreate();
    return dialog;
}
