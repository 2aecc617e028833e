#pragma once
#include <QString>
#include <optional>

// The credential locker: secrets kept in the Secret Service (GNOME Keyring, KWallet) under the
// application's own service name, one entry per resource name. There is no plain-text fallback:
// without a Secret Service nothing is kept, and the calls say so.
namespace Platform {

class PasswordVault {
public:
    enum class Status { Ok, NotFound, Unavailable };

    struct Lookup {
        Status Result = Status::NotFound;
        QString Password;                     // when Result is Ok
    };

    // Each call waits for the Secret Service's answer in a local event loop, at most
    // DefaultTimeoutMs: a service that does not answer in time counts as Unavailable (logged).
    static constexpr int DefaultTimeoutMs = 10000;
    static Lookup Retrieve(const QString& resource);
    // Ok when stored; Unavailable when there is no Secret Service or it refused.
    static Status Add(const QString& resource, const QString& password);
    // Ok when removed, NotFound when there was nothing; Unavailable on any other failure.
    static Status Remove(const QString& resource);

    // The service name under which entries are kept (the desktop id).
    static QString Service();

    // Tests: a shorter wait for the Secret Service (0 or less restores the default).
    static void SetTimeoutForTesting(int milliseconds);
};

} // namespace Platform
