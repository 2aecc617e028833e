#include "Platform/AppData.h"
#include "Platform/BackgroundTask.h"
#include "Platform/Database.h"
#include "Platform/LocalSettings.h"
#include "Platform/TileUpdater.h"
#include "Platform/ToastNotifier.h"
#include "TestSupport.h"

#include <QFile>
#include <QtTest>
#include <ctime>
#include <sqlite3.h>

using namespace Platform;

namespace {

qint64 utc(int y, int mo, int d, int h, int mi) { return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC).toMSecsSinceEpoch(); }

qint64 count(const char* table)
{
    qint64 n = -1;
    Database::Read([&](sqlite3* db) {
        SqlStatement st(db, (QByteArray("SELECT COUNT(*) FROM ") + table).constData());
        if (st.Next()) n = st.Int64(0);
    });
    return n;
}

qint64 userVersion()
{
    qint64 v = -1;
    Database::Read([&](sqlite3* db) {
        SqlStatement st(db, "PRAGMA user_version");
        if (st.Next()) v = st.Int64(0);
    });
    return v;
}

} // namespace

// The fixture was written by the first release of the store, in Europe/Berlin: four settings
// (one an alarm record), four scheduled toasts on the local wall clock (one in the hour skipped
// on 29 March 2026, one in the hour repeated on 25 October 2026), one delivered toast, the
// current tile and two scheduled ones, and one background task.
class TestDatabaseMigration : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::TempDataDir> m_dir;

    void openFixture()
    {
        m_dir = std::make_unique<TestSupport::TempDataDir>();
        QVERIFY(QFile::copy(TestSupport::FixturePath("store-v0.sqlite"), AppData::SettingsDatabasePath()));
        QFile::setPermissions(AppData::SettingsDatabasePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

private slots:
    void init() { openFixture(); }
    void cleanup() { m_dir.reset(); }

    void settingsSurvive()
    {
        auto& s = LocalSettings::Current();
        QCOMPARE(s.Keys(), QStringList({"AppTheme", "BrightnessLevel", "IsFirstRun", "RK7"}));
        QCOMPARE(s.At("AppTheme").GetString(), QString("Dark"));
        QCOMPARE(s.At("BrightnessLevel").GetInt32(), 70);
        QCOMPARE(s.At("IsFirstRun").GetBoolean(), false);
        const CompositeValue alarm = s.At("RK7").GetComposite();
        QCOMPARE(alarm.Keys().size(), 14);
        QCOMPARE(alarm.At("AlarmTitle").GetString(), QString("Gym & run"));
        QCOMPARE(alarm.At("AlarmContent").GetString(), QString("<bring shoes>"));
        QCOMPARE(alarm.At("AlarmTime").GetString(), QString("03/20/2026 07:30:00"));
        QCOMPARE(userVersion(), qint64(Database::SchemaVersion));
    }

    // The wall-clock times become instants through the local zone: a time in the skipped hour
    // becomes the first instant after it (03:00 summer time), a repeated one its first instant.
    void toastScheduleMovesToInstants()
    {
        const auto all = ToastNotifier().GetScheduledToastNotifications();
        QCOMPARE(all.size(), 4);
        struct Row { const char* text; const char* id; qint64 dueUtcMs; };
        const Row expected[] = {
            {"before the change", "7", utc(2026, 3, 28, 6, 30)},
            {"gap hour", "7", utc(2026, 3, 29, 1, 0)},
            {"plain toast", "", utc(2026, 7, 1, 10, 0)},
            {"repeated hour", "7", utc(2026, 10, 25, 0, 30)},
        };
        for (int i = 0; i < 4; ++i) {
            QVERIFY2(all[i].ContentXml().contains(expected[i].text), expected[i].text);
            QCOMPARE(all[i].Id(), QString(expected[i].id));
            QCOMPARE(all[i].DueUtcMs(), expected[i].dueUtcMs);
            QVERIFY(!all[i].GetOccurrence().IsValid());
        }
        QCOMPARE(all[1].DeliveryTime(), QDateTime(QDate(2026, 3, 29), QTime(3, 0)));
        const auto next = ToastDeliveryStore::NextDueUtcMs();
        QVERIFY(next.has_value());
        QCOMPARE(*next, utc(2026, 3, 28, 6, 30));
    }

    void notificationTablesSurvive()
    {
        const auto active = ToastDeliveryStore::Active();
        QCOMPARE(active.size(), 1);
        QCOMPARE(active[0].Id, QString("9"));
        QVERIFY(active[0].Xml.contains("delivered"));
        QCOMPARE(active[0].Delivered, QDateTime(QDate(2026, 3, 20), QTime(10, 0)));

        const auto tiles = TileUpdater().GetScheduledTileNotifications();
        QCOMPARE(tiles.size(), 2);
        QCOMPARE(tiles[0].DeliveryTime(), QDateTime(QDate(2026, 3, 20), QTime(10, 1)));
        QCOMPARE(tiles[1].ExpirationTime(), QDateTime(QDate(2026, 3, 20), QTime(10, 3)));
        QCOMPARE(count("tile_current"), qint64(1));

        const auto tasks = BackgroundTaskRegistration::AllTasks();
        QCOMPARE(tasks.size(), 1);
        QCOMPARE(tasks.first().Name(), QString("LiveTileBgndTask"));
        QCOMPARE(tasks.first().PeriodMinutes(), quint32(15));
        QCOMPARE(tasks.first().Registered(), QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
        QCOMPARE(count("alarm_occurrences"), qint64(0));
    }

    // An updated store opens again unchanged, and the first release's columns stay filled.
    void reopenKeepsEverything()
    {
        QCOMPARE(count("toast_schedule"), qint64(4));
        Database::CloseForTesting();
        QCOMPARE(userVersion(), qint64(Database::SchemaVersion));
        QCOMPARE(count("settings"), qint64(4));
        QCOMPARE(count("toast_schedule"), qint64(4));
        QCOMPARE(ToastNotifier().GetScheduledToastNotifications()[1].DueUtcMs(), utc(2026, 3, 29, 1, 0));
        qint64 wallMs = 0;
        Database::Read([&](sqlite3* db) {
            SqlStatement st(db, "SELECT due_ms FROM toast_schedule WHERE xml LIKE '%gap hour%'");
            if (st.Next()) wallMs = st.Int64(0);
        });
        QCOMPARE(wallMs, QDate(2026, 3, 29).toJulianDay() * 86400000LL + 150 * 60000LL);
    }
};

int main(int argc, char** argv)
{
    // The fixture's wall-clock times are Berlin times; the zone is fixed before Qt reads it.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    QCoreApplication app(argc, argv);
    TestDatabaseMigration t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_DatabaseMigration.moc"
