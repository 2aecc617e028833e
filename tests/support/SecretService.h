#pragma once
#include "Platform/WebLoginView.h"

#include <QString>
#include <sys/types.h>

namespace TestSupport {

// A real Secret Service for one test program: a private session bus (no service activation) and
// an unlocked GNOME Keyring on it, with this process pointed at that bus. Start it before the
// application object exists, so nothing has connected to another session bus yet.
class PrivateSecretService {
public:
    PrivateSecretService() = default;
    ~PrivateSecretService();
    PrivateSecretService(const PrivateSecretService&) = delete;
    PrivateSecretService& operator=(const PrivateSecretService&) = delete;

    // False, with Error(), when the bus or the keyring could not be started.
    bool Start();
    QString Error() const { return m_error; }
    // The keyring ends: the bus stays, with no Secret Service on it.
    bool StopKeyring();
    // The keyring stops answering (its process is stopped, its name stays on the bus), and
    // answers again.
    bool FreezeKeyring();
    bool ThawKeyring();

private:
    bool waitFor(bool present, int timeoutMs) const;
    QString m_dir;
    QString m_address;
    pid_t m_busPid = 0;
    pid_t m_keyringPid = 0;
    QString m_error;
};

} // namespace TestSupport

// main() for a Qt Test class that needs the Secret Service: fails the program when it cannot start.
#define VELMORA_SECRET_SERVICE_TEST_MAIN(TestObject)                                           \
    int main(int argc, char* argv[])                                                           \
    {                                                                                          \
        TestSupport::PrivateSecretService secrets;                                             \
        if (!secrets.Start()) {                                                                \
            std::fprintf(stderr, "FAIL: no Secret Service for the test: %s\n",                 \
                         qPrintable(secrets.Error()));                                         \
            return 1;                                                                          \
        }                                                                                      \
        Platform::WebLoginView::InitializeBeforeApplication();                                 \
        QGuiApplication app(argc, argv);                                                       \
        TestObject tc(secrets);                                                                \
        QTEST_SET_MAIN_SOURCE_PATH                                                             \
        return QTest::qExec(&tc, argc, argv);                                                  \
    }
