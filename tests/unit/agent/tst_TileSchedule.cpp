/*
 * Checks the live tile schedule, in which each minute has a tile of its own, and the XML and texts
 * of those tiles. The scheduler adds tiles to the application's list from the current clock on;
 * TilePresenterStore::Advance then moves through that list to a given instant, answers the tile to
 * show and drops those already delivered. The list outlives a single call, so tests that schedule
 * begin with a new data folder and a fixed clock. The tests of the builders for text and XML need
 * neither.
 */
#include "LiveTileBgndTask/TileNotificationScheduler.h"
#include "LiveTileBgndTask/TileUpdaterTask.h"
#include "Platform/Clock.h"
#include "Platform/TileUpdater.h"
#include "TestSupport.h"

#include <QtTest>

using namespace Platform;
using LiveTileBgndTask::TileNotificationScheduler;

namespace {
const QDate kDay(2026, 12, 19);

// Answers the first text of the wide binding, which holds the time. Unparsable XML or a missing
// wide binding gives an empty string, so a comparison with an expected time then fails instead of
// crashing.
QString wideTime(const QString& xml)
{
    QDomDocument d;
    d.setContent(xml);
    const QDomNodeList b = d.elementsByTagName("binding");
    for (int i = 0; i < b.size(); ++i) {
        if (b.at(i).toElement().attribute("template") == "TileWide") return b.at(i).firstChildElement("text").text();
    }
    return QString();
}
} // namespace

class TestTileSchedule : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Fixing the language keeps texts such as "10:18 AM" independent of the machine. The list
        // is handed over by address, and being static it stays valid for the whole run.
        static const QStringList en{"en-US"};
        TileNotificationScheduler::SetPreferredLanguagesForTesting(&en);
    }

    void firstScheduleCoversFourHours()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(kDay, QTime(10, 17, 42)));
        BackgroundTaskInstance instance("tile");
        LiveTileBgndTask::TileUpdaterTask().Run(instance);

        const auto tiles = TileUpdateManager::CreateTileUpdaterForApplication().GetScheduledTileNotifications();
        QCOMPARE(tiles.size(), 240);
        QCOMPARE(tiles.first().DeliveryTime(), QDateTime(kDay, QTime(10, 18)));
        // The schedule starts at the next full minute after 10:17:42, and 10:18 plus 239 minutes
        // is 14:17.
        QCOMPARE(tiles.last().DeliveryTime(), QDateTime(kDay, QTime(14, 17)));
        for (int i = 0; i < tiles.size(); ++i) {
            QCOMPARE(tiles[i].DeliveryTime(), QDateTime(kDay, QTime(10, 18)).addSecs(60 * i));
            // Each tile expires at the very instant the next one is delivered, so the schedule has
            // neither gaps nor overlaps.
            QCOMPARE(tiles[i].ExpirationTime(), tiles[i].DeliveryTime().addSecs(60));
        }
        QCOMPARE(wideTime(tiles.first().ContentXml()), QStringLiteral("10:18 AM"));

        // The tile shows the current minute at once, expiring a minute later.
        const CurrentTile now = TilePresenterStore::Advance(clock->Now());
        QCOMPARE(wideTime(now.Xml), QStringLiteral("10:17 AM"));
        // This expiry counts from the instant of the call, seconds included, unlike the scheduled
        // tiles, which change on the full minute.
        QCOMPARE(now.Expires, QDateTime(kDay, QTime(10, 18, 42)));
    }

    void laterRunExtendsFromTheEnd()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(kDay, QTime(10, 17, 42)));
        TileNotificationScheduler::CreateNotificationSchedule();
        clock->SetNow(QDateTime(kDay, QTime(11, 0, 10)));
        TileNotificationScheduler::CreateNotificationSchedule();
        const auto tiles = TileUpdateManager::CreateTileUpdaterForApplication().GetScheduledTileNotifications();
        // The second run reaches as far as a first one would: 11:01 plus 239 minutes is 15:00. It
        // starts at the last tile's own minute, and 14:17 to 15:00 inclusive makes 44 tiles.
        QCOMPARE(tiles.size(), 240 + 44);   // 14:17 once more, then up to 15:00
        QCOMPARE(tiles.last().DeliveryTime(), QDateTime(kDay, QTime(15, 0)));
        int at1417 = 0;
        for (const auto& t : tiles) at1417 += t.DeliveryTime() == QDateTime(kDay, QTime(14, 17)) ? 1 : 0;
        QCOMPARE(at1417, 2);
    }

    void presenterPrunesDeliveredTiles()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(kDay, QTime(10, 17, 42)));
        TileNotificationScheduler::CreateNotificationSchedule();
        const CurrentTile t = TilePresenterStore::Advance(QDateTime(kDay, QTime(10, 30, 5)));
        QCOMPARE(wideTime(t.Xml), QStringLiteral("10:30 AM"));
        // The tiles from 10:18 to 10:30 are 13. The one being shown has left the list as well,
        // which is why the next one due is 10:31.
        QCOMPARE(TileUpdateManager::CreateTileUpdaterForApplication().GetScheduledTileNotifications().size(), 240 - 13);
        QCOMPARE(TilePresenterStore::NextDue(), QDateTime(kDay, QTime(10, 31)));
        // Past the end of the schedule the last tile expires: no tile is shown.
        QVERIFY(TilePresenterStore::Advance(QDateTime(kDay, QTime(14, 30))).Xml.isEmpty());
    }

    void culturePatterns_data()
    {
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<QString>("time");
        // The first language in the list decides, although en-US would match too.
        QTest::newRow("German uses 24-hour time") << QStringList{"de-DE", "en-US"} << "13:05";
        QTest::newRow("English") << QStringList{"en-US"} << "1:05 PM";
        QTest::newRow("no language falls back to en") << QStringList{} << "1:05 PM";
    }
    void culturePatterns()
    {
        QFETCH(QStringList, languages);
        QFETCH(QString, time);
        const QLocale culture = TileNotificationScheduler::ChooseCulture(languages);
        QCOMPARE(TileNotificationScheduler::TimeText(QDateTime(kDay, QTime(13, 5)), culture), time);
    }

    void tileXmlShape()
    {
        QDomDocument d;
        QVERIFY(d.setContent(TileNotificationScheduler::BuildTileXml(QDateTime(kDay, QTime(9, 0)), QLocale("en-US"))));
        const QDomNodeList b = d.elementsByTagName("binding");
        QCOMPARE(b.size(), 4);
        // Both lists run parallel to the order of the bindings in the document, so they have to be
        // changed together.
        const QStringList templates{"TileSmall", "TileMedium", "TileWide", "TileLarge"};
        const QStringList branding{"none", "logo", "nameAndLogo", "nameAndLogo"};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(b.at(i).toElement().attribute("template"), templates[i]);
            QCOMPARE(b.at(i).toElement().attribute("branding"), branding[i]);
            QCOMPARE(b.at(i).toElement().attribute("hint-textStacking"), QStringLiteral("center"));
        }
        QCOMPARE(b.at(0).toElement().elementsByTagName("text").size(), 1);
        // The second text of the large tile is the long date in the tile's culture; the small tile
        // has a single text.
        QCOMPARE(b.at(3).toElement().elementsByTagName("text").at(1).toElement().text(), QStringLiteral("Saturday, December 19, 2026"));
    }
};

QTEST_GUILESS_MAIN(TestTileSchedule)
#include "tst_TileSchedule.moc"
