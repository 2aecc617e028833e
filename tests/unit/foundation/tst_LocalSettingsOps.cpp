/*
 * Exercises the helpers that keep the weather and world clock caches, the player state and the
 * first-start marker in LocalSettings. A cache is a pair of keys, the JSON text and a stamp of the
 * last write: caching sets both, the refresh check goes by the stamp and the getter returns the
 * text, so the two can be dropped separately. Each test makes its temporary data directory before
 * it touches the settings, and the cache timing tests also fix the clock before they write. Some
 * tests put values straight into the store to create states that the helpers do not write
 * themselves.
 */
#include "AlarmOps/LocalSettingsOps.h"
#include "AlarmOps/Models/C.h"
#include "Platform/Clock.h"
#include "Platform/Errors.h"
#include "Platform/LocalSettings.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using AlarmOps::LocalSettingsOps;
using AlarmOps::Models::C;
using Platform::LocalSettings;
using Platform::PropertyValue;

namespace {
// The 750 ms matter: the stamp keeps whole seconds only, and the timing rows below are built on
// that difference.
const QDateTime kWrite(QDate(2026, 3, 7), QTime(6, 30, 5, 750));
// Has to be valid JSON, since the getter refuses text that does not parse.
const QString kWeather = QStringLiteral(R"({"wc":"B","ct":"75","mt":null})");
} // namespace

class TestLocalSettingsOps : public QObject {
    Q_OBJECT
private slots:
    // The write happens at 06:30:05.750 but is stamped 06:30:05, so the hour is over at
    // 07:30:05.000, which is 3600000 - 750 ms after the write. One millisecond earlier is still
    // too soon, and the exact moment already counts as due.
    void refreshDueOneHourAfterTheWholeSecondStamp_data()
    {
        QTest::addColumn<qint64>("afterMs");
        QTest::addColumn<bool>("due");
        QTest::newRow("right after") << qint64(0) << false;
        QTest::newRow("59 minutes") << qint64(59 * 60000) << false;
        QTest::newRow("just before the hour of the stamp") << qint64(3600000 - 751) << false;
        QTest::newRow("the hour of the stamp (fraction dropped)") << qint64(3600000 - 750) << true;
        QTest::newRow("one hour") << qint64(3600000) << true;
        QTest::newRow("a day") << qint64(86400000) << true;
    }
    void refreshDueOneHourAfterTheWholeSecondStamp()
    {
        QFETCH(qint64, afterMs);
        QFETCH(bool, due);
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(kWrite);
        // With no stamp stored, both refreshes are due at once.
        QVERIFY(LocalSettingsOps::CanRefreshHomeWeatherData());
        QVERIFY(LocalSettingsOps::CanRefreshWorldClocksData());
        LocalSettingsOps::CacheHomeWeatherData(kWeather);
        LocalSettingsOps::CacheWorldClocksData(QStringLiteral("[]"));
        clock->Advance(afterMs);
        QCOMPARE(LocalSettingsOps::CanRefreshHomeWeatherData(), due);
        QCOMPARE(LocalSettingsOps::CanRefreshWorldClocksData(), due);
    }

    void cacheWritesStampAndText()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(kWrite);
        LocalSettingsOps::CacheHomeWeatherData(kWeather);
        auto& s = LocalSettings::Current();
        // The stamp is text, month first with a 24-hour time, and the 750 ms are gone.
        QCOMPARE(s.At("WeatherLastUpdated").GetString(), QStringLiteral("03/07/2026 06:30:05"));
        QCOMPARE(s.At("WeatherData").GetString(), kWeather);
        QCOMPARE(LocalSettingsOps::GetCachedHomeWeatherData(), std::optional<QString>(kWeather));

