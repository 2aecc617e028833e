/*
 * Shows real AlarmPopup items in an offscreen window and checks their texts, sound, volume,
 * auto-dismiss, snooze and reaction to light. Each test builds an alarm with makeAlarm, hands it
 * to show and then waits for the sound to play. Two kinds of time are at work: media opens in real
 * time while the event loop spins, but the popup's one-second ticks move only when the test
 * advances the manual clock. Preferences, window and light sensor factory are global or shared, so
 * init sets them up before each test and cleanup takes the window, factory and assets folder back.
 */
#include "AlarmTestUtil.h"
#include "AlarmOps/AlarmClockOps.h"
#include "AlarmOps/G.h"
#include "AlarmOps/Models/Preferences.h"
#include "AlarmOps/RadioOps.h"
#include "Platform/AppData.h"
#include "Platform/Clock.h"
#include "Platform/LightSensor.h"
#include "Platform/MediaElement.h"
#include "TestSupport.h"
#include "Velmora/Views/AlarmPopup.h"

#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

using AlarmOps::AlarmClockOps;
using AlarmOps::Models::Alarm;
using namespace AlarmOps::Models::Enums;
using Platform::MediaElement;

namespace {
// Serves both as the manual clock's start and as the alarm's time, so the popup opens at the
// moment its alarm is due.
const QDateTime kStart(QDate(2026, 5, 4), QTime(7, 0, 0));

// The alarm is built in memory and never stored. That is why the id and the display strings, which
// the popup shows as they are, are filled in by hand.
Alarm makeAlarm(AlarmSoundType type = AlarmSoundType::BuiltIn, const QString& file = "Morning Chimes.ogg")
{
    Alarm a;
    a.IsOn = true;
    a.AlarmId = "123";
    a.Title = "Wake up";
    a.Content = "Morning run";
    a.TimeOfDay = kStart;
    a.DisplayTime = "07:00";
    a.DisplaySchedule = "Daily";
    a.AlarmSchedule = "Daily";
    a.SnoozeIntervalInMinutes = 5;
    a.SoundType = type;
    a.AlarmSoundFileName = file;
    return a;
}

// Gives a marker text when no child has that object name, so a renamed QML item shows up as a
// readable mismatch instead of a crash.
QString textOf(QObject* root, const char* name)
{
    QObject* o = root->findChild<QObject*>(name);
    return o ? o->property("text").toString() : QString("<missing>");
}
// The next screen gets this backend as its light sensor; later ones find none.
void offerSensorOnce(Platform::TestLightSensorBackend* backend, bool& handedOut)
{
    // Ownership passes to the returned unique_ptr at the moment of the call, and handedOut tells
    // the test whether that happened. If it stays false, the test still owns the backend and must
    // delete it. The lambda holds a reference to the caller's flag, so the factory has to be
    // replaced before that flag goes out of scope.
    Platform::LightSensor::SetBackendFactoryForTesting([backend, &handedOut]() -> std::unique_ptr<Platform::LightSensorBackend> {
        if (handedOut) return nullptr;
        handedOut = true;
        return std::unique_ptr<Platform::LightSensorBackend>(backend);
    });
}
} // namespace

class TestAlarmPopup : public QObject {
    Q_OBJECT
    QQmlEngine* m_engine = nullptr;
    // Built anew for each test. The popups are locals of the test functions, so they are gone
    // before cleanup destroys the window that shows them.
    std::unique_ptr<QQuickWindow> m_window;

