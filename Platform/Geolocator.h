#pragma once
#include <QCoroTask>
#include <QObject>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QGeoPositionInfoSource;

// The device position through Qt Positioning (GeoClue on Linux desktops and phones).
namespace Platform {

struct Geocoordinate {
    double Latitude = 0;
    double Longitude = 0;
};

class Geolocator {
public:
    enum class Accuracy { Default, High };

    // The default position source (GeoClue under this app's desktop id); none when the system
    // has no positioning backend.
    Geolocator();
    ~Geolocator();
    Geolocator(const Geolocator&) = delete;
    Geolocator& operator=(const Geolocator&) = delete;

    void SetReportIntervalMs(int ms);
    // Kept for the backend: Qt Positioning has no movement threshold of its own.
    void SetMovementThresholdMeters(double meters) { m_movementThreshold = meters; }
    void SetDesiredAccuracy(Accuracy accuracy);

    // A position no older than maximumAge, else a fresh one within timeout; nullopt when access
    // is denied, no position came in time or there is no source.
    QCoro::Task<std::optional<Geocoordinate>> GetGeopositionAsync(std::chrono::milliseconds maximumAge,
                                                                  std::chrono::milliseconds timeout);

    // Tests: the source every Geolocator made afterwards uses (called once per Geolocator; the
    // Geolocator owns what it answers). An empty function restores the system's source.
    using SourceFactory = std::function<QGeoPositionInfoSource*()>;
    static void SetSourceFactoryForTesting(SourceFactory factory);

private:
    std::unique_ptr<QObject> m_context;
    QGeoPositionInfoSource* m_source = nullptr;   // owned by m_context
    double m_movementThreshold = 0;
};

} // namespace Platform
