/*
 * Finds a light on the device and wraps it in an object that switches it. The look-up first starts
 * back-facing cameras one by one and asks each for torch support, then falls back to scanning the
 * LED folder. Whichever lamp is found owns what it needs and turns the light off when closed or
 * destroyed. The probe counter, the folder override and the camera switch are process-wide and
 * affect each later look-up.
 */
#include "Platform/Lamp.h"
#include "Platform/Log.h"

#include <QCamera>
#include <QCameraDevice>
#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <chrono>
#include <unistd.h>

namespace Platform {

namespace {

int s_probes = 0;
QString s_ledsFolder;
bool s_cameraProbe = true;

QString ledsFolder() { return s_ledsFolder.isEmpty() ? QStringLiteral("/sys/class/leds") : s_ledsFolder; }

// An LED of the kernel's LED class: brightness 0 is off, max_brightness full.
class LedLamp final : public Lamp {
public:
    LedLamp(QString folder, QString name) : m_folder(std::move(folder)), m_name(std::move(name)) {}
    // The LED never stays lit after the app has let go of it.
    ~LedLamp() override { LedLamp::Close(); }
    bool IsEnabled() const override { return m_on; }
    bool SetIsEnabled(bool on) override
    {
        QByteArray value = "0";
        if (on) {
            QFile max(m_folder + QStringLiteral("/max_brightness"));
            value = max.open(QIODevice::ReadOnly) ? max.readAll().trimmed() : QByteArray("1");
            bool ok = false;
            // toInt runs before ok is read, so this order matters. An empty, non-numeric or zero
            // maximum falls back to "1", while "255" is written as it stands.
            if (value.toInt(&ok) <= 0 || !ok) value = "1";
        }
        QFile brightness(m_folder + QStringLiteral("/brightness"));
        if (!brightness.open(QIODevice::WriteOnly) || brightness.write(value + '\n') < 0) {
            qCWarning(Log::Faces(), "Switching the torch LED %s failed: %s", qPrintable(m_name),
                      qPrintable(brightness.errorString()));
            return false;
        }
        // Changed only on success, so after a failed switch-off the lamp still counts as lit and
        // Close tries again.
        m_on = on;
        return true;
    }
    void Close() override
    {
        // An LED this object did not light is left as it is.
        if (m_on) SetIsEnabled(false);
    }
    QString Name() const override { return m_name; }

private:
    QString m_folder, m_name;
    bool m_on = false;
};

// The torch of a running back camera.
class CameraLamp final : public Lamp {
public:
    CameraLamp(std::unique_ptr<QMediaCaptureSession> session, std::unique_ptr<QCamera> camera)
        : m_session(std::move(session)), m_camera(std::move(camera))
    {
    }
    // The qualified call names this class's own Close, as virtual dispatch in a destructor goes no
    // further down. After an earlier Close the camera is null and nothing happens.
    ~CameraLamp() override { CameraLamp::Close(); }
    bool IsEnabled() const override { return m_camera && m_camera->torchMode() == QCamera::TorchOn; }
    bool SetIsEnabled(bool on) override
    {
        if (!m_camera) return false;
        m_camera->setTorchMode(on ? QCamera::TorchOn : QCamera::TorchOff);
        // The mode is read back from the camera, so a request the camera did not take up is
        // reported as false.
        return IsEnabled() == on;
    }
    void Close() override
    {
        if (!m_camera) return;
        m_camera->setTorchMode(QCamera::TorchOff);
        m_camera->stop();
        // The session only points at the camera, so it goes first, while the camera still exists.
        // A null camera afterwards marks the lamp as closed.
        m_session.reset();
        m_camera.reset();
    }
    QString Name() const override { return m_camera ? m_camera->cameraDevice().description() : QString(); }

private:
    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QCamera> m_camera;
};

QCoro::Task<std::unique_ptr<Lamp>> findCameraLamp()
{
    for (const QCameraDevice& device : QMediaDevices::videoInputs()) {
        // The lamp on the back panel only: a front camera's light would blind the user.
        if (device.position() != QCameraDevice::BackFace) continue;
        auto camera = std::make_unique<QCamera>(device);
        // Declared after the camera so that it is destroyed before it whenever this pass of the
        // loop is left.
        auto session = std::make_unique<QMediaCaptureSession>();
        session->setCamera(camera.get());
        camera->start();
        // A camera that is already active may send no further change, and waiting for one would
        // just use up the time-out.
        if (!camera->isActive()) {
            const auto active = co_await qCoro(camera.get(), &QCamera::activeChanged, std::chrono::seconds(3));
            // An empty result means three seconds passed without a signal; a false value means the
            // camera reported itself inactive. Either way the next camera is tried.
            if (!active || !*active) {
                qCWarning(Log::Faces(), "The back camera %s did not start: %s", qPrintable(device.description()),
                          qPrintable(camera->errorString()));
                continue;
            }
        }
        if (camera->isTorchModeSupported(QCamera::TorchOn))
            co_return std::make_unique<CameraLamp>(std::move(session), std::move(camera));
        // Reached when the camera runs but has no torch; it must not keep running while the search
        // goes on.
        camera->stop();
    }
    co_return std::unique_ptr<Lamp>();
}

} // namespace

std::unique_ptr<Lamp> Lamp::FindLedLamp(const QString& folder)
{
    const QDir dir(folder);
    // Sorted by name, so with several suitable LEDs the same one is picked each time.
    const QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QString& name : names) {
        const QString lower = name.toLower();
        if (!lower.contains(QLatin1String("torch")) && !lower.contains(QLatin1String("flash"))) continue;
        const QString ledFolder = dir.filePath(name);
        const QByteArray brightness = QFile::encodeName(ledFolder + QStringLiteral("/brightness"));
        // Checked up front so that an LED this user may not write is passed over and a later one
        // can still be chosen.
        if (::access(brightness.constData(), W_OK) != 0) continue;
        return std::make_unique<LedLamp>(ledFolder, name);
    }
    return nullptr;
}

QCoro::Task<std::unique_ptr<Lamp>> Lamp::GetDefaultAsync()
{
    ++s_probes;
    if (s_cameraProbe) {
        try {
            // Exceptions from the camera search stop at this block, so a multimedia failure still
            // leads on to the LED scan.
            if (auto lamp = co_await findCameraLamp()) co_return lamp;
        } catch (...) {
            qCWarning(Log::Faces(), "Looking for a camera torch failed");
        }
    }
    co_return FindLedLamp(ledsFolder());
}

int Lamp::ProbeCountForTesting() { return s_probes; }
void Lamp::SetLedsFolderForTesting(const QString& folder) { s_ledsFolder = folder; }
void Lamp::SetCameraProbeForTesting(bool enabled) { s_cameraProbe = enabled; }

} // namespace Platform