        const QJsonDocument list(QJsonArray{QJsonObject{{"ClockId", "1"}}});
        LocalSettingsOps::CacheWorldClocksData(list);
        // Compared as parsed documents, so the spacing of the stored text does not matter.
        QCOMPARE(QJsonDocument::fromJson(LocalSettingsOps::GetCachedWorldClocksData()->toUtf8()), list);
        QVERIFY(s.HasKey("WorldClocksLastUpdated"));
    }

    // A stamp that cannot be read must lead to a refresh, not to an exception or to a cache that
    // never expires. "31/12/2026" fails because the month comes first and there is no month 31.
    // The last row is readable but lies about an hour and a half ahead of the fixed clock; waiting
    // for it to age would hold the refresh back until 09:00.
    void unreadableStampMeansDue_data()
    {
        QTest::addColumn<PropertyValue>("stamp");
        QTest::newRow("not a date") << PropertyValue::FromString("yesterday");
        QTest::newRow("day first") << PropertyValue::FromString("31/12/2026 10:00:00");
        QTest::newRow("empty text") << PropertyValue::FromString("");
        QTest::newRow("a number") << PropertyValue::FromInt32(5);
        QTest::newRow("ahead of now (clock set back)") << PropertyValue::FromString("03/07/2026 08:00:00");
    }
    void unreadableStampMeansDue()
    {
        QFETCH(PropertyValue, stamp);
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(kWrite);
        // Written straight to the store because the caching helpers produce only well-formed
        // stamps. Both caches get the same one, so they must treat it alike.
        LocalSettings::Current().Insert("WorldClocksLastUpdated", stamp);
        LocalSettings::Current().Insert("WeatherLastUpdated", stamp);
        QVERIFY(LocalSettingsOps::CanRefreshWorldClocksData());
        QVERIFY(LocalSettingsOps::CanRefreshHomeWeatherData());
    }

    // Resetting removes the stamp alone: a refresh becomes due, while the old text can still be
    // read until new data replaces it.
    void resetStampKeepsStaleCacheReadable()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(kWrite);
        LocalSettingsOps::CacheHomeWeatherData(kWeather);
        QVERIFY(!LocalSettingsOps::CanRefreshHomeWeatherData());
        LocalSettingsOps::ResetHomeWeatherCacheDateTime();
        QVERIFY(LocalSettingsOps::CanRefreshHomeWeatherData());
        QCOMPARE(LocalSettingsOps::GetCachedHomeWeatherData(), std::optional<QString>(kWeather));
        LocalSettingsOps::ResetHomeWeatherCacheDateTime();   // absent: no failure

        LocalSettingsOps::CacheWorldClocksData(QStringLiteral("[1]"));
        LocalSettingsOps::ResetWorldClocksCacheDateTime();
        QVERIFY(LocalSettingsOps::CanRefreshWorldClocksData());
        QCOMPARE(LocalSettingsOps::GetCachedWorldClocksData(), std::optional<QString>("[1]"));
    }

    // The two clear helpers differ. The weather one removes the text and keeps its stamp, the
    // world clock one removes both. To make a weather refresh due, use
    // ResetHomeWeatherCacheDateTime.
    void clearOperations()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(kWrite);
        auto& s = LocalSettings::Current();
        LocalSettingsOps::CacheHomeWeatherData(kWeather);
        LocalSettingsOps::ClearCachedHomeWeatherData();
        QVERIFY(!s.HasKey("WeatherData"));
        QVERIFY(s.HasKey("WeatherLastUpdated"));   // the stamp stays
        QCOMPARE(LocalSettingsOps::GetCachedHomeWeatherData(), std::nullopt);

        LocalSettingsOps::CacheWorldClocksData(QStringLiteral("[]"));
        LocalSettingsOps::ClearCachedWorldClocksData();
        QVERIFY(!s.HasKey("WorldClocksData") && !s.HasKey("WorldClocksLastUpdated"));
        // Clearing again with both keys gone must not fail.
        LocalSettingsOps::ClearCachedWorldClocksData();
    }

    // Absent and broken are different results: a missing key gives an empty optional, as the clear
    // test shows, while text that is stored but does not parse throws. An empty string counts as
    // stored, so it throws as well.
    void invalidCachedJsonFails()
    {
        TestSupport::TempDataDir dir;
        LocalSettings::Current().Insert("WeatherData", PropertyValue::FromString("{not json"));
        LocalSettings::Current().Insert("WorldClocksData", PropertyValue::FromString(""));
        QVERIFY_THROWS_EXCEPTION(Platform::FormatError, LocalSettingsOps::GetCachedHomeWeatherData());
        QVERIFY_THROWS_EXCEPTION(Platform::FormatError, LocalSettingsOps::GetCachedWorldClocksData());
    }

    void firstStartMarkerIsPresenceOnly()
    {
        TestSupport::TempDataDir dir;
        QVERIFY(!LocalSettingsOps::IsFirstStartTasksCompleted());
        // Even a stored false marks the tasks as completed, because only the presence of the key
        // is looked at. Undoing the marker therefore means removing the key, not writing false.
        LocalSettings::Current().Insert(C::FirstTasksCompletedStorageKey, PropertyValue::FromBoolean(false));
        QVERIFY(LocalSettingsOps::IsFirstStartTasksCompleted());
        LocalSettings::Current().Clear();
        LocalSettingsOps::SetFirstStartTasksCompletedStatus();
        // Read by its literal name, so a change of the key that the setter uses breaks this test.
        QCOMPARE(LocalSettings::Current().At("FirstTasks"), PropertyValue::FromBoolean(true));
    }

    // The first block fixes what the getters give when nothing is stored: a null name, false for
    // both stop flags and station 0. A stored station 0 could not be told apart from no station.
    void playerState()
    {
        TestSupport::TempDataDir dir;
        QVERIFY(LocalSettingsOps::GetCurrentTrackName().isNull());
        QVERIFY(!LocalSettingsOps::IsTrackStoppedManually());
        QVERIFY(!LocalSettingsOps::IsStationStoppedManually());
        QCOMPARE(LocalSettingsOps::GetCurrentStationId(), 0);

        LocalSettingsOps::SetCurrentTrackName("Song.mp3");
        LocalSettingsOps::SetCurrentTrackStoppedState(true);
        LocalSettingsOps::SetCurrentStationId(42);
        LocalSettingsOps::SetCurrentStationStoppedState(true);
        QCOMPARE(LocalSettingsOps::GetCurrentTrackName(), QStringLiteral("Song.mp3"));
        QVERIFY(LocalSettingsOps::IsTrackStoppedManually());
        QCOMPARE(LocalSettingsOps::GetCurrentStationId(), 42);
        // The setter stores the number as Int32, although the getter also reads other kinds, as
        // the next test shows.
        QCOMPARE(LocalSettings::Current().At("CurrentPlayingStation").GetType(), PropertyValue::Type::Int32);
        QVERIFY(LocalSettingsOps::IsStationStoppedManually());
    }

    // The id is also accepted as text or as Int64. A double such as 1.5 is refused and not cut to
    // 1, with the same FormatError as text that is no number. The expected column has no meaning
    // in rows that fail.
    void stationIdFromText_data()
    {
        QTest::addColumn<PropertyValue>("stored");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("ok");
        QTest::newRow("text number") << PropertyValue::FromString("17") << 17 << true;
        QTest::newRow("int64") << PropertyValue::FromInt64(9) << 9 << true;
        QTest::newRow("text not a number") << PropertyValue::FromString("abc") << 0 << false;
        QTest::newRow("double") << PropertyValue::FromDouble(1.5) << 0 << false;
    }
    void stationIdFromText()
    {
        QFETCH(PropertyValue, stored);
        QFETCH(int, expected);
        QFETCH(bool, ok);
        TestSupport::TempDataDir dir;
        LocalSettings::Current().Insert("CurrentPlayingStation", stored);
        if (ok) QCOMPARE(LocalSettingsOps::GetCurrentStationId(), expected);
        else QVERIFY_THROWS_EXCEPTION(Platform::FormatError, LocalSettingsOps::GetCurrentStationId());
    }

    // The stop flags are stricter than the station id: other kinds are not converted, and the
    // error is InvalidCastError. Only a missing key reads as false.
    void booleanGettersFailOnOtherKinds()
    {
        TestSupport::TempDataDir dir;
        LocalSettings::Current().Insert("TrackManualStop", PropertyValue::FromString("yes"));
        LocalSettings::Current().Insert("StationManualStop", PropertyValue::FromDouble(2.5));
        QVERIFY_THROWS_EXCEPTION(Platform::InvalidCastError, LocalSettingsOps::IsTrackStoppedManually());
        QVERIFY_THROWS_EXCEPTION(Platform::InvalidCastError, LocalSettingsOps::IsStationStoppedManually());
    }

    void clearTempSettings()
    {
        TestSupport::TempDataDir dir;
        LocalSettingsOps::ClearTempSettings();   // empty container: nothing happens
        QCOMPARE(LocalSettings::Current().Size(), 0);
        LocalSettingsOps::SetCurrentTrackName("Song.mp3");
        LocalSettingsOps::SetCurrentTrackStoppedState(true);
        LocalSettingsOps::SetCurrentStationId(3);
        LocalSettingsOps::SetCurrentStationStoppedState(true);
        LocalSettingsOps::SetFirstStartTasksCompletedStatus();
        LocalSettingsOps::ClearTempSettings();
        // The track name and its stop flag are the temporary settings; the station, its stop flag
        // and the first-start marker survive. Keys come back in ascending order, so this list has
        // to be sorted.
        QCOMPARE(LocalSettings::Current().Keys(),
                 (QStringList{"CurrentPlayingStation", "FirstTasks", "StationManualStop"}));
        // Unlike the call above, this also takes the first-start marker, after which the
        // first-start tasks count as not completed.
        LocalSettingsOps::ClearAllSettings();
        QCOMPARE(LocalSettings::Current().Size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestLocalSettingsOps)
#include "tst_LocalSettingsOps.moc"
