/*
 * Starts tracks and stations through a MediaPlayer and reads the outcome from the fixture's
 * element, whose Sources list records every address set on it. Each test builds its own Fixture,
 * adds its playlists and sets preferences, and only then calls Start, so the player finds them in
 * place. Preferences and sleep mode are global state in G, which the tests write and the player
 * reads. Effects that may arrive later through the event loop are polled with QTRY_COMPARE, while
 * the player's own calls are awaited.
 */
#include "AlarmOps/Models/C.h"
#include "PlayerTestUtil.h"
#include "PrivateSessionBus.h"

#include <QtTest>

using namespace PlayerTest;
using State = Platform::MediaElementState;
using C = AlarmOps::Models::C;

namespace {
// Kept at file level because a Qt message handler is a plain function pointer and cannot carry
// state.
QStringList g_warnings;
QtMessageHandler g_previous = nullptr;
// Keeps warnings for counting and passes every message on to the earlier handler, so the test log
// still shows them.
void collect(QtMsgType type, const QMessageLogContext& ctx, const QString& msg)
{
    if (type == QtWarningMsg) g_warnings << msg;
    if (g_previous) g_previous(type, ctx, msg);
}
QUrl fileUrl(const QString& path) { return QUrl::fromLocalFile(path); }
} // namespace

// Next, previous, play/pause, stop and the failure rules of the player, on a scripted element.
class TestPlayerRules : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::PrivateSessionBus> m_bus;

