/*
 * Pins down helpers that step through lists, format times and exchange rates, and turn picker
 * fields into dates. Most of it is table-driven: a slot ending in _data fills rows, and QtTest
 * runs the slot of the same name once for each row. Two pieces of process-wide state matter: the
 * default locale, which is set again before each run, and the clock, which tests that depend on
 * today's date replace with a manual one for their own scope. Bad input shows up in different
 * ways, as an exception, a false or a null string, and the tests fix which helper does which.
 */
#include "Helpers/DateTimeUtil.h"
#include "Helpers/ListManager.h"
#include "Helpers/Utility.h"
#include "Platform/Errors.h"
#include "TestSupport.h"

#include <QtTest>

using Helpers::CurrencyRate;
using Helpers::DateTimeUtil;
using Helpers::ListManager;
using Helpers::Utility;
using namespace std::chrono_literals;

namespace {
// A currency record shaped like the exchange-rate model.
struct FakeCurrency {
    // The rate test fills this struct by position as value, base code, target code, in the same
    // order as it fills CurrencyRate, so the order of the fields matters.
    QString TargetCurrencyValue;
    QString BaseCurrencyCode;
    QString TargetCurrencyCode;
};
} // namespace

class TestListAndFormat : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function and each data row. The Chinese and German tests below change
    // the default locale and leave it changed, so the other expectations, such as "PM" and the
    // decimal point, depend on this reset.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    // An absent item behaves like index -1: next gives the first element and previous the last. A
    // null item gives the first element in both directions. In a, b, a, c the item "a" resolves to
    // index 0, so the neighbours are "b" and, wrapping, "c"; index 2 would have given "c" and "b".
    void navigation_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("previous");
        const QStringList abc{"a", "b", "c"};
        QTest::newRow("middle") << abc << "b" << "c" << "a";
        QTest::newRow("last wraps forward") << abc << "c" << "a" << "b";
        QTest::newRow("first wraps back") << abc << "a" << "b" << "c";
        QTest::newRow("absent") << abc << "x" << "a" << "c";
        QTest::newRow("null") << abc << QString() << "a" << "a";
        QTest::newRow("duplicate uses first occurrence") << QStringList{"a", "b", "a", "c"} << "a" << "b" << "c";
        QTest::newRow("single element") << QStringList{"a"} << "a" << "a" << "a";
    }
    void navigation()
    {
        QFETCH(QStringList, list);
        QFETCH(QString, current);
        QFETCH(QString, next);
        QFETCH(QString, previous);
        QCOMPARE(ListManager::GetNextInList(list, current), next);
        QCOMPARE(ListManager::GetPreviousInList(list, current), previous);
        // The same rows run again over a std::vector, so both container types must follow the same
        // wrapping rules.
        const std::vector<QString> vec(list.begin(), list.end());
        QCOMPARE(ListManager::GetNextInList(vec, current), next);
        QCOMPARE(ListManager::GetPreviousInList(vec, current), previous);
    }

    // The three pointers hold equal numbers but are different objects. Comparing the numbers would
    // find "other" at index 0 and return b; getting a shows that it counts as absent. A null
    // pointer follows the null rule of the string lists: first element both ways.
    void navigationOfRecordsByIdentity()
    {
        auto a = std::make_shared<int>(1), b = std::make_shared<int>(1), other = std::make_shared<int>(1);
        const QList<std::shared_ptr<int>> list{a, b};
        QCOMPARE(ListManager::GetNextInList(list, a), b);
        QCOMPARE(ListManager::GetNextInList(list, other), a);
        QCOMPARE(ListManager::GetNextInList(list, std::shared_ptr<int>()), a);
        QCOMPARE(ListManager::GetPreviousInList(list, std::shared_ptr<int>()), a);
        QCOMPARE(ListManager::GetPreviousInList(list, a), b);
    }

    // There is no element to wrap to, so both directions throw instead of returning a default
    // value. The int list shows that this holds for element types that have no null.
    void emptyListFails()
    {
        QVERIFY_THROWS_EXCEPTION(Platform::ArgumentOutOfRangeError, ListManager::GetNextInList(QStringList(), QString("a")));
        QVERIFY_THROWS_EXCEPTION(Platform::ArgumentOutOfRangeError, ListManager::GetPreviousInList(std::vector<int>(), 1));
    }

    // The rows agree with comparing the index of the first occurrence with size minus one. Absent
    // from an empty list is -1 against -1, hence true; absent from one element is -1 against 0,
    // hence false. The duplicate is found at 0, not at 2, so it is not last.
    void isItemLast_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("last");
        QTest::newRow("last") << QStringList{"a", "b"} << "b" << true;
        QTest::newRow("first") << QStringList{"a", "b"} << "a" << false;
        QTest::newRow("absent, one element") << QStringList{"a"} << "x" << false;
        QTest::newRow("absent, empty list") << QStringList() << "x" << true;
        QTest::newRow("duplicate at the end") << QStringList{"a", "b", "a"} << "a" << false;
    }
    void isItemLast()
    {
        QFETCH(QStringList, list);
        QFETCH(QString, item);
        QFETCH(bool, last);
        QCOMPARE(ListManager::IsItemLastInList(list, item), last);
    }

    void randomizeIsAPermutation()
    {
        QList<int> list;
        // Puts each number from 0 to 49 in four times, so that a shuffle that loses or doubles an
        // equal element shows up once both lists are sorted. That the order changed is not
        // asserted, because a random shuffle may return the same order.
        for (int i = 0; i < 200; ++i) list << i % 50;
        const QList<int> shuffled = ListManager::RandomizeList(list);
        QCOMPARE(shuffled.size(), list.size());
        QList<int> a = list, b = shuffled;
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        QCOMPARE(a, b);
        QCOMPARE(list.first(), 0);   // the original is untouched
        QVERIFY(ListManager::RandomizeObservableCollection(QStringList()).isEmpty());
    }

    // In 12-hour form hour 0 is written as 12 AM and hour 12 as 12 PM. Hours are padded to two
    // digits in both forms.
    void hhmmTime_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<bool>("twelve");
        QTest::addColumn<QString>("expected");
        QTest::newRow("afternoon 12h") << QTime(14, 5) << true << "02:05 PM";
        QTest::newRow("afternoon 24h") << QTime(14, 5) << false << "14:05";
        QTest::newRow("midnight 12h") << QTime(0, 30) << true << "12:30 AM";
        QTest::newRow("noon 12h") << QTime(12, 0) << true << "12:00 PM";
        QTest::newRow("morning 24h") << QTime(7, 9) << false << "07:09";
    }
    void hhmmTime()
    {
        QFETCH(QTime, time);
        QFETCH(bool, twelve);
        QFETCH(QString, expected);
        QCOMPARE(Utility::ConvertDateTimeToHHMMTime(QDateTime(QDate(2026, 1, 1), time), twelve), expected);
    }

    void hhmmTimeUsesTheLocaleDesignator()
    {
        const QLocale locale(QLocale::Chinese, QLocale::China);
        QLocale::setDefault(locale);
        // The expected designator is asked from the locale and not spelled out, since its text
        // comes from Qt's locale data. This call also passes a bare QTime where the table test
        // passes a QDateTime.
        QCOMPARE(Utility::ConvertDateTimeToHHMMTime(QTime(14, 5), true), QStringLiteral("02:05 ") + locale.pmText());
    }

    // Rates keep at most three decimals, and an exact tie goes to the even digit: 0.9125 becomes
    // 0.912 and 0.9135 becomes 0.914. Neither has an exact binary form, so a change in how the
    // number is held can tip these rows. Reversing divides first: 1 / 0.91234 = 1.09608, shown as
    // 1.096. A zero rate reversed gives the infinity sign and does not throw.
    void exchangeRate_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "0.91234" << false << "1 USD = 0.912 EUR";
        QTest::newRow("reversed") << "0.91234" << true << "1 EUR = 1.096 USD";
        QTest::newRow("tie goes to even, down") << "0.9125" << false << "1 USD = 0.912 EUR";
        QTest::newRow("tie goes to even, up") << "0.9135" << false << "1 USD = 0.914 EUR";
        QTest::newRow("above the tie") << "0.91250001" << false << "1 USD = 0.913 EUR";
        QTest::newRow("carry") << "0.9996" << false << "1 USD = 1 EUR";
        QTest::newRow("no trailing zeros") << "1.5" << false << "1 USD = 1.5 EUR";
        QTest::newRow("whole") << "2" << false << "1 USD = 2 EUR";
        QTest::newRow("reversed whole") << "4" << true << "1 EUR = 0.25 USD";
        QTest::newRow("no group separator") << "1234.5678" << false << "1 USD = 1234.568 EUR";
        QTest::newRow("null counts as zero") << QString() << false << "1 USD = 0 EUR";
        QTest::newRow("zero reversed is infinite") << "0" << true << "1 EUR = \u221E USD";
    }
    void exchangeRate()
    {
        QFETCH(QString, value);
        QFETCH(bool, reverse);
        QFETCH(QString, expected);
        QCOMPARE(Utility::GetFormattedExchangeRate(CurrencyRate{value, "USD", "EUR"}, reverse), expected);
        // A record type unrelated to CurrencyRate must give the same text.
        QCOMPARE(Utility::GetFormattedExchangeRate(FakeCurrency{value, "USD", "EUR"}, reverse), expected);
    }

    // An empty string is refused although a null string counts as zero in the table above, so
    // callers must not swap one for the other.
    void exchangeRateFailsOnNonNumbers_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("empty") << "";
        QTest::newRow("text") << "abc";
        QTest::newRow("comma decimal") << "0,91";
    }
    void exchangeRateFailsOnNonNumbers()
    {
        QFETCH(QString, value);
        QVERIFY_THROWS_EXCEPTION(Platform::FormatError, Utility::GetFormattedExchangeRate(CurrencyRate{value, "USD", "EUR"}, false));
    }

    // Only the output follows the locale. The input is still read with a decimal point, which
    // German uses for grouping, and the result has a decimal comma but no group separator.
    void exchangeRateInCurrentLocale()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(Utility::GetFormattedExchangeRate(CurrencyRate{"1234.91234", "USD", "EUR"}, false),
                 QStringLiteral("1 USD = 1234,912 EUR"));
    }

    // The number is taken from after the equals sign, with at most one blank before it; a second
    // blank makes the text unreadable. A bare number without the equals sign is refused too.
    void trimmedExchangeRate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<QString>("expected");   // empty: fails
        QTest::newRow("usual") << "1 USD = 0.91234 EUR" << false << "1 USD = 0.912 EUR";
        QTest::newRow("reversed") << "1 USD = 0.91234 EUR" << true << "1 EUR = 1.096 USD";
        QTest::newRow("number after one blank") << "1 USD =0.5 EUR" << false << "1 USD = 0.5 EUR";
        QTest::newRow("two blanks leave no number") << "1 USD =  0.5 EUR" << false << "";
        QTest::newRow("no equals") << "0.91234" << false << "";
        QTest::newRow("no number") << "1 USD = EUR" << false << "";
    }
    void trimmedExchangeRate()
    {
        QFETCH(QString, text);
        QFETCH(bool, reverse);
        QFETCH(QString, expected);
        if (expected.isEmpty())
            QVERIFY_THROWS_EXCEPTION(Platform::FormatError, Utility::GetTrimmedExchangeRate("USD", "EUR", text, reverse));
        else
            QCOMPARE(Utility::GetTrimmedExchangeRate("USD", "EUR", text, reverse), expected);
    }

    // Two digits are a minimum width: 5 is padded to "05", while 123 passes through uncut. Both
    // classes offer the helper and are sampled here.
    void twoDigitTexts()
    {
        QCOMPARE(Utility::GetTwoDigitNumberString(5), QStringLiteral("05"));
        QCOMPARE(Utility::GetTwoDigitNumberString(0), QStringLiteral("00"));
        QCOMPARE(DateTimeUtil::GetTwoDigitNumberString(10), QStringLiteral("10"));
        QCOMPARE(DateTimeUtil::GetTwoDigitNumberString(123), QStringLiteral("123"));
    }

    // Whole days fall away: 26 h 3 min 4 s shows as 02:03:04. Fractions are cut and not rounded,
    // so 59999 ms stays at 59 seconds. 3725000 ms is 3600 + 120 + 5 seconds, hence 01:02:05.
    void durations_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("expected");
        QTest::newRow("days not shown") << qint64(((24 + 2) * 3600 + 3 * 60 + 4) * 1000LL) << "02:03:04";
        QTest::newRow("zero") << qint64(0) << "00:00:00";
        QTest::newRow("fraction dropped") << qint64(59999) << "00:00:59";
        QTest::newRow("an hour and more") << qint64(3725000) << "01:02:05";
    }
    void durations()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, expected);
        QCOMPARE(DateTimeUtil::GetHHMMSSFromTimeSpan(std::chrono::milliseconds(ms)), expected);
        // The same duration as a floating-point number of seconds, for example 59.999, must be cut
        // in the same way.
        QCOMPARE(DateTimeUtil::GetHHMMSSDurationFromSeconds(double(ms) / 1000.0), expected);
    }

    void timeSpansAndToday()
    {
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 5, 4), QTime(22, 10)));
        // Both the date and the 500 ms are dropped; only whole seconds since midnight remain.
        QCOMPARE(DateTimeUtil::ConvertDateTimeToTimeSpan(QDateTime(QDate(2020, 1, 1), QTime(6, 30, 15, 500))),
                 std::chrono::milliseconds(6h + 30min + 15s));
        // The date comes from the manual clock and the time from the span alone, so the clock's
        // own 22:10 leaves no trace.
        QCOMPARE(DateTimeUtil::ConvertTimeSpanToTodaysDateTime(7h + 5min + 9s), QDateTime(QDate(2026, 5, 4), QTime(7, 5, 9)));
    }

    // 12 AM maps to hour 0, while 12 PM stays 12; 2 PM becomes 14. The period is accepted in lower
    // case, but an hour of 13 is refused even with PM.
    void timeFromTexts_data()
    {
        QTest::addColumn<QString>("hour");
        QTest::addColumn<QString>("minute");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QTime>("expected");   // invalid: fails
        QTest::newRow("afternoon") << "2" << "05" << "PM" << QTime(14, 5);
        QTest::newRow("midnight") << "12" << "00" << "AM" << QTime(0, 0);
        QTest::newRow("noon") << "12" << "30" << "pm" << QTime(12, 30);
        QTest::newRow("hour 13 with PM") << "13" << "00" << "PM" << QTime();
        QTest::newRow("unknown period") << "1" << "00" << "XM" << QTime();
        QTest::newRow("not a number") << "x" << "00" << "AM" << QTime();
    }
    void timeFromTexts()
    {
        QFETCH(QString, hour);
        QFETCH(QString, minute);
        QFETCH(QString, period);
        QFETCH(QTime, expected);
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 5, 4), QTime(9, 0)));
        if (!expected.isValid()) {
            QVERIFY_THROWS_EXCEPTION(Platform::FormatError, DateTimeUtil::ConvertStringToDateTime(hour, minute, period));
            // The failing rows hold an invalid QTime, so they must not reach the comparison below.
            return;
        }
        QCOMPARE(DateTimeUtil::ConvertStringToDateTime(hour, minute, period), QDateTime(QDate(2026, 5, 4), expected));
    }

    // The arguments run day, month, year, hour, minute, second. Impossible values throw and do not
    // roll over: 29 February exists in 2024 but not in 2026, and hour 24 does not become midnight
    // of the next day. The error type differs from that of the text version above.
    void dateFromParts()
    {
        QCOMPARE(DateTimeUtil::ConvertStringToDateTime(29, 2, 2024, 23, 59, 59),
                 QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)));
        QVERIFY_THROWS_EXCEPTION(Platform::ArgumentOutOfRangeError, DateTimeUtil::ConvertStringToDateTime(29, 2, 2026, 0, 0, 0));
        QVERIFY_THROWS_EXCEPTION(Platform::ArgumentOutOfRangeError, DateTimeUtil::ConvertStringToDateTime(1, 1, 2026, 24, 0, 0));
    }

    // Impossible dates such as 31 April or month 13 give false here, where ConvertStringToDateTime
    // throws for them. The last argument of ValidateValuesAsDateTime adds the demand that the
    // moment is not later than now.
    void validators_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("hour");
        QTest::addColumn<bool>("future");
        QTest::addColumn<bool>("validNoCheck");
        QTest::addColumn<bool>("notLater");
        // now: 2026-05-04 12:00:00
        QTest::newRow("later today") << 4 << 5 << 13 << true << true << false;
        QTest::newRow("earlier today") << 4 << 5 << 11 << false << true << true;
        // The boundary belongs to the past: the current moment is not in the future and passes the
        // check against later times.
        QTest::newRow("exactly now") << 4 << 5 << 12 << false << true << true;
        QTest::newRow("invalid day") << 31 << 4 << 12 << false << false << false;
        QTest::newRow("invalid month") << 1 << 13 << 12 << false << false << false;
    }
    void validators()
    {
        QFETCH(int, day);
        QFETCH(int, month);
        QFETCH(int, hour);
        QFETCH(bool, future);
        QFETCH(bool, validNoCheck);
        QFETCH(bool, notLater);
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 5, 4), QTime(12, 0)));
        QCOMPARE(DateTimeUtil::ValidateValuesAsFutureDateTime(day, month, 2026, hour, 0, 0), future);
        QCOMPARE(DateTimeUtil::ValidateValuesAsDateTime(day, month, 2026, hour, 0, 0, false), validNoCheck);
        QCOMPARE(DateTimeUtil::ValidateValuesAsDateTime(day, month, 2026, hour, 0, 0, true), notLater);
    }

    void displayTexts()
    {
        // Days are not padded. An invalid QTime next to a valid date makes QDateTime use midnight,
        // so these are proper moments.
        QCOMPARE(DateTimeUtil::GetDateRangeDisplayString(QDateTime(QDate(2026, 3, 5), QTime()), QDateTime(QDate(2026, 3, 17), QTime())),
                 QStringLiteral("5 Mar 2026 to 17 Mar 2026"));
        // Compared with Qt's own short format because that text depends on the locale data.
        QCOMPARE(DateTimeUtil::GetTimeString(QDateTime(QDate(2026, 3, 5), QTime(14, 5))),
                 QLocale().toString(QTime(14, 5), QLocale::ShortFormat));
    }

    void pickerLists()
    {
        // June and July are written in full while the others have three letters, so this list
        // cannot be swapped for a locale's short month names.
        QCOMPARE(DateTimeUtil::GetMonths(),
                 (QStringList{"Jan", "Feb", "Mar", "Apr", "May", "June", "July", "Aug", "Sep", "Oct", "Nov", "Dec"}));
        // Month numbers start at 1. Numbers outside 1 to 12, such as 0 and 13 below, give a null
        // string and no exception.
        QCOMPARE(DateTimeUtil::GetMonthName(6), QStringLiteral("June"));
        QCOMPARE(DateTimeUtil::GetMonthName(1), QStringLiteral("Jan"));
        QVERIFY(DateTimeUtil::GetMonthName(13).isNull());
        QVERIFY(DateTimeUtil::GetMonthName(0).isNull());
        // Both ends of the range are included, and a start after the end gives an empty list.
        QVERIFY(DateTimeUtil::GetYears(2020, 2019).isEmpty());
        QCOMPARE(DateTimeUtil::GetYears(2019, 2021), (QList<int>{2019, 2020, 2021}));
        // The list has 31 days whatever the month, so a picked day can still be impossible and
        // needs the validators above.
        QCOMPARE(DateTimeUtil::GetDays().size(), 31);
        QCOMPARE(DateTimeUtil::GetDays().first(), 1);
        // Seconds are plain numbers from 0, whereas minutes and hours are padded texts.
        QCOMPARE(DateTimeUtil::GetSeconds().size(), 60);
        QCOMPARE(DateTimeUtil::GetSeconds().last(), 59);
        QCOMPARE(DateTimeUtil::GetMinutes().size(), 60);
        QCOMPARE(DateTimeUtil::GetMinutes().first(), QStringLiteral("00"));
        QCOMPARE(DateTimeUtil::GetHours().last(), QStringLiteral("23"));
        // The 12-hour list runs from 01 to 12 and has no 00, matching the hours that the AM and PM
        // conversion takes.
        QCOMPARE(DateTimeUtil::Get12Hours(), (QStringList{"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"}));
    }
};

QTEST_GUILESS_MAIN(TestListAndFormat)
#include "tst_ListAndFormat.moc"
