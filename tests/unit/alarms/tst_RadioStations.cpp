/*
 * Checks the built-in radio table and the storage of custom stations through RadioManager and
 * RadioOps. Tests that write settings first create a temporary data root, then save stations with
 * custom() and read them back through RadioOps or straight from LocalSettings. Saving allocates
 * the id, so the tests go on with the returned record, not with the one that was filled in.
 */
#include "AlarmOps/RadioOps.h"
#include "NetRadio/RadioManager.h"
#include "Platform/LocalSettings.h"
#include "Platform/PropertyValue.h"
#include "TestSupport.h"

#include <QtTest>

using AlarmOps::RadioOps;
using NetRadio::RadioManager;
using NetRadio::RadioStation;
using NetRadio::StationType;
using Platform::LocalSettings;

namespace {
RadioStation custom(const QString& name)
{
    RadioStation s;
    s.StationName = name;
    s.StationType = StationType::Custom;
    s.PlaylistFormat = NetRadio::StationPlaylistFormat::M3U;
    // The name ends the url, so a station saved as "Mine" still has an url ending in /Mine after a
    // rename. saveAllocatesOnceAndRewrites relies on that.
    s.StationUrl = "http://127.0.0.1:1/" + name;
    s.Genre = "Jazz";
    return RadioOps::SaveCustomStationComposite(s);
}
} // namespace

