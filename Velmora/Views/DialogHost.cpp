/*
 * Exposes the head of the shared DialogQueue to markup without keeping a copy. The getters ask the
 * queue on each read, and its CurrentChanged signal is passed on as DialogChanged so that bindings
 * read again. Choose sends the answer back to the queue.
 */
#include "Velmora/Views/DialogHost.h"
#include "Velmora/AppDialogs.h"

DialogHost::DialogHost(QQuickItem* parent) : QQuickItem(parent)
{
    connect(&DialogQueue::Instance(), &DialogQueue::CurrentChanged, this, &DialogHost::DialogChanged);
}

bool DialogHost::IsOpen() const { return DialogQueue::Instance().Current() != nullptr; }

QString DialogHost::Title() const
{
    auto* r = DialogQueue::Instance().Current();
    return r ? r->Title() : QString();
}

QString DialogHost::Content() const
{
    auto* r = DialogQueue::Instance().Current();
    return r ? r->Content() : QString();
}

QStringList DialogHost::Commands() const
{
    auto* r = DialogQueue::Instance().Current();
    return r ? r->Commands() : QStringList();
}

int DialogHost::DefaultIndex() const
{
    auto* r = DialogQueue::Instance().Current();
    // With no dialog this gives -1, and Choose ignores the call that ChooseDefault then makes.
    return r ? r->DefaultIndex() : -1;
}

void DialogHost::Choose(int index)
{
    if (IsOpen()) DialogQueue::Instance().Answer(index);
}
