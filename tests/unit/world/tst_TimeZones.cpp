// Zone rows and wall times at fixed instants: the standard offset (wall minus daylight saving)
// with its sign and format on both sides of each DST change, zones with negative daylight time,
// quarter-hour offsets, the order of the full list, countries, Windows ids, unknown zones and
// the zone1970.tab layout.
#include "Platform/Clock.h"
#include "Platform/Errors.h"
#include "Platform/TimeZoneDatabase.h"
#include "TestSupport.h"
#include "TimeZone/TimeZoneApi.h"

#include <QSet>
#include <QtTest>

using TimeZone::TimeZoneApi;
using TimeZone::Models::TimeZoneModel;

namespace {
// Takes ISO text ending in Z, so the instants do not depend on the zone of the machine running the
// tests.
QDateTime utc(const char* iso) { return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toUTC(); }

// Returns a copy of the first row with this zone. In a full list a zone shared by several
// countries can have more than one row, so callers here search the list of one country.
std::optional<TimeZoneModel> row(const QList<TimeZoneModel>& rows, const QString& zoneId)
{
    for (const TimeZoneModel& r : rows)
        if (r.TimeZoneId == zoneId) return r;
    return std::nullopt;
}

// "(+05:45) Asia/Kathmandu" -> 20700
int offsetOf(const QString& displayName)
{
    // Reads fixed positions: the sign at 1, hours at 2 and 3, minutes at 5 and 6. The sign applies
    // to the whole sum, so "(-03:30)" gives -(10800 + 1800) = -12600.
    const int sign = displayName.at(1) == u'-' ? -1 : 1;
    return sign * (displayName.mid(2, 2).toInt() * 3600 + displayName.mid(5, 2).toInt() * 60);
}
} // namespace

// The tests stop the clock at a chosen instant, because both the rows and the wall times depend on
// the current time. The zone names and offsets come from the tz data of the machine, except where
// a test sets its own folder.
class tst_TimeZones : public QObject {
    Q_OBJECT
private slots:
    // Undoes the folder chosen by the last two tests, so that no other test reads its tables from
    // there.
    void cleanup() { Platform::TimeZoneDatabase::SetDataFolderForTesting(QString()); }

