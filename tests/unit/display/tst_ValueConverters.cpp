/*
 * Table tests that push single values through the value converters in both directions and compare
 * type as well as content. Each row carries its own converter behind the common interface, so one
 * short test body serves all the classes. Conversions that must be refused are checked separately
 * by the exception they throw. The time-span parser and writer are also tested directly, including
 * a round trip.
 */
#include "Helpers/Converters/ValueConverters.h"

#include <QUrl>
#include <QtTest>

using namespace Helpers::ValueConverters;
using namespace std::chrono_literals;

// Makes the pointer type known to Qt's meta-type system, for use as a table column and in QFETCH.
// A shared pointer can be copied with the row while the converter itself exists once.
Q_DECLARE_METATYPE(std::shared_ptr<IValueConverter>)

namespace {
// The variant holds the enum type itself and not a number, which matters because the tests compare
// meta-types.
QVariant V(Visibility v) { return QVariant::fromValue(v); }
// Literals such as 90s convert to TimeSpan on the call, and that type counts in milliseconds.
QVariant Span(TimeSpan s) { return QVariant::fromValue(s); }
// Returns the base pointer on purpose: a row value must have exactly the type of its column, and a
// pointer to the concrete class would not match.
template <typename T> std::shared_ptr<IValueConverter> make() { return std::make_shared<T>(); }
} // namespace

