/*
 * Checks the two tables that turn a weather condition code into a day and a night icon character,
 * and checks that the icon font can draw those characters. The expected rows are kept here as
 * plain lists; they and the real tables are turned into lines of text and compared in order.
 * Look-ups by code are then run for every row, which matters most for the second table, where
 * codes repeat and the first row wins. The last slot reads the font from the assets folder, so
 * that file must be in place when the test runs.
 */
#include "Weather/Models/CodeIconMaps.h"

#include "Platform/AppData.h"

#include <QGuiApplication>
#include <QPainterPath>
#include <QRawFont>
#include <QSet>
#include <QtTest>

using Weather::Models::OWM::OWMCodeIconMap;
using Weather::Models::WWO::WWOCodeIconMap;

namespace {
// Code, day glyph, night glyph of every row, in list order.
struct Row {
    int code;
    // Each glyph is a one-character string that the icon font draws as a picture; "\\" is a single
    // backslash.
    const char* day;
    const char* night;
};
const QList<Row> kFirst = {
    {395, "u", "i"}, {392, "x", "c"}, {389, "z", "z"}, {386, "x", "c"},
    {377, "o", "["}, {374, "o", "["}, {371, "\\", "a"}, {368, "r", "t"},
    {365, "o", "["}, {362, "p", "["}, {359, "9", "9"}, {356, "0", "-"},
    {353, "4", "5"}, {350, "o", "["}, {338, "]", "]"}, {335, "\\", "a"},
    {332, "]", "]"}, {329, "\\", "a"}, {326, "\\", "a"}, {323, "\\", "a"},
    {320, "]", "]"}, {317, "o", "["}, {314, "o", "["}, {311, "o", "["},
    {308, "9", "9"}, {305, "0", "-"}, {302, "9", "9"}, {299, "0", "-"},
    {296, "9", "9"}, {293, "6", "6"}, {284, "o", "["}, {281, "o", "["},
    {266, "6", "6"}, {263, "7", "8"}, {260, "g", "g"}, {248, "h", "j"},
    {230, "]", "]"}, {227, "]", "]"}, {200, "x", "c"}, {185, "o", "["},
    {182, "o", "["}, {179, "r", "t"}, {176, "7", "8"}, {143, "d", "f"},
    {122, "`", "`"}, {119, "`", "`"}, {116, "1", "2"}, {113, "v", "/"},
};
// Codes repeat here with different glyphs: 622 has four rows and 600 has three. Order therefore
// carries meaning, since moving a later 622 row to the front would change what a look-up answers.
const QList<Row> kSecond = {
    {622, "u", "i"}, {600, "x", "c"}, {202, "z", "z"}, {200, "x", "c"},
    {906, "o", "["}, {906, "o", "["}, {622, "\\", "a"}, {620, "r", "t"},
    {612, "o", "["}, {611, "p", "["}, {522, "9", "9"}, {501, "0", "-"},
    {500, "4", "5"}, {611, "o", "["}, {602, "]", "]"}, {622, "\\", "a"},
    {601, "]", "]"}, {621, "\\", "a"}, {600, "\\", "a"}, {600, "\\", "a"},
    {511, "o", "["}, {511, "o", "["}, {502, "9", "9"}, {531, "0", "-"},
    {501, "9", "9"}, {501, "0", "-"}, {500, "9", "9"}, {500, "6", "6"},
    {511, "o", "["}, {300, "6", "6"}, {310, "7", "8"}, {741, "g", "g"},
    {741, "h", "j"}, {622, "]", "]"}, {621, "]", "]"}, {211, "x", "c"},
    {200, "o", "["}, {701, "d", "f"}, {804, "`", "`"}, {803, "`", "`"},
    {802, "`", "`"}, {801, "1", "2"}, {800, "v", "/"},
};

// "code day night" per row, in list order.
QStringList linesOf(const QList<Row>& rows)
{
    QStringList out;
    // Both glyphs go in through one arg call, so their text isn't searched for place markers. The
    // row for 113 becomes "113 v /".
    for (const Row& r : rows) out << QStringLiteral("%1 %2 %3").arg(r.code).arg(QLatin1String(r.day), QLatin1String(r.night));
    return out;
}
// Serves both real tables, as their row types share the member names used here. A QList<Row> still
// goes to the plain overload above, because a non-template function wins when both match equally.
template <typename Map>
QStringList linesOf(const QList<Map>& map)
{
    QStringList out;
    for (const Map& r : map) out << QStringLiteral("%1 %2 %3").arg(r.Code).arg(r.CustomDayIcon, r.CustomNightIcon);
    return out;
}
} // namespace