    void rowsAndWallTimesAtInstants_data()
    {
        QTest::addColumn<QString>("instant");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("wall");
        // Turns the plain literals into QString, the type the columns were declared with; Qt Test
        // checks that the types match.
        auto add = [](const char* name, const char* instant, const char* country, const char* zone, const char* display,
                      const char* wall) {
            QTest::newRow(name) << QString::fromLatin1(instant) << QString::fromLatin1(country) << QString::fromLatin1(zone)
                                << QString::fromLatin1(display) << QString::fromLatin1(wall);
        };
        add("New York winter", "2026-01-15T12:00:00Z", "US", "America/New_York", "(-05:00) America/New_York", "2026-01-15 07:00");
        // The wall clock is at -4 hours in July; taking off the one hour of daylight saving gives
        // -05:00, the same as in winter.
        add("New York summer shows standard", "2026-07-15T12:00:00Z", "US", "America/New_York", "(-05:00) America/New_York",
            "2026-07-15 08:00");
        // This row and the next are one minute apart: the wall time jumps from 01:59 to 03:00
        // while the displayed offset stays.
        add("New York before spring change", "2026-03-08T06:59:00Z", "US", "America/New_York", "(-05:00) America/New_York",
            "2026-03-08 01:59");
        add("New York after spring change", "2026-03-08T07:00:00Z", "US", "America/New_York", "(-05:00) America/New_York",
            "2026-03-08 03:00");
        add("New York before autumn change", "2026-11-01T05:59:00Z", "US", "America/New_York", "(-05:00) America/New_York",
            "2026-11-01 01:59");
        // One minute after 01:59 the wall clock reads 01:00, so this hour occurs twice. Only the
        // UTC instant tells the two apart.
        add("New York after autumn change", "2026-11-01T06:00:00Z", "US", "America/New_York", "(-05:00) America/New_York",
            "2026-11-01 01:00");
        // An offset of zero has to be written with a plus sign.
        add("London winter zero is plus", "2026-01-15T12:00:00Z", "GB", "Europe/London", "(+00:00) Europe/London", "2026-01-15 12:00");
        add("London before spring change", "2026-03-29T00:59:00Z", "GB", "Europe/London", "(+00:00) Europe/London", "2026-03-29 00:59");
        add("London after spring change", "2026-03-29T01:00:00Z", "GB", "Europe/London", "(+00:00) Europe/London", "2026-03-29 02:00");
        add("London after autumn change", "2026-10-25T01:00:00Z", "GB", "Europe/London", "(+00:00) Europe/London", "2026-10-25 01:00");
        // Dublin's winter time is flagged as a negative daylight time: standard = 0 - (-1 h).
        add("Dublin winter", "2026-01-15T12:00:00Z", "IE", "Europe/Dublin", "(+01:00) Europe/Dublin", "2026-01-15 12:00");
        add("Dublin before spring change", "2026-03-29T00:59:00Z", "IE", "Europe/Dublin", "(+01:00) Europe/Dublin", "2026-03-29 00:59");
        add("Dublin after spring change", "2026-03-29T01:00:00Z", "IE", "Europe/Dublin", "(+01:00) Europe/Dublin", "2026-03-29 02:00");
        // In summer the wall offset is +1 hour with no daylight part, so the standard offset is
        // +01:00, the same as the winter rows reach by subtracting -1 hour.
        add("Dublin summer", "2026-07-15T12:00:00Z", "IE", "Europe/Dublin", "(+01:00) Europe/Dublin", "2026-07-15 13:00");
        add("Dublin after autumn change", "2026-10-25T01:00:00Z", "IE", "Europe/Dublin", "(+01:00) Europe/Dublin", "2026-10-25 01:00");
        add("Kathmandu quarter hour", "2026-01-15T12:00:00Z", "NP", "Asia/Kathmandu", "(+05:45) Asia/Kathmandu", "2026-01-15 17:45");
        // The wall offset is +13:45 here; less one hour of daylight saving that is +12:45. Noon
        // UTC already falls on the next day there.
        add("Chatham in its summer", "2026-01-15T12:00:00Z", "NZ", "Pacific/Chatham", "(+12:45) Pacific/Chatham", "2026-01-16 01:45");
        add("Chatham in its winter", "2026-07-15T12:00:00Z", "NZ", "Pacific/Chatham", "(+12:45) Pacific/Chatham", "2026-07-16 00:45");
        // Half an hour must move away from zero along with the hours: 12:00 less 3:30 is 08:30.
        add("St Johns negative half hour", "2026-01-15T12:00:00Z", "CA", "America/St_Johns", "(-03:30) America/St_Johns",
            "2026-01-15 08:30");
        add("Kolkata", "2026-07-15T12:00:00Z", "IN", "Asia/Kolkata", "(+05:30) Asia/Kolkata", "2026-07-15 17:30");
    }
    void rowsAndWallTimesAtInstants()
    {
        QFETCH(QString, instant);
        QFETCH(QString, country);
        QFETCH(QString, zone);
        QFETCH(QString, display);
        QFETCH(QString, wall);
        // Stops the clock before either call, so the row and the wall time are worked out for the
        // same instant.
        TestSupport::ScopedManualClock clock(utc(instant.toLatin1().constData()));
        const auto r = row(TimeZoneApi::GetTimeZonesForCountry(country, false), zone);
        // Has to come before the fields are read, as the optional is empty when the country's list
        // lacks the zone.
        QVERIFY2(r, qPrintable(zone));
        QCOMPARE(r->TimeZoneDisplayName, display);
        QCOMPARE(r->CountryCode, country);
        // The Windows id stays null unless the second argument asks for it; windowsIdsOnRequest()
        // covers the other case.
        QVERIFY(r->WindowsTimeZoneId.isNull());
        QCOMPARE(TimeZoneApi::GetCurrentTimeInTimeZone(zone).toString(QStringLiteral("yyyy-MM-dd HH:mm")), wall);
    }

