/*
 * Obtains the device's position from a Qt position source that is chosen once, in the constructor:
 * from the test factory if one is set, else from the system. Without a source the setters do
 * nothing and a request answers with no value. A request is served from the last known position
 * when that is recent enough; otherwise it asks for one update and suspends until an answer or the
 * time-out.
 */
#include "Platform/Geolocator.h"

#include "Platform/AppInfo.h"
#include "Platform/Log.h"

#include <QCoroSignal>
#include <QDateTime>
#include <QGeoPositionInfoSource>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>

namespace Platform {
namespace {

Geolocator::SourceFactory& factory()
{
    static Geolocator::SourceFactory f;
    return f;
}

QGeoPositionInfoSource* systemSource(QObject* parent)
{
    // GeoClue asks which application wants the position by its desktop id.
    const QString desktopId = AppInfo::DesktopId();
    // A value already in the environment wins. It has to be in place before the source is created
    // below.
    if (!qEnvironmentVariableIsSet("QT_GEOCLUE_APP_DESKTOP_ID"))
        qputenv("QT_GEOCLUE_APP_DESKTOP_ID", desktopId.toUtf8());
    const QVariantMap params{{QStringLiteral("desktopId"), desktopId}};
    if (QGeoPositionInfoSource::availableSources().contains(QStringLiteral("geoclue2"))) {
        // A listed provider can still fail to create a source; the default source is then tried.
        if (auto* s = QGeoPositionInfoSource::createSource(QStringLiteral("geoclue2"), params, parent)) return s;
    }
    return QGeoPositionInfoSource::createDefaultSource(params, parent);
}

} // namespace

void Geolocator::SetSourceFactoryForTesting(SourceFactory f)
{
    // Affects only geolocators constructed afterwards, and an empty factory brings the system
    // source back.
    factory() = std::move(f);
}

Geolocator::Geolocator()
    : m_context(std::make_unique<QObject>())
{
    if (factory()) {
        m_source = factory()();
        // The context object takes ownership, so a source made by the factory is destroyed
        // together with it.
        if (m_source) m_source->setParent(m_context.get());
    } else {
        m_source = systemSource(m_context.get());
    }
    if (!m_source) qCWarning(Log::World(), "geolocator: the system has no position source");
}

Geolocator::~Geolocator() = default;

void Geolocator::SetReportIntervalMs(int ms)
{
    if (m_source) m_source->setUpdateInterval(ms);
}

void Geolocator::SetDesiredAccuracy(Accuracy accuracy)
{
    if (!m_source) return;
    m_source->setPreferredPositioningMethods(accuracy == Accuracy::High
        ? QGeoPositionInfoSource::SatellitePositioningMethods
        : QGeoPositionInfoSource::AllPositioningMethods);
}

QCoro::Task<std::optional<Geocoordinate>> Geolocator::GetGeopositionAsync(std::chrono::milliseconds maximumAge,
                                                                          std::chrono::milliseconds timeout)
{
    if (!m_source) co_return std::nullopt;
    QPointer<QGeoPositionInfoSource> source = m_source;
    const QGeoPositionInfo last = source->lastKnownPosition();
    // With a maximum age of 60000 ms, a position 45 s old is returned at once, while one 61 s old
    // leads to a new request.
    if (last.isValid() && last.coordinate().isValid()
        && last.timestamp().msecsTo(QDateTime::currentDateTimeUtc()) <= maximumAge.count())
        co_return Geocoordinate{last.coordinate().latitude(), last.coordinate().longitude()};

    // One answer: a position, an error, or the time-out. The timer carries all three.
    QTimer answered;
    answered.setSingleShot(true);
    std::optional<QGeoPositionInfo> got;
    bool errored = false;
    // The handlers refer to locals of this coroutine. The timer is their context object, so the
    // connections end with it when the coroutine finishes.
    QObject::connect(source, &QGeoPositionInfoSource::positionUpdated, &answered, [&](const QGeoPositionInfo& info) {
        got = info;
        // Restarts the timer at zero instead of resuming directly, so the coroutine goes on from
        // the event loop and not from inside the source's signal.
        answered.start(0);
    });
    QObject::connect(source, &QGeoPositionInfoSource::errorOccurred, &answered, [&](QGeoPositionInfoSource::Error e) {
        qCWarning(Log::World(), "geolocator: no position (error %d)", int(e));
        errored = true;
        answered.start(0);
    });
    // Started before the request, since an answer given during requestUpdate restarts it at zero
    // and a later start would overwrite that. The extra second lets the source report its own
    // time-out first: for 5000 ms the timer ends the wait at 6000.
    answered.start(int(timeout.count()) + 1000);
    source->requestUpdate(int(timeout.count()));
    co_await qCoro(&answered, &QTimer::timeout);
    if (!got || !got->isValid() || !got->coordinate().isValid()) {
        // Logged only when nothing at all arrived, as an error has already written its own
        // warning.
        if (!got && !errored) qCWarning(Log::World(), "geolocator: no position within %lld ms", qlonglong(timeout.count()));
        co_return std::nullopt;
    }
    co_return Geocoordinate{got->coordinate().latitude(), got->coordinate().longitude()};
}

} // namespace Platform
