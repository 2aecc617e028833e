/*
 * Writes typed values under string keys into the settings database and checks what comes back.
 * Tests that touch the store first create a temporary data directory, which has to exist before
 * LocalSettings::Current() is used so that they start from an empty database. A property value
 * carries its kind along with its content, and both must survive storage. Composites are small
 * keyed collections that are stored as one value.
 */
#include "Platform/AppData.h"
#include "Platform/Errors.h"
#include "Platform/LocalSettings.h"
#include "TestSupport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

using namespace Platform;

class TestLocalSettings : public QObject {
    Q_OBJECT
private slots:
    void typedValuesRoundTrip_data()
    {
        // The number is an index into the array of the test below, so rows and array must keep the
        // same order.
        QTest::addColumn<int>("kind");
        QTest::newRow("bool") << 0;
        QTest::newRow("int32") << 1;
        QTest::newRow("uint32") << 2;
        QTest::newRow("int64") << 3;
        QTest::newRow("double") << 4;
        QTest::newRow("string") << 5;
        QTest::newRow("datetime") << 6;
        QTest::newRow("composite") << 7;
    }
    void typedValuesRoundTrip()
    {
        QFETCH(int, kind);
        TestSupport::TempDataDir dir;
        CompositeValue c;
        c.Insert("z", PropertyValue::FromInt32(1));
        c.Insert("a", PropertyValue::FromString("x & y"));
        // The values sit where a wrong kind would show: 4000000000 does not fit a signed 32-bit
        // integer, 1 << 40 needs 64 bits, and the text is not ASCII. The date-time is one that
        // Central European clocks skip for daylight saving.
        const PropertyValue values[] = {
            PropertyValue::FromBoolean(true), PropertyValue::FromInt32(-7), PropertyValue::FromUInt32(4000000000u),
            PropertyValue::FromInt64(1LL << 40), PropertyValue::FromDouble(0.6), PropertyValue::FromString("héllo"),
            PropertyValue::FromDateTime(QDateTime(QDate(2026, 3, 29), QTime(2, 30, 5))), PropertyValue::FromComposite(c)};
        LocalSettings::Current().Insert("k", values[kind]);
        LocalSettings::CloseForTesting();   // read back through a new connection
        const auto back = LocalSettings::Current().Lookup("k");
        QVERIFY(back.has_value());
        QCOMPARE(back->GetType(), values[kind].GetType());
        QVERIFY(*back == values[kind]);
    }

    void compositeKeepsInsertionOrderAndReplacesAsOne()
    {
        TestSupport::TempDataDir dir;
        CompositeValue c;
        // The order b, a, c is neither ascending nor descending, so sorting on the way through
        // would be noticed.
        c.Insert("b", PropertyValue::FromInt32(1));
        c.Insert("a", PropertyValue::FromInt32(2));
        c.Insert("c", PropertyValue::FromInt32(3));
        LocalSettings::Current().Insert("Comp", PropertyValue::FromComposite(c));
        QCOMPARE(LocalSettings::Current().At("Comp").GetComposite().Keys(), QStringList({"b", "a", "c"}));
        CompositeValue d;
        d.Insert("x", PropertyValue::FromInt32(9));
        // Storing a composite under a used key drops the old entries; b, a and c are not merged
        // with x.
        LocalSettings::Current().Insert("Comp", PropertyValue::FromComposite(d));
        QCOMPARE(LocalSettings::Current().At("Comp").GetComposite().Keys(), QStringList({"x"}));
    }

    // A null string and a default-made PropertyValue both count as empty. Inserting one deletes
    // the key, in the store as well as inside a composite.
    void emptyValueRemovesKey()
    {
        TestSupport::TempDataDir dir;
        auto& s = LocalSettings::Current();
        s.Insert("k", PropertyValue::FromString("v"));
        QVERIFY(s.HasKey("k"));
        s.Insert("k", PropertyValue::FromString(QString()));
        QVERIFY(!s.HasKey("k"));
        CompositeValue c;
        c.Insert("n", PropertyValue::FromString("x"));
        c.Insert("n", PropertyValue());
        QVERIFY(!c.HasKey("n"));
    }

    // Order is by character, not by number or ignoring case: "RK10" comes before "RK2" because '1'
    // is less than '2', and lower-case "a" follows the capitals.
    void keysAreListedInAscendingOrder()
    {
        TestSupport::TempDataDir dir;
        auto& s = LocalSettings::Current();
        for (const char* k : {"SZ1", "RK2", "RK10", "LocalPrefs", "a"}) s.Insert(k, PropertyValue::FromBoolean(true));
        QCOMPARE(s.Keys(), QStringList({"LocalPrefs", "RK10", "RK2", "SZ1", "a"}));
        QCOMPARE(s.KeysWithPrefix("RK"), QStringList({"RK10", "RK2"}));
        s.Clear();
        QCOMPARE(s.Size(), 0);
    }

    // Dates are written month first with a 24-hour time: 2 January 2026 gives 01/02/2026.
    void textForms()
    {
        QCOMPARE(PropertyValue::FromBoolean(true).ToString(), QString("True"));
        QCOMPARE(PropertyValue::FromInt32(1).ToString(), QString("1"));
        QCOMPARE(PropertyValue::FromDouble(0.9).ToString(), QString("0.9"));
        QCOMPARE(PropertyValue::FromDateTime(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))).ToString(), QString("01/02/2026 03:04:05"));
    }

    // A negative Int32 is refused as unsigned and does not wrap round. Text read as a double is
    // the exception: it is parsed, and fails with FormatError when it is no number.
    void strictAccessorsRefuseOtherKinds()
    {
        QVERIFY_THROWS_EXCEPTION(InvalidCastError, PropertyValue::FromString("1").GetBoolean());
        QVERIFY_THROWS_EXCEPTION(InvalidCastError, PropertyValue::FromInt32(-1).GetUInt32());
        QVERIFY_THROWS_EXCEPTION(FormatError, PropertyValue::FromString("abc").GetDouble());
        QCOMPARE(PropertyValue::FromString("2.5").GetDouble(), 2.5);
    }

    void anotherProcessSeesWritesAtOnce()
    {
        TestSupport::TempDataDir dir;
        auto& s = LocalSettings::Current();
        // The row must exist already, because the UPDATE below changes only existing rows.
        s.Insert("k", PropertyValue::FromInt32(1));
        // Another connection (as the agent would hold) writes; we see it on the next read.
        const QString sqlite3 = QStandardPaths::findExecutable("sqlite3");
        if (sqlite3.isEmpty()) QSKIP("the sqlite3 program is not installed (scripts/install-deps installs it)");
        QProcess p;
        p.start(sqlite3, {AppData::SettingsDatabasePath(), "UPDATE settings SET value='2' WHERE key='k'"});
        QVERIFY2(p.waitForFinished(10000), qPrintable(p.errorString()));
        // Rules out a failed command, which would otherwise look like a stale read.
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, p.readAllStandardError().constData());
        // The store was open all along, so a copy kept in memory would still give 1.
        QCOMPARE(s.At("k").GetInt32(), 2);
    }
};

QTEST_GUILESS_MAIN(TestLocalSettings)
#include "tst_LocalSettings.moc"
