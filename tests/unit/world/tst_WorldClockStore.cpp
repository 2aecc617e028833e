// The world-clock store: the three default clocks, ids, create/update/delete, a damaged record
// hiding only itself, a clock without a currency, other records' keys, the notifying display
// texts and the JSON form.
#include "AlarmOps/Models/WorldClock.h"
#include "AlarmOps/Ops/WorldClockOps.h"
#include "Platform/Errors.h"
#include "Platform/LocalSettings.h"
#include "Platform/PropertyValue.h"
#include "TestSupport.h"

#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QtTest>
#include <deque>

using AlarmOps::Models::WorldClock;
using AlarmOps::Ops::WorldClockOps;
using Platform::CompositeValue;
using Platform::PropertyValue;

// Lets a PropertyValue travel through QVariant, which is how Qt Test stores the cells of a data
// column.
Q_DECLARE_METATYPE(Platform::PropertyValue)

namespace {
Platform::LocalSettings& settings() { return Platform::LocalSettings::Current(); }

CompositeValue composite(std::initializer_list<std::pair<const char*, PropertyValue>> entries)
{
    CompositeValue c;
    for (const auto& [k, v] : entries) c.Insert(QString::fromLatin1(k), v);
    return c;
}

PropertyValue text(const char* s) { return PropertyValue::FromString(QString::fromLatin1(s)); }

// Joins the four stored texts so that one comparison covers them. The id is left out because it is
// random.
QString describe(const WorldClock& c) { return c.CityName + '|' + c.TimeZoneId + '|' + c.CountryCode + '|' + c.CurrencyCode; }

// New ids drawn from a fixed sequence for one test.
class ScopedDraws {
public:
    // The sequence is shared with the callback through a pointer, so Left() sees what has been
    // drawn even if the callback was copied.
    explicit ScopedDraws(std::deque<double> draws) : m_draws(std::make_shared<std::deque<double>>(std::move(draws)))
    {
        WorldClockOps::SetRandomSourceForTesting([d = m_draws] {
            // Taking from an empty deque is undefined behaviour, so a test must supply a number
            // for each draw, repeats after a collision included.
            const double r = d->front();
            d->pop_front();
            return r;
        });
    }
    // Puts an empty source in place, so that later tests no longer draw from this sequence.
    ~ScopedDraws() { WorldClockOps::SetRandomSourceForTesting({}); }
    qsizetype Left() const { return qsizetype(m_draws->size()); }
private:
    std::shared_ptr<std::deque<double>> m_draws;
};
} // namespace

class tst_WorldClockStore : public QObject {
    Q_OBJECT
private slots:
    void defaultClocks()
    {
        // Gives the test a store of its own. It is declared first so that it outlives whatever the
        // test creates after it.
        TestSupport::TempDataDir dir;
        // Reading an empty store does not create the default clocks; that takes the explicit call
        // below.
        QVERIFY(WorldClockOps::GetAllClocks().empty());
        WorldClockOps::CreateDefaultClocks();
        const auto clocks = WorldClockOps::GetAllClocks();
        QCOMPARE(clocks.size(), size_t(3));
        // The ids are random and the order of the clocks is not something to rely on, so they are
        // compared as sets.
        QSet<QString> shown, ids;
        for (const auto& c : clocks) {
            shown.insert(describe(*c));
            ids.insert(c->ClockId);
            // Allows 0 to 99999999 without leading zeros: either 0 alone, or a first digit from 1
            // to 9 and up to seven more.
            QVERIFY2(QRegularExpression(QStringLiteral("^(0|[1-9][0-9]{0,7})$")).match(c->ClockId).hasMatch(), qPrintable(c->ClockId));
            QVERIFY(settings().HasKey(QStringLiteral("WC") + c->ClockId));
            // These are display values that are not part of the stored record, so a clock fresh
            // from the store has none.
            QVERIFY(c->Temperature.isNull() && c->CurrentTime().isNull() && c->CurrencyExchange().isNull());
        }
        QCOMPARE(ids.size(), 3);
        QCOMPARE(shown, (QSet<QString>{"NEW YORK|America/New_York|US|USD", "LONDON|Europe/London|GB|GBP",
                                       "TOKYO|Asia/Tokyo|JP|JPY"}));
    }

