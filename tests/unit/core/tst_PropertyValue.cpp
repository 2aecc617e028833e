// The stored form of settings values: every value written reads back equal, and any other stored
// text or type number fails as FormatError (never another error, never a read out of range).
// Uses the platform layer only, so it also builds on its own with a sanitizer.
#include "Platform/AppData.h"
#include "Platform/Errors.h"
#include "Platform/LocalSettings.h"
#include "Platform/PropertyValue.h"
#include "StoredValues.h"

#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <limits>

using namespace Platform;
using TestSupport::DamagedValue;

// Each stored value is a type number plus a text, and the tests drive that pair through two
// routes: straight through Serialize and Deserialize, and through the settings table. Good values
// must come back equal by both routes. Damaged or arbitrary pairs go through readOutcome, which
// turns the result into a word to compare, or are written raw into the table and looked up. The
// table's folder is redirected once before the first test and released after the last.
Q_DECLARE_METATYPE(TestSupport::DamagedValue)

namespace {
// The names here must stay in step with kTargets, which tells the damage generator which member to
// spoil. The nested composite "c" is not a target, so it stays whole unless the outer text is
// damaged.
CompositeValue sample()
{
    CompositeValue inner;
    inner.Insert("n", PropertyValue::FromInt32(-7));
    CompositeValue c;
    c.Insert("i", PropertyValue::FromInt32(5));
    c.Insert("b", PropertyValue::FromBoolean(true));
    c.Insert("d", PropertyValue::FromDouble(0.25));
    c.Insert("s", PropertyValue::FromString("Tom \"&\" <Jerry>\n"));
    c.Insert("e", PropertyValue::FromString("Weekly"));
    c.Insert("c", PropertyValue::FromComposite(inner));
    return c;
}
const TestSupport::DamageTargets kTargets{"i", "b", "d", "s", "e"};

// What reading the stored form answers: the value, or the kind of failure.
QString readOutcome(qint64 type, const QString& text)
{
    try {
        // As the settings table hands it over: a number beyond int stays out of range.
        const bool inInt = type >= std::numeric_limits<int>::min() && type <= std::numeric_limits<int>::max();
        // A plain cast would keep only the low 32 bits: 1 << 40 would become 0, which lies among
        // the known type numbers. Mapping it to the smallest int keeps it unknown.
        PropertyValue::Deserialize(PropertyValue::Type(inInt ? int(type) : std::numeric_limits<int>::min()), text);
        return "value";
    } catch (const FormatError&) {
        // Only this word counts as a proper failure; the catch below reports other standard
        // exceptions with their message, so a failed comparison shows what was thrown.
        return "FormatError";
    } catch (const std::exception& e) {
        return QString("other: ") + e.what();
    }
}
} // namespace

