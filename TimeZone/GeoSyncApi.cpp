#include "TimeZone/GeoSyncApi.h"

#include "Platform/AppInfo.h"
#include "Platform/Geolocator.h"
#include "Platform/HttpClient.h"
#include "Platform/Log.h"
#include "Platform/ServiceSettings.h"

#include <QCoroFuture>
#include <QLocale>
#include <QtConcurrent/QtConcurrentRun>
#include <chrono>

namespace TimeZone {
namespace {

// The reply is read on the thread pool (not written inline in a coroutine: GCC 12 mishandles a
// capturing lambda's temporaries inside co_await).
QFuture<std::optional<Models::OSM>> readOnPool(const QByteArray& body)
{
    // The lambda holds its own copy of the body, so the bytes live as long as the pool task.
    // Catching inside the task makes a bad reply travel through the future as nullopt instead of
    // as an exception.
    return QtConcurrent::run([body]() -> std::optional<Models::OSM> {
        try {
            return Models::OSM::FromJson(body);
        } catch (const std::exception& e) {
            qCWarning(Platform::Log::World(), "reverse geocoding: %s", e.what());
            return std::nullopt;
        }
    });
}

} // namespace

std::optional<Models::Coord> GeoSyncApi::Coordinates;
std::unique_ptr<Platform::Geolocator> GeoSyncApi::_locator;
std::optional<Platform::Geocoordinate> GeoSyncApi::_position;

void GeoSyncApi::ResetForTesting()
{
    _locator.reset();
    _position.reset();
    Coordinates.reset();
}

void GeoSyncApi::InitializeGeoLocator()
{
    // One geolocator serves all calls; the settings below are applied only when it is created.
    if (_locator) return;
    _locator = std::make_unique<Platform::Geolocator>();
    // 3,600,000 ms is one hour.
    _locator->SetReportIntervalMs(3'600'000);
    _locator->SetMovementThresholdMeters(5000);
    _locator->SetDesiredAccuracy(Platform::Geolocator::Accuracy::High);
}

QCoro::Task<> GeoSyncApi::SetGeoPositionCoords()
{
    try {
        InitializeGeoLocator();
        using std::chrono::minutes;
        _position = co_await _locator->GetGeopositionAsync(minutes(1), minutes(1));
        if (_position) Coordinates = Models::Coord{_position->Latitude, _position->Longitude};
        else Coordinates.reset();
    } catch (const std::exception& e) {
        qCWarning(Platform::Log::World(), "reading the position failed: %s", e.what());
        Coordinates.reset();
    }
}

QCoro::Task<std::optional<QString>> GeoSyncApi::GetCountryCodeUsingGeoLocator()
{
    try {
        if (!Coordinates) co_await SetGeoPositionCoords();
        // Checked again because SetGeoPositionCoords reports failure only by leaving Coordinates
        // empty.
        if (!Coordinates) co_return std::nullopt;
        const std::optional<QString> code = co_await GetCountryCodeUsingCoords(Coordinates->Latitude, Coordinates->Longitude);
        if (!code || code->trimmed().isEmpty()) co_return std::nullopt;
        co_return QLocale().toUpper(*code);
    } catch (const std::exception& e) {
        qCWarning(Platform::Log::World(), "finding the country from the position failed: %s", e.what());
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> GeoSyncApi::GetCountryCodeUsingCoords(double latitude, double longitude)
{
    try {
        // Coordinates serves only as a gate here; the address looked up is the one at the
        // arguments. When called from GetCountryCodeUsingGeoLocator the position is already set,
        // so no second reading takes place.
        if (!Coordinates) co_await SetGeoPositionCoords();
        if (!Coordinates) co_return std::nullopt;
        const std::optional<Models::OSM> osm = co_await GetAddressUsingCoords(latitude, longitude);
        // A blank code, for example from a reply without an address, falls through to nullopt.
        if (osm && !osm->Address.CountryCode.trimmed().isEmpty()) co_return osm->Address.CountryCode;
    } catch (const std::exception& e) {
        qCWarning(Platform::Log::World(), "finding the country at a position failed: %s", e.what());
    }
    co_return std::nullopt;
}

// Coordinates are written in fixed notation with seven decimals: 51.5 is sent as 51.5000000, and a
// value near zero gets no exponent.
QCoro::Task<std::optional<Models::OSM>> GeoSyncApi::GetAddressUsingCoords(double latitude, double longitude)
{
    try {
        const QString base = Platform::ServiceSettings::BaseUrl(QStringLiteral("ReverseGeocodingBaseUrl"));
        // Thrown inside the try, so a missing setting is logged and answered as nullopt by the
        // handler below.
        if (base.isEmpty()) throw std::runtime_error("no reverse-geocoding address is set (ReverseGeocodingBaseUrl)");
        // Decimal degrees with a dot, as the service reads them.
        const QString path = QString(ReverseGeocodingUrl)
                                 .replace(QLatin1String("{0}"), QString::number(latitude, 'f', 7))
                                 .replace(QLatin1String("{1}"), QString::number(longitude, 'f', 7));
        Platform::HttpOptions options;
        // The service asks every client to name itself.
        options.UserAgent = Platform::HttpClient::DefaultUserAgent() + " (" + Platform::AppInfo::DesktopId().toUtf8() + ")";
        const Platform::HttpResponse reply = co_await Platform::HttpClient::Get(QUrl(base + path), options);
        if (!reply.IsSuccess()) {
            qCWarning(Platform::Log::World(), "reverse geocoding: status %d", reply.Status);
            co_return std::nullopt;
        }
        // The coroutine is suspended while the pool thread parses, so the calling thread is not
        // blocked by the JSON work.
        QFuture<std::optional<Models::OSM>> reading = readOnPool(reply.Body);
        const std::optional<Models::OSM> osm = co_await reading;
        co_return osm;
    } catch (const std::exception& e) {
        qCWarning(Platform::Log::World(), "reverse geocoding failed: %s", e.what());
    }
    co_return std::nullopt;
}

} // namespace TimeZone
