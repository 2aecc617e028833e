/*
 * Exercises the home weather path against a local HTTP server and a manual clock, from the request
 * through the cached JSON and its time stamp to the texts shown in the menu bar and the ringing
 * screen. A typical test asks once to fill the cache, then changes the clock, the settings or the
 * server's reply, asks again and compares the request count and the weather returned. init builds
 * a fresh data directory, clock and server for each test; cleanup clears the settings and the
 * globals in G, which would otherwise carry weather and preferences into the next test.
 */
#include "AlarmOps/G.h"
#include "AlarmOps/LocalSettingsOps.h"
#include "AlarmOps/Models/Preferences.h"
#include "AlarmOps/PreferenceOps.h"
#include "AlarmOps/WeatherDataOps.h"
#include "Velmora/Views/AlarmPopup.h"
#include "Velmora/Views/MainMenuBar.h"
#include "Weather/Models/CurrentConditionOverview.h"
#include "Weather/WeatherApi.h"

#include "FakeHttpServer.h"
#include "Platform/Clock.h"
#include "Platform/LightSensor.h"
#include "Platform/LocalSettings.h"
#include "Platform/ServiceSettings.h"
#include "TestSupport.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtTest>

using AlarmOps::LocalSettingsOps;
using AlarmOps::WeatherDataOps;
using AlarmOps::Models::Enums::Units;
using Weather::WeatherApi;
using Weather::Models::CurrentConditionOverview;

namespace {
const QByteArray kPath = "/premium/v1/weather.ashx";
const QDateTime kStart(QDate(2026, 3, 7), QTime(8, 0, 0));
// Compared as text, so member order and spacing count, and the unset coordinates must stay null
// instead of turning into empty strings. The first temperatures are bare Fahrenheit numbers; the
// last three are the texts made from them.
const QString kSunnyJson = QString::fromUtf8(
    R"({"wc":"v","ct":"75","mt":"60","mxt":"80","lat":null,"lng":null,"ctd":"75 °F","mtd":"60 °F","mxtd":"80 °F"})");

// Builds a new object on each call, so a test may clear the city or switch a preference without
// touching another test's copy.
std::shared_ptr<AlarmOps::Models::Preferences> homePrefs(Units unit = Units::US)
{
    auto p = std::make_shared<AlarmOps::Models::Preferences>(AlarmOps::PreferenceOps::CreateDefaultPreferences());
    p->HomeCity = QStringLiteral("LONDON");
    p->HomeCountryCode = QStringLiteral("GB");
    p->HomeTimeZoneId = QStringLiteral("Europe/London");
    p->Unit = unit;
    return p;
}

QString textOf(QObject* root, const char* name)
{
    QObject* o = root->findChild<QObject*>(name);
    // A missing item yields a marker text, so the comparison fails with a readable value and no
    // null pointer is followed.
    return o ? o->property("text").toString() : QStringLiteral("<missing>");
}
} // namespace

class TestHomeWeather : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::TempDataDir> dir;
    std::unique_ptr<TestSupport::ScopedManualClock> clock;
    std::unique_ptr<TestSupport::FakeHttpServer> server;
    QQmlEngine* engine = nullptr;

    // Blocks until the answer is there. An empty pointer means no weather at all, after a failed
    // refresh or without a home city; that differs from an overview whose texts read NotAvailable.
    static WeatherDataOps::WeatherPtr get(const WeatherDataOps::PrefsPtr& prefs, bool force)
    {
        return TestSupport::Await(WeatherDataOps::GetHomeWeather(prefs, force));
    }
    int requests() const { return int(server->Requests().size()); }
    static bool hasStamp() { return Platform::LocalSettings::Current().HasKey(QStringLiteral("WeatherLastUpdated")); }

