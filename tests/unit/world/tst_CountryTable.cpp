// The country and currency table: the shipped file covers every country that has zones and keeps
// its format; reading rules on small tables (order, first match, exact codes, malformed lines).
#include "Helpers/CsvOps.h"
#include "Platform/Errors.h"
#include "Platform/TimeZoneDatabase.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using Helpers::CountryCurrencyCode;
using Helpers::CsvOps;

namespace {
// Points the installed folder at a temporary one holding the given table, for one test.
class ScopedTable {
public:
    // With write set to false the folders are made but the table is not, which gives the
    // missing-file case.
    explicit ScopedTable(const QByteArray& content, bool write = true)
        : m_saved(qgetenv("VELMORA_ASSETS_DIR"))
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("Assets/Data"));
        if (write) {
            // The file is local to this block, so it is closed and its content on disk before a
            // test reads it.
            QFile f(m_dir.path() + QStringLiteral("/Assets/Data/CountryCurrencyCodeMap.csv"));
            if (f.open(QIODevice::WriteOnly)) f.write(content);
        }
        // The variable names the Assets folder itself; the table is looked for in Data below it.
        // It holds for the whole process, so it applies until the destructor runs.
        qputenv("VELMORA_ASSETS_DIR", (m_dir.path() + QStringLiteral("/Assets")).toUtf8());
    }
    // The body runs before the members are destroyed, so the variable points back to the old
    // folder before the temporary one is deleted.
    ~ScopedTable() { qputenv("VELMORA_ASSETS_DIR", m_saved); }
private:
    QTemporaryDir m_dir;
    // The value found on construction, put back by the destructor.
    QByteArray m_saved;
};

// Reads the variable at each call, so it gives the shipped file only while no ScopedTable is
// alive.
QString shippedPath() { return qEnvironmentVariable("VELMORA_ASSETS_DIR") + QStringLiteral("/Data/CountryCurrencyCodeMap.csv"); }
} // namespace

// The tests named shipped read the table in the folder the run was started with; the others put a
// small one in its place through a ScopedTable. This needs CsvOps to look at the file anew on each
// call, since a table kept from an earlier test would give the wrong rows.
class tst_CountryTable : public QObject {
    Q_OBJECT
private slots:
    void shippedTableHasEveryZoneCountry()
    {
        const QList<CountryCurrencyCode> rows = CsvOps::GetAllCountryCurrencyCodes();
        QSet<QString> codes;
        for (const CountryCurrencyCode& r : rows) {
            // Checked before the insert, so a country listed twice fails and the message names its
            // code.
            QVERIFY2(!codes.contains(r.CountryCode), qPrintable(r.CountryCode));
            codes.insert(r.CountryCode);
            QVERIFY2(QRegularExpression(QStringLiteral("^[A-Z]{2}$")).match(r.CountryCode).hasMatch(), qPrintable(r.CountryCode));
            // The group is optional: a currency code has three capitals or is empty, for a country
            // without a currency.
            QVERIFY2(QRegularExpression(QStringLiteral("^([A-Z]{3})?$")).match(r.CurrencyCode).hasMatch(), qPrintable(r.CountryCode));
            QVERIFY(!r.CountryName.isEmpty());
            // Currency name and code are given together or both left out.
            QCOMPARE(r.CurrencyName.isEmpty(), r.CurrencyCode.isEmpty());
        }
        // Checked in one direction only: each country with a zone needs a row, but a row whose
        // country has no zone is allowed.
        for (const Platform::ZoneLocation& l : Platform::TimeZoneDatabase::ZoneLocations())
            QVERIFY2(codes.contains(l.CountryCode), qPrintable(l.CountryCode + " (" + l.ZoneId + ") has no row"));
    }

