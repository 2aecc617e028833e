#pragma once
#include <QCoroTask>
#include <QDateTime>
#include <QEventLoop>
#include <QString>
#include <QTimer>
#include <exception>
#include <optional>
#include <stdexcept>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace Platform { class ManualClock; }

namespace TestSupport {

// A fresh, empty data root for one test (settings database and local folder), removed afterwards.
class TempDataDir {
public:
    TempDataDir();
    ~TempDataDir();
    QString Path() const { return m_dir.path(); }
private:
    QTemporaryDir m_dir;
};

// Installs a ManualClock at the given local time for the lifetime of the object.
class ScopedManualClock {
public:
    explicit ScopedManualClock(const QDateTime& start);
    ~ScopedManualClock();
    Platform::ManualClock& operator*() { return *m_clock; }
    Platform::ManualClock* operator->() { return m_clock.get(); }
private:
    std::unique_ptr<Platform::ManualClock> m_clock;
};

// The 47 keys of the stored preferences in the order the writer stores them (the last three,
// the home location, are left out while they hold no text).
extern const QStringList PreferenceKeysInTableOrder;

// Path of a file under tests/fixtures.
QString FixturePath(const QString& relative);

// Runs a task to its end in a local event loop and answers its result. Unlike QCoro::waitFor
// (which never returns when the task throws), an exception of the task is rethrown here; a task
// still running after timeoutMs throws std::runtime_error.
template <typename T>
T Await(QCoro::Task<T> task, int timeoutMs = 30000)
{
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
    std::exception_ptr error;
    bool done = false;
    QEventLoop loop;
    auto run = [&]() -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
                result = true;
            } else {
                result = co_await std::move(task);
            }
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto running = run();
    if (!done) {
        QTimer::singleShot(timeoutMs, &loop, [&loop] { loop.quit(); });
        loop.exec();
    }
    if (!done) throw std::runtime_error("task did not finish in time");
    if (error) std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>) return std::move(*result);
}

} // namespace TestSupport