private slots:
    void initTestCase()
    {
        engine = new QQmlEngine(this);
        engine->addImportPath(QStringLiteral("qrc:/"));
    }
    void init()
    {
        dir = std::make_unique<TestSupport::TempDataDir>();
        clock = std::make_unique<TestSupport::ScopedManualClock>(kStart);
        server = std::make_unique<TestSupport::FakeHttpServer>();
        server->RouteFixture(kPath, "world/wwo-sunny.json", "application/json");
        Platform::ServiceSettings::SetForTesting(WeatherApi::ApiKeySetting, "k3y0123456789abcdefghijk");
        Platform::ServiceSettings::SetForTesting(WeatherApi::WWOUrlSetting, server->Url("/").toString());
        G::CurrentHomeWeather.reset();
    }
    void cleanup()
    {
        Platform::ServiceSettings::ClearForTesting();
        G::CurrentHomeWeather.reset();
        G::Prefs.reset();
        server.reset();
        clock.reset();
        dir.reset();
    }

    void fetchesConvertsAndCaches()
    {
        const auto w = get(homePrefs(), false);
        QVERIFY(w);
        QCOMPARE(requests(), 1);
        // The country code GB goes out as UK, and the match is on the end because the place is the
        // last query parameter.
        QVERIFY(server->Requests().first().Target.endsWith("&q=LONDON,UK"));
        QCOMPARE(w->WeatherIconCode, QStringLiteral("v"));
        QCOMPARE(w->CurrentTempForDisplay, QString::fromUtf8("75 °F"));
        // The cache holds the nine members in their order, display texts included.
        QCOMPARE(*LocalSettingsOps::GetCachedHomeWeatherData(), kSunnyJson);
        QCOMPARE(Platform::LocalSettings::Current().At("WeatherLastUpdated").GetString(), QStringLiteral("03/07/2026 08:00:00"));
    }

    // One fetch, then a second call after `minutes`: a request only once the hour is up or when forced.
    void cacheRules_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<bool>("force");
        QTest::addColumn<int>("requestsAfter");
        QTest::newRow("right after") << 0 << false << 1;
        QTest::newRow("59 minutes") << 59 << false << 1;
        // Whole minutes cannot express 59:59, so -1 marks this row and the test advances the clock
        // by 3599 seconds. With the next row, at 3600 seconds, it pins the limit: one second short
        // still uses the cache, the full hour does not.
        QTest::newRow("59:59") << -1 << false << 1;
        QTest::newRow("60 minutes") << 60 << false << 2;
        QTest::newRow("forced right after") << 0 << true << 2;
    }
    void cacheRules()
    {
        QFETCH(int, minutes);
        QFETCH(bool, force);
        QFETCH(int, requestsAfter);
        QVERIFY(get(homePrefs(), false));
        QCOMPARE(requests(), 1);
        (*clock)->SetNow(minutes < 0 ? kStart.addSecs(3599) : kStart.addSecs(minutes * 60));
        const auto w = get(homePrefs(), force);
        QCOMPARE(requests(), requestsAfter);
        QVERIFY(w);
        QCOMPARE(w->WeatherIconCode, QStringLiteral("v"));
        QCOMPARE(w->CurrentTempForDisplay, QString::fromUtf8("75 °F"));
    }

    // A refresh that fails with an error removes the stamp: the next call asks again at once,
    // while the old overview stays in the cache.
    void failedRefreshResetsStamp_data()
    {
        QTest::addColumn<bool>("connectionLost");
        QTest::newRow("unreadable reply") << false;
        QTest::newRow("no connection") << true;
    }
    void failedRefreshResetsStamp()
    {
        QFETCH(bool, connectionLost);
        QVERIFY(get(homePrefs(), false));
        (*clock)->SetNow(kStart.addSecs(5 * 60));
        if (connectionLost) {
            Platform::ServiceSettings::SetForTesting(WeatherApi::WWOUrlSetting, QStringLiteral("http://127.0.0.1:1"));
        } else {
            server->RouteFixture(kPath, "world/wwo-error-page.html", "text/html");
        }
        // Forced, because five minutes after the first fetch an ordinary call would be answered
        // from the cache and the failure never met.
        QVERIFY(!get(homePrefs(), true));
        QVERIFY(!hasStamp());
        QCOMPARE(*LocalSettingsOps::GetCachedHomeWeatherData(), kSunnyJson);
        Platform::ServiceSettings::SetForTesting(WeatherApi::WWOUrlSetting, server->Url("/").toString());
        server->RouteFixture(kPath, "world/wwo-sunny.json", "application/json");
        // Counted here because the rows differ: the unreadable reply did reach the server, giving
        // 2 requests, while the lost connection left it at 1.
        const int before = requests();
        (*clock)->SetNow(kStart.addSecs(6 * 60));
        // Only six minutes have passed and the call is not forced, so the extra request can come
        // only from the missing stamp.
        QVERIFY(get(homePrefs(), false));
        QCOMPARE(requests(), before + 1);
        QVERIFY(hasStamp());
    }

    // A failure status leaves cache and stamp alone; the answer has no glyph and is not cached.
    void failureStatusKeepsCache()
    {
        QVERIFY(get(homePrefs(), false));
        server->Route(kPath, 503, "busy");
        (*clock)->SetNow(kStart.addSecs(10 * 60));
        const auto w = get(homePrefs(), true);
        QVERIFY(w);
        QVERIFY(w->WeatherIconCode.isNull());
        QCOMPARE(w->CurrentTempForDisplay, WeatherApi::NotAvailable);
        QCOMPARE(Platform::LocalSettings::Current().At("WeatherLastUpdated").GetString(), QStringLiteral("03/07/2026 08:00:00"));
        QCOMPARE(*LocalSettingsOps::GetCachedHomeWeatherData(), kSunnyJson);
        // The server still answers 503 here, so the "v" below can only come from the cache, which
        // the unchanged count confirms.
        const int before = requests();
        QCOMPARE(get(homePrefs(), false)->WeatherIconCode, QStringLiteral("v"));   // still within the hour
        QCOMPARE(requests(), before);
    }

    void unitChangeWithinTheHour()
    {
        QVERIFY(get(homePrefs(Units::US), false));
        (*clock)->SetNow(kStart.addSecs(20 * 60));
        // The cache keeps Fahrenheit numbers, so a new unit needs no request: the texts are
        // rebuilt on reading, not taken from the stored "75 °F". (75 - 32) * 5 / 9 = 23.9 gives
        // 24, 60 gives 15.6 and so 16, 80 gives 26.7 and so 27.
        const auto w = get(homePrefs(Units::Metric), false);
        QCOMPARE(requests(), 1);
        QCOMPARE(w->CurrentTempForDisplay, QString::fromUtf8("24 °C"));
        QCOMPARE(w->MinTempForDisplay, QString::fromUtf8("16 °C"));
        QCOMPARE(w->MaxTempForDisplay, QString::fromUtf8("27 °C"));
    }

    void unknownConditionIsCached()
    {
        server->RouteFixture(kPath, "world/wwo-unknown-code.json", "application/json");
        // "$" is the glyph for a condition code outside the table. It counts as a real answer, so
        // it is cached and stamped, whereas the null glyph of a failure status is not.
        QCOMPARE(get(homePrefs(), false)->WeatherIconCode, QStringLiteral("$"));
        QVERIFY(hasStamp());
        QVERIFY(LocalSettingsOps::GetCachedHomeWeatherData()->contains(QStringLiteral(R"("wc":"$")")));
    }

    // Without a home location, or without an access key, nothing is requested.
    void nothingRequested_data()
    {
        QTest::addColumn<bool>("noHome");
        QTest::addColumn<bool>("expectOverview");
        QTest::newRow("no home city") << true << false;
        QTest::newRow("no access key") << false << true;
    }
    void nothingRequested()
    {
        QFETCH(bool, noHome);
        QFETCH(bool, expectOverview);
        auto prefs = homePrefs();
        if (noHome) prefs->HomeCity.clear();
        else Platform::ServiceSettings::SetForTesting(WeatherApi::ApiKeySetting, QString());
        // Forced and with an empty cache, so the rule about the hour cannot explain why no request
        // is made.
        const auto w = get(prefs, true);
        // Without a home city there is no overview; without a key there is one, with its
        // temperature text at NotAvailable.
        QCOMPARE(bool(w), expectOverview);
        if (w) QCOMPARE(w->CurrentTempForDisplay, WeatherApi::NotAvailable);
        QCOMPARE(requests(), 0);
        QVERIFY(!LocalSettingsOps::GetCachedHomeWeatherData());
    }

    void temperatureTexts_data()
    {
        QTest::addColumn<QString>("fahrenheit");
        QTest::addColumn<QString>("us");
        QTest::addColumn<QString>("metric");
        QTest::newRow("75") << "75" << "75 °F" << "24 °C";
        QTest::newRow("32") << "32" << "32 °F" << "0 °C";
        QTest::newRow("-40") << "-40" << "-40 °F" << "-40 °C";
        // (33 - 32) * 5 / 9 = 0.56, which rounds to 1.
        QTest::newRow("33 rounds up") << "33" << "33 °F" << "1 °C";
        QTest::newRow("31 is -1, never -0") << "31" << "31 °F" << "-1 °C";
        // -0.1 * 5 / 9 = -0.06 rounds to zero and must lose its sign; the Fahrenheit text keeps
        // the decimals it was given.
        QTest::newRow("31.9 is 0, never -0") << "31.9" << "31.9 °F" << "0 °C";
        QTest::newRow("decimal point in any locale") << "75.5" << "75.5 °F" << "24 °C";
        QTest::newRow("decimal comma is no number") << "75,5" << "-NA-" << "-NA-";
        QTest::newRow("not a number") << "warm" << "-NA-" << "-NA-";
        QTest::newRow("missing") << QString() << "-NA-" << "-NA-";
        QTest::newRow("blank") << " " << "-NA-" << "-NA-";
        // Numbers that are no whole temperature: never converted to an integer.
        QTest::newRow("past the 64-bit range") << "22222222222222222250" << "-NA-" << "-NA-";
        QTest::newRow("far below it") << "-1e19" << "-NA-" << "-NA-";
        QTest::newRow("1e300") << "1e300" << "-NA-" << "-NA-";
        QTest::newRow("infinity") << "inf" << "-NA-" << "-NA-";
        QTest::newRow("not a number, spelled nan") << "nan" << "-NA-" << "-NA-";
        // 999968 * 5 / 9 = 555537.8, so a large value is still converted as long as it fits.
        QTest::newRow("large but whole") << "1000000" << "1000000 °F" << "555538 °C";
    }
    void temperatureTexts()
    {
        QFETCH(QString, fahrenheit);
        QFETCH(QString, us);
        QFETCH(QString, metric);
        // The German locale writes a decimal comma, so "75.5" being read and "75,5" being refused
        // shows that the default locale plays no part in parsing.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(WeatherApi::GetTemperatureDisplayString(fahrenheit, Weather::Enums::Units::US), us);
        QCOMPARE(WeatherApi::GetTemperatureDisplayString(fahrenheit, Weather::Enums::Units::Metric), metric);
        // The same conversion through a whole overview: MaxTemperature is never set, so its text
        // has to be NotAvailable.
        CurrentConditionOverview c;
        c.CurrentTemperature = fahrenheit;
        c.MinTemperature = QStringLiteral("32");
        WeatherApi::GetDisplayData(c, Weather::Enums::Units::Metric);
        QCOMPARE(c.CurrentTempForDisplay, metric);
        QCOMPARE(c.MinTempForDisplay, QString::fromUtf8("0 °C"));
        QCOMPARE(c.MaxTempForDisplay, WeatherApi::NotAvailable);
        QLocale::setDefault(QLocale::c());
    }

    // A cached home weather whose temperatures are out of every range shows "-NA-" for them.
    void cachedOutOfRangeTemperaturesShowNotAvailable_data()
    {
        QTest::addColumn<int>("unit");
        QTest::newRow("US") << int(Units::US);
        QTest::newRow("metric") << int(Units::Metric);
    }
    void cachedOutOfRangeTemperaturesShowNotAvailable()
    {
        QFETCH(int, unit);
        // This fetch writes the stamp; overwriting only the JSON afterwards leaves it fresh, so
        // the next call reads the altered numbers from the cache.
        QVERIFY(get(homePrefs(), false));
        LocalSettingsOps::CacheHomeWeatherData(QString::fromUtf8(
            R"({"wc":"v","ct":"22222222222222222250","mt":"1e300","mxt":"80","lat":null,"lng":null,"ctd":"","mtd":"","mxtd":""})"));
        const auto w = get(homePrefs(static_cast<Units>(unit)), false);
        QCOMPARE(requests(), 1);
        QVERIFY(w);
        QCOMPARE(w->CurrentTempForDisplay, WeatherApi::NotAvailable);
        QCOMPARE(w->MinTempForDisplay, WeatherApi::NotAvailable);
        // One bad value does not spoil the others: "80" still shows as 80 °F or, converted, 27 °C.
        QCOMPARE(w->MaxTempForDisplay, QString::fromUtf8(unit == int(Units::US) ? "80 °F" : "27 °C"));
    }

    void cachedJsonRoundTrips()
    {
        const auto c = CurrentConditionOverview::FromJson(kSunnyJson);
        QCOMPARE(c.ToJson(), kSunnyJson);
        QVERIFY(c.Latitude.isNull());
        QVERIFY_THROWS_EXCEPTION(Platform::FormatError, CurrentConditionOverview::FromJson("[1]"));
    }

    // The menu bar's reload shows the glyph and the temperature; the ringing screen then shows the same.
    void menuBarAndRingingScreenShowWeather()
    {
        // ReloadWeather is given no preferences, so they have to be in G before it runs.
        G::Prefs = homePrefs();
        QQmlComponent c(engine);
        c.setData("import Velmora\nMainMenuBar { width: 1280 }", QUrl(QStringLiteral("qrc:/bar.qml")));
        std::unique_ptr<MainMenuBar> bar(qobject_cast<MainMenuBar*>(c.create()));
        QVERIFY2(bar, qPrintable(c.errorString()));
        QVERIFY(!bar->findChild<QObject*>("FullViewWeather")->property("visible").toBool());
        TestSupport::Await(bar->ReloadWeather(false));
        QCOMPARE(requests(), 1);
        QVERIFY(bar->findChild<QObject*>("FullViewWeather")->property("visible").toBool());
        QCOMPARE(textOf(bar.get(), "TbFullViewWeatherIconCode"), QStringLiteral("v"));
        QCOMPARE(textOf(bar.get(), "TbFullViewCurrentTemp"), QString::fromUtf8("75 °F"));
        QCOMPARE(textOf(bar.get(), "TbSmallViewCurrentTemp"), QString::fromUtf8("75 °F"));
        QCOMPARE(bar->findChild<QObject*>("TbFullViewWeatherIconCode")->property("font").value<QFont>().family(),
                 QStringLiteral("Velmora Weather"));
        QVERIFY(G::CurrentHomeWeather);
        QCOMPARE(G::CurrentHomeWeather->WeatherIconCode, QStringLiteral("v"));

        // The preference "ShowWeather" off hides the weather.
        G::Prefs->ShowWeather = false;
        TestSupport::Await(bar->ReloadWeather(false));
        QCOMPARE(requests(), 1);   // from the cache
        QVERIFY(!bar->findChild<QObject*>("FullViewWeather")->property("visible").toBool());

        // The factory hands out no backend, so no light sensor of the machine is involved while
        // the popup is open; the end of the test removes it again.
        Platform::LightSensor::SetBackendFactoryForTesting([] { return nullptr; });
        QQuickWindow window;
        window.resize(360, 640);
        window.show();
        AlarmOps::Models::Alarm alarm;
        alarm.AlarmId = QStringLiteral("1");
        alarm.Title = QStringLiteral("Wake up");
        alarm.DisplayTime = QStringLiteral("08:00");
        alarm.DisplaySchedule = QStringLiteral("Daily");
        alarm.TimeOfDay = kStart;
        alarm.SoundType = AlarmOps::Models::Enums::AlarmSoundType::BuiltIn;
        alarm.AlarmSoundFileName = QStringLiteral("Morning Chimes.ogg");
        std::unique_ptr<AlarmPopup> popup(AlarmPopup::Create(engine, alarm));
        QVERIFY(popup);
        popup->setParentItem(window.contentItem());
        // Retries while events are processed, because the popup's texts may be filled after Create
        // has returned.
        QTRY_COMPARE(textOf(popup.get(), "TbWeatherIcon"), QStringLiteral("v"));
        QCOMPARE(textOf(popup.get(), "TbTemperature"), QString::fromUtf8("75 °F"));
        // ShowWeather is still false here, yet the column has to be visible: the preference hides
        // the weather in the menu bar, not in the ringing screen.
        QVERIFY(popup->findChild<QObject*>("ImgWeatherColumn2")->property("visible").toBool());
        popup->StopAlarmMusic();
        popup.reset();
        Platform::LightSensor::SetBackendFactoryForTesting(nullptr);
    }
};

QTEST_MAIN(TestHomeWeather)
#include "tst_HomeWeather.moc"
