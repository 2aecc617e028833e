/*
 * Drives the weather client against a local HTTP server and checks two things: the exact request
 * each of two providers gets, and what comes back to the caller for good, odd and failing replies.
 * init points both service addresses at a fresh server with a good reply on each path, so a test
 * changes only the part it is about, calls ask and then looks at the result or the recorded
 * target. Three outcomes are kept apart: an overview, possibly with nothing in it, an empty
 * optional, and an exception.
 */
#include "Weather/InternalOps/WeatherOps.h"
#include "Weather/WeatherApi.h"

#include "FakeHttpServer.h"
#include "Platform/Errors.h"
#include "Platform/HttpClient.h"
#include "Platform/ServiceSettings.h"
#include "TestSupport.h"

#include <QtTest>

using namespace Weather;
using Weather::Enums::GeoLookupType;
using Weather::Enums::WeatherProvider;
using Weather::Models::CurrentConditionOverview;
using TestSupport::FakeHttpServer;

namespace {
// Holds the "/svc" of the base address set in init, which the client has to keep in front of its
// own path; the second provider's address has no such prefix.
const QByteArray kWwoPath = "/svc/premium/v1/weather.ashx";
const QByteArray kOwmPath = "/data/2.5/weather";
const QString kKey = QStringLiteral("k3y0123456789abcdefghijk");

// A Qt message handler is a plain function without state of its own, so the recorded lines live in
// a static list, which a test must clear before it records.
QStringList& logLines()
{
    static QStringList lines;
    return lines;
}
void recordLog(QtMsgType, const QMessageLogContext&, const QString& msg) { logLines().append(msg); }
} // namespace

class TestWeatherClient : public QObject {
    Q_OBJECT
    std::unique_ptr<FakeHttpServer> server;
    std::unique_ptr<TestSupport::ScopedManualClock> clock;

    // Reads the key from the settings on each call, so a setting changed in a test takes effect at
    // the next ask. Exceptions pass through Await to the caller, which the error tests rely on.
    static std::optional<CurrentConditionOverview> ask(WeatherProvider provider, const QString& city,
                                                       const QString& country, GeoLookupType lookup = GeoLookupType::CityCountry,
                                                       const QString& lat = {}, const QString& lng = {})
    {
        return TestSupport::Await(WeatherApi::GetCurrentConditionsOverview(provider, lookup, lat, lng, city, country,
                                                                           WeatherApi::ApiKey(), QString()));
    }
    // Gives an empty target when nothing was requested, because last() must not be called on an
    // empty list.
    QByteArray lastTarget() const { return server->Requests().isEmpty() ? QByteArray() : server->Requests().last().Target; }

private slots:
    void init()
    {
        // The date matters to the forecast: minimum and maximum are taken only from an entry for
        // today, so the fixtures are read as of this day.
        clock = std::make_unique<TestSupport::ScopedManualClock>(QDateTime(QDate(2026, 3, 7), QTime(8, 0)));
        server = std::make_unique<FakeHttpServer>();
        Platform::ServiceSettings::SetForTesting(WeatherApi::ApiKeySetting, kKey);
        // A base address with a path of its own and a trailing slash.
        Platform::ServiceSettings::SetForTesting(WeatherApi::WWOUrlSetting, server->Url("/svc/").toString());
        Platform::ServiceSettings::SetForTesting(WeatherApi::OWMUrlSetting, server->Url("/").toString());
        server->RouteFixture(kWwoPath, "world/wwo-sunny.json", "application/json");
        server->RouteFixture(kOwmPath, "world/owm-current.json", "application/json");
    }
    void cleanup()
    {
        Platform::ServiceSettings::ClearForTesting();
        server.reset();
        clock.reset();
    }

