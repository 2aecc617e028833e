/*
 * Shows the about dialog defined in markup and lets C++ code await its closing. ShowAboutAsync
 * creates the item inside a host and awaits ShowAsync, which opens the inner dialog and resumes on
 * Closed, a relay of the dialog's own closed signal. The opened signal fills in the version text.
 * The relay must therefore be connected before the dialog opens.
 */
#include "Velmora/Views/Modals/AboutContentDialog.h"

#include "AlarmOps/G.h"
#include "Platform/AppInfo.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <qcoro/qcorosignal.h>

AboutContentDialog::AboutContentDialog(QQuickItem* parent) : QQuickItem(parent) {}

void AboutContentDialog::componentComplete()
{
    QQuickItem::componentComplete();
    // The markup's dialog exists once the whole component is complete.
    QMetaObject::invokeMethod(this, [this] { connectDialog(); }, Qt::QueuedConnection);
}

// Reached from the queued call and from ShowAsync, whichever comes first. The flag is set only
// once the dialog is found, so a failed lookup can be repeated. Signals are named as text because
// the dialog is known here only as a QObject.
void AboutContentDialog::connectDialog()
{
    if (m_connected) return;
    QObject* d = findChild<QObject*>(QStringLiteral("AboutContentDialog"));
    if (!d) return;
    m_connected = true;
    connect(d, SIGNAL(closed()), this, SIGNAL(Closed()));
    connect(d, SIGNAL(opened()), this, SLOT(AboutContentDialog_Loaded()));
}

QObject* AboutContentDialog::dialog() const { return findChild<QObject*>(QStringLiteral("AboutContentDialog")); }

QString AboutContentDialog::VersionLine(const QString& version)
{
    const QStringList parts = version.split(QLatin1Char('.'));
    auto part = [&parts](int i) { return i < parts.size() ? parts[i].toUInt() : 0u; };
    return G::ResLoader().GetString(QStringLiteral("LblCurrentVersionPrefix")) + QString::number(part(0)) + QLatin1Char('.')
        + QString::number(part(1)) + QLatin1Char('.') + QString::number(part(3));
}

void AboutContentDialog::AboutContentDialog_Loaded()
{
    if (QObject* tb = findChild<QObject*>(QStringLiteral("TbCurrentVersion")))
        tb->setProperty("text", VersionLine(Platform::AppInfo::Version()));
}

void AboutContentDialog::ClosePopup_Click()
{
    if (QObject* d = dialog()) QMetaObject::invokeMethod(d, "close");
}

QString AboutContentDialog::GetString(const QString& key) const { return G::ResLoader().GetString(key); }

bool AboutContentDialog::IsOpen() const
{
    QObject* d = dialog();
    return d && d->property("visible").toBool();
}

QCoro::Task<> AboutContentDialog::ShowAsync()
{
    QObject* d = dialog();
    if (!d) co_return;
    connectDialog();
    QMetaObject::invokeMethod(d, "open");
    co_await qCoro(this, &AboutContentDialog::Closed);
}

QCoro::Task<> AboutContentDialog::ShowAboutAsync(QQuickItem* host)
{
    QQmlEngine* engine = host ? qmlEngine(host) : nullptr;
    if (!engine) co_return;
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/Velmora/Views/Modals/AboutContentDialog.qml")));
    auto* about = qobject_cast<AboutContentDialog*>(component.create(qmlContext(host)));
    if (!about) co_return;
    about->setParentItem(host);
    about->setSize(host->size());
    co_await about->ShowAsync();
    // Deletion is deferred because this coroutine may be resumed from within the item's own Closed
    // signal.
    about->deleteLater();
}