class TestValueConverters : public QObject {
    Q_OBJECT
private slots:
    void convert_data()
    {
        QTest::addColumn<std::shared_ptr<IValueConverter>>("conv");
        QTest::addColumn<QVariant>("in");
        QTest::addColumn<QVariant>("out");
        // An invalid variant plays the part of null, both as input and as expected result.
        const QVariant null;
        QTest::newRow("bool true visible") << make<BoolToVisibility>() << QVariant(true) << V(Visibility::Visible);
        QTest::newRow("bool false collapsed") << make<BoolToVisibility>() << QVariant(false) << V(Visibility::Collapsed);
        QTest::newRow("bool null collapsed") << make<BoolToVisibility>() << null << V(Visibility::Collapsed);
        QTest::newRow("reverse true") << make<BoolToReverseVisibility>() << QVariant(true) << V(Visibility::Collapsed);
        QTest::newRow("reverse null visible") << make<BoolToReverseVisibility>() << null << V(Visibility::Visible);
        QTest::newRow("upper") << make<StringToUpperCase>() << QVariant(QStringLiteral("next alarm")) << QVariant(QStringLiteral("NEXT ALARM"));
        QTest::newRow("upper blanks null") << make<StringToUpperCase>() << QVariant(QStringLiteral("  ")) << null;
        QTest::newRow("two digits 9") << make<NumberToTwoDigitsString>() << QVariant(9) << QVariant(QStringLiteral("09"));
        // From 10 upwards the number is passed through as an int and not turned into text.
        QTest::newRow("two digits 10 unchanged") << make<NumberToTwoDigitsString>() << QVariant(10) << QVariant(10);
        // The rule is "below 10 gets a leading zero", and -3 is below 10, so the zero lands in
        // front of the minus sign.
        QTest::newRow("two digits -3") << make<NumberToTwoDigitsString>() << QVariant(-3) << QVariant(QStringLiteral("0-3"));
        QTest::newRow("string blanks collapsed") << make<StringToVisibility>() << QVariant(QStringLiteral(" \t")) << V(Visibility::Collapsed);
        QTest::newRow("string text visible") << make<StringToVisibility>() << QVariant(QStringLiteral("a")) << V(Visibility::Visible);
        QTest::newRow("null reverse of null") << make<NullToReverseVisibility>() << null << V(Visibility::Visible);
        // Zero is still a value. Only an invalid variant counts as null here.
        QTest::newRow("null reverse of object") << make<NullToReverseVisibility>() << QVariant(0) << V(Visibility::Collapsed);
        QTest::newRow("slider 1m30s") << make<TimeSpanToSliderPosition>() << Span(90s) << QVariant(90.0);
        QTest::newRow("slider text") << make<TimeSpanToSliderPosition>() << QVariant(QStringLiteral("00:01:30")) << QVariant(90.0);
        // 26 hours are one day and 2 hours; the day is dropped and 02:03:04 remains.
        QTest::newRow("hhmmss drops days") << make<TimeSpanToHHMMSS>() << Span(26h + 3min + 4s) << QVariant(QStringLiteral("02:03:04"));
        QTest::newRow("half") << make<ReturnHalfOfValue>() << QVariant(300) << QVariant(150.0);
        QTest::newRow("null visibility") << make<NullToVisibility>() << null << V(Visibility::Collapsed);
        QTest::newRow("yes") << make<BoolToYesNoString>() << QVariant(true) << QVariant(QStringLiteral("Yes"));
        QTest::newRow("no") << make<BoolToYesNoString>() << QVariant(false) << QVariant(QStringLiteral("No"));
        QTest::newRow("images") << make<BoolToImagesMessage>() << QVariant(true) << QVariant(QStringLiteral("+ HAS IMAGES"));
        // The result is an empty text that still has the string type, unlike the null expected for
        // a blank URL below.
        QTest::newRow("no images") << make<BoolToImagesMessage>() << QVariant(false) << QVariant(QString());
        // 3,600,000 ms for the hour, 120,000 for two minutes and 3,000 for three seconds add up to
        // 3,723,000.
        QTest::newRow("ms 3723000") << make<MillisecondsToHoursMinutesSeconds>() << QVariant(3723000) << QVariant(QStringLiteral("01:02:03"));
        // 90,000,000 ms are 25 hours, and the hours start again after 24, which gives 01.
        QTest::newRow("ms 25 hours") << make<MillisecondsToHoursMinutesSeconds>() << QVariant(90000000) << QVariant(QStringLiteral("01:00:00"));
        QTest::newRow("seconds 3723") << make<SecondsToHoursMinutesSeconds>() << QVariant(3723) << QVariant(QStringLiteral("01:02:03"));
        QTest::newRow("url empty") << make<StringUrlToImageUri>() << QVariant(QString()) << null;
        QTest::newRow("url blanks") << make<StringUrlToImageUri>() << QVariant(QStringLiteral("   ")) << null;
        QTest::newRow("url absolute") << make<StringUrlToImageUri>() << QVariant(QStringLiteral("https://example.org/a.png"))
                                      << QVariant(QUrl(QStringLiteral("https://example.org/a.png")));
        // This row and the next one fix the step between two images. 4.749 already gets the 4.75
        // image while 4.74 drops to 4.50, so the choice is not simply the nearest quarter.
        QTest::newRow("rating 4.749") << make<RatingToRatingImage>() << QVariant(4.749) << QVariant(QUrl(QStringLiteral("ms-appx:///Assets/Ratings/475.png")));
        QTest::newRow("rating 4.74") << make<RatingToRatingImage>() << QVariant(4.74) << QVariant(QUrl(QStringLiteral("ms-appx:///Assets/Ratings/450.png")));
        // Ratings outside 0 to 5 are held at the ends: -1 gives the lowest image and 5.3 the
        // highest.
        QTest::newRow("rating -1") << make<RatingToRatingImage>() << QVariant(-1.0) << QVariant(QUrl(QStringLiteral("ms-appx:///Assets/Ratings/000.png")));
        QTest::newRow("rating 5.3") << make<RatingToRatingImage>() << QVariant(5.3) << QVariant(QUrl(QStringLiteral("ms-appx:///Assets/Ratings/500.png")));
    }
    void convert()
    {
        QFETCH(std::shared_ptr<IValueConverter>, conv);
        QFETCH(QVariant, in);
        QFETCH(QVariant, out);
        const QVariant got = conv->Convert(in);
        // Variants of different number types can compare equal, such as an int 10 and a double
        // 10.0. Checking the type first catches a converter that returns the right value in the
        // wrong type.
        QCOMPARE(got.metaType(), out.metaType());
        QCOMPARE(got, out);
    }

