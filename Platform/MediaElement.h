#pragma once
#include <QObject>
#include <QString>
#include <QUrl>

class QMediaPlayer;
class QAudioOutput;

namespace Platform {

// The media element: plays one source (a local file or an HTTP stream) through the default
// audio output. MediaOpened fires when the source is ready to play, MediaFailed when it cannot
// be opened or breaks while playing, MediaEnded at the end of a non-looping source.
// Setting a source opens it (again, also when it equals the current one); it plays when Play()
// is called, or at once with AutoPlay. A playback rate of 0 holds the stream; setting a positive
// rate on an opened source lets it play at that rate.
class MediaElement : public QObject {
    Q_OBJECT
    Q_PROPERTY(double Volume READ Volume WRITE SetVolume NOTIFY VolumeChanged)
    Q_PROPERTY(QUrl Source READ Source WRITE SetSource NOTIFY SourceChanged)
    Q_PROPERTY(bool IsPlaying READ IsPlaying NOTIFY PlayingChanged)
public:
    enum class State { Closed, Opening, Opened, Failed };
    Q_ENUM(State)

    explicit MediaElement(QObject* parent = nullptr);
    ~MediaElement() override;

    QUrl Source() const { return m_source; }
    // An empty URL closes the element.
    void SetSource(const QUrl& source);
    void SetSourceFile(const QString& localPath) { SetSource(QUrl::fromLocalFile(localPath)); }

    double Volume() const { return m_volume; }
    void SetVolume(double v);   // clamped to [0, 1]

    double PlaybackRate() const { return m_rate; }
    void SetPlaybackRate(double rate);

    bool AutoPlay() const { return m_autoPlay; }
    void SetAutoPlay(bool on) { m_autoPlay = on; }
    bool IsLooping() const { return m_looping; }
    void SetIsLooping(bool on);

    void Play();
    void Pause();
    void Stop();

    State CurrentState() const { return m_state; }
    // Playing: the player runs and its rate is not 0.
    bool IsPlaying() const;
    qint64 PositionMs() const;
    QString LastError() const { return m_lastError; }
    // True once the player and the audio output exist (the first source set).
    bool IsMultimediaCreated() const;

signals:
    void MediaOpened();
    void MediaFailed(const QString& error);
    void MediaEnded();
    void VolumeChanged();
    void SourceChanged();
    void PlayingChanged();

private:
    void onStatus(int status);
    void onError(int error, const QString& text);
    void fail(const QString& text);
    void applyPlayState();
    void newPlayer();

    QMediaPlayer* m_player;
    QAudioOutput* m_output;
    QUrl m_source;
    double m_volume = 1.0;
    double m_rate = 1.0;
    bool m_autoPlay = false;
    bool m_looping = false;
    bool m_wantPlay = false;
    State m_state = State::Closed;
    QString m_lastError;
};

} // namespace Platform
