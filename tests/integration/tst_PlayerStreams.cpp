/*
 * Plays short sine tones, written by sox into a temporary folder, through the player and its real
 * media element. The session bus and the audio sink are set up once, before any player starts, and
 * are shared by the tests. The station test serves a tone's bytes over HTTP and follows state and
 * position; the playlist test copies three tones into the music folder and notes the file name at
 * every MediaOpened. Where sox, one of its formats or the sink is unavailable, the tests skip
 * instead of failing.
 */
#include "../unit/media/PlayerTestUtil.h"
#include "PrivateSessionBus.h"
#include "StreamingHttpServer.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace PlayerTest;
using State = Platform::MediaElementState;

// The player on the real media element: radio streams from a loopback server and a music
// playlist played track to track, into a PulseAudio null sink of the test's own.
class TestPlayerStreams : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::PrivateSessionBus> m_bus;
    // Declared after m_bus, so it is destroyed first, while the bus object still exists.
    std::unique_ptr<TestSupport::NullAudioSink> m_sink;
    QTemporaryDir m_dir;

    // The file extension in the name selects the format sox writes. An empty result means that sox
    // timed out or could not encode it, and callers turn that into a skip.
    QString tone(const QString& name, double seconds, int freq)
    {
        const QString path = m_dir.filePath(name);
        QProcess sox;
        sox.start("sox", {"-n", "-r", "44100", "-c", "2", path, "synth", QString::number(seconds), "sine", QString::number(freq)});
        if (!sox.waitForFinished(30000) || sox.exitCode() != 0) return {};
        return path;
    }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable("sox").isEmpty()) QSKIP("sox is not installed");
        m_bus = std::make_unique<TestSupport::PrivateSessionBus>();
        m_sink = std::make_unique<TestSupport::NullAudioSink>();
        // A skip in initTestCase skips every test of the class.
        if (!m_sink->IsRunning()) QSKIP("no PulseAudio server could be started");
    }

    void aStationStreamPlays_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("type");
        QTest::newRow("mp3") << "stream.mp3" << QByteArray("audio/mpeg");
        QTest::newRow("ogg vorbis") << "stream.ogg" << QByteArray("audio/ogg");
    }
    void aStationStreamPlays()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, type);
        const QString path = tone(file, 4, 330);
        if (path.isEmpty()) QSKIP("sox cannot write this format here");
        // Declared before the fixture, so it is destroyed after it and the stream's source
        // outlives the fixture.
        TestSupport::StreamingHttpServer server(read(path), type, true);
        Fixture f;
        const QString id = f.AddRadioPlaylist("Loopback", {server.Url("/live")});
        MediaPlayer& p = f.StartReal();
        TestSupport::Await(p.SetCurrentPlaylistWithStationAndPlay(f.Station(id, 0)));
        QTRY_COMPARE_WITH_TIMEOUT(p.Player()->CurrentState(), State::Playing, 30000);
        // The Playing state alone does not show that sound is moving; a position beyond 300 ms
        // does.
        QTRY_VERIFY_WITH_TIMEOUT(p.Player()->PositionMs() > 300, 30000);
        QCOMPARE(p.PlayPauseGlyph(), AlarmOps::Models::C::PauseIcon);
        QVERIFY(server.Requests() >= 1);
        TestSupport::Await(p.PlayPause());   // held at rate 0
        QTRY_VERIFY_WITH_TIMEOUT(p.Player()->CurrentState() != State::Playing, 10000);
    }

    void aMusicPlaylistPlaysTrackToTrack()
    {
        const QString a = tone("a.ogg", 1, 440), b = tone("b.mp3", 1, 550), c = tone("c.flac", 1, 660);
        if (a.isEmpty() || b.isEmpty() || c.isEmpty()) QSKIP("sox cannot write these formats here");
        Fixture f;
        QDir().mkpath(f.data.Path() + "/music");
        for (const QString& src : {a, b, c}) QFile::copy(src, f.data.Path() + "/music/" + QFileInfo(src).fileName());
        f.AddMusicPlaylist("Tones", {"a.ogg", "b.mp3", "c.flac"});
        // With looping off the third track is the end, and with shuffle off the order is fixed;
        // the exact list compared below needs both.
        G::Prefs->LoopPlaylist = false;
        G::Prefs->ShufflePlaylist = false;
        MediaPlayer& p = f.StartReal();
        QList<QString> started;
        // Connected before playback is requested, so the first track's opening is counted too.
        connect(p.Player(), &Platform::MediaElementBase::MediaOpened, this,
                [&] { started << p.Player()->Source().fileName(); });
        TestSupport::Await(p.SetCurrentPlaylistWithTrackAndPlay(f.Track("Tones", 0)));
        QTRY_COMPARE_WITH_TIMEOUT(started.size(), 3, 60000);
        QCOMPARE(started, (QList<QString>{"a.ogg", "b.mp3", "c.flac"}));
        // The last track ends with loop and shuffle off: playback stops.
        QTRY_COMPARE_WITH_TIMEOUT(p.PlayPauseGlyph(), AlarmOps::Models::C::PlayIcon, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(p.Player()->CurrentState(), State::Stopped, 30000);
        // Stopping at the end keeps the last track, index 2 of three, as the current one.
        QCOMPARE(p.NowPlayingTrack(), f.Track("Tones", 2));
    }
};

QTEST_MAIN(TestPlayerStreams)
#include "tst_PlayerStreams.moc"
