// Runs the real velmora binary offscreen and inspects what it leaves in its data folder.
#include "AlarmOps/Models/C.h"
#include "AlarmOps/PreferenceOps.h"
#include "Platform/AppData.h"
#include "Platform/LocalSettings.h"
#include "TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using namespace Platform;
using AlarmOps::PreferenceOps;

namespace {

// The preference keys in the order the writer stores them. The last three (home location)
// hold no value on a first start, and a missing text leaves its key out.
const QStringList kTableKeys = {
    "Use12HourFormat", "ShowSeconds", "BackgroundOpacity", "ShowFullDate", "ForegroundColor", "ForegroundOpacity",
    "ImageChangeDelay", "ShowWeather", "Unit", "WeatherIconColor", "ShowFeeds", "RSSFeedCategoryId", "FeedType",
    "FBLongDurationToken", "FeedChangeDelay", "OnlineFeedRefreshInterval", "AllAlarmsDisabled", "FadeInAlarmVolume",
    "AutoDismissAlarmAfterSecs", "IsAutoDismissEnabled", "AlarmFadeInDuration", "ShowExchangeRateInReverse",
    "CustomFeedUrl", "RadioPlaylistId", "CurrentRadioStationId", "ClockStyle", "SingleBackgroundColor", "Theme",
    "ClockBrightness", "ClockSize", "Playlist", "ShufflePlaylist", "LoopPlaylist", "SleepInTime", "PlaySleepMusic",
    "ShuffleSleepMusic", "SleepPlaylist", "SleepRadioStationId", "SleepTo", "IsMusicMode", "SleepClockBrightness",
    "SleepClockSize", "SleepClockStyle", "SleepClockColor", "HomeCity", "HomeCountryCode", "HomeTimeZoneId"};

class DataRoot {
public:
    DataRoot() { Platform::AppData::SetRootFolderForTesting(m_dir.path()); }
    ~DataRoot() { Platform::AppData::SetRootFolderForTesting(QString()); }
    QString Path() const { return m_dir.path(); }
    // Reads through a fresh connection (the other process wrote the file).
    std::optional<PropertyValue> Lookup(const QString& key) const
    {
        LocalSettings::CloseForTesting();
        return LocalSettings::Current().Lookup(key);
    }
private:
    QTemporaryDir m_dir;
};

} // namespace

class TestAppProcess : public QObject {
    Q_OBJECT

    QString binary() const { return qEnvironmentVariable("VELMORA_BINARY"); }

    void startApp(QProcess& p, const QString& dataDir)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VELMORA_DATA_DIR", dataDir);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.remove("DBUS_SESSION_BUS_ADDRESS");
        env.remove("VELMORA_RATE_URL");
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(binary(), {});
        QVERIFY2(p.waitForStarted(30000), qPrintable(p.errorString()));
        // The folders exist once the cold-start step ran; the signal handler is in place before it.
        const QString local = dataDir + "/LocalState/";
        QTRY_VERIFY_WITH_TIMEOUT(QDir(local + "Alarms").exists() && QDir(local + "Themes").exists(), 60000);
        QTest::qWait(300);   // let the event loop come up
    }

    void endApp(QProcess& p, int sig)
    {
        ::kill(pid_t(p.processId()), sig);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
    }

private slots:
    void initTestCase() { QVERIFY2(QFileInfo(binary()).isExecutable(), "VELMORA_BINARY must name the built velmora"); }

    void version()
    {
        QProcess p;
        p.start(binary(), {"--version"});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(p.readAllStandardOutput().startsWith("velmora "));
    }

    void firstStartEndedBySignal_data()
    {
        QTest::addColumn<int>("sig");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void firstStartEndedBySignal()
    {
        QFETCH(int, sig);
        DataRoot root;
        QProcess p;
        startApp(p, root.Path());
        endApp(p, sig);

        const auto prefs = root.Lookup(AlarmOps::Models::C::LocalPreferencesStorageKey);
        QVERIFY(prefs.has_value());
        QCOMPARE(prefs->GetType(), PropertyValue::Type::Composite);
        QCOMPARE(prefs->GetComposite().Keys(), kTableKeys.mid(0, 44));
        QCOMPARE(PreferenceOps::MapCompositeValueToPreferences(prefs->GetComposite()), PreferenceOps::CreateDefaultPreferences());
        QVERIFY(QDir(root.Path() + "/LocalState/Alarms").exists());
        QVERIFY(QDir(root.Path() + "/LocalState/Themes").exists());
    }

    void damagedPreferencesFallBackToDefaults()
    {
        DataRoot root;
        // A record without the required "Theme" cannot be read.
        CompositeValue damaged = PreferenceOps::MapPreferencesToCompositeValue(PreferenceOps::CreateDefaultPreferences());
        damaged.Insert("ClockBrightness", PropertyValue::FromDouble(0.3));
        damaged.Remove("Theme");
        LocalSettings::Current().Insert("LocalPrefs", PropertyValue::FromComposite(damaged));
        LocalSettings::CloseForTesting();
        QDir().mkpath(root.Path() + "/LocalState/Alarms");   // one folder already there, the other missing

        QProcess p;
        startApp(p, root.Path());
        // The defaults are stored at start, before anything else is saved.
        QTRY_VERIFY_WITH_TIMEOUT(root.Lookup("LocalPrefs") && root.Lookup("LocalPrefs")->GetComposite().HasKey("Theme"), 30000);
        endApp(p, SIGTERM);

        const auto prefs = root.Lookup("LocalPrefs");
        QVERIFY(prefs.has_value());
        QCOMPARE(PreferenceOps::MapCompositeValueToPreferences(prefs->GetComposite()), PreferenceOps::CreateDefaultPreferences());
        QVERIFY(QDir(root.Path() + "/LocalState/Themes").exists());
    }
};

QTEST_GUILESS_MAIN(TestAppProcess)
#include "tst_AppProcess.moc"
