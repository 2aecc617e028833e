/*
 * Turns the asynchronous keychain jobs into calls that return a status. Retrieve, Add and Remove
 * each create a job on the heap and hand it to run, which waits for the answer or the time-out.
 * After an answer the caller reads the result and deletes the job; after a time-out the job owns
 * itself and must not be touched.
 */
#include "Platform/PasswordVault.h"

#include "Platform/AppInfo.h"
#include "Platform/Log.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <qt6keychain/keychain.h>
#include <atomic>

namespace Platform {
namespace {

std::atomic<int> g_timeoutMs{PasswordVault::DefaultTimeoutMs};

// Runs a keychain job until it ends or the time-out passes; the insecure fallback stays off.
// False when the Secret Service did not answer in time: the job then deletes itself whenever
// its answer comes, and the caller goes on without it.
bool run(QKeychain::Job* job, const QString& resource)
{
    // The job has to outlive its finished signal, since the callers read its error and text
    // afterwards.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(resource);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeout.start(g_timeoutMs.load());
    job->start();
    // If the job finished inside start(), its quit() came before the loop ran and would be lost;
    // exec() would then wait out the whole time-out.
    if (!finished) loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (finished) return true;
    // The handler writes to locals of this call, so it is cut off before they go out of scope.
    QObject::disconnect(job, &QKeychain::Job::finished, &loop, nullptr);
    job->setAutoDelete(true);
    qCWarning(Log::Shell(), "credential locker: the Secret Service did not answer within %d ms; going on without it",
              g_timeoutMs.load());
    return false;
}

// Only failures other than a missing entry are logged, as a missing entry is an ordinary answer.
PasswordVault::Status statusOf(const QKeychain::Job& job, const char* what)
{
    switch (job.error()) {
    case QKeychain::NoError: return PasswordVault::Status::Ok;
    case QKeychain::EntryNotFound: return PasswordVault::Status::NotFound;
    default:
        qCWarning(Log::Shell(), "credential locker: %s failed: %s", what, qPrintable(job.errorString()));
        return PasswordVault::Status::Unavailable;
    }
}

} // namespace

QString PasswordVault::Service()
{
    return AppInfo::DesktopId();
}

void PasswordVault::SetTimeoutForTesting(int milliseconds)
{
    g_timeoutMs = milliseconds > 0 ? milliseconds : DefaultTimeoutMs;
}

PasswordVault::Lookup PasswordVault::Retrieve(const QString& resource)
{
    auto* job = new QKeychain::ReadPasswordJob(Service());
    Lookup found;
    if (!run(job, resource)) {
        found.Result = Status::Unavailable;
        return found;
    }
    found.Result = statusOf(*job, "read");
    if (found.Result == Status::Ok) found.Password = job->textData();
    delete job;
    return found;
}

PasswordVault::Status PasswordVault::Add(const QString& resource, const QString& password)
{
    auto* job = new QKeychain::WritePasswordJob(Service());
    job->setTextData(password);
    if (!run(job, resource)) return Status::Unavailable;
    const Status s = statusOf(*job, "write");
    delete job;
    // NotFound has no meaning for a write, so callers see only Ok or Unavailable.
    return s == Status::NotFound ? Status::Unavailable : s;
}

PasswordVault::Status PasswordVault::Remove(const QString& resource)
{
    auto* job = new QKeychain::DeletePasswordJob(Service());
    if (!run(job, resource)) return Status::Unavailable;
    const Status s = statusOf(*job, "delete");
    delete job;
    return s;
}

} // namespace Platform