    void shippedTableSamples_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("currency");
        QTest::newRow("US") << "US" << "USD";
        QTest::newRow("GB") << "GB" << "GBP";
        QTest::newRow("JP") << "JP" << "JPY";
        QTest::newRow("FR") << "FR" << "EUR";
        QTest::newRow("NP") << "NP" << "NPR";
        // The country is found but has no currency, so the result is empty and not null.
        QTest::newRow("Antarctica has none") << "AQ" << "";
    }
    void shippedTableSamples()
    {
        QFETCH(QString, country);
        QFETCH(QString, currency);
        const QString code = CsvOps::GetCurrencyCodeForCountry(country);
        // Null means that no row matched. QCOMPARE treats null and empty strings as equal, so
        // without this line a missing AQ row would pass.
        QVERIFY(!code.isNull());
        QCOMPARE(code, currency);
    }

    // CR LF between lines, none after the last, UTF-8 without a byte-order mark.
    void shippedFileFormat()
    {
        // Opened without text mode, so that the carriage returns reach the checks unchanged.
        QFile f(shippedPath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY(!bytes.endsWith('\n') && !bytes.endsWith('\r'));
        // Equal counts mean that no line feed stands without a carriage return before it; the next
        // line checks the reverse.
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
        QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));
        // Three commas make four fields, so names in the shipped file must not contain commas. The
        // carriage return left at the end of a split line does not affect the count.
        for (const QByteArray& line : bytes.split('\n'))
            QCOMPARE(line.count(','), 3);
    }

    void sortedByCountryName()
    {
        // The rows stand as b, a, c, so returning them in file order would fail.
        ScopedTable table("b,B1,Bee,BBB\r\na,A1,Ay,AAA\r\nc,C1,See,CCC");
        const auto rows = CsvOps::GetAllCountryCurrencyCodes();
        QCOMPARE(rows.size(), 3);
        // Compares the whole row and so fixes the field order: country name, country code,
        // currency name, currency code.
        QCOMPARE(rows[0], (CountryCurrencyCode{"a", "A1", "Ay", "AAA"}));
        QCOMPARE(rows[1].CountryName, QStringLiteral("b"));
        QCOMPARE(rows[2].CountryName, QStringLiteral("c"));
    }

    void extraFieldsIgnored()
    {
        ScopedTable table("a,A1,Ay,AAA,extra,more");
        QCOMPARE(CsvOps::GetAllCountryCurrencyCodes(), (QList<CountryCurrencyCode>{{"a", "A1", "Ay", "AAA"}}));
        QCOMPARE(CsvOps::GetCurrencyCodeForCountry("A1"), QStringLiteral("AAA"));
    }

    void lookupStopsAtTheMatch()
    {
        ScopedTable table("a,A1,Ay,AAA\r\nb,B1,Bee,BBB\r\nc,C1,See,CCC\r\nd,D1,Dee,DDD\r\nbroken");
        // B1 is found in the second line, so the broken last line is never reached.
        QCOMPARE(CsvOps::GetCurrencyCodeForCountry("B1"), QStringLiteral("BBB"));
        // ZZ matches nothing, so the search runs on to the broken line and fails there instead of
        // returning null.
        QVERIFY_THROWS_EXCEPTION(Platform::FormatError, CsvOps::GetCurrencyCodeForCountry("ZZ"));
        QVERIFY_THROWS_EXCEPTION(Platform::FormatError, CsvOps::GetAllCountryCurrencyCodes());
    }

    void noMatchIsNull()
    {
        ScopedTable table("a,A1,Ay,AAA\r\nb,B1,Bee,BBB");
        QVERIFY(CsvOps::GetCurrencyCodeForCountry("ZZ").isNull());
        QVERIFY(CsvOps::GetCurrencyCodeForCountry("b1").isNull());   // codes are compared exactly
    }

    void malformedTablesFail_data()
    {
        QTest::addColumn<QByteArray>("content");
        // The final line break counts as starting one more line, which is empty and lacks its
        // fields.
        QTest::newRow("line break after the last line") << QByteArray("a,A1,Ay,AAA\r\nb,B1,Bee,BBB\r\n");
        QTest::newRow("blank line") << QByteArray("a,A1,Ay,AAA\r\n\r\nb,B1,Bee,BBB");
        // One field short of four; too many are ignored, too few are an error.
        QTest::newRow("three fields") << QByteArray("a,A1,Ay");
    }
    void malformedTablesFail()
    {
        QFETCH(QByteArray, content);
        // Must stay a named local, so that the table is in place until the check below has read
        // it.
        ScopedTable table(content);
        QVERIFY_THROWS_EXCEPTION(Platform::FormatError, CsvOps::GetAllCountryCurrencyCodes());
    }

    void missingFileFails()
    {
        ScopedTable table({}, false);
        // A missing table has its own error type, so it is not taken for a malformed one or for a
        // country without a match.
        QVERIFY_THROWS_EXCEPTION(Platform::NotFoundError, CsvOps::GetAllCountryCurrencyCodes());
        QVERIFY_THROWS_EXCEPTION(Platform::NotFoundError, CsvOps::GetCurrencyCodeForCountry("US"));
    }
};

// No window is needed here, so the test runs without a display.
QTEST_GUILESS_MAIN(tst_CountryTable)
#include "tst_CountryTable.moc"