private slots:
    // The bus is made once before the tests and held in a member, so it lasts through all of them.
    void initTestCase() { m_bus = std::make_unique<TestSupport::PrivateSessionBus>(); }

    // Outside sleep mode, shuffle and loop decide what follows the last track. In sleep mode the
    // music must go on: those two are ignored and only ShuffleSleepMusic chooses between the first
    // track and a random one.
    void endOfTheLastTrack_data()
    {
        QTest::addColumn<bool>("shuffle");
        QTest::addColumn<bool>("loop");
        QTest::addColumn<bool>("sleep");
        QTest::addColumn<bool>("shuffleSleep");
        QTest::addColumn<QString>("expected");   // stop | first | any
        QTest::newRow("plain: stops") << false << false << false << false << "stop";
        QTest::newRow("loop: first") << false << true << false << false << "first";
        QTest::newRow("shuffle: any") << true << false << false << false << "any";
        QTest::newRow("sleep: first") << false << false << true << false << "first";
        QTest::newRow("sleep ignores loop off and shuffle") << true << false << true << false << "first";
        QTest::newRow("sleep shuffle: any") << false << false << true << true << "any";
    }
    void endOfTheLastTrack()
    {
        QFETCH(bool, shuffle);
        QFETCH(bool, loop);
        QFETCH(bool, sleep);
        QFETCH(bool, shuffleSleep);
        QFETCH(QString, expected);
        Fixture f;
        const QStringList paths = f.AddMusicPlaylist("Evening", {"a.mp3", "b.ogg", "c.flac"});
        G::Prefs->ShufflePlaylist = shuffle;
        G::Prefs->LoopPlaylist = loop;
        G::Prefs->ShuffleSleepMusic = shuffleSleep;
        MediaPlayer& p = f.Start();
        // Index 2 is the last of the three tracks, so ending it reaches the end of the playlist.
        TestSupport::Await(p.SetCurrentPlaylistWithTrackAndPlay(f.Track("Evening", 2)));
        QTRY_COMPARE(f.element.CurrentState(), State::Playing);
        QCOMPARE(f.element.Source(), fileUrl(paths[2]));
        QCOMPARE(p.PlayPauseGlyph(), C::PauseIcon);
        // Set once the track is playing, so sleep mode bears only on what happens at its end.
        G::IsInSleepMode = sleep;
        // Counting the sources shows a new start even when shuffle picks the same track again and
        // the address does not change.
        const int before = f.element.Sources.size();
        f.element.End();
        if (expected == "stop") {
            // Waits a fixed time to give an unwanted start the chance to appear. A polling check
            // would pass at once, because the count is still unchanged.
            QTest::qWait(50);
            QCOMPARE(f.element.Sources.size(), before);
            QCOMPARE(f.element.CurrentState(), State::Stopped);
            QCOMPARE(p.PlayPauseGlyph(), C::PlayIcon);
            return;
        }
        QTRY_COMPARE(f.element.Sources.size(), before + 1);
        if (expected == "first") QCOMPARE(f.element.Source(), fileUrl(paths[0]));
        else QVERIFY(paths.contains(f.element.Source().toLocalFile()));
        QTRY_COMPARE(f.element.CurrentState(), State::Playing);
    }

    void previousOnTheFirstTrackGoesToTheLast()
    {
        Fixture f;
        const QStringList paths = f.AddMusicPlaylist("Morning", {"a.mp3", "b.mp3", "c.mp3"});
        MediaPlayer& p = f.Start();
        TestSupport::Await(p.SetCurrentPlaylistWithTrackAndPlay(f.Track("Morning", 0)));
        // The step back from index 0 wraps to index 2, although this test does not switch loop on.
        TestSupport::Await(p.PlayPrevious());
        QCOMPARE(f.element.Source(), fileUrl(paths[2]));
        QCOMPARE(p.NowPlayingTrack(), f.Track("Morning", 2));
    }

    void radioNextAndPreviousWrap()
    {
        Fixture f;
        const QString id = f.AddRadioPlaylist("Mine", {"http://127.0.0.1:9/a", "http://127.0.0.1:9/b", "http://127.0.0.1:9/c"});
        MediaPlayer& p = f.Start();
        const auto last = f.Station(id, 2);
        TestSupport::Await(p.SetCurrentPlaylistWithStationAndPlay(last));
        QCOMPARE(f.element.Source(), QUrl(last->StationUrl));
        // Next from index 2 gives 0, and previous from there gives 2 again. Stations wrap in both
        // directions without this test setting loop.
        TestSupport::Await(p.PlayNext());
        QCOMPARE(f.element.Source(), QUrl(f.Station(id, 0)->StationUrl));
        TestSupport::Await(p.PlayPrevious());
        QCOMPARE(f.element.Source(), QUrl(last->StationUrl));
        QVERIFY(!p.IsMusicMode());
        QCOMPARE(G::Prefs->RadioPlaylistId, id);
        // The preference holds the station id as text, hence the conversion.
        QCOMPARE(G::Prefs->CurrentRadioStationId, QString::number(last->StationId));
    }

    // The failures column counts the starts tried in vain, beginning at the start index. An empty
    // last column means that nothing plays in the end.
    void aFailedStartMovesOnOncePerItem_data()
    {
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("failures");     // starts that fail
        QTest::addColumn<QString>("playing");  // address that ends up set, "" for none
        QTest::newRow("bad first, moves on") << QStringList{"not an address", "http://127.0.0.1:9/b", "http://127.0.0.1:9/c"}
                                             << 0 << 1 << "http://127.0.0.1:9/b";
        // Starts at index 1, the last of two. The failure does not wrap to the usable station at
        // index 0, so one start fails and nothing plays.
        QTest::newRow("bad last, stays") << QStringList{"http://127.0.0.1:9/a", "file:///etc/passwd"} << 1 << 1 << "";
        QTest::newRow("only station") << QStringList{"ftp://127.0.0.1/x"} << 0 << 1 << "";
        // Three stations give exactly three failures, from index 0 to 2. The player must then
        // stop, as going round again would never end.
        QTest::newRow("all bad: one round") << QStringList{"bad1", "javascript:alert(1)", "file:///dev/zero"} << 0 << 3 << "";
    }
    void aFailedStartMovesOnOncePerItem()
    {
        QFETCH(QStringList, urls);
        QFETCH(int, start);
        QFETCH(int, failures);
        QFETCH(QString, playing);
        Fixture f;
        const QString id = f.AddRadioPlaylist("Mixed", urls);
        MediaPlayer& p = f.Start();
        // The list is shared by all rows, so warnings from the row before must go first.
        g_warnings.clear();
        g_previous = qInstallMessageHandler(collect);
        TestSupport::Await(p.SetCurrentPlaylistWithStationAndPlay(f.Station(id, start)));
        // Put back before the checks, because a failing check returns from the test at once and
        // would leave the collecting handler installed.
        qInstallMessageHandler(g_previous);
        QCOMPARE(g_warnings.filter("Station not started").size(), failures);
        if (playing.isEmpty()) {
            // A refused address must not reach the element at all, so nothing was ever set on it.
            QVERIFY(f.element.Sources.isEmpty());
            QCOMPARE(p.PlayPauseGlyph(), C::PlayIcon);
            QCOMPARE(p.StationIndex(), -1);
        } else {
            QCOMPARE(f.element.Source(), QUrl(playing));
        }
    }

    void aMissingTrackFileMovesOn()
    {
        Fixture f;
        const QStringList paths = f.AddMusicPlaylist("Gone", {"a.mp3", "b.mp3"});
        MediaPlayer& p = f.Start();
        // Removed after Start, so the loss is met when the track is to be played and not while the
        // player is starting.
        QVERIFY(QFile::remove(paths[0]));
        TestSupport::Await(p.SetCurrentPlaylistWithTrackAndPlay(f.Track("Gone", 0)));
        QTRY_COMPARE(f.element.Source(), fileUrl(paths[1]));
        // One source in all: the missing file was found out before its address was set on the
        // element.
        QCOMPARE(f.element.Sources.size(), 1);
    }

    void playWithNothingCurrentStartsTheSelectedPlaylist_data()
    {
        QTest::addColumn<int>("selected");   // -1: none selected
        QTest::addColumn<QString>("expected");
        QTest::newRow("selected playlist") << 1 << "z1.mp3";
        QTest::newRow("none selected: the first") << -1 << "a1.mp3";
    }
    void playWithNothingCurrentStartsTheSelectedPlaylist()
    {
        QFETCH(int, selected);
        QFETCH(QString, expected);
        Fixture f;
        f.AddMusicPlaylist("A", {"a1.mp3", "a2.mp3"});
        f.AddMusicPlaylist("Z", {"z1.mp3"});
        G::Prefs->IsMusicMode = true;
        // A stored name that matches no playlist leaves the selection at -1, the state this test
        // needs.
        G::Prefs->Playlist = "no such playlist";
        MediaPlayer& p = f.Start();
        QCOMPARE(p.MainPivotIndex(), 0);
        QCOMPARE(p.MusicPlaylistIndex(), -1);
        // A and Z are at indexes 0 and 1, so selecting 1 must lead to z1.mp3. Selecting alone
        // starts nothing; PlayPause does.
        if (selected >= 0) p.CmbMusicPlaylists_SelectionChanged(selected);
        TestSupport::Await(p.PlayPause());
        QTRY_COMPARE(f.element.Source().fileName(), expected);
        // When nothing was selected, starting the first playlist must also select it, so the index
        // goes from -1 to 0.
        QCOMPARE(p.MusicPlaylistIndex(), selected >= 0 ? selected : 0);
    }

    void radioPlayPauseHoldsAndReopens()
    {
        Fixture f;
        const QString id = f.AddRadioPlaylist("Live", {"http://127.0.0.1:9/live"});
        MediaPlayer& p = f.Start();
        TestSupport::Await(p.SetCurrentPlaylistWithStationAndPlay(f.Station(id, 0)));
        QTRY_COMPARE(f.element.CurrentState(), State::Playing);
        TestSupport::Await(p.PlayPause());
        // A station is held by setting the playback rate to 0, not by the element's own pause
        // state.
        QCOMPARE(f.element.PlaybackRate(), 0.0);
        QCOMPARE(p.PlayPauseGlyph(), C::PlayIcon);
        // The controls may be absent, so this is checked only when they exist. They are told
        // Stopped for a held station.
        if (auto* c = MediaPlayer::TransportControls()) QCOMPARE(c->PlaybackStatus(), Platform::MediaPlaybackStatus::Stopped);
        TestSupport::Await(p.PlayPause());
        // The first start and the reopening make two. Raising the rate alone would leave this at 1
        // and resume the old stream.
        QCOMPARE(f.element.Sources.size(), 2);   // the stream is opened again
        QCOMPARE(f.element.PlaybackRate(), 1.0);
        QTRY_COMPARE(f.element.CurrentState(), State::Playing);
        QCOMPARE(p.PlayPauseGlyph(), C::PauseIcon);
    }

    void marksFollowTheCurrentItem()
    {
        Fixture f;
        const QString id = f.AddRadioPlaylist("Marks", {"http://127.0.0.1:9/a", "http://127.0.0.1:9/b"});
        f.AddMusicPlaylist("Twice", {"same.mp3", "same.mp3"});
        MediaPlayer& p = f.Start();
        // Two entries of one file: only the very record playing is marked.
        TestSupport::Await(p.SetCurrentPlaylistWithTrackAndPlay(f.Track("Twice", 1)));
        // Both entries have the same path, so a mark set by comparing paths would show on both.
        QCOMPARE(f.Track("Twice", 0)->IsCurrentPlayingTrack, false);
        QCOMPARE(f.Track("Twice", 1)->IsCurrentPlayingTrack, true);
        QCOMPARE(p.TrackIndex(), 1);

        TestSupport::Await(p.SetCurrentPlaylistWithStationAndPlay(f.Station(id, 1)));
        QCOMPARE(p.StationIndex(), 1);
        // Another playlist shows no mark; back again, the mark and the selection return.
        int builtIn = -1;
        // Looks for a playlist that the test did not add, by comparing ids, since positions in the
        // list are not fixed.
        for (int i = 0; i < p.RadioPlaylists().size(); ++i)
            if (p.RadioPlaylists()[i].PlaylistId != id) builtIn = i;
        QVERIFY(builtIn >= 0);
        p.CmbRadioPlaylists_SelectionChanged(builtIn);
        // The station goes on playing while another list is shown, so none of the visible rows may
        // carry its mark.
        for (const auto& row : p.StationRows()) QVERIFY(!row.toMap().value("current").toBool());
        int mine = -1;
        for (int i = 0; i < p.RadioPlaylists().size(); ++i)
            if (p.RadioPlaylists()[i].PlaylistId == id) mine = i;
        p.CmbRadioPlaylists_SelectionChanged(mine);
        // The mark and the index are worked out again for the list now shown, without a new start.
        QCOMPARE(p.StationRows().at(1).toMap().value("current").toBool(), true);
        QCOMPARE(p.StationIndex(), 1);
    }

    void aStationStartIsRememberedAndNothingResumes()
    {
        Fixture f;
        const QString id = f.AddRadioPlaylist("Kept", {"http://127.0.0.1:9/a", "http://127.0.0.1:9/b"});
        {
            MediaPlayer& p = f.Start();
            TestSupport::Await(p.SetCurrentPlaylistWithStationAndPlay(f.Station(id, 1)));
        }
        // Replaces the preferences in memory with those read from storage, so the checks below see
        // only what was really saved.
        G::Prefs = std::make_shared<AlarmOps::Models::Preferences>(AlarmOps::PreferenceOps::GetPreferences());
        QCOMPARE(G::Prefs->IsMusicMode, false);
        QCOMPARE(G::Prefs->RadioPlaylistId, id);
        // Clears the record of the first start, so that any entry found at the end comes from the
        // second one.
        f.element.Sources.clear();
        MediaPlayer& again = f.Start();
        // Pivot 1 goes with radio mode and 0 with music mode. The page, playlist and rows are
        // restored, but no address is set, so nothing plays by itself.
        QCOMPARE(again.MainPivotIndex(), 1);
        QCOMPARE(again.RadioPlaylistNames().at(again.RadioPlaylistIndex()), QStringLiteral("Kept"));
        QCOMPARE(again.StationRows().size(), 2);
        QVERIFY(f.element.Sources.isEmpty());
    }

    void shuffleAndLoopSwitchesAreSaved()
    {
        Fixture f;
        MediaPlayer& p = f.Start();
        p.ShuffleButton_OnChecked();
        p.LoopButton_OnChecked();
        QVERIFY(p.ShuffleChecked() && p.LoopChecked());
        // Read back from storage without any call to save, because each switch must store its
        // change itself, turning off included.
        const auto stored = AlarmOps::PreferenceOps::GetPreferences();
        QVERIFY(stored.ShufflePlaylist && stored.LoopPlaylist);
        p.ShuffleButton_OnUnchecked();
        QVERIFY(!AlarmOps::PreferenceOps::GetPreferences().ShufflePlaylist);
    }
};

QTEST_MAIN(TestPlayerRules)
#include "tst_PlayerRules.moc"
