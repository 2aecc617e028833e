// The position the geolocation service keeps: the last one read from the device (an NMEA
// recording here), beside the coordinates taken from it, and read once while the process runs.
#include "FakeHttpServer.h"
#include "Platform/Geolocator.h"
#include "Platform/ServiceSettings.h"
#include "TestSupport.h"
#include "TimeZone/GeoSyncApi.h"

#include <QBuffer>
#include <QNmeaPositionInfoSource>
#include <QtTest>

using TimeZone::GeoSyncApi;

namespace {

// One RMC sentence at a position in degrees north and east, with its checksum.
QByteArray rmc(double lat, double lon)
{
    // Turns degrees into the degrees-and-minutes form of the sentence, zero-padded: 48.8566 with
    // width 2 gives "48" and 0.8566 * 60 = 51.3960, so "4851.3960"; 2.3522 with width 3 gives
    // "00221.1320". The hemisphere letters are fixed, so the input must not be negative.
    auto part = [](double deg, int width) {
        const int whole = int(deg);
        return QByteArray::number(whole).rightJustified(width, '0') + QByteArray::number((deg - whole) * 60, 'f', 4).rightJustified(7, '0');
    };
    const QByteArray body = "GPRMC,101500.00,A," + part(lat, 2) + ",N," + part(lon, 3) + ",E,0.0,0.0,060326,,,A";
    // The checksum is the XOR of the characters between "$" and "*", which is why body holds
    // neither of them.
    char sum = 0;
    for (char c : body) sum ^= c;
    return "$" + body + "*" + QByteArray::number(uchar(sum), 16).rightJustified(2, '0').toUpper() + "\r\n";
}

} // namespace

class tst_GeoPosition : public QObject {
    Q_OBJECT
    TestSupport::FakeHttpServer m_server;
    // Counts how often the geolocator asks the factory for a source, which is how a repeated
    // position read would show.
    int m_sources = 0;

private slots:
    void initTestCase()
    {
        Platform::ServiceSettings::SetForTesting("ReverseGeocodingBaseUrl", m_server.Url("/").toString());
        m_server.Route("/nominatim/v1/reverse.php", 200, R"({"address": {"country_code": "fr"}})", "application/json");
        Platform::Geolocator::SetSourceFactoryForTesting([this] {
            ++m_sources;
            auto* source = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::SimulationMode);
            // The buffer is a child of the source and goes with it; setData has to come before
            // open, because an open QBuffer ignores new data.
            auto* recording = new QBuffer(source);
            recording->setData(rmc(48.8566, 2.3522).repeated(4));
            recording->open(QIODevice::ReadOnly);
            source->setDevice(recording);
            return source;
        });
    }
    // The factory captures this object, so it is taken out before the object is destroyed.
    void cleanupTestCase() { Platform::Geolocator::SetSourceFactoryForTesting({}); }

    void lastPositionIsKept()
    {
        GeoSyncApi::ResetForTesting();
        QVERIFY(!GeoSyncApi::PositionForTesting());
        QCOMPARE(TestSupport::Await(GeoSyncApi::GetCountryCodeUsingGeoLocator()), std::optional<QString>("FR"));
        const auto position = GeoSyncApi::PositionForTesting();
        QVERIFY(position);
        // Compared at four decimals, since the position has passed through minutes text and back:
        // 48.8566 * 1e4 rounds to 488566.
        QCOMPARE(qRound(position->Latitude * 1e4), 488566);
        QCOMPARE(qRound(position->Longitude * 1e4), 23522);
        QVERIFY(GeoSyncApi::Coordinates);
        QCOMPARE(GeoSyncApi::Coordinates->Latitude, position->Latitude);
        QCOMPARE(GeoSyncApi::Coordinates->Longitude, position->Longitude);

        // Known now: a second question reads no position.
        QCOMPARE(TestSupport::Await(GeoSyncApi::GetCountryCodeUsingGeoLocator()), std::optional<QString>("FR"));
        QCOMPARE(m_sources, 1);
        GeoSyncApi::ResetForTesting();
        QVERIFY(!GeoSyncApi::PositionForTesting());
        QVERIFY(!GeoSyncApi::Coordinates);
    }
};

QTEST_GUILESS_MAIN(tst_GeoPosition)
#include "tst_GeoPosition.moc"
