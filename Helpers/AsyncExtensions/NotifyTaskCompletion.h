#pragma once
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QVariant>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

namespace Helpers::AsyncExtensions {

// Thrown by a task to end as cancelled rather than faulted.
class TaskCanceled : public std::runtime_error {
public:
    TaskCanceled() : std::runtime_error("the task was cancelled") {}
};

enum class TaskStatus { Running, RanToCompletion, Canceled, Faulted };

// The state properties of a wrapped task, for markup to bind to. Once the task has finished,
// PropertyChanged is raised for "Status", "IsCompleted", "IsNotCompleted", then "IsCanceled";
// or "IsFaulted", "Exception", "InnerException", "ErrorMessage"; or "IsSuccessfullyCompleted",
// "Result". A task already finished when it is wrapped raises nothing.
class NotifyTaskCompletionBase : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Status READ StatusValue NOTIFY StatusChanged)
    Q_PROPERTY(bool IsCompleted READ IsCompleted NOTIFY IsCompletedChanged)
    Q_PROPERTY(bool IsNotCompleted READ IsNotCompleted NOTIFY IsNotCompletedChanged)
    Q_PROPERTY(bool IsSuccessfullyCompleted READ IsSuccessfullyCompleted NOTIFY IsSuccessfullyCompletedChanged)
    Q_PROPERTY(bool IsCanceled READ IsCanceled NOTIFY IsCanceledChanged)
    Q_PROPERTY(bool IsFaulted READ IsFaulted NOTIFY IsFaultedChanged)
    Q_PROPERTY(QString ErrorMessage READ ErrorMessage NOTIFY ErrorMessageChanged)
    Q_PROPERTY(QVariant Result READ ResultVariant NOTIFY ResultChanged)
public:
    TaskStatus Status() const { return m_status; }
    int StatusValue() const { return int(m_status); }
    bool IsCompleted() const { return m_status != TaskStatus::Running; }
    bool IsNotCompleted() const { return !IsCompleted(); }
    bool IsSuccessfullyCompleted() const { return m_status == TaskStatus::RanToCompletion; }
    bool IsCanceled() const { return m_status == TaskStatus::Canceled; }
    bool IsFaulted() const { return m_status == TaskStatus::Faulted; }
    // The task's failure (none unless faulted); the inner one is the same failure here.
    std::exception_ptr Exception() const { return m_exception; }
    std::exception_ptr InnerException() const { return m_exception; }
    // The failure's message; a null text when there is none.
    QString ErrorMessage() const { return m_errorMessage; }
    virtual QVariant ResultVariant() const = 0;

signals:
    void PropertyChanged(const QString& name);
    void StatusChanged();
    void IsCompletedChanged();
    void IsNotCompletedChanged();
    void IsSuccessfullyCompletedChanged();
    void IsCanceledChanged();
    void IsFaultedChanged();
    void ExceptionChanged();
    void InnerExceptionChanged();
    void ErrorMessageChanged();
    void ResultChanged();

protected:
    explicit NotifyTaskCompletionBase(QObject* parent) : QObject(parent) {}
    void finish(std::exception_ptr error, bool notify);
    bool m_constructing = true;

private:
    void raise(const char* name);
    TaskStatus m_status = TaskStatus::Running;
    std::exception_ptr m_exception;
    QString m_errorMessage;
};

template <typename T>
class NotifyTaskCompletion : public NotifyTaskCompletionBase {
public:
    explicit NotifyTaskCompletion(QCoro::Task<T> task, QObject* parent = nullptr)
        : NotifyTaskCompletionBase(parent), m_alive(std::make_shared<bool>(true))
    {
        m_watch = WatchTaskAsync(std::move(task));
        m_constructing = false;
    }
    ~NotifyTaskCompletion() override { *m_alive = false; }

    // The result once the task ran to completion; otherwise T's default, without waiting.
    T Result() const { return IsSuccessfullyCompleted() && m_result ? *m_result : T(); }
    QVariant ResultVariant() const override
    {
        if constexpr (std::is_constructible_v<QVariant, T>) return QVariant(Result());
        else return QVariant::fromValue(Result());
    }

private:
    QCoro::Task<> WatchTaskAsync(QCoro::Task<T> task)
    {
        auto alive = m_alive;
        std::exception_ptr error;
        std::optional<T> result;
        try {
            result = co_await std::move(task);
        } catch (...) {
            error = std::current_exception();   // stays visible through the properties
        }
        if (!*alive) co_return;
        m_result = std::move(result);
        finish(error, !m_constructing);
    }
    std::shared_ptr<bool> m_alive;
    std::optional<T> m_result;
    QCoro::Task<> m_watch;
};

} // namespace Helpers::AsyncExtensions