class TestRadioStations : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the tests, so that results depending on the default locale do not vary with
    // the machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void builtInTable()
    {
        const auto all = RadioManager::GetAllBuiltInRadioStations();
        QCOMPARE(all.size(), 12);
        QCOMPARE(all.first().StationId, 101);
        QCOMPARE(all.first().StationName, QString("COOL fahrenheit 93"));
        QCOMPARE(all.last().StationId, 112);
        QCOMPARE(all[1].Genre, QString("Trance"));
        QCOMPARE(all[2].Genre, QString("Trance"));
        QSet<QString> urls;
        for (const RadioStation& s : all) {
            QVERIFY(s.IsTopStation);
            QCOMPARE(s.StationType, StationType::BuiltIn);
            QVERIFY(s.StationUrl.startsWith("http://") || s.StationUrl.startsWith("https://"));
            urls.insert(s.StationUrl);
        }
        // The set drops duplicates, so a size of 12 means that no two stations share an url.
        QCOMPARE(urls.size(), 12);
        // new records each call
        auto again = RadioManager::GetAllBuiltInRadioStations();
        again[0].StationName = "renamed";
        QCOMPARE(RadioManager::GetAllBuiltInRadioStations()[0].StationName, QString("COOL fahrenheit 93"));
    }

    void rangeRules()
    {
        TestSupport::TempDataDir dir;
        QVERIFY(!RadioManager::GetBuiltInRadioStation(200));
        // An id in the built-in range counts as existing even without a record: 200 passes here,
        // while both look-ups of it return nothing. 5000 is a custom id and nothing is stored yet,
        // so it fails.
        QVERIFY(RadioOps::StationExists("200"));
        QVERIFY(!RadioOps::StationExists("5000"));
        QVERIFY(!RadioOps::GetRadioStationForAlarm(200));
        QCOMPARE(RadioOps::GetRadioStationForAlarm(110)->StationName, QString("Audiophile Jazz"));
        // The two sides of the border: 4999 is the last built-in id, 5000 the first custom one.
        QCOMPARE(RadioOps::GetStationType(4999), StationType::BuiltIn);
        QCOMPARE(RadioOps::GetStationType(5000), StationType::Custom);
        QCOMPARE(RadioOps::GetStationStorageKey("5123"), QString("RDSTSK5123"));
    }

    void saveAllocatesOnceAndRewrites()
    {
        TestSupport::TempDataDir dir;
        RadioStation s = custom("Mine");
        QVERIFY(s.StationId >= 5000 && s.StationId <= 24999);
        const QString key = "RDSTSK" + QString::number(s.StationId);
        const auto c = LocalSettings::Current().At(key).GetComposite();
        // List equality includes the order, so the keys must also come back in this sequence.
        QCOMPARE(c.Keys(), (QStringList{"RDSTId", "RDSTName", "RDSTFormat", "RDSTType", "RDSTUrl", "RDSTGenre"}));
        QCOMPARE(c.At("RDSTFormat").GetString(), QString("M3U"));
        QCOMPARE(c.At("RDSTType").GetString(), QString("Custom"));
        s.StationName = "Mine 2";
        // The record already has an id, so this save rewrites the entry under the same key instead
        // of adding a second one.
        const RadioStation again = RadioOps::SaveCustomStationComposite(s);
        QCOMPARE(again.StationId, s.StationId);
        QCOMPARE(LocalSettings::Current().KeysWithPrefix("RDSTSK").size(), 1);
        QCOMPARE(RadioOps::GetRadioStationForAlarm(s.StationId)->StationName, QString("Mine 2"));
        QCOMPARE(RadioOps::GetCustomStation(s.StationId)->StationUrl, QString("http://127.0.0.1:1/Mine"));
    }

    void missingGenreReadsGeneric()
    {
        TestSupport::TempDataDir dir;
        const RadioStation s = custom("NoGenre");
        const QString key = "RDSTSK" + QString::number(s.StationId);
        auto c = LocalSettings::Current().At(key).GetComposite();
        // custom() stores the genre "Jazz", so the key is taken out by hand to get a record
        // without one.
        c.Remove("RDSTGenre");
        LocalSettings::Current().Insert(key, Platform::PropertyValue::FromComposite(c));
        QCOMPARE(RadioOps::GetCustomStation(s.StationId)->Genre, QString("Generic"));
    }

    void deletion()
    {
        TestSupport::TempDataDir dir;
        const RadioStation s = custom("Gone");
        QVERIFY(!RadioOps::DeleteCustomStation(*RadioManager::GetBuiltInRadioStation(101)));
        QVERIFY(RadioOps::DeleteCustomStation(s));
        QVERIFY(!RadioOps::GetCustomStation(s.StationId));
        QVERIFY(!RadioOps::DeleteCustomStation(s));
    }

    void combinedListOrder_data()
    {
        QTest::addColumn<bool>("append");
        QTest::newRow("with type") << true;
        QTest::newRow("plain") << false;
    }
    void combinedListOrder()
    {
        QFETCH(bool, append);
        TestSupport::TempDataDir dir;
        custom("Zeta");
        custom("Alpha");
        const auto list = RadioOps::GetAllBuiltInAndCustomRadioStations(append);
        QCOMPARE(list.size(), 14);
        const QString c = append ? " (custom)" : "";
        const QString b = append ? " (built-in)" : "";
        // Custom stations come before the built-in ones and are sorted by name: "Zeta" was saved
        // first but is listed second.
        QCOMPARE(list[0].StationName, "Alpha" + c);
        QCOMPARE(list[1].StationName, "Zeta" + c);
        QStringList builtIn;
        for (int i = 2; i < list.size(); ++i) {
            QCOMPARE(list[i].StationType, StationType::BuiltIn);
            QVERIFY(list[i].StationName.endsWith(b));
            builtIn << list[i].StationName;
        }
        QCOMPARE(builtIn.first(), "60s All The Time" + b);
        QCOMPARE(builtIn.last(), "Venice Classical Radio Italia" + b);
        // The order ignores case. By character code the small "i" would put this name after "Latin
        // Salsa".
        QVERIFY(builtIn.indexOf("idobi Radio" + b) > builtIn.indexOf("Frisky (Electronic)" + b));
        QVERIFY(builtIn.indexOf("idobi Radio" + b) < builtIn.indexOf("Latin Salsa" + b));
    }
};

QTEST_GUILESS_MAIN(TestRadioStations)
#include "tst_RadioStations.moc"
