// velmora-ringer FILE: loops one sound file until told to stop.
// The agent starts one per ringing alarm and keeps its stdin open; the ringer exits when stdin
// reaches its end (the agent closed it, exited or was killed), on SIGTERM, or when its parent dies.
// It prints "playing" once the sound has started.
#include "Platform/Log.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QMediaPlayer>
#include <QSocketNotifier>
#include <QUrl>
#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <unistd.h>

int main(int argc, char* argv[])
{
    // The agent going away takes the sound with it, however it ends.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // An agent that died before the line above left this ringer to another parent.
    bool ok = false;
    const qint64 parent = qEnvironmentVariable("VELMORA_RINGER_PARENT").toLongLong(&ok);
    if (ok && parent != qint64(getppid())) return 0;
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmora-ringer FILE\n");
        return 2;
    }
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buf[64];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) app.quit();
    });

    QAudioOutput output;
    QMediaPlayer player;
    player.setAudioOutput(&output);
    player.setLoops(QMediaPlayer::Infinite);
    bool reported = false;
    QObject::connect(&player, &QMediaPlayer::playbackStateChanged, &app, [&](QMediaPlayer::PlaybackState s) {
        if (s != QMediaPlayer::PlayingState || reported) return;
        reported = true;
        std::printf("playing\n");
        std::fflush(stdout);
    });
    QObject::connect(&player, &QMediaPlayer::errorOccurred, &app, [&](QMediaPlayer::Error, const QString& message) {
        qCWarning(Platform::Log::Audio(), "ringer: cannot play %s: %s", argv[1], qPrintable(message));
        app.exit(1);
    });
    player.setSource(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
    player.play();
    const int rc = app.exec();
    player.stop();
    return rc;
}
