#pragma once
#include "Platform/Geolocator.h"
#include "TimeZone/Models/Coord.h"
#include "TimeZone/Models/OSM.h"

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

namespace TimeZone {

// The device's country from its position: the geolocator's position, then the country code of
// the address a reverse-geocoding service gives for it (base address: service setting
// "ReverseGeocodingBaseUrl"). Every operation answers nullopt rather than failing.
class GeoSyncApi {
public:
    // The two-letter code in upper case.
    static QCoro::Task<std::optional<QString>> GetCountryCodeUsingGeoLocator();
    // The code at a position as the service gives it; only once a device position is known.
    static QCoro::Task<std::optional<QString>> GetCountryCodeUsingCoords(double latitude, double longitude);

    // The last position read.
    static std::optional<Models::Coord> Coordinates;

    static inline const QString ReverseGeocodingUrl = QStringLiteral("/nominatim/v1/reverse.php?format=json&lat={0}&lon={1}");

    // Tests: forgets the geolocator, the position and the coordinates.
    static void ResetForTesting();
    static std::optional<Platform::Geocoordinate> PositionForTesting() { return _position; }

private:
    static QCoro::Task<std::optional<Models::OSM>> GetAddressUsingCoords(double latitude, double longitude);
    static QCoro::Task<> SetGeoPositionCoords();
    static void InitializeGeoLocator();
    static std::unique_ptr<Platform::Geolocator> _locator;
    // The last position read (none when the last read gave none).
    static std::optional<Platform::Geocoordinate> _position;
};

} // namespace TimeZone