    // Returns null if the popup cannot be created. setParentItem makes the window's content item
    // the visual parent only; the caller owns the popup and keeps it in a unique_ptr, declared
    // after the data folder and the clock so that it is destroyed before them.
    AlarmPopup* show(const Alarm& a)
    {
        AlarmPopup* p = AlarmPopup::Create(m_engine, a);
        if (!p) return nullptr;
        p->setParentItem(m_window->contentItem());
        return p;
    }
    // Runs the event loop until the player reports playing, for up to 20 real seconds; the manual
    // clock stands still meanwhile, so no volume step happens. On a timeout the macro returns from
    // this helper only, and the calling test goes on to its next check.
    static void waitOpened(AlarmPopup* p)
    {
        QTRY_VERIFY_WITH_TIMEOUT(p->AlarmPlayer()->IsPlaying(), 20000);
    }

private slots:
    void initTestCase()
    {
        m_engine = new QQmlEngine(this);
        m_engine->addImportPath("qrc:/");
    }
    // Sets the common starting point: a fade over 10 seconds, a visible window and no light
    // sensor. The window has to be shown because the popup ignores light readings while it is
    // hidden.
    void init()
    {
        G::Prefs = std::make_shared<AlarmOps::Models::Preferences>();
        G::Prefs->FadeInAlarmVolume = true;
        G::Prefs->AlarmFadeInDuration = 10;
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(360, 640);
        m_window->show();
        Platform::LightSensor::SetBackendFactoryForTesting([] { return nullptr; });   // no sensor
    }
    void cleanup()
    {
        m_window.reset();
        Platform::LightSensor::SetBackendFactoryForTesting(nullptr);
        // givesUpAfterFiveAttempts points this variable at a folder of its own. Putting back the
        // value saved in main here, and not in that test, also covers the case where the test
        // stops early on a failed check.
        qputenv("VELMORA_ASSETS_DIR", QFile::decodeName(qgetenv("VELMORA_ASSETS_DIR_ORIG")).toLocal8Bit());
    }