class TestWeatherTables : public QObject {
    Q_OBJECT
private slots:
    // Both tables whole: every row's code and glyphs, in list order.
    void wholeTables()
    {
        // Comparing lists of strings lets a failure name the first differing index and show both
        // rows as text.
        QCOMPARE(linesOf(WWOCodeIconMap::GetWeatherCodeIconMap()), linesOf(kFirst));
        QCOMPARE(linesOf(OWMCodeIconMap::GetWeatherCodeIconMap()), linesOf(kSecond));
        // Look-up answers the first row of a code; a code no row has answers nothing.
        for (const Row& row : kFirst) {
            // Codes are unique in this table, so the row found must be the very row being visited.
            const auto found = WWOCodeIconMap::GetMapByCode(row.code);
            QVERIFY(found);
            QCOMPARE(found->CustomDayIcon, QString::fromLatin1(row.day));
            QCOMPARE(found->CustomNightIcon, QString::fromLatin1(row.night));
        }
        for (const Row& row : kSecond) {
            // Finds the row a look-up should answer. For the later row 622 "\\" "a" that is the
            // first 622 row, "u" "i". The search can't run off the end, because the visited row
            // itself matches.
            const auto first = std::find_if(kSecond.begin(), kSecond.end(), [&](const Row& r) { return r.code == row.code; });
            const auto found = OWMCodeIconMap::GetMapByCode(row.code);
            QVERIFY(found);
            QCOMPARE(found->CustomDayIcon, QString::fromLatin1(first->day));
            QCOMPARE(found->CustomNightIcon, QString::fromLatin1(first->night));
        }
    }

    void lookups_data()
    {
        QTest::addColumn<bool>("second");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("night");
        QTest::newRow("113 clear") << false << 113 << "v" << "/";
        QTest::newRow("116 partly cloudy") << false << 116 << "1" << "2";
        QTest::newRow("119 cloudy") << false << 119 << "`" << "`";
        QTest::newRow("122 overcast") << false << 122 << "`" << "`";
        QTest::newRow("395 snow with thunder") << false << 395 << "u" << "i";
        QTest::newRow("371 snow showers") << false << 371 << "\\" << "a";
        // A null QString in the day column marks a code that must not be found.
        QTest::newRow("0 unknown") << false << 0 << QString() << QString();
        QTest::newRow("999 unknown") << false << 999 << QString() << QString();
        QTest::newRow("second: 622 first row wins") << true << 622 << "u" << "i";
        QTest::newRow("second: 600 first row wins") << true << 600 << "x" << "c";
        QTest::newRow("second: 802 cloudy") << true << 802 << "`" << "`";
        // 113 has a row in the first table only, so this shows that the second look-up doesn't
        // fall back on the first table.
        QTest::newRow("second: 113 unknown") << true << 113 << QString() << QString();
    }
    void lookups()
    {
        QFETCH(bool, second);
        QFETCH(int, code);
        QFETCH(QString, day);
        QFETCH(QString, night);
        // The look-ups return different row types; a pair of strings gives both one form to check.
        std::optional<std::pair<QString, QString>> found;
        if (second) {
            if (auto row = OWMCodeIconMap::GetMapByCode(code)) found = std::pair{row->CustomDayIcon, row->CustomNightIcon};
        } else {
            if (auto row = WWOCodeIconMap::GetMapByCode(code)) found = std::pair{row->CustomDayIcon, row->CustomNightIcon};
        }
        // The null day text stands for "no row". This also fails when an unknown code gets some
        // default icon.
        QCOMPARE(found.has_value(), !day.isNull());
        if (found) {
            QCOMPARE(found->first, day);
            QCOMPARE(found->second, night);
        }
    }

    void firstTableHasEachCodeOnce()
    {
        const auto rows = WWOCodeIconMap::GetWeatherCodeIconMap();
        QCOMPARE(rows.size(), 48);
        // Only the size is checked for the second table, since its codes do repeat.
        QCOMPARE(OWMCodeIconMap::GetWeatherCodeIconMap().size(), 43);
        QSet<int> codes;
        for (const auto& r : rows) codes.insert(r.Code);
        // The set drops repeated codes, so equal sizes mean that no code occurs twice.
        QCOMPARE(codes.size(), rows.size());
    }

    // Every glyph of both tables, and "$" for an unknown condition, is drawn by the shipped font.
    void fontDrawsEveryGlyph()
    {
        const QString path = Platform::AppData::AssetsFolder() + QStringLiteral("/Fonts/VelmoraWeather.ttf");
        QVERIFY2(QFile::exists(path), qPrintable(path));
        QRawFont font(path, 48);
        QVERIFY(font.isValid());
        // A set, because many rows share a glyph and each needs to be tested only once.
        QSet<QChar> glyphs{u'$'};
        // Index 0 requires every icon text to hold at least one character.
        for (const auto& r : WWOCodeIconMap::GetWeatherCodeIconMap()) glyphs << r.CustomDayIcon[0] << r.CustomNightIcon[0];
        for (const auto& r : OWMCodeIconMap::GetWeatherCodeIconMap()) glyphs << r.CustomDayIcon[0] << r.CustomNightIcon[0];
        for (QChar c : glyphs) {
            QVERIFY2(font.supportsCharacter(c), qPrintable(QString(c)));
            const auto indexes = font.glyphIndexesForString(QString(c));
            QVERIFY(!indexes.isEmpty());
            // A font can list a character and still map it to a blank shape, so the outline must
            // not be empty either.
            QVERIFY2(!font.pathForGlyph(indexes.first()).isEmpty(), qPrintable(QStringLiteral("empty glyph ") + c));
        }
    }
};

// QRawFont needs the font support of a GUI application, so the variant without one wouldn't do
// here.
QTEST_MAIN(TestWeatherTables)
#include "tst_WeatherTables.moc"