    void idsAreFloorsAndCollisionsDrawAgain()
    {
        TestSupport::TempDataDir dir;
        // An id is the draw times 100,000,000, rounded down. The first draw gives 12345678.9 and
        // so 12345678, the second 12345678.1 and the same id, the third 99999999.999 and so
        // 99999999, and the last gives 0.
        ScopedDraws draws({0.123456789, 0.123456781, 0.99999999999, 0.0});
        WorldClock a, b, c;
        a.CityName = b.CityName = c.CityName = "X";
        a.TimeZoneId = b.TimeZoneId = c.TimeZoneId = "Asia/Tokyo";
        // The new id is written back into the clock that was passed in.
        WorldClockOps::CreateClock(a);
        QCOMPARE(a.ClockId, QStringLiteral("12345678"));
        WorldClockOps::CreateClock(b);   // 12345678 again: taken, drawn again
        QCOMPARE(b.ClockId, QStringLiteral("99999999"));
        WorldClockOps::CreateClock(c);
        QCOMPARE(c.ClockId, QStringLiteral("0"));
        // Three clocks used up four draws, which shows that the collision cost exactly one more.
        QCOMPARE(draws.Left(), 0);
        QVERIFY(settings().HasKey(QStringLiteral("WC99999999")));
    }

    void updateKeepsTheKeyAndDeleteRemovesIt()
    {
        TestSupport::TempDataDir dir;
        WorldClock clock;
        clock.CityName = "PARIS";
        clock.TimeZoneId = "Europe/Paris";
        clock.CountryCode = "FR";
        clock.CurrencyCode = "EUR";
        WorldClockOps::CreateClock(clock);
        const QString id = clock.ClockId;
        clock.CityName = "LYON";
        WorldClockOps::UpdateClock(clock);
        // Updating a second time with nothing changed must not add a record under another key.
        WorldClockOps::UpdateClock(clock);
        QCOMPARE(settings().KeysWithPrefix(QStringLiteral("WC")), QStringList{QStringLiteral("WC") + id});
        const auto stored = WorldClockOps::GetClockById(id);
        QCOMPARE(stored->ClockId, id);
        QCOMPARE(describe(*stored), QStringLiteral("LYON|Europe/Paris|FR|EUR"));
        // Only these five entries are saved, in this order; temperature and display texts stay out
        // of the record.
        QCOMPARE(settings().At(QStringLiteral("WC") + id).GetComposite().Keys(),
                 (QStringList{"ClockId", "TimeZoneId", "CityName", "CountryCode", "CurrencyCode"}));
        WorldClockOps::DeleteClock(clock);
        WorldClockOps::DeleteClock(clock);   // not stored any more: nothing happens
        QVERIFY(WorldClockOps::GetAllClocks().empty());
        // An id that is not stored raises this error, while a stored but damaged record raises a
        // format error.
        QVERIFY_THROWS_EXCEPTION(Platform::NotFoundError, WorldClockOps::GetClockById(id));
    }

    // The clock dialog saves a clock whose country has no currency of its own with a null code.
    void clockWithoutCurrencyStaysReadable()
    {
        TestSupport::TempDataDir dir;
        WorldClock clock;
        clock.CityName = "MCMURDO";
        clock.TimeZoneId = "Antarctica/McMurdo";
        clock.CountryCode = "AQ";
        WorldClockOps::CreateClock(clock);
        // The default clocks are added as neighbours, so the count of four also shows that the
        // clock without a currency hides none of them.
        WorldClockOps::CreateDefaultClocks();
        const auto clocks = WorldClockOps::GetAllClocks();
        QCOMPARE(clocks.size(), size_t(4));
        const auto stored = WorldClockOps::GetClockById(clock.ClockId);
        QCOMPARE(stored->CountryCode, QStringLiteral("AQ"));
        // Must come back as null and not as an empty text, since null is how a missing currency is
        // told.
        QVERIFY(stored->CurrencyCode.isNull());
    }

