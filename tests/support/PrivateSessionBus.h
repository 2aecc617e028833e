#pragma once
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace TestSupport {

// A session bus of the test's own (dbus-daemon --session), made the process's session bus:
// DBUS_SESSION_BUS_ADDRESS is set before anything connects. Stopped with the object.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    bool IsRunning() const { return !m_address.isEmpty(); }
    QString Address() const { return m_address; }
    // Runs gdbus (or another bus client) against this bus without blocking the event loop, so
    // that services of this process can answer; the exit code, or -1 on a time-out.
    int RunClient(const QString& program, const QStringList& args, QByteArray* out = nullptr, int timeoutMs = 15000);

private:
    QProcess m_daemon;
    QString m_address;
};

// A PulseAudio server with one null sink ("nullsink"), private to the test (its own runtime
// folder), made the default audio server through PULSE_SERVER. Stopped with the object.
class NullAudioSink {
public:
    NullAudioSink();
    ~NullAudioSink();
    bool IsRunning() const { return m_running; }

private:
    QTemporaryDir m_runtime;
    QProcess m_server;
    bool m_running = false;
};

} // namespace TestSupport