    void showsTextsAndPlays()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(kStart);
        std::unique_ptr<AlarmPopup> p(show(makeAlarm()));
        QVERIFY(p);
        QCOMPARE(textOf(p.get(), "TbAlarmTitle"), QString("Wake up"));
        QCOMPARE(textOf(p.get(), "TbAlarmContent"), QString("Morning run"));
        QCOMPARE(textOf(p.get(), "TbAlarmTime"), QString("07:00"));
        QCOMPARE(textOf(p.get(), "TbDate"), QString("Daily"));
        // Every name is looked up by object name, so renaming one of these items in QML fails here
        // with the name in the message.
        for (const char* n : {"AlarmPlayer", "ImageAndWeatherGrid", "ButtonsGrid", "LightSensorMsgGrid", "TbLightSensorMsg",
                              "SnoozeButton", "DismissButton", "ImgAlarm", "TbWeatherIcon", "TbTemperature",
                              "ImgWeatherColumn1", "ImgWeatherColumn2", "ImgWeatherColumn3"})
            QVERIFY2(p->findChild<QObject*>(n), n);
        QCOMPARE(p->findChild<QObject*>("ImgAlarm")->property("visible").toBool(), false);   // no picture
        QCOMPARE(p->findChild<QObject*>("LightSensorMsgGrid")->property("visible").toBool(), false);
        waitOpened(p.get());
        QVERIFY(p->AlarmPlayer()->Source().toLocalFile().endsWith("AlarmMusic/Morning Chimes.ogg"));
    }

    // With a fade over 10 seconds each tick adds 1/10 to the starting volume of 0.01. Nine ticks
    // give 0.91; the tenth would give 1.01 and is held at 1.0, and the last entry checks that it
    // stays there. Without a fade, or with a duration of 0, the first tick goes straight to full
    // volume.
    void volumeRamp_data()
    {
        QTest::addColumn<bool>("fade");
        QTest::addColumn<int>("duration");
        QTest::addColumn<QList<double>>("volumes");   // after opening, then after each tick
        QTest::newRow("fade over 10 s") << true << 10
                                        << QList<double>{0.01, 0.11, 0.21, 0.31, 0.41, 0.51, 0.61, 0.71, 0.81, 0.91, 1.0, 1.0};
        QTest::newRow("no fade") << false << 10 << QList<double>{0.01, 1.0, 1.0};
        QTest::newRow("fade over 0 s") << true << 0 << QList<double>{0.01, 1.0, 1.0};
    }
    // Entry 0 is checked before the clock moves and each later entry after one more second. The
    // small tolerance allows for rounding in the repeated additions.
    void volumeRamp()
    {
        QFETCH(bool, fade);
        QFETCH(int, duration);
        QFETCH(QList<double>, volumes);
        G::Prefs->FadeInAlarmVolume = fade;
        G::Prefs->AlarmFadeInDuration = quint32(duration);
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(kStart);
        std::unique_ptr<AlarmPopup> p(show(makeAlarm()));
        waitOpened(p.get());
        for (int i = 0; i < volumes.size(); ++i) {
            if (i > 0) clock->Advance(1000);
            QVERIFY2(qAbs(p->AlarmPlayer()->Volume() - volumes[i]) < 1e-9,
                     qPrintable(QString("tick %1: %2").arg(i).arg(p->AlarmPlayer()->Volume())));
        }
    }

    // With a limit of 3 the popup dismisses itself on the fourth tick: 1 + 2 seconds leave the
    // count at 0, and one more second raises it to 1.
    void autoDismissOnceAtNPlusOneSeconds()
    {
        G::Prefs->IsAutoDismissEnabled = true;
        G::Prefs->AutoDismissAlarmAfterSecs = 3;
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(kStart);
        std::unique_ptr<AlarmPopup> p(show(makeAlarm()));
        QSignalSpy dismissed(p.get(), &AlarmPopup::DismissClickedEvent);
        waitOpened(p.get());
        // the sound is opened again (a second opening): still one handler, counter restarted
        QSignalSpy opened(p->AlarmPlayer(), &MediaElement::MediaOpened);
        // Setting the same source makes the player open it again. The spy was created after the
        // first opening, so a count of 1 means this second one.
        p->AlarmPlayer()->SetSource(p->AlarmPlayer()->Source());
        QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, 20000);
        clock->Advance(1000);
        // A second tick handler left over from the first opening would have added two steps and
        // given 0.21.
        QVERIFY(qAbs(p->AlarmPlayer()->Volume() - 0.11) < 1e-9);   // one step per tick, not two
        clock->Advance(2000);
        QCOMPARE(dismissed.count(), 0);
        clock->Advance(1000);   // 3 + 1 seconds after opening
        QCOMPARE(dismissed.count(), 1);
        QCOMPARE(dismissed.first().first().value<Alarm>().AlarmId, QString("123"));
        QVERIFY(p->IsAlarmMusicStopped());
        // A click after the automatic dismissal, and five more seconds of ticks, must not send the
        // event a second time.
        p->BtnDismiss_OnClick();
        clock->Advance(5000);
        QCOMPARE(dismissed.count(), 1);
    }

    void snoozeStopsTheSound()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(kStart);
        std::unique_ptr<AlarmPopup> p(show(makeAlarm()));
        QSignalSpy snoozed(p.get(), &AlarmPopup::SnoozeClickedEvent);
        waitOpened(p.get());
        // Fires the button's clicked signal by name, so the QML handler runs without any pointer
        // events having to be simulated.
        QMetaObject::invokeMethod(p->findChild<QObject*>("SnoozeButton"), "clicked");
        QCOMPARE(snoozed.count(), 1);
        QVERIFY(p->IsAlarmMusicStopped());
        QVERIFY(!p->AlarmPlayer()->IsPlaying());
        QVERIFY(p->AlarmPlayer()->Source().isEmpty());
    }

    // The file exists but holds plain text, so the player itself has to report the failure. The
    // first attempt fails on the custom sound and the second plays a built-in one, hence two
    // attempts. The popup also changes the sound type in its own copy of the alarm.
    void brokenCustomSoundFallsBackToBuiltIn()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(kStart);
        const QString alarms = Platform::AppData::LocalFolder() + "/Alarms";
        QDir().mkpath(alarms);
        QFile f(alarms + "/broken.wav");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("not a sound at all ").repeated(100));
        f.close();
        std::unique_ptr<AlarmPopup> p(show(makeAlarm(AlarmSoundType::CustomMusic, "broken.wav")));
        waitOpened(p.get());
        QCOMPARE(p->MusicPlayAttempts(), 2);
        QCOMPARE(p->CurrentAlarm().SoundType, AlarmSoundType::BuiltIn);
        QVERIFY(p->AlarmPlayer()->Source().toLocalFile().contains("/AlarmMusic/"));
    }

    // The only built-in sound in the temporary assets folder is garbage, so falling back to
    // another built-in sound cannot help and the retries must come to an end. The popup stays
    // visible even though it is silent.
    void givesUpAfterFiveAttempts()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(kStart);
        QTemporaryDir assets;
        QDir().mkpath(assets.path() + "/Assets/AlarmMusic");
        QFile f(assets.path() + "/Assets/AlarmMusic/a.ogg");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("garbage ").repeated(200));
        f.close();
        // Must be set before the popup is created, since that is when it starts looking for its
        // sound.
        qputenv("VELMORA_ASSETS_DIR", (assets.path() + "/Assets").toLocal8Bit());
        std::unique_ptr<AlarmPopup> p(show(makeAlarm(AlarmSoundType::BuiltIn, "a.ogg")));
        QSignalSpy failed(p->AlarmPlayer(), &MediaElement::MediaFailed);
        // The counter comes to rest one above the five failed tries. The half second of waiting
        // that follows would show up any further attempt.
        QTRY_COMPARE_WITH_TIMEOUT(p->MusicPlayAttempts(), 6, 30000);
        QTest::qWait(500);
        QCOMPARE(p->MusicPlayAttempts(), 6);   // the first attempt and four retries failed
        QVERIFY(!p->AlarmPlayer()->IsPlaying());
        QVERIFY(p->isVisible());
    }

    // The backend starts at 10 lux, so the rows are differences from that value: 14.9 is 4.9
    // brighter and keeps the music, 15.0 is exactly 5 brighter and already stops it.
    void lightRule_data()
    {
        QTest::addColumn<bool>("mute");
        QTest::addColumn<float>("lux");
        QTest::addColumn<bool>("stops");
        QTest::newRow("4.9 lux brighter") << true << 14.9f << false;
        QTest::newRow("5.0 lux brighter") << true << 15.0f << true;
        QTest::newRow("much brighter") << true << 400.0f << true;
        QTest::newRow("muting off") << false << 400.0f << false;
    }
    // The message about the light must appear exactly when the music stops, so both are compared
    // with the same expected value.
    void lightRule()
    {
        QFETCH(bool, mute);
        QFETCH(float, lux);
        QFETCH(bool, stops);
        auto* backend = new Platform::TestLightSensorBackend(10.0f, 20);
        QPointer<Platform::TestLightSensorBackend> guard(backend);
        bool handedOut = false;
        offerSensorOnce(backend, handedOut);
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(kStart);
        Alarm a = makeAlarm();
        a.MuteOnDetectingLight = mute;
        std::unique_ptr<AlarmPopup> p(show(a));
        waitOpened(p.get());
        if (mute) QCOMPARE(backend->ReportIntervalMs(), 100);   // minimum 20 ms, but not below 100 ms
        backend->SetLux(lux);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(p->IsAlarmMusicStopped(), stops);
        QCOMPARE(p->findChild<QObject*>("LightSensorMsgGrid")->property("visible").toBool(), stops);
        if (stops) {
            clock->Advance(5000);   // the timer is stopped: no volume change, no auto-dismiss
            QVERIFY(!p->AlarmPlayer()->IsPlaying());
        }
        // The popup goes first and the factory is replaced next, as the factory still refers to
        // the local flag. Only a backend that was never handed out is left for the test to delete.
        p.reset();
        Platform::LightSensor::SetBackendFactoryForTesting([] { return nullptr; });
        if (!handedOut) delete backend;
    }

    // The jump to 400 lux while hidden must neither stop the music nor become the new reference.
    // The later 401 is only 1 above it but 391 above the starting 10, so the music stops only if
    // the comparison still starts from 10.
    void readingsWhileTheWindowIsHiddenAreIgnored()
    {
        auto* backend = new Platform::TestLightSensorBackend(10.0f);
        bool handedOut = false;
        offerSensorOnce(backend, handedOut);
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(kStart);
        Alarm a = makeAlarm();
        a.MuteOnDetectingLight = true;
        std::unique_ptr<AlarmPopup> p(show(a));
        waitOpened(p.get());
        m_window->hide();
        backend->SetLux(400.0f);
        QCoreApplication::processEvents();
        QVERIFY(!p->IsAlarmMusicStopped());
        m_window->show();
        backend->SetLux(401.0f);
        QCoreApplication::processEvents();
        QVERIFY(p->IsAlarmMusicStopped());
        p.reset();
        Platform::LightSensor::SetBackendFactoryForTesting([] { return nullptr; });
        if (!handedOut) delete backend;
    }

    // Plays a station from a loopback server, so no outside network is needed. The source must
    // still be the station's address, which shows that the popup did not fall back to a built-in
    // sound.
    void radioStationStreams()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(kStart);
        AlarmTest::StreamServer server(AlarmTest::MakeWav(8.0));
        NetRadio::RadioStation s;
        s.StationName = "Loopback";
        s.StationType = NetRadio::StationType::Custom;
        s.StationUrl = server.Url();
        // The returned copy is the one to keep: its station id is what links the alarm to the
        // stored station.
        s = AlarmOps::RadioOps::SaveCustomStationComposite(s);
        Alarm a = makeAlarm(AlarmSoundType::Radio, "");
        a.RadioStationId = s.StationId;
        std::unique_ptr<AlarmPopup> p(show(a));
        QTRY_VERIFY_WITH_TIMEOUT(p->AlarmPlayer()->IsPlaying(), 30000);
        QCOMPARE(p->AlarmPlayer()->Source(), QUrl(server.Url()));
        // A player may open the same stream more than once, so only a lower bound is checked.
        QVERIFY(server.Requests() >= 1);
    }

    // Three ways for a station id to lead nowhere; each must still end in a sound and not in a
    // silent alarm.
    void unresolvedStationRingsWithFirstBuiltInSound_data()
    {
        QTest::addColumn<int>("stationId");
        QTest::newRow("no built-in station 200") << 200;
        QTest::newRow("custom station never stored") << 6000;
        QTest::newRow("no station id") << 0;
    }
    void unresolvedStationRingsWithFirstBuiltInSound()
    {
        QFETCH(int, stationId);
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(kStart);
        Alarm a = makeAlarm(AlarmSoundType::Radio, "");
        a.RadioStationId = stationId;
        std::unique_ptr<AlarmPopup> p(show(a));
        waitOpened(p.get());
        // The expected name is taken from the app's own track list, so the test does not depend on
        // which sounds are shipped.
        const QString first = AlarmClockOps::GetBuiltInAlarmMusicTrackNames().first();
        QVERIFY(p->AlarmPlayer()->Source().toLocalFile().endsWith("/AlarmMusic/" + first));
    }
};

// The platform plugin is chosen when QGuiApplication is constructed, so the offscreen setting has
// to come first and no display is needed. The assets folder is saved under a second name for
// cleanup to restore.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VELMORA_ASSETS_DIR_ORIG", qgetenv("VELMORA_ASSETS_DIR"));
    QGuiApplication app(argc, argv);
    TestAlarmPopup t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_AlarmPopup.moc"
