// The device's country: a position from the geolocator (a test source here), then the
// reverse-geocoding reply of the loopback server.
#include "FakeHttpServer.h"
#include "Platform/Geolocator.h"
#include "Platform/ServiceSettings.h"
#include "TestSupport.h"
#include "TimeZone/GeoSyncApi.h"

#include <QGeoPositionInfoSource>
#include <QtTest>

using TimeZone::GeoSyncApi;

namespace {

// Answers each requestUpdate with a fixed position, or with an access error.
class FakePositionSource : public QGeoPositionInfoSource {
public:
    // The source only borrows the counter: requests must outlive it. An empty answer selects the
    // access error.
    FakePositionSource(std::optional<QGeoCoordinate> answer, int* requests)
        : QGeoPositionInfoSource(nullptr), m_answer(answer), m_requests(requests) {}
    // Returns an invalid position, so a caller cannot get by with a remembered one and has to
    // request an update.
    QGeoPositionInfo lastKnownPosition(bool = false) const override { return {}; }
    PositioningMethods supportedPositioningMethods() const override { return AllPositioningMethods; }
    int minimumUpdateInterval() const override { return 1000; }
    Error error() const override { return m_error; }
    void startUpdates() override {}
    void stopUpdates() override {}
    void requestUpdate(int) override
    {
        ++*m_requests;
        // Answers from the event loop, as a real source would, so the caller can finish its setup
        // first. With this as context, the answer is cancelled if the source is destroyed before
        // it.
        QTimer::singleShot(0, this, [this] {
            if (m_answer) {
                Q_EMIT positionUpdated(QGeoPositionInfo(*m_answer, QDateTime::currentDateTimeUtc()));
            } else {
                // Set before the signal, so that a handler which asks error() gets the same value
                // as the signal carries.
                m_error = AccessError;
                Q_EMIT errorOccurred(AccessError);
            }
        });
    }

private:
    std::optional<QGeoCoordinate> m_answer;
    int* m_requests;
    Error m_error = NoError;
};

} // namespace

// Follows a country lookup from the position source through GeoSyncApi to the reverse-geocoding
// request and back to the code. GeoSyncApi keeps the found position in static state, so init()
// resets it together with the request log and counter; otherwise one test's position would answer
// the next. The source factory and the service address are also global and stay set until a test
// changes them.
class tst_Geolocation : public QObject {
    Q_OBJECT

    void useSource(std::optional<QGeoCoordinate> answer)
    {
        // The lambda makes a new source per call but counts in this object's member, so the
        // factory must not stay installed after the test object is gone; cleanupTestCase() removes
        // it.
        Platform::Geolocator::SetSourceFactoryForTesting([this, answer] { return new FakePositionSource(answer, &m_positionRequests); });
    }

private slots:
    void initTestCase()
    {
        Platform::ServiceSettings::SetForTesting("ReverseGeocodingBaseUrl", m_server.Url("/").toString());
        m_server.RouteFixture("/nominatim/v1/reverse.php", "feeds/osm-paris.json", "application/json");
    }
    void init()
    {
        GeoSyncApi::ResetForTesting();
        m_server.ClearRequests();
        m_positionRequests = 0;
    }
    void cleanupTestCase() { Platform::Geolocator::SetSourceFactoryForTesting({}); }

