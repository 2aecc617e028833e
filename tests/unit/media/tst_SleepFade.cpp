/*
 * Drives MediaPlayer through its sleep run and checks when the timer ticks, how the volume moves
 * and what the element is asked to open. Each test sets the sleep fields of G::Prefs on a Fixture,
 * puts a manual clock in place, makes the player and awaits StartSleepMode, so the clock moves on
 * only when the test calls Advance. One player timer serves both phases, first with one-minute
 * steps and then with 100 ms steps. The preferences have to be set before StartSleepMode runs, and
 * with AutoOpen off playback begins only at the explicit Open call.
 */
#include "AlarmOps/Models/C.h"
#include "Helpers/ClockTimer.h"
#include "PlayerTestUtil.h"
#include "PrivateSessionBus.h"
#include "Platform/Clock.h"

#include <QtTest>

using namespace PlayerTest;
using State = Platform::MediaElementState;

// The sleep run: play time, fade-out and stop, on the injectable clock and a scripted element.
class TestSleepFade : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::PrivateSessionBus> m_bus;

    // A fixed date and hour, so that times derived from it can be compared exactly: a one-minute
    // sleep run must end at 23:01:00.
    static QDateTime start() { return QDateTime(QDate(2026, 3, 10), QTime(23, 0, 0)); }