    // The first provider's request: country codes adjusted, every query value percent-encoded.
    void wwoRequestShape_data()
    {
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QByteArray>("q");
        QTest::newRow("GB is asked as UK") << "LONDON" << "GB" << QByteArray("LONDON,UK");
        QTest::newRow("VN is asked as VNM") << "HANOI" << "VN" << QByteArray("HANOI,VNM");
        QTest::newRow("lower-case gb unchanged") << "LONDON" << "gb" << QByteArray("LONDON,gb");
        QTest::newRow("other codes unchanged") << "PARIS" << "FR" << QByteArray("PARIS,FR");
        // Only the values are encoded; the comma joining city and country stays as it is.
        // Unencoded, the "&" would end the parameter and the "#" would cut off the rest of the
        // query.
        QTest::newRow("space, &, #, / and = encoded") << "A & B #1/2=x" << "US"
                                                      << QByteArray("A%20%26%20B%20%231%2F2%3Dx,US");
        // Ã takes the two UTF-8 bytes C3 83, hence %C3%83.
        QTest::newRow("non-ASCII as UTF-8") << QString::fromUtf8("SÃO PAULO") << "BR"
                                            << QByteArray("S%C3%83O%20PAULO,BR");
    }
    void wwoRequestShape()
    {
        QFETCH(QString, city);
        QFETCH(QString, country);
        QFETCH(QByteArray, q);
        QVERIFY(ask(WeatherProvider::WWO, city, country));
        QCOMPARE(server->Requests().size(), 1);
        QCOMPARE(server->Requests().first().Method, QByteArray("GET"));
        // The whole target is compared, so the order of the parameters is part of what is checked,
        // with the place last.
        QCOMPARE(lastTarget(), kWwoPath + "?format=json&includeLocation=no&date=today&key=" + kKey.toLatin1() + "&q=" + q);
    }

    void wwoCoordinatesRequest()
    {
        QVERIFY(ask(WeatherProvider::WWO, {}, {}, GeoLookupType::Coords, "51.5", "-0.13"));
        // Coordinates go out as given, latitude first, with sign and comma left unencoded and no
        // country after them.
        QCOMPARE(lastTarget(), kWwoPath + "?format=json&includeLocation=no&date=today&key=" + kKey.toLatin1() + "&q=51.5,-0.13");
    }

