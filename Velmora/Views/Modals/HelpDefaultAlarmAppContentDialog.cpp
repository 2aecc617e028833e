/*
 * Shows the help dialog and passes its closed signal on as Closed, which ShowAsync waits for. The
 * connection is made once, either by the call queued at component completion or by ShowAsync,
 * whichever comes first.
 */
#include "Velmora/Views/Modals/HelpDefaultAlarmAppContentDialog.h"

#include "AlarmOps/G.h"

#include <qcoro/qcorosignal.h>

HelpDefaultAlarmAppContentDialog::HelpDefaultAlarmAppContentDialog(QQuickItem* parent) : QQuickItem(parent) {}

void HelpDefaultAlarmAppContentDialog::componentComplete()
{
    QQuickItem::componentComplete();
    // The markup's dialog exists once the whole component is complete.
    QMetaObject::invokeMethod(this, [this] { connectDialog(); }, Qt::QueuedConnection);
}

void HelpDefaultAlarmAppContentDialog::connectDialog()
{
    // A second connection would emit Closed twice for one closing.
    if (m_connected) return;
    QObject* d = findChild<QObject*>(QStringLiteral("HelpDefaultAlarmAppContentDialog"));
    if (!d) return;
    m_connected = true;
    connect(d, SIGNAL(closed()), this, SIGNAL(Closed()));
}

QString HelpDefaultAlarmAppContentDialog::GetString(const QString& key) const { return G::ResLoader().GetString(key); }

QCoro::Task<> HelpDefaultAlarmAppContentDialog::ShowAsync()
{
    QObject* d = findChild<QObject*>(QStringLiteral("HelpDefaultAlarmAppContentDialog"));
    if (!d) co_return;
    // The queued call may not have run yet, and without the connection the wait below would never
    // end.
    connectDialog();
    QMetaObject::invokeMethod(d, "open");
    co_await qCoro(this, &HelpDefaultAlarmAppContentDialog::Closed);
}
