/*
 * Each operation builds a keychain job on its own stack, sets the job's data, runs it to the end
 * in a nested event loop and turns its error code into a Status. The calls therefore look
 * synchronous to the caller.
 */
#include "Platform/PasswordVault.h"

#include "Platform/AppInfo.h"
#include "Platform/Log.h"

#include <QEventLoop>
#include <QPointer>
#include <qt6keychain/keychain.h>
#include <memory>

namespace Platform {
namespace {

// Runs a keychain job to its end; the insecure fallback stays off.
void run(QKeychain::Job& job, const QString& resource)
{
    // The jobs live on the caller's stack and are read after they finish, so they must not delete
    // themselves.
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.setKey(resource);
    QEventLoop loop;
    // Connected before the start, so that the end of the job cannot be missed.
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    // User input waits, but timers and other events are still delivered, so other code can run
    // during the call.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

PasswordVault::Status statusOf(const QKeychain::Job& job, const char* what)
{
    switch (job.error()) {
    case QKeychain::NoError: return PasswordVault::Status::Ok;
    case QKeychain::EntryNotFound: return PasswordVault::Status::NotFound;
    default:
        // The cause goes to the log only; callers just see Unavailable.
        qCWarning(Log::Shell(), "credential locker: %s failed: %s", what, qPrintable(job.errorString()));
        return PasswordVault::Status::Unavailable;
    }
}

} // namespace

QString PasswordVault::Service()
{
    return AppInfo::DesktopId();
}

PasswordVault::Lookup PasswordVault::Retrieve(const QString& resource)
{
    QKeychain::ReadPasswordJob job(Service());
    run(job, resource);
    Lookup found;
    found.Result = statusOf(job, "read");
    if (found.Result == Status::Ok) found.Password = job.textData();
    return found;
}

PasswordVault::Status PasswordVault::Add(const QString& resource, const QString& password)
{
    QKeychain::WritePasswordJob job(Service());
    job.setTextData(password);
    run(job, resource);
    const Status s = statusOf(job, "write");
    // NotFound means nothing for a write, so Add reports Ok or Unavailable.
    return s == Status::NotFound ? Status::Unavailable : s;
}

PasswordVault::Status PasswordVault::Remove(const QString& resource)
{
    QKeychain::DeletePasswordJob job(Service());
    run(job, resource);
    return statusOf(job, "delete");
}

} // namespace Platform
