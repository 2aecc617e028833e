/*
 * Checks that a MediaElement opens, plays, holds, ends and reports failure as its users expect. A
 * test connects signal spies, sets a source and waits for the opened signal before it starts the
 * sound. The sources are generated WAV files shared by the tests, files that cannot be played, and
 * one stream from a local server. Opening and playing run in the background, so results are waited
 * for with long time limits.
 */
#include "AlarmTestUtil.h"
#include "Platform/MediaElement.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using Platform::MediaElement;

// Real playback through the GStreamer backend, of short generated WAV files.
class TestMediaElement : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_short, m_long;

private slots:
    // Runs once before all tests. The short file lets a test reach the end quickly; the long one
    // keeps playing while a test changes the rate.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_short = m_dir.filePath("short.wav");
        m_long = m_dir.filePath("long.wav");
        QVERIFY(AlarmTest::WriteWav(m_short, 0.4));
        QVERIFY(AlarmTest::WriteWav(m_long, 6.0));
    }

    void opensPlaysAndEnds()
    {
        MediaElement m;
        // The spies are connected before the source is set, so a signal sent at once is not
        // missed.
        QSignalSpy opened(&m, &MediaElement::MediaOpened);
        QSignalSpy ended(&m, &MediaElement::MediaEnded);
        QSignalSpy failed(&m, &MediaElement::MediaFailed);
        m.SetSourceFile(m_short);
        QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, 20000);
        QVERIFY(!m.IsPlaying());   // opened, not started
        m.Play();
        QTRY_VERIFY_WITH_TIMEOUT(m.IsPlaying(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 20000);
        QCOMPARE(failed.count(), 0);
    }

    void settingTheSameSourceReopensIt()
    {
        MediaElement m;
        QSignalSpy opened(&m, &MediaElement::MediaOpened);
        m.SetSourceFile(m_short);
        QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, 20000);
        // The path has not changed, yet the file must be opened anew and the signal must come a
        // second time.
        m.SetSourceFile(m_short);
        QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 2, 20000);
    }

    void failureIsReportedOnce_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("exists");
        QTest::newRow("missing file") << QByteArray() << false;
        QTest::newRow("not audio") << QByteArray("this is plainly not a sound file\n").repeated(50) << true;
    }
    void failureIsReportedOnce()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        // The row's name becomes part of the file name, "not audio" giving bad-not_audio.wav. For
        // the missing file the path is only named and nothing is created.
        const QString path = m_dir.filePath(QStringLiteral("bad-%1.wav").arg(QTest::currentDataTag()).replace(' ', '_'));
        if (exists) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        MediaElement m;
        QSignalSpy opened(&m, &MediaElement::MediaOpened);
        QSignalSpy failed(&m, &MediaElement::MediaFailed);
        m.SetSourceFile(path);
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 20000);
        // Leaves time for a second report, since a backend can raise more than one error for the
        // same source.
        QTest::qWait(300);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(opened.count(), 0);
    }

    void rateZeroHoldsAndPositiveRateRuns()
    {
        MediaElement m;
        QSignalSpy opened(&m, &MediaElement::MediaOpened);
        m.SetSourceFile(m_long);
        QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, 20000);
        // With the rate at zero, Play is accepted but nothing moves: after 400 ms the position is
        // still 0. Setting the rate to 1 later starts the sound without another Play.
        m.SetPlaybackRate(0);
        m.Play();
        QTest::qWait(400);
        QVERIFY(!m.IsPlaying());
        QCOMPARE(m.PositionMs(), 0);
        m.SetPlaybackRate(1);   // the held stream now plays
        QTRY_VERIFY_WITH_TIMEOUT(m.IsPlaying(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(m.PositionMs() > 0, 20000);
        m.SetPlaybackRate(0);
        QTRY_VERIFY_WITH_TIMEOUT(!m.IsPlaying(), 20000);
    }

    void volumeIsClamped()
    {
        MediaElement m;
        m.SetVolume(1.7);
        QCOMPARE(m.Volume(), 1.0);
        m.SetVolume(-0.5);
        QCOMPARE(m.Volume(), 0.0);
        // A value within 0 to 1 passes unchanged, even the very quiet one that the alarm's fade-in
        // begins with.
        m.SetVolume(0.01);
        QCOMPARE(m.Volume(), 0.01);
    }

    void playsAnHttpStream()
    {
        // Declared before the player, so it is destroyed after it and the stream has its server
        // for as long as the player exists.
        AlarmTest::StreamServer server(AlarmTest::MakeWav(5.0));
        MediaElement m;
        QSignalSpy opened(&m, &MediaElement::MediaOpened);
        QSignalSpy failed(&m, &MediaElement::MediaFailed);
        m.SetSource(QUrl(server.Url()));
        QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, 30000);
        // Play is not called here: a positive rate alone starts an opened stream.
        m.SetPlaybackRate(1);
        QTRY_VERIFY_WITH_TIMEOUT(m.IsPlaying(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(m.PositionMs() > 0, 30000);
        QCOMPARE(failed.count(), 0);
        // Shows that the sound really came through the server.
        QVERIFY(server.Requests() >= 1);
        m.Stop();
    }
};

QTEST_GUILESS_MAIN(TestMediaElement)
#include "tst_MediaElement.moc"