class TestPropertyValue : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // Runs before any test touches LocalSettings, so the root is already the temporary folder by
    // then.
    void initTestCase() { AppData::SetRootFolderForTesting(m_dir.path()); }
    void cleanupTestCase() { AppData::SetRootFolderForTesting(QString()); }

    void writtenValuesReadBack_data()
    {
        QTest::addColumn<PropertyValue>("value");
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("0") << PropertyValue::FromDouble(0.0);
        // -0.0 == 0.0 holds, so the equality check alone could miss a lost sign; the signbit
        // comparison in the test covers this row.
        QTest::newRow("-0") << PropertyValue::FromDouble(-0.0);
        QTest::newRow("1e308") << PropertyValue::FromDouble(1e308);
        // The smallest positive double: rounding on the way to text and back could turn it into 0.
        QTest::newRow("smallest") << PropertyValue::FromDouble(5e-324);
        QTest::newRow("inf") << PropertyValue::FromDouble(inf);
        QTest::newRow("-inf") << PropertyValue::FromDouble(-inf);
        QTest::newRow("nan") << PropertyValue::FromDouble(std::numeric_limits<double>::quiet_NaN());
        QTest::newRow("int32 min") << PropertyValue::FromInt32(std::numeric_limits<qint32>::min());
        // 4294967295 does not fit a signed 32-bit number, so it must not pass through one.
        QTest::newRow("uint32 max") << PropertyValue::FromUInt32(std::numeric_limits<quint32>::max());
        QTest::newRow("int64 min") << PropertyValue::FromInt64(std::numeric_limits<qint64>::min());
        QTest::newRow("false") << PropertyValue::FromBoolean(false);
        QTest::newRow("empty text") << PropertyValue::FromString("");
        // On this date Central European clocks jump from 02:00 to 03:00, so 02:30 exists in UTC
        // but not there as local time. The 5 ms show whether fractions of a second survive.
        QTest::newRow("date") << PropertyValue::FromDateTime(QDateTime(QDate(2026, 3, 29), QTime(2, 30, 0, 5), Qt::UTC));
        QTest::newRow("composite") << PropertyValue::FromComposite(sample());
        // JSON has no literal for infinity, so numbers nested in a composite need their own row
        // beside the top-level ones.
        CompositeValue numbers;
        numbers.Insert("inf", PropertyValue::FromDouble(inf));
        numbers.Insert("-0", PropertyValue::FromDouble(-0.0));
        QTest::newRow("composite of non-finite numbers") << PropertyValue::FromComposite(numbers);
    }
    void writtenValuesReadBack()
    {
        QFETCH(PropertyValue, value);
        const PropertyValue back = PropertyValue::Deserialize(value.GetType(), value.Serialize());
        QCOMPARE(back, value);
        QCOMPARE(back.ToString(), value.ToString());
        if (value.GetType() == PropertyValue::Type::Double)
            QCOMPARE(std::signbit(back.GetDouble()), std::signbit(value.GetDouble()));
        // Through the settings database as well.
        LocalSettings::Current().Insert("v", value);
        QCOMPARE(*LocalSettings::Current().Lookup("v"), value);
        // The text form parses back to the number it shows.
        if (value.GetType() == PropertyValue::Type::Double) {
            // The parsed number is wrapped again before comparing, so NaN goes through
            // PropertyValue's equality; with plain == it would differ from itself.
            const auto d = PropertyValue::ParseDoubleText(value.ToString());
            QVERIFY(d);
            QCOMPARE(PropertyValue::FromDouble(*d), value);
        }
    }

    void damagedStoredFormsFailAsFormatError_data()
    {
        QTest::addColumn<DamagedValue>("damage");
        for (const DamagedValue& d : TestSupport::DamagedComposites(sample(), kTargets)) QTest::newRow(qPrintable(d.Name)) << d;
    }
    void damagedStoredFormsFailAsFormatError()
    {
        QFETCH(DamagedValue, damage);
        // These two damages leave a well-formed composite, so readOutcome would answer "value" and
        // the comparison below would fail.
        if (damage.Name == "missing member" || damage.Name == "unknown enum text")
            QSKIP("a readable composite: only its reader can tell");
        QCOMPARE(readOutcome(damage.Type, damage.Text), QString("FormatError"));
        // Written as a raw type and text, since Insert takes a PropertyValue and damaged text
        // cannot become one.
        TestSupport::StoreRaw("bad", damage.Type, damage.Text);
        QVERIFY_THROWS_EXCEPTION(FormatError, LocalSettings::Current().Lookup("bad"));
        // The stored form itself still reads, untouched.
        const auto raw = LocalSettings::Current().LookupStored("bad");
        // LookupStored hands back the row without interpreting it; the failure comes only when
        // Value() is asked for.
        QVERIFY(raw);
        QCOMPARE(raw->Text, damage.Text);
        QVERIFY_THROWS_EXCEPTION(FormatError, raw->Value());
    }

    // Every type number (known or not) with texts of every kind: a value or FormatError.
    void anyTypeAndTextReadsOrFails()
    {
        // The bracketed texts cover a full name, type and text entry, an unknown type 9, an entry
        // cut short, a null entry and an unknown type 42 one level down. The last text exceeds 64
        // bits.
        const QStringList texts{"", "1", "0", "-1", "x", "1.5", "NaN", "Infinity", "2026-03-29T02:30:00", "[]", "{}", "[[\"a\",6,\"b\"]]",
                                "[[\"a\",9,\"b\"]]", "[[\"a\",6]]", "[null]", "[[\"a\",8,\"[[\\\"b\\\",42,\\\"c\\\"]]\"]]", "99999999999999999999"};
        // Goes past both ends of the known range 0 to 8: 16 types with 17 texts make 272 pairs.
        for (qint64 type = -3; type <= 12; ++type) {
            for (const QString& t : texts) {
                const QString outcome = readOutcome(type, t);
                QVERIFY2(outcome == "value" || outcome == "FormatError", qPrintable(QString("%1 %2: %3").arg(type).arg(t, outcome)));
                if (type < 0 || type > 8) QCOMPARE(outcome, QString("FormatError"));
            }
        }
        // 1 << 31 is one more than the largest int, and both 40-bit numbers have 32 zero low bits,
        // so a narrowed type number would show up here as a readable 0.
        for (const qint64 type : {qint64(9), qint64(255), qint64(1) << 31, qint64(1) << 40, -(qint64(1) << 40)}) {
            TestSupport::StoreRaw("t", type, "1");
            QVERIFY_THROWS_EXCEPTION(FormatError, LocalSettings::Current().Lookup("t"));
        }
    }
};

// No window or painting is involved, so a core application is enough and no display is needed.
QTEST_GUILESS_MAIN(TestPropertyValue)
#include "tst_PropertyValue.moc"