private slots:
    void initTestCase() { m_bus = std::make_unique<TestSupport::PrivateSessionBus>(); }

    void musicFadesOutAndStopsWithTheVolumeRestored()
    {
        Fixture f;
        TestSupport::ScopedManualClock clock(start());
        const QStringList paths = f.AddMusicPlaylist("Sleep", {"a.mp3", "b.mp3"});
        G::Prefs->PlaySleepMusic = true;
        G::Prefs->SleepTo = AlarmOps::Models::SleepTo::Music;
        G::Prefs->SleepPlaylist = "Sleep";
        G::Prefs->SleepInTime = 1;
        // The element holds the source unopened until Open is called below, which lets the test
        // read the source and the volume before playback begins.
        f.element.AutoOpen = false;
        MediaPlayer& p = f.Start();
        f.element.SetVolume(0.4);   // whatever it was: a sleep run starts at full volume
        TestSupport::Await(p.StartSleepMode());
        QCOMPARE(f.element.Source(), QUrl::fromLocalFile(paths[0]));
        QCOMPARE(f.element.Volume(), 1.0);
        f.element.Open();
        QCOMPARE(f.element.CurrentState(), State::Playing);
        QVERIFY(p.SleepTimer() && p.SleepTimer()->IsRunning());
        QCOMPARE(p.SleepMusicStopTime(), start().addSecs(60));

        // Phase 1: ticks once a minute; the first at the end of the one-minute play time.
        QList<QPair<qint64, double>> steps;
        // Connected only after the run has begun, so the jump from 0.4 to 1.0 is not in the list
        // and its first entry is the first step of the fade.
        connect(&f.element, &Platform::MediaElementBase::VolumeChanged, this,
                [&] { steps << qMakePair(clock->MonotonicMs(), f.element.Volume()); });
        // 59999 ms and then 1 ms more pin the change of phase to exactly 60000 ms.
        clock->Advance(59999);
        QVERIFY(!p.IsVolumeFadeModeStarted());
        clock->Advance(1);
        QVERIFY(p.IsVolumeFadeModeStarted());
        const qint64 fadeStart = clock->MonotonicMs();
        QCOMPARE(p.SleepTimer()->Interval(), 100);

        // Phase 2: the first step about 200 ms in, then one every 100 ms, to the stop at <= 0.01.
        clock->Advance(199);
        QVERIFY(steps.isEmpty());
        clock->Advance(1);
        QCOMPARE(steps.size(), 1);
        QCOMPARE(steps.first().first - fadeStart, 200);
        // One step takes 0.001 off full volume: 1.0 becomes 0.999. The tolerance absorbs binary
        // rounding.
        QVERIFY(qAbs(steps.first().second - 0.999) < 1e-9);
        clock->Advance(100);
        QCOMPARE(steps.size(), 2);
        while (p.IsVolumeFadeModeStarted() && clock->MonotonicMs() - fadeStart < 120000) clock->Advance(100);
        // The loop above also gives up after 120000 ms, so a fade that never ends fails here
        // instead of hanging the test.
        QVERIFY(!p.IsVolumeFadeModeStarted());
        const qint64 stoppedAfter = clock->MonotonicMs() - fadeStart;
        // At 0.001 a step, 990 steps lead from 1.0 to 0.01. The first comes at 200 ms, so the
        // 990th comes at 200 + 989 * 100 = 99100 ms; the 300 ms above that leave room for rounding
        // and a closing tick.
        QVERIFY2(stoppedAfter >= 99100 && stoppedAfter <= 99400, qPrintable(QString::number(stoppedAfter)));
        // Guards the index below, which needs the entry before the last to be a fade step: the
        // last entry is the volume being put back.
        QVERIFY(steps.size() >= 3);
        QVERIFY(steps.at(steps.size() - 2).second <= 0.01 + 1e-9);   // the last step of the fade
        QCOMPARE(steps.last().second, 1.0);                          // then restored
        QCOMPARE(f.element.CurrentState(), State::Stopped);
        QCOMPARE(p.PlayPauseGlyph(), AlarmOps::Models::C::PlayIcon);
        QVERIFY(!p.SleepTimer()->IsRunning());
        const int count = steps.size();
        clock->Advance(5000);
        QCOMPARE(steps.size(), count);   // nothing ticks any more
    }

    void nothingPlays_data()
    {
        QTest::addColumn<bool>("playSleepMusic");
        QTest::addColumn<int>("sleepTo");
        QTest::addColumn<QString>("choice");   // playlist name or station id
        QTest::newRow("sleep music off") << false << int(AlarmOps::Models::SleepTo::Music) << "Sleep";
        QTest::newRow("no such playlist") << true << int(AlarmOps::Models::SleepTo::Music) << "Gone";
        QTest::newRow("empty playlist") << true << int(AlarmOps::Models::SleepTo::Music) << "Empty";
        QTest::newRow("no playlist holds the station") << true << int(AlarmOps::Models::SleepTo::Radio) << "4999";
    }
    // Every row must leave the element untouched: no source is handed over and no sleep timer
    // runs. The choice goes into both the playlist and the station field, and SleepTo decides
    // which one counts.
    void nothingPlays()
    {
        QFETCH(bool, playSleepMusic);
        QFETCH(int, sleepTo);
        QFETCH(QString, choice);
        Fixture f;
        TestSupport::ScopedManualClock clock(start());
        f.AddMusicPlaylist("Sleep", {"a.mp3"});
        f.AddMusicPlaylist("Empty", {});
        G::Prefs->PlaySleepMusic = playSleepMusic;
        G::Prefs->SleepTo = AlarmOps::Models::SleepTo(sleepTo);
        G::Prefs->SleepPlaylist = choice;
        G::Prefs->SleepRadioStationId = choice;
        MediaPlayer& p = f.Start();
        TestSupport::Await(p.StartSleepMode());
        QVERIFY(f.element.Sources.isEmpty());
        QVERIFY(!p.SleepTimer() || !p.SleepTimer()->IsRunning());
        // The player takes over the chosen kind even though nothing can be played: the missing
        // playlist still gives music mode, the unknown station does not. With sleep music off the
        // mode is left unchecked.
        if (playSleepMusic) QCOMPARE(p.IsMusicMode(), sleepTo == int(AlarmOps::Models::SleepTo::Music));
    }

    // Sleep mode can begin before the page has started the player (its start waits for the first
    // frame, the background tasks and the weather): nothing crashes, and the sleep music starts
    // once the player's playlists are loaded. Leaving sleep mode first cancels it.
    void sleepBeforeThePlayerIsReady_data()
    {
        QTest::addColumn<QString>("element");     // "scripted" or "real"
        QTest::addColumn<QString>("pageStart");   // "none": the page has not started the player yet;
                                                  // "running": it has, and loading goes on
        QTest::addColumn<int>("sleepTo");
        QTest::addColumn<bool>("playSleepMusic");
        QTest::addColumn<bool>("leaveFirst");
        QTest::newRow("real element, not started") << "real" << "none" << 0 << true << false;
        QTest::newRow("music, not started") << "scripted" << "none" << 0 << true << false;
        QTest::newRow("music, loading") << "scripted" << "running" << 0 << true << false;
        QTest::newRow("radio, not started") << "scripted" << "none" << 1 << true << false;
        QTest::newRow("radio, loading") << "scripted" << "running" << 1 << true << false;
        QTest::newRow("sleep music off") << "real" << "none" << 0 << false << false;
        QTest::newRow("left before ready") << "scripted" << "running" << 0 << true << true;
    }
    void sleepBeforeThePlayerIsReady()
    {
        QFETCH(QString, element);
        QFETCH(QString, pageStart);
        QFETCH(int, sleepTo);
        QFETCH(bool, playSleepMusic);
        QFETCH(bool, leaveFirst);
        Fixture f;
        TestSupport::ScopedManualClock clock(start());
        const QStringList paths = f.AddMusicPlaylist("Sleep", {"a.mp3", "b.mp3"});
        const QString radioId = f.AddRadioPlaylist("Night", {"http://127.0.0.1:9/night"});
        G::Prefs->PlaySleepMusic = playSleepMusic;
        G::Prefs->SleepTo = AlarmOps::Models::SleepTo(sleepTo);
        G::Prefs->SleepPlaylist = "Sleep";
        G::Prefs->SleepInTime = 1;
        G::Prefs->SleepRadioStationId.clear();   // the first station of the first playlist
        // Built by hand instead of through the fixture's Start, so that StartSleepMode meets a
        // player whose initialisation has not been awaited.
        f.player = std::make_unique<MediaPlayer>();
        MediaPlayer& p = *f.player;
        // The real rows keep the player's own element, which is why the checks below go through
        // p.Player().
        if (element == "scripted") p.SetMediaElementForTesting(&f.element);
        G::IsInSleepMode = true;
        if (pageStart == "running") p.StartInitializing();
        TestSupport::Await(p.StartSleepMode());
        if (leaveFirst) {
            G::IsInSleepMode = false;
            TestSupport::Await(p.ExitSleepMode());
        }
        QTRY_VERIFY(!p.MusicPlaylists().isEmpty());   // the playlists are loaded
        const QUrl expected = sleepTo == 0 ? QUrl::fromLocalFile(paths[0])
                                           : QUrl(p.RadioPlaylists().first().RadioStations->first()->StationUrl);
        if (!playSleepMusic || leaveFirst) {
            // Real time, so that a start still pending after the playlists load has a chance to
            // show itself.
            QTest::qWait(100);
            QVERIFY(p.Player()->Source().isEmpty());
            QVERIFY(!p.SleepTimer() || !p.SleepTimer()->IsRunning());
        } else {
            QTRY_COMPARE(p.Player()->Source(), expected);
            QCOMPARE(p.Player()->Volume(), 1.0);
            QVERIFY(p.SleepTimer() && p.SleepTimer()->IsRunning());
            QCOMPARE(p.IsMusicMode(), sleepTo == 0);
        }
        // The page's own start of the player comes later and changes nothing.
        TestSupport::Await(p.InitializePlayer());
        // One entry at most: had InitializePlayer begun the sleep run again, the list would hold
        // two.
        if (element == "scripted") QCOMPARE(f.element.Sources.size(), playSleepMusic && !leaveFirst ? 1 : 0);
        // Night plus the one the player has without the test adding any; loading the lists twice
        // would show up here.
        QCOMPARE(p.RadioPlaylists().size(), 2);
        QVERIFY(f.RadioPlaylist(radioId));
    }

    void noStationChosenPlaysTheFirstStationOfTheFirstPlaylist()
    {
        Fixture f;
        TestSupport::ScopedManualClock clock(start());
        G::Prefs->PlaySleepMusic = true;
        G::Prefs->SleepTo = AlarmOps::Models::SleepTo::Radio;
        G::Prefs->SleepRadioStationId = "";
        MediaPlayer& p = f.Start();
        TestSupport::Await(p.StartSleepMode());
        const auto first = p.RadioPlaylists().first().RadioStations->first();
        QCOMPARE(f.element.Sources.size(), 1);
        QCOMPARE(f.element.Source(), QUrl(first->StationUrl));
        QCOMPARE(p.NowPlayingStation()->StationId, first->StationId);
        QVERIFY(p.SleepTimer()->IsRunning());
        QVERIFY(!p.IsMusicMode());
    }

    void aNewRunStopsTheFadeAndStartsAgain()
    {
        Fixture f;
        TestSupport::ScopedManualClock clock(start());
        f.AddMusicPlaylist("Sleep", {"a.mp3"});
        G::Prefs->PlaySleepMusic = true;
        G::Prefs->SleepPlaylist = "Sleep";
        G::Prefs->SleepInTime = 1;
        f.element.AutoOpen = false;
        MediaPlayer& p = f.Start();
        TestSupport::Await(p.StartSleepMode());
        f.element.Open();
        // 60000 ms of play time, 200 ms to the first step and 50 more steps make 51 steps, about
        // 0.949 at 0.001 each, hence the bound of 0.96.
        clock->Advance(60000 + 200 + 100 * 50);
        QVERIFY(p.IsVolumeFadeModeStarted());
        QVERIFY(f.element.Volume() < 0.96);
        Helpers::ClockTimer* timer = p.SleepTimer();
        TestSupport::Await(p.StartSleepMode());
        QCOMPARE(p.SleepTimer(), timer);   // the same timer, back to a one-minute step
        QCOMPARE(timer->Interval(), 60000);
        QVERIFY(!p.IsVolumeFadeModeStarted());
        QCOMPARE(f.element.Volume(), 1.0);
        // One source per run: the second run opens the playlist's file again instead of going on
        // with the first.
        QCOMPARE(f.element.Sources.size(), 2);

        // Leaving sleep mode stops the playback and the timer; the volume is full again.
        f.element.Open();
        // 11 steps into the fade, about 0.989, so the full volume checked after ExitSleepMode has
        // to come from a restore.
        clock->Advance(60000 + 200 + 100 * 10);
        TestSupport::Await(p.ExitSleepMode());
        QVERIFY(!timer->IsRunning());
        QCOMPARE(f.element.CurrentState(), State::Stopped);
        QCOMPARE(f.element.Volume(), 1.0);
    }
};

QTEST_MAIN(TestSleepFade)
#include "tst_SleepFade.moc"
