/*
 * Hands message dialogs out one at a time, in the order they were queued. A request is shown at
 * once when none is current; answering it finishes it and brings up the next.
 */
#include "Velmora/AppDialogs.h"

#include <QTimer>

namespace {
DialogQueue::AutoAnswer& autoAnswer()
{
    static DialogQueue::AutoAnswer answer;
    return answer;
}
} // namespace

void DialogRequest::Finish(int index)
{
    if (m_done) return;
    m_done = true;
    // With two commands, index 1 is kept, while 2 or -3 gives -1.
    m_result = (index >= 0 && index < m_commands.size()) ? index : -1;
    emit Finished(m_result);
}

DialogQueue& DialogQueue::Instance()
{
    static DialogQueue queue;
    return queue;
}

void DialogQueue::SetAutoAnswerForTesting(AutoAnswer answer) { autoAnswer() = std::move(answer); }

void DialogQueue::Enqueue(DialogRequest* request)
{
    if (autoAnswer()) {
        request->Finish(autoAnswer()(*request));
        return;
    }
    m_waiting.enqueue(request);
    if (!m_current) showNext();
}

void DialogQueue::Answer(int index)
{
    QPointer<DialogRequest> done = m_current;
    m_current = nullptr;
    if (done) done->Finish(index);
    showNext();
}

void DialogQueue::showNext()
{
    // Requests deleted while waiting have become null pointers and are passed over.
    m_current = nullptr;
    while (!m_waiting.isEmpty() && !m_current) m_current = m_waiting.dequeue();
    emit CurrentChanged();
}