    void convertBack_data()
    {
        QTest::addColumn<std::shared_ptr<IValueConverter>>("conv");
        QTest::addColumn<QVariant>("in");
        QTest::addColumn<QVariant>("out");
        QTest::newRow("visible to true") << make<BoolToVisibility>() << V(Visibility::Visible) << QVariant(true);
        QTest::newRow("collapsed to false") << make<BoolToVisibility>() << V(Visibility::Collapsed) << QVariant(false);
        QTest::newRow("reverse visible to false") << make<BoolToReverseVisibility>() << V(Visibility::Visible) << QVariant(false);
        QTest::newRow("reverse collapsed to true") << make<BoolToReverseVisibility>() << V(Visibility::Collapsed) << QVariant(true);
        QTest::newRow("slider back 90") << make<TimeSpanToSliderPosition>() << QVariant(90.0) << Span(90s);
        QTest::newRow("double of half") << make<ReturnHalfOfValue>() << QVariant(150.0) << QVariant(300.0);
        QTest::newRow("Yes exact") << make<BoolToYesNoString>() << QVariant(QStringLiteral("Yes")) << QVariant(true);
        // The comparison is case-sensitive, and a text other than "Yes" gives false here and not
        // an error.
        QTest::newRow("yes lower") << make<BoolToYesNoString>() << QVariant(QStringLiteral("yes")) << QVariant(false);
        QTest::newRow("null reverse visible") << make<NullToReverseVisibility>() << V(Visibility::Visible) << V(Visibility::Visible);
        // The way back is uneven: Visible is returned as it came, while Collapsed becomes null.
        QTest::newRow("null reverse collapsed") << make<NullToReverseVisibility>() << V(Visibility::Collapsed) << QVariant();
        // Upper-casing loses the original case, so the way back can only hand the text through.
        QTest::newRow("upper unchanged") << make<StringToUpperCase>() << QVariant(QStringLiteral("abc")) << QVariant(QStringLiteral("abc"));
    }
    void convertBack()
    {
        QFETCH(std::shared_ptr<IValueConverter>, conv);
        QFETCH(QVariant, in);
        QFETCH(QVariant, out);
        const QVariant got = conv->ConvertBack(in);
        QCOMPARE(got.metaType(), out.metaType());
        QCOMPARE(got, out);
    }

    // The macro passes only when the named exception type is thrown, so wrong kinds of input,
    // unreadable text and missing directions stay distinguishable. The text "true", for example,
    // is a wrong kind for a bool converter and is not parsed.
    void wrongKindsAndUnsupportedFail()
    {
        QVERIFY_THROWS_EXCEPTION(Platform::InvalidCastError, BoolToVisibility().Convert(QStringLiteral("true")));
        QVERIFY_THROWS_EXCEPTION(Platform::FormatError, TimeSpanToSliderPosition().Convert(QStringLiteral("soon")));
        QVERIFY_THROWS_EXCEPTION(Platform::FormatError, StringUrlToImageUri().Convert(QStringLiteral("relative/a.png")));
        QVERIFY_THROWS_EXCEPTION(NotImplementedError, NumberToTwoDigitsString().ConvertBack(QStringLiteral("09")));
        QVERIFY_THROWS_EXCEPTION(NotImplementedError, StringToVisibility().ConvertBack(V(Visibility::Visible)));
    }

    void timeSpanText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("ms");
        QTest::newRow("hh:mm") << QStringLiteral("01:30") << qint64(5400000);
        QTest::newRow("hh:mm:ss") << QStringLiteral("00:01:30") << qint64(90000);
        // One day is 86,400,000 ms, 2 hours 7,200,000, 3 minutes 180,000, 4 seconds 4,000 and the
        // fraction 500, in total 93,784,500.
        QTest::newRow("days and fraction") << QStringLiteral("1.02:03:04.5") << qint64(93784500);
        QTest::newRow("negative") << QStringLiteral("-00:00:05") << qint64(-5000);
    }
    void timeSpanText()
    {
        QFETCH(QString, text);
        QFETCH(qint64, ms);
        QCOMPARE(ParseTimeSpan(text).count(), ms);
        // Writes the span and reads it again. The milliseconds are compared and not the text, so
        // the written form may differ from the input, as long as no time is lost.
        QCOMPARE(ParseTimeSpan(TimeSpanToString(TimeSpan(ms))).count(), ms);
    }
};

// No window system is needed, as the converters work on plain values only.
QTEST_GUILESS_MAIN(TestValueConverters)
#include "tst_ValueConverters.moc"