    // A null and an empty country code both mean all countries, unlike an unknown code, which
    // gives no rows.
    void fullListRunsFromMinusElevenToKiritimati_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("null") << QString();
        QTest::newRow("empty") << QStringLiteral("");
    }
    void fullListRunsFromMinusElevenToKiritimati()
    {
        QFETCH(QString, code);
        TestSupport::ScopedManualClock clock(utc("2026-07-15T12:00:00Z"));
        const QList<TimeZoneModel> rows = TimeZoneApi::GetTimeZonesForCountry(code, false);
        // One row per entry in the zone table, so nothing was dropped for lack of data on this
        // machine.
        QCOMPARE(rows.size(), Platform::TimeZoneDatabase::ZoneLocations().size());
        QVERIFY(rows.first().TimeZoneDisplayName.startsWith(QStringLiteral("(-11:00) ")));
        QCOMPARE(rows.last().TimeZoneDisplayName, QStringLiteral("(+14:00) Pacific/Kiritimati"));
        // Compares the offsets as numbers. Sorting the display texts would not do, because "+"
        // comes before "-" in character order and the negative offsets would end up last.
        for (qsizetype i = 1; i < rows.size(); ++i)
            QVERIFY2(offsetOf(rows[i - 1].TimeZoneDisplayName) <= offsetOf(rows[i].TimeZoneDisplayName),
                     qPrintable(rows[i].TimeZoneDisplayName));
        // Checks the order among rows with the same offset, which is by name. Starting at -1 makes
        // a zone that was not found fail the check below.
        qsizetype berlin = -1, paris = -1;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (rows[i].TimeZoneDisplayName == u"(+01:00) Europe/Berlin") berlin = i;
            if (rows[i].TimeZoneDisplayName == u"(+01:00) Europe/Paris") paris = i;
        }
        QVERIFY(berlin >= 0 && paris > berlin);
    }

    void countryCodeIgnoresCase()
    {
        TestSupport::ScopedManualClock clock(utc("2026-07-15T12:00:00Z"));
        const QList<TimeZoneModel> upper = TimeZoneApi::GetTimeZonesForCountry(QStringLiteral("US"), false);
        QVERIFY(upper.size() > 10);
        // Compares whole rows in order, so the lower-case code must give the same list and not
        // just the same number of rows.
        QCOMPARE(TimeZoneApi::GetTimeZonesForCountry(QStringLiteral("us"), false), upper);
        for (const TimeZoneModel& r : upper) {
            QCOMPARE(r.CountryCode, QStringLiteral("US"));
            QCOMPARE(r.CountryName, QStringLiteral("United States"));
        }
        // An unknown code gives an empty list; it neither throws nor falls back to the full list.
        QVERIFY(TimeZoneApi::GetTimeZonesForCountry(QStringLiteral("ZZ"), false).isEmpty());
    }

    void countriesOnceByName()
    {
        const auto countries = TimeZoneApi::GetCountriesList();
        QSet<QString> codes;
        // Collects the distinct codes of the zone table. The list must have just as many entries,
        // although a country such as the US has many zones.
        for (const auto& l : Platform::TimeZoneDatabase::ZoneLocations()) codes.insert(l.CountryCode);
        QCOMPARE(countries.size(), codes.size());
        QSet<QString> seen;
        for (qsizetype i = 0; i < countries.size(); ++i) {
            QVERIFY2(!seen.contains(countries[i].CountryCode), qPrintable(countries[i].CountryCode));
            seen.insert(countries[i].CountryCode);
            // Equal names would pass. The order follows the locale's rules for comparing text, not
            // the character codes.
            if (i > 0) QVERIFY(QString::localeAwareCompare(countries[i - 1].CountryName, countries[i].CountryName) <= 0);
        }
        // Returns a null string for a code that is not in the list, which then fails the
        // comparison with the expected name.
        auto name = [&](const char* code) {
            for (const auto& c : countries)
                if (c.CountryCode == QLatin1String(code)) return c.CountryName;
            return QString();
        };
        QCOMPARE(name("GB"), QStringLiteral("Britain (UK)"));
        QCOMPARE(name("US"), QStringLiteral("United States"));
    }

    void windowsIdsOnRequest()
    {
        TestSupport::ScopedManualClock clock(utc("2026-07-15T12:00:00Z"));
        const auto london = row(TimeZoneApi::GetTimeZonesForCountry(QStringLiteral("GB"), true), QStringLiteral("Europe/London"));
        QVERIFY(london);
        QCOMPARE(london->WindowsTimeZoneId, QStringLiteral("GMT Standard Time"));
        const auto tokyo = row(TimeZoneApi::GetTimeZonesForCountry(QStringLiteral("JP"), true), QStringLiteral("Asia/Tokyo"));
        QCOMPARE(tokyo->WindowsTimeZoneId, QStringLiteral("Tokyo Standard Time"));
    }

    // A zone id stored under an older tzdata that this machine no longer has.
    void unknownZoneFails_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::newRow("removed from tzdata") << QStringLiteral("US/Pacific-New");
        QTest::newRow("never existed") << QStringLiteral("Mars/Olympus_Mons");
        QTest::newRow("empty") << QString();
    }
    void unknownZoneFails()
    {
        QFETCH(QString, zone);
        TestSupport::ScopedManualClock clock(utc("2026-07-15T12:00:00Z"));
        // An unknown zone throws, so a caller that reads a stored zone id has to be ready for
        // NotFoundError.
        QVERIFY_THROWS_EXCEPTION(Platform::NotFoundError, TimeZoneApi::GetCurrentTimeInTimeZone(zone));
        // A failed lookup must not spoil the next one: a valid zone still works, and 12:00 UTC
        // plus 9 hours is 21:00.
        QCOMPARE(TimeZoneApi::GetCurrentTimeInTimeZone(QStringLiteral("Asia/Tokyo")).toString(QStringLiteral("HH:mm")),
                 QStringLiteral("21:00"));
    }

    // zone1970.tab names several countries on one line; a zone without data is left out of the list.
    void zone1970LayoutWhenZoneTabIsMissing()
    {
        Platform::TimeZoneDatabase::SetDataFolderForTesting(TestSupport::FixturePath(QStringLiteral("world/tzdata-1970")));
        TestSupport::ScopedManualClock clock(utc("2026-07-15T12:00:00Z"));
        // Registered before the call, and the test fails if the warning does not come, so leaving
        // out a zone has to be logged with its name.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Mars/Olympus_Mons")));
        const auto rows = TimeZoneApi::GetTimeZonesForCountry(QString(), false);
        QCOMPARE(rows.size(), 2);
        // Germany ahead of Denmark shows that rows are not ordered by country name; the countries
        // list below has the two the other way round.
        QCOMPARE(rows[0].CountryName, QStringLiteral("Germany"));
        QCOMPARE(rows[1].CountryName, QStringLiteral("Denmark"));
        QCOMPARE(rows[1].TimeZoneDisplayName, QStringLiteral("(+01:00) Europe/Berlin"));
        const auto countries = TimeZoneApi::GetCountriesList();
        // Three countries against two rows: the countries list does not leave out a country whose
        // zone has no data, so asking for that country's zones can give an empty list.
        QCOMPARE(countries.size(), 3);
        QCOMPARE(countries[0].CountryName, QStringLiteral("Denmark"));
        QCOMPARE(countries[1].CountryName, QStringLiteral("Germany"));
    }

    void missingTablesAreAnError()
    {
        QTemporaryDir empty;
        // The folder exists but holds neither table. Both calls must throw, so that missing data
        // is not taken for a world without zones.
        Platform::TimeZoneDatabase::SetDataFolderForTesting(empty.path());
        QVERIFY_THROWS_EXCEPTION(Platform::IoError, TimeZoneApi::GetTimeZonesForCountry(QString(), false));
        QVERIFY_THROWS_EXCEPTION(Platform::IoError, TimeZoneApi::GetCountriesList());
    }
};

// No window or QML is used here, so the test runs without a GUI application or a display.
QTEST_GUILESS_MAIN(tst_TimeZones)
#include "tst_TimeZones.moc"
