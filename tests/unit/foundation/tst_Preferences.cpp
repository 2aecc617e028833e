/*
 * Checks the path of a preferences record into the settings store and back: the record is mapped
 * to a keyed composite, the composite is stored whole under one key, and a read rebuilds the
 * record from it. Writer tests look at the composite itself, while reader tests store a composite
 * with one entry removed or replaced and look at the resulting record or exception. The defaults
 * and a record that differs from them serve as baselines. Settings and shared record are
 * process-wide, so tests that use the store set up a temporary data directory first, and the reset
 * test clears the shared record.
 */
#include "AlarmOps/G.h"
#include "AlarmOps/Models/C.h"
#include "AlarmOps/Models/Preferences.h"
#include "AlarmOps/PreferenceOps.h"
#include "Platform/Errors.h"
#include "Platform/LocalSettings.h"
#include "TestSupport.h"

#include <QtTest>

using namespace AlarmOps;
using namespace AlarmOps::Models;
using Platform::CompositeValue;
using Platform::LocalSettings;
using Platform::PropertyValue;

namespace {

// Order counts here: the writer test compares key sequences, and takes the first 44 entries as the
// keys that the defaults produce. The three Home keys therefore have to stay at the end of the
// list.
const QStringList& kKeysInOrder = TestSupport::PreferenceKeysInTableOrder;

// Keys that a stored composite may lack without making the read fail. missingKey treats every key
// not listed here as required, and expects an exception for it. These are storage keys, not member
// names: CustomFeedUrl belongs to the member CustomRSSFeedUrl.
const QStringList kOptionalKeys = {"AutoDismissAlarmAfterSecs", "IsAutoDismissEnabled", "CustomFeedUrl", "ClockStyle",
                                   "SingleBackgroundColor", "ClockSize", "Playlist", "SleepPlaylist",
                                   "SleepRadioStationId", "SleepTo", "IsMusicMode", "SleepClockSize",
                                   "SleepClockStyle", "SleepClockColor", "HomeCity", "HomeCountryCode",
                                   "HomeTimeZoneId", "FBLongDurationToken"};

// A record with every member changed from the defaults.
Preferences changedRecord()
{
    // Starts from a default-constructed record, so a member added later keeps its initial value
    // until a line for it is added here, and the round trip would then not exercise it.
    Preferences p;
    p.ClockStyle = ClockStyle::Style4;
    p.Use12HourFormat = false;
    p.ShowSeconds = false;
    p.BackgroundOpacity = 0.35;
    p.ShowFullDate = false;
    p.ForegroundColor = "Lime";
    p.ForegroundOpacity = 0.8;
    p.ClockBrightness = 0.45;
    p.ClockSize = 1.25;
    p.SleepClockBrightness = 0.3;
    p.SleepClockSize = 0.75;
    p.SleepClockStyle = ClockStyle::Style6;
    p.SleepClockColor = "Red";
    p.Theme = "Cities";
    p.SingleBackgroundColor = "Navy";
    p.ImageChangeDelay = 25;
    p.Playlist = "Morning";
    p.ShufflePlaylist = true;
    p.LoopPlaylist = false;
    p.ShowWeather = false;
    p.Unit = Enums::Units::Metric;
    p.WeatherIconColor = "Yellow";
    p.ShowFeeds = false;
    p.FeedType = FeedType::CustomRSS;
    p.RSSFeedCategoryId = 7;
    // Has to stay empty: the writer stores empty text for this member whatever it holds, so a real
    // token would not survive the round trip.
    p.FBLongDurationToken = "";
    p.FeedChangeDelay = 15;
    p.OnlineFeedRefreshInterval = 45;
    p.CustomRSSFeedUrl = "https://example.org/feed";
    p.AllAlarmsDisabled = true;
    p.FadeInAlarmVolume = false;
    p.AlarmFadeInDuration = 20;
    p.AutoDismissAlarmAfterSecs = 90;
    p.IsAutoDismissEnabled = true;
    p.SleepInTime = 30;
    p.PlaySleepMusic = false;
    p.ShuffleSleepMusic = true;
    p.SleepTo = SleepTo::Radio;
    p.SleepPlaylist = "Night";
    p.SleepRadioStationId = "12";
    p.ShowExchangeRateInReverse = true;
    p.RadioPlaylistId = "3";
    p.CurrentRadioStationId = "5";
    p.IsMusicMode = false;
    // The three Home values must be non-null, because a null one is left out of the composite. The
    // writer test needs the full key list, and missingKey needs each key present before it removes
    // it.
    p.HomeCity = "Lisbon";
    p.HomeCountryCode = "PT";
    p.HomeTimeZoneId = "Europe/Lisbon";
    return p;
}

// Reads the raw composite past the record mapping, so a test can tell what was written from what
// the reader fills in for absent keys.
CompositeValue storedComposite()
{
    return LocalSettings::Current().At(C::LocalPreferencesStorageKey).GetComposite();
}

// Puts a composite in place without going through SavePreferences, which lets a test store entries
// that the writer would never produce.
void store(const CompositeValue& c)
{
    LocalSettings::Current().Insert(C::LocalPreferencesStorageKey, PropertyValue::FromComposite(c));
}

// Gives a composite that is readable except, perhaps, for the one entry under test. As the
// defaults supply the required keys, a failing read can be put down to the given value. Inserting
// under an existing key replaces its value: IsMusicMode is true in the defaults, yet reads false
// after 0 is inserted.
CompositeValue defaultsWith(const QString& key, const PropertyValue& value)
{
    CompositeValue c = PreferenceOps::MapPreferencesToCompositeValue(PreferenceOps::CreateDefaultPreferences());
    c.Insert(key, value);
    return c;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, and feeds a slot row by row
// from the slot of the same name ending in _data. A new TempDataDir is made for each row, so no
// row sees the settings of the one before.
class TestPreferences : public QObject {
    Q_OBJECT
private slots:
    // Spells the values out as literals. Other tests use CreateDefaultPreferences itself as the
    // expected value, so they would follow a changed default without failing.
    void defaultsOfTheTable()
    {
        const Preferences d = PreferenceOps::CreateDefaultPreferences();
        QCOMPARE(d.Use12HourFormat, true);
        QCOMPARE(d.BackgroundOpacity, 0.6);
        QCOMPARE(d.ForegroundColor, QStringLiteral("White"));
        // The unsigned suffix matters, since QCOMPARE wants both sides to have the same type.
        QCOMPARE(d.ImageChangeDelay, 10u);
        QCOMPARE(d.Unit, Enums::Units::US);
        QCOMPARE(d.RSSFeedCategoryId, 1);
        QCOMPARE(d.FeedType, FeedType::RSS);
        QCOMPARE(d.OnlineFeedRefreshInterval, 30u);
        QCOMPARE(d.AutoDismissAlarmAfterSecs, 60u);
        QCOMPARE(d.RadioPlaylistId, QStringLiteral("1"));
        QCOMPARE(d.SingleBackgroundColor, QStringLiteral("DarkOrange"));
        QCOMPARE(d.Theme, QStringLiteral("Nature"));
        QCOMPARE(d.ClockSize, 0.9);
        QCOMPARE(d.SleepClockSize, 0.6);
        QCOMPARE(d.LoopPlaylist, true);
        QCOMPARE(d.SleepInTime, 1u);
        QCOMPARE(d.IsMusicMode, true);
        // QString compares a null and an empty string as equal, so only isNull tells them apart.
        // The station id starts empty but not null, while the Home values start null, which later
        // decides whether their keys are written.
        QVERIFY(!d.CurrentRadioStationId.isNull() && d.CurrentRadioStationId.isEmpty());
        QVERIFY(d.HomeCity.isNull() && d.HomeCountryCode.isNull() && d.HomeTimeZoneId.isNull());
    }

    void emptyContainerGivesDefaultsAndStaysEmpty()
    {
        TestSupport::TempDataDir dir;
        // Reading from an empty store must not write the defaults back; the size check after it
        // would then find 1 entry instead of 0.
        QCOMPARE(PreferenceOps::GetPreferences(), PreferenceOps::CreateDefaultPreferences());
        QCOMPARE(LocalSettings::Current().Size(), 0);
    }

    // An entry that is not a composite counts as no preferences at all, and the read answers with
    // defaults. A composite that lacks a required key is treated differently: there the read
    // throws.
    void valueOfAnotherKindGivesDefaults()
    {
        TestSupport::TempDataDir dir;
        LocalSettings::Current().Insert(C::LocalPreferencesStorageKey, PropertyValue::FromString("x"));
        QCOMPARE(PreferenceOps::GetPreferences(), PreferenceOps::CreateDefaultPreferences());
    }

    // Compares whole key lists, so a missing, an extra or a misplaced key each make it fail.
    void writerInsertsTheKeysInTableOrder()
    {
        const CompositeValue c = PreferenceOps::MapPreferencesToCompositeValue(PreferenceOps::CreateDefaultPreferences());
        // Home values of the defaults are null: their keys stay out.
        QCOMPARE(c.Keys(), kKeysInOrder.mid(0, 44));
        QCOMPARE(PreferenceOps::MapPreferencesToCompositeValue(changedRecord()).Keys(), kKeysInOrder);
    }

    // Pins the stored form of each kind of value. Flags become Int32 1 or 0 rather than booleans,
    // delays stay unsigned, fractions are doubles, and enumerations are stored by name. The unit
    // is the exception among these, with the single letter M or U.
    void encodings()
    {
        const CompositeValue c = PreferenceOps::MapPreferencesToCompositeValue(changedRecord());
        QCOMPARE(c.At("ShowFeeds").GetType(), PropertyValue::Type::Int32);
        QCOMPARE(c.At("AllAlarmsDisabled").GetInt32(), 1);
        QCOMPARE(c.At("ShowSeconds").GetInt32(), 0);
        QCOMPARE(c.At("BackgroundOpacity").GetType(), PropertyValue::Type::Double);
        QCOMPARE(c.At("ImageChangeDelay").GetType(), PropertyValue::Type::UInt32);
        QCOMPARE(c.At("RSSFeedCategoryId").GetType(), PropertyValue::Type::Int32);
        QCOMPARE(c.At("Unit").GetString(), QStringLiteral("M"));
        QCOMPARE(c.At("FeedType").GetString(), QStringLiteral("CustomRSS"));
        QCOMPARE(c.At("ClockStyle").GetString(), QStringLiteral("Style4"));
        QCOMPARE(c.At("SleepTo").GetString(), QStringLiteral("Radio"));
        QCOMPARE(PreferenceOps::MapPreferencesToCompositeValue(PreferenceOps::CreateDefaultPreferences()).At("Unit").GetString(),
                 QStringLiteral("U"));
    }

    // The fallback for a missing size is 1.0, which differs from the record defaults of 0.9 and
    // 0.6. Replacing the fallback with the default record's value would change how a composite
    // without these keys is read.
    void missingSizesFallBackToOne()
    {
        TestSupport::TempDataDir dir;
        CompositeValue c = PreferenceOps::MapPreferencesToCompositeValue(PreferenceOps::CreateDefaultPreferences());
        c.Remove("ClockSize");
        c.Remove("SleepClockSize");
        store(c);
        const Preferences p = PreferenceOps::GetPreferences();
        QCOMPARE(p.ClockSize, 1.0);
        QCOMPARE(p.SleepClockSize, 1.0);
    }

    // A null Home value is expressed by the absence of its key, and absence is read back as null.
    // Writing empty text instead would turn "not set" into a set but empty value.
    void nullHomeValuesStayNull()
    {
        TestSupport::TempDataDir dir;
        Preferences p = changedRecord();
        p.HomeCity = QString();
        p.HomeCountryCode = QString();
        p.HomeTimeZoneId = QString();
        PreferenceOps::SavePreferences(p);
        // The composite is checked before the record, because a null result alone would not show
        // that the keys were left out.
        const CompositeValue c = storedComposite();
        QVERIFY(!c.HasKey("HomeCity") && !c.HasKey("HomeCountryCode") && !c.HasKey("HomeTimeZoneId"));
        const Preferences back = PreferenceOps::GetPreferences();
        QVERIFY(back.HomeCity.isNull());
        QVERIFY(back.HomeCountryCode.isNull());
        QVERIFY(back.HomeTimeZoneId.isNull());
    }

    // Each key removed on its own: required keys make the read fail, optional ones fall back.
    void missingKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("required");
        // One row per key, named after it. A key added to the table but not to kOptionalKeys is
        // expected to be required from then on.
        for (const QString& k : kKeysInOrder) QTest::newRow(qPrintable(k)) << k << !kOptionalKeys.contains(k);
    }
    void missingKey()
    {
        QFETCH(QString, key);
        QFETCH(bool, required);
        TestSupport::TempDataDir dir;
        // Uses the changed record because the defaults contain no Home keys, and removing one of
        // those would fail the next check.
        CompositeValue c = PreferenceOps::MapPreferencesToCompositeValue(changedRecord());
        QVERIFY(c.Remove(key));
        store(c);
        if (required) {
            // The macro catches by reference, so an exception class derived from the named one is
            // accepted too.
            QVERIFY_THROWS_EXCEPTION(Platform::PlatformError, PreferenceOps::GetPreferences());
            return;
        }
        const Preferences p = PreferenceOps::GetPreferences();
        const Preferences d = PreferenceOps::CreateDefaultPreferences();
        // Each optional key has its own fallback, and not each equals the default record's value.
        // Removing AutoDismissAlarmAfterSecs turns the stored 90 into the default 60, whereas
        // ClockSize goes from 1.25 to 1.0, not to 0.9. The chain ends in QFAIL, so an optional key
        // added without an expectation here is reported instead of passing unchecked.
        if (key == "ClockSize") QCOMPARE(p.ClockSize, 1.0);
        else if (key == "SleepClockSize") QCOMPARE(p.SleepClockSize, 1.0);
        else if (key == "AutoDismissAlarmAfterSecs") QCOMPARE(p.AutoDismissAlarmAfterSecs, d.AutoDismissAlarmAfterSecs);
        else if (key == "IsAutoDismissEnabled") QCOMPARE(p.IsAutoDismissEnabled, false);
        else if (key == "CustomFeedUrl") QVERIFY(!p.CustomRSSFeedUrl.isNull() && p.CustomRSSFeedUrl.isEmpty());
        else if (key == "ClockStyle") QCOMPARE(p.ClockStyle, ClockStyle::Style1);
        else if (key == "SingleBackgroundColor") QCOMPARE(p.SingleBackgroundColor, QStringLiteral("DarkOrange"));
        else if (key == "Playlist") QVERIFY(!p.Playlist.isNull() && p.Playlist.isEmpty());
        else if (key == "SleepPlaylist") QVERIFY(!p.SleepPlaylist.isNull() && p.SleepPlaylist.isEmpty());
        else if (key == "SleepRadioStationId") QVERIFY(!p.SleepRadioStationId.isNull() && p.SleepRadioStationId.isEmpty());
        else if (key == "SleepTo") QCOMPARE(p.SleepTo, SleepTo::Music);
        else if (key == "IsMusicMode") QCOMPARE(p.IsMusicMode, true);
        else if (key == "SleepClockStyle") QCOMPARE(p.SleepClockStyle, ClockStyle::Style1);
        else if (key == "SleepClockColor") QCOMPARE(p.SleepClockColor, QStringLiteral("White"));
        else if (key == "HomeCity") QVERIFY(p.HomeCity.isNull());
        else if (key == "HomeCountryCode") QVERIFY(p.HomeCountryCode.isNull());
        else if (key == "HomeTimeZoneId") QVERIFY(p.HomeTimeZoneId.isNull());
        else if (key == "FBLongDurationToken") QCOMPARE(p.FBLongDurationToken, QString(""));
        else QFAIL("optional key without a check");
    }

    // Handles null in the opposite way to the Home values: the key is always written, with empty
    // text. A null address therefore comes back empty but not null after one save and read.
    void nullCustomFeedUrlIsStoredAsEmptyText()
    {
        TestSupport::TempDataDir dir;
        Preferences p = changedRecord();
        p.CustomRSSFeedUrl = QString();
        PreferenceOps::SavePreferences(p);
        // Lookup gives an optional, which lets the test tell an absent key from a key with empty
        // text.
        const auto v = storedComposite().Lookup("CustomFeedUrl");
        QVERIFY(v.has_value());
        QCOMPARE(v->GetType(), PropertyValue::Type::String);
        QCOMPARE(v->GetString(), QString(""));
        const Preferences back = PreferenceOps::GetPreferences();
        QVERIFY(!back.CustomRSSFeedUrl.isNull());
        QCOMPARE(back.CustomRSSFeedUrl, QString(""));
    }

    // The rows show that the type of the stored value does not matter, only whether its text is
    // exactly 1. Int32 1, UInt32 1 and the text "1" are true; 2, 1.5, the word true and a Boolean
    // true are not. Any switch to a plain "non-zero" test would break several rows.
    void flagReadsTrueOnlyForTextOne_data()
    {
        QTest::addColumn<PropertyValue>("stored");
        QTest::addColumn<bool>("expected");
        QTest::newRow("int 1") << PropertyValue::FromInt32(1) << true;
        QTest::newRow("int 0") << PropertyValue::FromInt32(0) << false;
        QTest::newRow("int 2") << PropertyValue::FromInt32(2) << false;
        QTest::newRow("uint 1") << PropertyValue::FromUInt32(1) << true;
        QTest::newRow("text 1") << PropertyValue::FromString("1") << true;
        QTest::newRow("text true") << PropertyValue::FromString("true") << false;
        QTest::newRow("boolean true") << PropertyValue::FromBoolean(true) << false;
        QTest::newRow("double 1.5") << PropertyValue::FromDouble(1.5) << false;
    }
    void flagReadsTrueOnlyForTextOne()
    {
        QFETCH(PropertyValue, stored);
        QFETCH(bool, expected);
        TestSupport::TempDataDir dir;
        // Both checks run on one data directory. The second store overwrites the whole composite,
        // so the value placed in ShowWeather is gone by then and only IsMusicMode carries the test
        // value.
        store(defaultsWith("ShowWeather", stored));
        QCOMPARE(PreferenceOps::GetPreferences().ShowWeather, expected);
        store(defaultsWith("IsMusicMode", stored));   // an optional flag reads the same way
        QCOMPARE(PreferenceOps::GetPreferences().IsMusicMode, expected);
    }

    // Anything but a capital M means US units, including "m", "Metric" and empty text. Unlike an
    // unknown feed type, an unknown unit is not an error.
    void unitReadsMetricOnlyForM_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("M") << "M" << int(Enums::Units::Metric);
        QTest::newRow("U") << "U" << int(Enums::Units::US);
        QTest::newRow("Metric") << "Metric" << int(Enums::Units::US);
        QTest::newRow("m") << "m" << int(Enums::Units::US);
        QTest::newRow("empty") << "" << int(Enums::Units::US);
    }
    void unitReadsMetricOnlyForM()
    {
        QFETCH(QString, stored);
        QFETCH(int, expected);
        TestSupport::TempDataDir dir;
        store(defaultsWith("Unit", PropertyValue::FromString(stored)));
        QCOMPARE(int(PreferenceOps::GetPreferences().Unit), expected);
    }

