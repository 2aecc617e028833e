/*
 * Passes light readings from a backend to LightSensor, which wraps each lux value in a
 * LightSensorReading. GetDefault chooses the backend: an installed factory comes first, otherwise
 * Qt's sensor, and null is answered when the chosen one yields nothing usable. Intervals are
 * milliseconds here and are turned into Hz for Qt.
 */
#include "Platform/LightSensor.h"

#include <QLightSensor>
#include <QSensor>

namespace Platform {

namespace {
class QtLightSensorBackend final : public LightSensorBackend {
public:
    QtLightSensorBackend()
    {
        connect(&m_sensor, &QLightSensor::readingChanged, this, [this] {
            if (QLightReading* r = m_sensor.reading()) emit ReadingChanged(float(r->lux()));
        });
    }
    bool Open() { return m_sensor.connectToBackend() && m_sensor.start(); }
    float CurrentLux() const override
    {
        QLightReading* r = m_sensor.reading();
        return r ? float(r->lux()) : 0.0f;
    }
    qint32 MinimumReportIntervalMs() const override
    {
        // The sensor reports rates in Hz; the fastest rate gives the shortest interval.
        int fastest = 0;
        // Example: a top rate of 60 Hz gives 1000 / 60 = 16 ms. Rates above 1000 Hz would divide
        // to 0, which stands for "no known rate", so they are raised to 1.
        for (const qrange& r : m_sensor.availableDataRates()) fastest = qMax(fastest, r.second);
        return fastest > 0 ? qMax(1, 1000 / fastest) : 0;
    }
    void SetReportIntervalMs(qint32 ms) override
    {
        // 100 ms becomes 10 Hz. 2000 ms would divide to 0, the value for the default rate, so it
        // is raised to 1 Hz.
        m_sensor.setDataRate(ms > 0 ? qMax(1, 1000 / ms) : 0);
    }

private:
    mutable QLightSensor m_sensor;
};

LightSensor::BackendFactory& factory()
{
    static LightSensor::BackendFactory f;
    return f;
}
} // namespace

LightSensor::LightSensor(std::unique_ptr<LightSensorBackend> backend) : m_backend(std::move(backend))
{
    // Queued connections to ReadingChanged can copy the reading across threads only when its type
    // is registered.
    qRegisterMetaType<Platform::LightSensorReading>();
    connect(m_backend.get(), &LightSensorBackend::ReadingChanged, this,
            [this](float lux) { emit ReadingChanged(LightSensorReading{lux}); }, Qt::DirectConnection);
}

LightSensor::~LightSensor() = default;

std::unique_ptr<LightSensor> LightSensor::GetDefault()
{
    if (factory()) {
        auto backend = factory()();
        if (!backend) return nullptr;
        return std::make_unique<LightSensor>(std::move(backend));
    }
    if (QSensor::sensorsForType(QLightSensor::sensorType).isEmpty()) return nullptr;
    auto backend = std::make_unique<QtLightSensorBackend>();
    if (!backend->Open()) return nullptr;
    return std::make_unique<LightSensor>(std::move(backend));
}

LightSensorReading LightSensor::GetCurrentReading() const { return LightSensorReading{m_backend->CurrentLux()}; }

qint32 LightSensor::MinimumReportInterval() const { return m_backend->MinimumReportIntervalMs(); }

void LightSensor::SetReportInterval(qint32 ms)
{
    m_reportInterval = qMax(0, ms);
    m_backend->SetReportIntervalMs(m_reportInterval);
}

void LightSensor::SetBackendFactoryForTesting(BackendFactory f) { factory() = std::move(f); }

} // namespace Platform