    void damagedRecordHidesOnlyItself_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<PropertyValue>("value");
        // Four kinds of damage: a plain text in place of a record, a missing zone, a missing id,
        // and an entry of the wrong type. The keys differ, so a warning already given for one row
        // cannot silence the next.
        QTest::newRow("not a composite") << "WC11" << text("NEW YORK");
        QTest::newRow("no zone") << "WC12" << PropertyValue::FromComposite(composite({{"ClockId", text("12")}, {"CityName", text("X")}}));
        QTest::newRow("no id") << "WC13" << PropertyValue::FromComposite(composite({{"TimeZoneId", text("Asia/Tokyo")}, {"CityName", text("X")}}));
        QTest::newRow("city is a composite")
            << "WC14"
            << PropertyValue::FromComposite(composite({{"ClockId", text("14")},
                                                       {"TimeZoneId", text("Asia/Tokyo")},
                                                       {"CityName", PropertyValue::FromComposite(composite({{"a", text("b")}}))}}));
    }
    void damagedRecordHidesOnlyItself()
    {
        QFETCH(QString, key);
        QFETCH(PropertyValue, value);
        TestSupport::TempDataDir dir;
        WorldClockOps::CreateDefaultClocks();
        // Written straight into the settings, past the clock functions, to get a broken record
        // into the store.
        settings().Insert(key, value);
        // Has to be set before the call. It also demands the message: if the warning does not
        // come, the test fails.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("world clock %1 is left out").arg(key)));
        QCOMPARE(WorldClockOps::GetAllClocks().size(), size_t(3));
        // From here to the end of the row the same warning is a failure, so the second read must
        // stay quiet.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("left out")));
        QCOMPARE(WorldClockOps::GetAllClocks().size(), size_t(3));   // told once only
        // Cutting off the two letters of the prefix turns WC11 into the id 11. Asked for by id,
        // the damaged record raises an error instead of being passed over.
        QVERIFY_THROWS_EXCEPTION(Platform::FormatError, WorldClockOps::GetClockById(key.mid(2)));
    }

    // Ids are read from the entry, so a clock with a zone this machine does not know is kept as it is.
    void storedZoneIsKeptAsWritten()
    {
        TestSupport::TempDataDir dir;
        WorldClock clock;
        clock.CityName = "OLD";
        clock.TimeZoneId = "US/Pacific-New";
        WorldClockOps::CreateClock(clock);
        QCOMPARE(WorldClockOps::GetAllClocks().front()->TimeZoneId, QStringLiteral("US/Pacific-New"));
    }

    void otherRecordsAreNotClocks()
    {
        TestSupport::TempDataDir dir;
        // None of these starts with WC. WorldClocksData comes closest, but its second letter is a
        // lower-case o, so a looser prefix test would take it for a clock.
        for (const char* key : {"RK1", "SZ1", "RDSTSK5000", "RPLSK1", "LocalPrefs", "WorldClocksData", "WorldClocksLastUpdated"})
            settings().Insert(QString::fromLatin1(key), text("x"));
        QVERIFY(WorldClockOps::GetAllClocks().empty());
    }

    void displayTextsNotifyEveryAssignment()
    {
        WorldClock clock;
        QSignalSpy spy(&clock, &WorldClock::PropertyChanged);
        clock.SetCurrentTime("10:00");
        clock.SetCurrentTime("10:00");
        clock.SetCurrencyExchange("-NA-");
        // Setting 10:00 twice counts twice: the setter does not skip an unchanged value, so
        // listeners may be told without a real change.
        QCOMPARE(spy.size(), 3);
        QCOMPARE(spy[0][0].toString(), QStringLiteral("CurrentTime"));
        QCOMPARE(spy[1][0].toString(), QStringLiteral("CurrentTime"));
        QCOMPARE(spy[2][0].toString(), QStringLiteral("CurrencyExchange"));
        // The signal names the property CurrentTime, while the Qt property itself is spelled
        // currentTime.
        QCOMPARE(clock.property("currentTime").toString(), QStringLiteral("10:00"));
    }

    void jsonFormKeepsMemberOrderAndNulls()
    {
        WorldClock clock;
        clock.ClockId = "7";
        clock.CityName = "SÃO \"PAULO\"";
        clock.TimeZoneId = "America/Sao_Paulo";
        clock.CountryCode = "BR";
        clock.Temperature = "75";
        clock.SetCurrencyExchange("-NA-");
        const QString json = WorldClock::ToJson({&clock});
        // The text is compared whole, so member order matters. Values that were not set appear as
        // null instead of being left out, quotes are escaped and Ã stays as it is.
        QCOMPARE(json, QStringLiteral("[{\"ClockId\":\"7\",\"CityName\":\"SÃO \\\"PAULO\\\"\",\"TimeZoneId\":\"America/Sao_Paulo\","
                                      "\"CountryCode\":\"BR\",\"CurrencyCode\":null,\"Temperature\":\"75\",\"CurrentTime\":null,"
                                      "\"CurrentDate\":null,\"WeatherIconCode\":null,\"DisplayTemperature\":null,"
                                      "\"CurrencyExchange\":\"-NA-\"}]"));
        const auto back = WorldClock::FromJson(json);
        QCOMPARE(back.size(), size_t(1));
        QCOMPARE(back[0]->CityName, clock.CityName);
        // Null survives the way there and back and does not turn into an empty text.
        QVERIFY(back[0]->CurrencyCode.isNull());
        QCOMPARE(back[0]->Temperature, QStringLiteral("75"));
        QCOMPARE(back[0]->CurrencyExchange(), QStringLiteral("-NA-"));
        QCOMPARE(WorldClock::ToJson({}), QStringLiteral("[]"));
    }

    void jsonFormRejectsOtherShapes_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("object") << "{}";
        QTest::newRow("not json") << "[{";
        QTest::newRow("item not an object") << "[1]";
        // A number is not quietly turned into text, although 5 would make a valid id.
        QTest::newRow("member not a string") << "[{\"ClockId\":5}]";
    }
    void jsonFormRejectsOtherShapes()
    {
        QFETCH(QString, json);
        QVERIFY_THROWS_EXCEPTION(Platform::FormatError, WorldClock::FromJson(json));
    }
};

// The store needs no window system, so a plain core application is enough.
QTEST_GUILESS_MAIN(tst_WorldClockStore)
#include "tst_WorldClockStore.moc"
