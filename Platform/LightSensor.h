#pragma once
#include <QObject>
#include <functional>
#include <memory>

namespace Platform {

struct LightSensorReading {
    float IlluminanceInLux = 0.0f;
};

// Where the readings come from: the device's sensor (QLightSensor) or a test backend.
class LightSensorBackend : public QObject {
    Q_OBJECT
public:
    virtual float CurrentLux() const = 0;
    virtual qint32 MinimumReportIntervalMs() const = 0;
    virtual void SetReportIntervalMs(qint32 ms) = 0;
signals:
    // May be emitted on another thread.
    void ReadingChanged(float lux);
};

// The ambient light sensor. GetDefault() answers none when the device has no sensor.
class LightSensor : public QObject {
    Q_OBJECT
public:
    explicit LightSensor(std::unique_ptr<LightSensorBackend> backend);
    ~LightSensor() override;

    static std::unique_ptr<LightSensor> GetDefault();

    LightSensorReading GetCurrentReading() const;
    qint32 MinimumReportInterval() const;   // milliseconds
    qint32 ReportInterval() const { return m_reportInterval; }
    void SetReportInterval(qint32 ms);       // 0 = the sensor's default

    // Tests: the factory that GetDefault uses (nullptr restores the device's sensor).
    using BackendFactory = std::function<std::unique_ptr<LightSensorBackend>()>;
    static void SetBackendFactoryForTesting(BackendFactory factory);

signals:
    // Emitted on the thread the backend reports on (not necessarily the UI thread).
    void ReadingChanged(Platform::LightSensorReading reading);

private:
    std::unique_ptr<LightSensorBackend> m_backend;
    qint32 m_reportInterval = 0;
};

// A sensor whose readings tests set by hand.
class TestLightSensorBackend : public LightSensorBackend {
    Q_OBJECT
public:
    explicit TestLightSensorBackend(float lux = 0.0f, qint32 minimumIntervalMs = 16) : m_lux(lux), m_min(minimumIntervalMs) {}
    float CurrentLux() const override { return m_lux; }
    qint32 MinimumReportIntervalMs() const override { return m_min; }
    void SetReportIntervalMs(qint32 ms) override { m_interval = ms; }
    qint32 ReportIntervalMs() const { return m_interval; }
    void SetLux(float lux)
    {
        m_lux = lux;
        emit ReadingChanged(lux);
    }

private:
    float m_lux;
    qint32 m_min;
    qint32 m_interval = 0;
};

} // namespace Platform

Q_DECLARE_METATYPE(Platform::LightSensorReading)
