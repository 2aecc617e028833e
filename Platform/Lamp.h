#pragma once
#include <QCoroTask>
#include <QString>
#include <memory>

namespace Platform {

// The device's rear lamp, lit as a torch. Found only when asked for (opening a camera lights its
// privacy LED): the torch of a back-facing camera where the multimedia backend supports it, else
// an LED of /sys/class/leds whose name contains "torch" or "flash" and whose brightness this user
// may write, else none.
class Lamp {
public:
    virtual ~Lamp() = default;
    virtual bool IsEnabled() const = 0;
    // False when the lamp could not be switched.
    virtual bool SetIsEnabled(bool on) = 0;
    // Releases the device (a camera is stopped); the object is not used afterwards.
    virtual void Close() = 0;
    virtual QString Name() const = 0;

    // The rear lamp, or null when the device has none.
    static QCoro::Task<std::unique_ptr<Lamp>> GetDefaultAsync();
    // The sysfs LED lamp under `ledsFolder` (one folder per LED), or null.
    static std::unique_ptr<Lamp> FindLedLamp(const QString& ledsFolder);

    // Tests: how often GetDefaultAsync ran; another LED folder ("" restores /sys/class/leds);
    // the camera look-up switched off.
    static int ProbeCountForTesting();
    static void SetLedsFolderForTesting(const QString& folder);
    static void SetCameraProbeForTesting(bool enabled);
};

} // namespace Platform