    void positionInFrance()
    {
        useSource(QGeoCoordinate(48.8566, 2.3522));
        // The device lookup gives the code in upper case, whatever case the service used.
        QCOMPARE(TestSupport::Await(GeoSyncApi::GetCountryCodeUsingGeoLocator()), std::optional<QString>("FR"));
        QVERIFY(GeoSyncApi::Coordinates);
        QCOMPARE(GeoSyncApi::Coordinates->Latitude, 48.8566);
        QCOMPARE(GeoSyncApi::Coordinates->Longitude, 2.3522);
        QCOMPARE(m_server.Requests().size(), 1);
        const auto& request = m_server.Requests()[0];
        // Coordinates are written with seven decimals, so 48.8566 becomes 48.8566000.
        QCOMPARE(request.Target, QByteArray("/nominatim/v1/reverse.php?format=json&lat=48.8566000&lon=2.3522000"));
        const QByteArray agent = request.Headers.value("user-agent");
        QVERIFY2(agent.startsWith("Velmora/") && agent.contains("org.velmora.Velmora"), agent.constData());

        // The service's own lower-case code; the known position is reused, not read again.
        QCOMPARE(TestSupport::Await(GeoSyncApi::GetCountryCodeUsingCoords(48.8566, 2.3522)), std::optional<QString>("fr"));
        QCOMPARE(TestSupport::Await(GeoSyncApi::GetCountryCodeUsingGeoLocator()), std::optional<QString>("FR"));
        // Two device lookups, but one position request: the second one used the stored
        // Coordinates.
        QCOMPARE(m_positionRequests, 1);
    }

    void accessDenied()
    {
        useSource(std::nullopt);
        QCOMPARE(TestSupport::Await(GeoSyncApi::GetCountryCodeUsingGeoLocator()), std::nullopt);
        QVERIFY(!GeoSyncApi::Coordinates);
        // The given coordinates are used only once a device position is known.
        QCOMPARE(TestSupport::Await(GeoSyncApi::GetCountryCodeUsingCoords(48.8566, 2.3522)), std::nullopt);
        // Neither call may contact the service, since no device position was ever obtained.
        QVERIFY(m_server.Requests().isEmpty());
    }

    void serviceFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // A code made only of spaces counts as no code.
        QTest::newRow("no country code") << 200 << QByteArray(R"({"place_id": 1, "address": {"country_code": "  "}})");
        QTest::newRow("no address") << 200 << QByteArray(R"({"error": "Unable to geocode"})");
        // The body alone would give a country, so this row shows that the status decides.
        QTest::newRow("failure status") << 503 << QByteArray(R"({"address": {"country_code": "fr"}})");
        QTest::newRow("not JSON") << 200 << QByteArray("<html>busy</html>");
    }
    void serviceFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        TestSupport::FakeHttpServer server;
        server.Route("/nominatim/v1/reverse.php", status, body, "application/json");
        // Built from an empty path, where initTestCase() uses "/"; the request target is expected
        // to be the same for both.
        Platform::ServiceSettings::SetForTesting("ReverseGeocodingBaseUrl", server.Url("").toString());
        // A negative longitude with few decimals checks the sign and the padding: -20.25 is sent
        // as -20.2500000.
        useSource(QGeoCoordinate(0.5, -20.25));
        QCOMPARE(TestSupport::Await(GeoSyncApi::GetCountryCodeUsingGeoLocator()), std::nullopt);
        // The setting outlives this function but the local server does not, so it goes back to the
        // shared one.
        Platform::ServiceSettings::SetForTesting("ReverseGeocodingBaseUrl", m_server.Url("/").toString());
        QCOMPARE(server.Requests().size(), 1);
        QCOMPARE(server.Requests()[0].Target, QByteArray("/nominatim/v1/reverse.php?format=json&lat=0.5000000&lon=-20.2500000"));
    }

    // GeoClue asks for the desktop id of the application that wants the position.
    void systemSourceNamesTheApp()
    {
        // An empty factory brings back the system's own source, which the tests before have
        // replaced.
        Platform::Geolocator::SetSourceFactoryForTesting({});
        // Cleared first, so that the value read below can only come from constructing the
        // Geolocator.
        qunsetenv("QT_GEOCLUE_APP_DESKTOP_ID");
        { Platform::Geolocator locator; }
        QCOMPARE(qgetenv("QT_GEOCLUE_APP_DESKTOP_ID"), QByteArray("org.velmora.Velmora"));
    }

private:
    TestSupport::FakeHttpServer m_server;
    int m_positionRequests = 0;
};

QTEST_GUILESS_MAIN(tst_Geolocation)
#include "tst_Geolocation.moc"
