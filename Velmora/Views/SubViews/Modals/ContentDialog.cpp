/*
 * Runs a modal dialog in one of two modes, chosen by whether m_dialogName is empty. Without a name
 * the item itself is the dialog and m_open holds its state; with one, a child found by that object
 * name is opened, closed and asked for its visibility. Both modes end in ContentDialog_Closed,
 * whose signal resumes the coroutine waiting in ShowAsync. CreateOver builds the item in two
 * phases, so that parent, size and init are in place before the markup completes.
 */
#include "Velmora/Views/SubViews/Modals/ContentDialog.h"

#include "AlarmOps/G.h"
#include "Platform/Log.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <qcoro/qcorosignal.h>

namespace Velmora::Views::SubViews::Modals {

ContentDialog::ContentDialog(QQuickItem* parent) : QQuickItem(parent) {}

void ContentDialog::SetTitle(const QString& title)
{
    if (m_title == title) return;
    m_title = title;
    emit titleChanged();
}

QObject* ContentDialog::dialog() const { return m_dialogName.isEmpty() ? nullptr : findChild<QObject*>(m_dialogName); }

bool ContentDialog::IsOpen() const
{
    if (m_dialogName.isEmpty()) return m_open;
    const QObject* d = dialog();
    return d && d->property("visible").toBool();
}

void ContentDialog::Hide()
{
    if (m_dialogName.isEmpty()) {
        // A repeated call stops here, so a card raises Closed only once.
        if (!m_open) return;
        // Cleared before Closed is raised, so its handlers already see IsOpen() as false.
        m_open = false;
        setVisible(false);
        ContentDialog_Closed();
    } else if (QObject* d = dialog()) {
        QMetaObject::invokeMethod(d, "close");   // its onClosed reports it
    }
}

void ContentDialog::ContentDialog_Closed() { emit Closed(); }

QCoro::Task<> ContentDialog::ShowAsync()
{
    if (!m_dialogName.isEmpty()) {
        QObject* d = dialog();
        if (!d) co_return;
        QMetaObject::invokeMethod(d, "open");
    } else if (!m_open) {
        co_return;
    }
    co_await qCoro(this, &ContentDialog::Closed);
}

QString ContentDialog::text(const QString& key, const QString& fallback) const
{
    const QString t = G::ResLoader().GetString(key);
    // An empty result counts as a missing key.
    return t.isEmpty() ? fallback : t;
}

QVariant ContentDialog::elementProperty(const char* element, const char* property) const
{
    const QObject* o = findChild<QObject*>(QLatin1String(element));
    // A missing element gives an invalid QVariant, which toBool() reads as false and toInt() as 0.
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
    // Null both when creation failed and when the root has another type; deleting a null `created`
    // below does nothing.
    auto* dialog = qobject_cast<ContentDialog*>(created);
    if (!dialog) {
        qCWarning(Platform::Log::Shell(), "The dialog %s cannot be built: %s", qPrintable(url.toString()),
                  qPrintable(component.errorString()));
        delete created;
        return nullptr;
    }
    // Over the whole window, so that it is modal over all of it and centres on it.
    QQuickItem* over = host->window() ? host->window()->contentItem() : host;
    // The QObject parent decides lifetime, the parent item decides where it is drawn, so the
    // dialog dies with the host though it covers the window.
    dialog->setParent(host);
    dialog->setParentItem(over);
    dialog->setZ(900);
    dialog->setSize(over->size());
    // With `dialog` as context object, the connection ends when the dialog is destroyed.
    connect(over, &QQuickItem::widthChanged, dialog, [dialog, over] { dialog->setWidth(over->width()); });
    connect(over, &QQuickItem::heightChanged, dialog, [dialog, over] { dialog->setHeight(over->height()); });
    if (init) init(*dialog);
    component.completeCreate();
    return dialog;
}

} // namespace Velmora::Views::SubViews::Modals