    // A name or a number is accepted as text, and numbers count from zero, so "2" gives Style3.
    // Clock styles never fail: unknown names, wrong case, numbers out of range and empty text end
    // up as Style1. An unknown feed type throws, and its expected text is not used.
    void enumerationParsing_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("expected");
        QTest::newRow("clock style by name") << "ClockStyle" << "Style5" << true << "Style5";
        QTest::newRow("clock style by value") << "ClockStyle" << "2" << true << "Style3";
        // A face style this version does not know (a later one's) reads as the LED face.
        QTest::newRow("clock style lower case") << "ClockStyle" << "style5" << true << "Style1";
        QTest::newRow("clock style out of range") << "ClockStyle" << "9" << true << "Style1";
        QTest::newRow("clock style of a later version") << "ClockStyle" << "Style7" << true << "Style1";
        QTest::newRow("feed type unknown") << "FeedType" << "Twitter" << false << "";
        QTest::newRow("sleep to by name") << "SleepTo" << "Radio" << true << "Radio";
        QTest::newRow("sleep clock style empty") << "SleepClockStyle" << "" << true << "Style1";
        QTest::newRow("sleep clock style of a later version") << "SleepClockStyle" << "Style9" << true << "Style1";
    }
    void enumerationParsing()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(bool, ok);
        QFETCH(QString, expected);
        TestSupport::TempDataDir dir;
        store(defaultsWith(key, PropertyValue::FromString(stored)));
        // The failing case has to be settled before the read below, which would otherwise throw
        // out of the test function.
        if (!ok) {
            QVERIFY_THROWS_EXCEPTION(Platform::FormatError, PreferenceOps::GetPreferences());
            return;
        }
        const Preferences p = PreferenceOps::GetPreferences();
        // Only the member that belongs to the row's key is compared. A row for a further key that
        // parses needs its own line here, or it would pass without a comparison.
        if (key == "ClockStyle") QCOMPARE(EnumName(p.ClockStyle), expected);
        if (key == "SleepClockStyle") QCOMPARE(EnumName(p.SleepClockStyle), expected);
        if (key == "SleepTo") QCOMPARE(EnumName(p.SleepTo), expected);
    }

    // Numbers are taken from the text of the stored value, so a string "0.75" or an Int32 2 serves
    // for a double. Text that is no number throws even for an optional key: the fallback covers a
    // missing AutoDismissAlarmAfterSecs, not one that holds "x". The 0.0 in failing rows is never
    // compared.
    void numbersReadFromTheirText_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<PropertyValue>("stored");
        QTest::addColumn<double>("expected");
        QTest::addColumn<bool>("ok");
        QTest::newRow("brightness as text") << "ClockBrightness" << PropertyValue::FromString("0.75") << 0.75 << true;
        QTest::newRow("size as int") << "ClockSize" << PropertyValue::FromInt32(2) << 2.0 << true;
        QTest::newRow("sleep size not a number") << "SleepClockSize" << PropertyValue::FromString("big") << 0.0 << false;
        QTest::newRow("auto dismiss as text") << "AutoDismissAlarmAfterSecs" << PropertyValue::FromString("45") << 45.0 << true;
        QTest::newRow("auto dismiss not a number") << "AutoDismissAlarmAfterSecs" << PropertyValue::FromString("x") << 0.0 << false;
        QTest::newRow("opacity as text") << "BackgroundOpacity" << PropertyValue::FromString("0.25") << 0.25 << true;
        QTest::newRow("delay as text") << "ImageChangeDelay" << PropertyValue::FromString("x") << 0.0 << false;
    }
    void numbersReadFromTheirText()
    {
        QFETCH(QString, key);
        QFETCH(PropertyValue, stored);
        QFETCH(double, expected);
        QFETCH(bool, ok);
        TestSupport::TempDataDir dir;
        store(defaultsWith(key, stored));
        if (!ok) {
            QVERIFY_THROWS_EXCEPTION(Platform::PlatformError, PreferenceOps::GetPreferences());
            return;
        }
        const Preferences p = PreferenceOps::GetPreferences();
        // Unsigned members are widened to double so that one column can hold the expectation for
        // each kind. The last branch takes any key not named before it, so a new key that reads
        // successfully needs its own branch.
        const double actual = key == "ClockBrightness" ? p.ClockBrightness
                              : key == "ClockSize" ? p.ClockSize
                              : key == "BackgroundOpacity" ? p.BackgroundOpacity
                                                           : double(p.AutoDismissAlarmAfterSecs);
        // QCOMPARE compares doubles with a relative tolerance, so a tiny rounding difference from
        // the text conversion does not fail the row.
        QCOMPARE(actual, expected);
    }

    // Covers both directions separately. The writer keeps the key but gives it empty text, and the
    // reader ignores the stored text, so neither half hides a failure of the other.
    void tokenIsNeverStored()
    {
        TestSupport::TempDataDir dir;
        Preferences p = changedRecord();
        p.FBLongDurationToken = "EAAB-secret-token";
        PreferenceOps::SavePreferences(p);
        QCOMPARE(storedComposite().At("FBLongDurationToken").GetString(), QString(""));
        // A token written by an older version is not read back either.
        store(defaultsWith("FBLongDurationToken", PropertyValue::FromString("EAAB-old-token")));
        QCOMPARE(PreferenceOps::GetPreferences().FBLongDurationToken, QString(""));
    }

    void saveThenReadReturnsEveryMember_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::newRow("defaults") << false;
        QTest::newRow("every member changed") << true;
    }
    void saveThenReadReturnsEveryMember()
    {
        QFETCH(bool, changed);
        TestSupport::TempDataDir dir;
        const Preferences p = changed ? changedRecord() : PreferenceOps::CreateDefaultPreferences();
        PreferenceOps::SavePreferences(p);
        // Closes the settings between write and read, so the record has to come back through a
        // reopened store. The temporary directory is still alive here, and must be, since it holds
        // the data.
        LocalSettings::CloseForTesting();
        const Preferences back = PreferenceOps::GetPreferences();
        QCOMPARE(back, p);
        // Equality of the records cannot show this, because a null and an empty QString are equal.
        // The defaults row expects null, the changed row expects a set value.
        QCOMPARE(back.HomeCity.isNull(), p.HomeCity.isNull());
        // A changed record differs from the defaults in every compared member.
        if (changed) QVERIFY(!(back == PreferenceOps::CreateDefaultPreferences()));
    }

    // A save replaces the stored composite instead of merging into it, so an entry unknown to the
    // writer does not outlive the next save.
    void saveReplacesTheWholeComposite()
    {
        TestSupport::TempDataDir dir;
        CompositeValue c = PreferenceOps::MapPreferencesToCompositeValue(changedRecord());
        c.Insert("Stale", PropertyValue::FromInt32(1));
        store(c);
        PreferenceOps::SavePreferences(changedRecord());
        QVERIFY(!storedComposite().HasKey("Stale"));
    }

    void resetSavesDefaultsAndSetsSharedRecord()
    {
        TestSupport::TempDataDir dir;
        PreferenceOps::SavePreferences(changedRecord());
        G::Prefs = std::make_shared<Preferences>(changedRecord());
        // Holding the old pointer keeps the old record alive, so the new one cannot be allocated
        // at the same address and the comparison below is reliable.
        const auto before = G::Prefs;
        PreferenceOps::ResetPreferences();
        // Reset must install a new record, not overwrite the old one. Code that still holds the
        // previous pointer goes on seeing the previous values.
        QVERIFY(G::Prefs && G::Prefs != before);
        QCOMPARE(*G::Prefs, PreferenceOps::CreateDefaultPreferences());
        QCOMPARE(PreferenceOps::GetPreferences(), PreferenceOps::CreateDefaultPreferences());
        // The shared pointer is static state that the temporary directory does not restore, so it
        // is cleared by hand.
        G::Prefs.reset();
    }
};

// Runs with a QCoreApplication, which is enough as nothing here needs a display. The moc file is
// included below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_Preferences.moc"
