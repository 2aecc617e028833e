/*
 * Records how a wrapped task ended and announces it to bound markup. The template in the header
 * awaits the task and then calls finish, which stores the status and error before the first signal
 * goes out, so a handler reading any property already sees the final state.
 */
#include "Helpers/AsyncExtensions/NotifyTaskCompletion.h"

#include "Platform/Log.h"

#include <QMetaMethod>

namespace Helpers::AsyncExtensions {

void NotifyTaskCompletionBase::finish(std::exception_ptr error, bool notify)
{
    if (!error) {
        m_status = TaskStatus::RanToCompletion;
    } else {
        try {
            // Rethrowing is the way to learn the type; TaskCanceled must be caught before
            // std::exception, its base, or a cancelled task would count as faulted.
            std::rethrow_exception(error);
        } catch (const TaskCanceled&) {
            m_status = TaskStatus::Canceled;
        } catch (const std::exception& e) {
            m_status = TaskStatus::Faulted;
            m_exception = error;
            m_errorMessage = QString::fromUtf8(e.what());
        } catch (...) {
            m_status = TaskStatus::Faulted;
            m_exception = error;
            m_errorMessage = QStringLiteral("unknown error");
        }
        if (m_status == TaskStatus::Faulted)
            qCDebug(Platform::Log::Shell(), "wrapped task faulted: %s", qPrintable(m_errorMessage));
    }
    if (!notify) return;
    raise("Status");
    raise("IsCompleted");
    raise("IsNotCompleted");
    switch (m_status) {
    case TaskStatus::Canceled:
        raise("IsCanceled");
        break;
    case TaskStatus::Faulted:
        raise("IsFaulted");
        raise("Exception");
        raise("InnerException");
        raise("ErrorMessage");
        break;
    default:
        raise("IsSuccessfullyCompleted");
        raise("Result");
        break;
    }
}

void NotifyTaskCompletionBase::raise(const char* name)
{
    const QString n = QString::fromLatin1(name);
    emit PropertyChanged(n);
    // Finds the NOTIFY signal by name, so "Status" leads to "StatusChanged()"; a name without such
    // a signal raises only PropertyChanged.
    const QByteArray sig = QByteArray(name) + "Changed()";
    const int index = metaObject()->indexOfSignal(sig.constData());
    if (index >= 0) metaObject()->method(index).invoke(this, Qt::DirectConnection);
}

} // namespace Helpers::AsyncExtensions
