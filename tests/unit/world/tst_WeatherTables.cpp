/*
 * Checks the two tables that turn a provider's condition code into a day and a night glyph, and
 * then the font that draws those glyphs. Lookups are tried code by code, including repeated and
 * unknown ones, row counts guard against lost or added rows, and the font test walks both tables.
 * A new row therefore needs a new count here and, if it brings a new glyph, a font that draws it.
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

class TestWeatherTables : public QObject {
    Q_OBJECT
private slots:
    void lookups_data()
    {
        // False looks the code up in the first table, true in the second.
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
        QTest::newRow("0 unknown") << false << 0 << QString() << QString();
        QTest::newRow("999 unknown") << false << 999 << QString() << QString();
        // The second table may repeat a code, so the order of its rows decides the answer: moving
        // rows can change the glyphs shown.
        QTest::newRow("second: 622 first row wins") << true << 622 << "u" << "i";
        QTest::newRow("second: 600 first row wins") << true << 600 << "x" << "c";
        QTest::newRow("second: 802 cloudy") << true << 802 << "`" << "`";
        // Code 113 has a row in the first table only; the tables share no fallback.
        QTest::newRow("second: 113 unknown") << true << 113 << QString() << QString();
    }
    void lookups()
    {
        QFETCH(bool, second);
        QFETCH(int, code);
        QFETCH(QString, day);
        QFETCH(QString, night);
        std::optional<std::pair<QString, QString>> found;
        if (second) {
            if (auto row = OWMCodeIconMap::GetMapByCode(code)) found = std::pair{row->CustomDayIcon, row->CustomNightIcon};
        } else {
            if (auto row = WWOCodeIconMap::GetMapByCode(code)) found = std::pair{row->CustomDayIcon, row->CustomNightIcon};
        }
        // A null day glyph in the data row means that no row should be found, so a wrong hit fails
        // as well as a miss.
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
        QCOMPARE(OWMCodeIconMap::GetWeatherCodeIconMap().size(), 43);
        QSet<int> codes;
        for (const auto& r : rows) codes.insert(r.Code);
        // As a set drops duplicates, 48 rows must leave 48 codes. The second table is held to its
        // row count alone, because it repeats codes.
        QCOMPARE(codes.size(), rows.size());
    }

    // Every glyph of both tables, and "$" for an unknown condition, is drawn by the shipped font.
    void fontDrawsEveryGlyph()
    {
        const QString path = Platform::AppData::AssetsFolder() + QStringLiteral("/Fonts/VelmoraWeather.ttf");
        QVERIFY2(QFile::exists(path), qPrintable(path));
        QRawFont font(path, 48);
        QVERIFY(font.isValid());
        QSet<QChar> glyphs{u'$'};
        // Only the first character is taken, so each glyph text must hold at least one.
        for (const auto& r : WWOCodeIconMap::GetWeatherCodeIconMap()) glyphs << r.CustomDayIcon[0] << r.CustomNightIcon[0];
        for (const auto& r : OWMCodeIconMap::GetWeatherCodeIconMap()) glyphs << r.CustomDayIcon[0] << r.CustomNightIcon[0];
        for (QChar c : glyphs) {
            QVERIFY2(font.supportsCharacter(c), qPrintable(QString(c)));
            const auto indexes = font.glyphIndexesForString(QString(c));
            QVERIFY(!indexes.isEmpty());
            // A font can list a character and still map it to a blank shape, so the outline itself
            // has to contain something.
            QVERIFY2(!font.pathForGlyph(indexes.first()).isEmpty(), qPrintable(QStringLiteral("empty glyph ") + c));
        }
    }
};

QTEST_MAIN(TestWeatherTables)
#include "tst_WeatherTables.moc"