    // Reading the first provider's replies; today is 2026-03-07.
    void wwoReplies_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("glyph");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("min");
        QTest::addColumn<QString>("max");
        QTest::newRow("sunny day") << "wwo-sunny.json" << "v" << "75" << "60" << "80";
        // The forecast is not for today, so minimum and maximum stay unset while the glyph and the
        // current temperature are still filled.
        QTest::newRow("night icon, forecast of yesterday") << "wwo-night.json" << "2" << "51" << QString() << QString();
        QTest::newRow("'black' icon means night") << "wwo-black.json" << "i" << "40" << "30" << "42";
        QTest::newRow("code not in the table") << "wwo-unknown-code.json" << "$" << "68" << "55" << "70";
        QTest::newRow("fields missing") << "wwo-missing-fields.json" << QString() << QString() << QString() << QString();
        QTest::newRow("no current condition") << "wwo-empty-current.json" << QString() << QString() << "60" << "80";
    }
    void wwoReplies()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, glyph);
        QFETCH(QString, current);
        QFETCH(QString, min);
        QFETCH(QString, max);
        server->RouteFixture(kWwoPath, "world/" + fixture, "application/json");
        const auto o = ask(WeatherProvider::WWO, "LONDON", "GB");
        QVERIFY(o);
        QCOMPARE(o->WeatherIconCode, glyph);
        // QString() and "" compare equal, so null has to be checked on its own to tell a missing
        // value from an empty text.
        QCOMPARE(o->WeatherIconCode.isNull(), glyph.isNull());
        QCOMPARE(o->CurrentTemperature, current);
        QCOMPARE(o->CurrentTemperature.isNull(), current.isNull());
        QCOMPARE(o->MinTemperature, min);
        QCOMPARE(o->MaxTemperature, max);
        QVERIFY(o->Latitude.isNull() && o->Longitude.isNull());
    }

    // A failure status or an empty body gives an empty overview, never an error.
    void wwoNoUsableReply_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("404") << 404 << QByteArray("{}");
        // Not JSON, yet no FormatError may come of it: with a failure status the body is not read
        // as weather.
        QTest::newRow("500") << 500 << QByteArray("oops");
        QTest::newRow("empty body") << 200 << QByteArray();
        QTest::newRow("white space") << 200 << QByteArray(" \r\n\t");
    }
    void wwoNoUsableReply()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        server->Route(kWwoPath, status, body, "application/json");
        const auto o = ask(WeatherProvider::WWO, "LONDON", "GB");
        QVERIFY(o);
        QCOMPARE(*o, CurrentConditionOverview());
    }

    // Errors reach the caller: an unreadable reply, a code that is no integer, no connection.
    void wwoErrors_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("error page instead of JSON") << "wwo-error-page.html";
        QTest::newRow("condition code not an integer") << "wwo-bad-code.json";
    }
    void wwoErrors()
    {
        QFETCH(QString, fixture);
        server->RouteFixture(kWwoPath, "world/" + fixture, "text/html");
        QVERIFY_THROWS_EXCEPTION(Platform::FormatError, ask(WeatherProvider::WWO, "LONDON", "GB"));
    }
    void connectionFailureThrows()
    {
        // The address is read while the server still exists, because it is needed after the reset
        // has closed the port.
        const QUrl base = server->Url("/");
        server.reset();   // nothing listens on that port any more
        Platform::ServiceSettings::SetForTesting(WeatherApi::WWOUrlSetting, base.toString());
        QVERIFY_THROWS_EXCEPTION(Platform::HttpError, ask(WeatherProvider::WWO, "LONDON", "GB"));
        server = std::make_unique<FakeHttpServer>();
    }

    // Without a key or a service address nothing is requested.
    void nothingRequestedWithoutSettings_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::newRow("no key") << WeatherApi::ApiKeySetting;
        QTest::newRow("no address") << WeatherApi::WWOUrlSetting;
    }
    void nothingRequestedWithoutSettings()
    {
        QFETCH(QString, setting);
        Platform::ServiceSettings::SetForTesting(setting, QString());
        const auto o = ask(WeatherProvider::WWO, "LONDON", "GB");
        QVERIFY(o);
        QCOMPARE(*o, CurrentConditionOverview());
        QVERIFY(server->Requests().isEmpty());
    }

    // The key travels over https only; plain http is allowed to this machine alone.
    void keyNeverSentOverPlainHttp()
    {
        Platform::ServiceSettings::SetForTesting(WeatherApi::WWOUrlSetting, "http://weather.invalid");
        QVERIFY_THROWS_EXCEPTION(Platform::HttpError, ask(WeatherProvider::WWO, "LONDON", "GB"));
    }

    // Collects what could show the key on two failing paths, a 503 reply and a refused plain http
    // address, with the exception's own text added to the logged lines.
    void keyNeverLogged()
    {
        logLines().clear();
        const auto previous = qInstallMessageHandler(recordLog);
        server->Route(kWwoPath, 503, "down");
        ask(WeatherProvider::WWO, "LONDON", "GB");
        Platform::ServiceSettings::SetForTesting(WeatherApi::WWOUrlSetting, "http://weather.invalid");
        try {
            ask(WeatherProvider::WWO, "LONDON", "GB");
        } catch (const std::exception& e) {
            logLines().append(QString::fromUtf8(e.what()));
        }
        // The old handler goes back before the checks, so that their output is printed and not
        // recorded.
        qInstallMessageHandler(previous);
        // Without this check an empty log would let the loop below pass having checked nothing.
        QVERIFY(!logLines().isEmpty());
        for (const QString& line : logLines()) QVERIFY2(!line.contains(kKey), qPrintable(line));
    }

    void otherProvidersAnswerNothing_data()
    {
        QTest::addColumn<int>("provider");
        QTest::newRow("WUG") << int(WeatherProvider::WUG);
        QTest::newRow("HAM") << int(WeatherProvider::HAM);
        // The number is cast to the enum in the test; a value the client does not know must end
        // like the providers it does not ask.
        QTest::newRow("unknown") << 9;
    }
    void otherProvidersAnswerNothing()
    {
        QFETCH(int, provider);
        // An empty optional, unlike the empty overview a missing key gives, so a caller can tell
        // the two cases apart.
        QVERIFY(!ask(WeatherProvider(provider), "LONDON", "GB"));
        QVERIFY(server->Requests().isEmpty());
    }

    // The second provider: its own request shape, Fahrenheit, temperatures rounded half to even.
    void owmRequestShape()
    {
        // GB stays GB here; the change to UK belongs to the first provider's request.
        QVERIFY(ask(WeatherProvider::OWM, "A & B", "GB"));
        QCOMPARE(lastTarget(), kOwmPath + "?q=A%20%26%20B,GB&APPID=" + kKey.toLatin1() + "&units=imperial&cnt=1");
        QVERIFY(ask(WeatherProvider::OWM, {}, {}, GeoLookupType::Coords, "21.02", "105.84"));
        QCOMPARE(lastTarget(), kOwmPath + "?lat=21.02&lon=105.84&APPID=" + kKey.toLatin1() + "&units=imperial&cnt=1");
    }

    void owmReplies_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("glyph");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("min");
        QTest::addColumn<QString>("max");
        QTest::addColumn<QString>("lat");
        QTest::newRow("clear night, halves to even") << "owm-current.json" << "/" << "74" << "70" << "78" << "51.51";
        QTest::newRow("no main: glyph and place only") << "owm-missing-fields.json" << "u" << QString() << QString()
                                                       << QString() << "21.02";
    }
    void owmReplies()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, glyph);
        QFETCH(QString, current);
        QFETCH(QString, min);
        QFETCH(QString, max);
        QFETCH(QString, lat);
        server->RouteFixture(kOwmPath, "world/" + fixture, "application/json");
        const auto o = ask(WeatherProvider::OWM, "LONDON", "GB");
        QVERIFY(o);
        QCOMPARE(o->WeatherIconCode, glyph);
        QCOMPARE(o->CurrentTemperature, current);
        QCOMPARE(o->CurrentTemperature.isNull(), current.isNull());
        QCOMPARE(o->MinTemperature, min);
        QCOMPARE(o->MaxTemperature, max);
        QCOMPARE(o->Latitude, lat);
    }

    // Temperatures no whole number can hold are not rounded into one: they are not available.
    void owmOutOfRangeTemperatures()
    {
        // 1e300 and -1e300 are valid JSON numbers far outside the 64-bit integers; 70.5 lies
        // midway between 70 and 71 and goes to the even 70, where rounding halves up would give
        // 71.
        server->Route(kOwmPath, 200,
                      R"({"weather":[{"id":800,"icon":"01d"}],"main":{"temp":1e300,"temp_min":-1e300,"temp_max":70.5},)"
                      R"("coord":{"lat":1,"lon":2}})",
                      "application/json");
        auto o = ask(WeatherProvider::OWM, "LONDON", "GB");
        QVERIFY(o);
        QCOMPARE(o->WeatherIconCode, QStringLiteral("v"));
        // Each temperature is judged alone; two unusable ones leave the glyph and the maximum
        // intact.
        QCOMPARE(o->CurrentTemperature, WeatherApi::NotAvailable);
        QCOMPARE(o->MinTemperature, WeatherApi::NotAvailable);
        QCOMPARE(o->MaxTemperature, QStringLiteral("70"));
        // The NotAvailable text is itself no number, so making display texts from it must give
        // NotAvailable again instead of failing.
        WeatherApi::GetDisplayData(*o, Weather::Enums::Units::Metric);
        QCOMPARE(o->CurrentTempForDisplay, WeatherApi::NotAvailable);
        QCOMPARE(o->MinTempForDisplay, WeatherApi::NotAvailable);
    }

    void owmWithoutWeatherEntryMapsNothing()
    {
        // The weather entry is what counts: with an empty list the temperature and coordinates in
        // the reply are dropped too, unlike a reply that lacks only "main".
        server->Route(kOwmPath, 200, R"({"weather":[],"main":{"temp":70},"coord":{"lat":1,"lon":2}})", "application/json");
        const auto o = ask(WeatherProvider::OWM, "LONDON", "GB");
        QVERIFY(o);
        QCOMPARE(*o, CurrentConditionOverview());
    }
};

QTEST_MAIN(TestWeatherClient)
#include "tst_WeatherClient.moc"
