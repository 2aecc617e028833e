/*
 * Formats fixed dates through brace templates and compares the exact text, then checks that
 * malformed templates are refused. A template mixes literal text, copied as it stands, with fields
 * such as {day.integer(2)}, where the number in parentheses is the padded width. The locale is
 * passed in explicitly, so the expected English names do not depend on the machine.
 */
#include "Platform/DateTimeFormatter.h"
#include "Platform/Errors.h"

#include <QtTest>

using Platform::DateTimeFormatter;

class TestDateTimeFormatter : public QObject {
    Q_OBJECT
private slots:
    void formats_data()
    {
        QTest::addColumn<QString>("templ");
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("expected");
        // A Friday with one-digit day, month, minute and second, so that missing or unwanted
        // padding shows up.
        const QDateTime fri(QDate(2026, 3, 6), QTime(13, 7, 9));
        // U+200E, the left-to-right mark, is invisible but part of the text, and has to come
        // through in its place.
        const QString lrm(QChar(0x200E));
        QTest::newRow("full date with marks")
            << (QStringLiteral("{dayofweek.full}, ") + lrm + QStringLiteral("{month.full} {day.integer}, ") + lrm
                + QStringLiteral("{year.full}"))
            << fri << (QStringLiteral("Friday, ") + lrm + QStringLiteral("March 6, ") + lrm + QStringLiteral("2026"));
        QTest::newRow("one-time alarm date")
            << (QStringLiteral("{dayofweek.abbreviated}, ") + lrm + QStringLiteral("{month.abbreviated} {day.integer} ")
                + lrm + QStringLiteral("{year.full}"))
            << fri << (QStringLiteral("Fri, ") + lrm + QStringLiteral("Mar 6 ") + lrm + QStringLiteral("2026"));
        // The abbreviated year keeps its leading zero: 2009 becomes 09.
        QTest::newRow("padded numbers") << QStringLiteral("{day.integer(2)}/{month.integer(2)}/{year.abbreviated}")
                                        << QDateTime(QDate(2009, 1, 2), QTime(0, 0)) << QStringLiteral("02/01/09");
        // Hour 0 reads as 12 AM on the 12-hour clock.
        QTest::newRow("12-hour time") << QStringLiteral("{hour.integer12}:{minute.integer(2)} {period.abbreviated}")
                                      << QDateTime(QDate(2026, 1, 1), QTime(0, 5)) << QStringLiteral("12:05 AM");
        QTest::newRow("24-hour time") << QStringLiteral("{hour.integer(2)}:{minute.integer(2)}:{second.integer(2)}")
                                      << fri << QStringLiteral("13:07:09");
        QTest::newRow("literal only") << QStringLiteral("no fields") << fri << QStringLiteral("no fields");
    }
    void formats()
    {
        QFETCH(QString, templ);
        QFETCH(QDateTime, when);
        QFETCH(QString, expected);
        DateTimeFormatter f(templ, QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(f.Format(when), expected);
    }

    void badTemplatesThrow_data()
    {
        QTest::addColumn<QString>("templ");
        // Has the shape of a field, but no field has this name.
        QTest::newRow("unknown") << QStringLiteral("{weekday.full}");
        QTest::newRow("unclosed") << QStringLiteral("{day.integer");
    }
    void badTemplatesThrow()
    {
        QFETCH(QString, templ);
        // The constructor itself throws, so a bad template is noticed before any date is
        // formatted.
        QVERIFY_THROWS_EXCEPTION(Platform::FormatError, DateTimeFormatter{templ});
    }
};

QTEST_GUILESS_MAIN(TestDateTimeFormatter)
#include "tst_DateTimeFormatter.moc"
