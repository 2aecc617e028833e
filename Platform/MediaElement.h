#pragma once
#include <QObject>
#include <QString>
#include <QUrl>

class QMediaPlayer;
class QAudioOutput;

namespace Platform {

// What the element is doing, as the player shows it.
enum class MediaElementState { Closed, Opening, Buffering, Playing, Paused, Stopped };

// The calls and events of a media element that a player uses; MediaElement plays for real,
// tests put a scripted element in its place.
class MediaElementBase : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QUrl Source() const = 0;
    // An empty URL closes the element.
    virtual void SetSource(const QUrl& source) = 0;
    virtual double Volume() const = 0;
    virtual void SetVolume(double v) = 0;   // clamped to [0, 1]
    virtual double PlaybackRate() const = 0;
    virtual void SetPlaybackRate(double rate) = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    virtual MediaElementState CurrentState() const = 0;
    // Length of the opened media; -1 when it has none (a live stream) or nothing is open.
    virtual qint64 NaturalDurationMs() const = 0;
    virtual qint64 PositionMs() const = 0;
    virtual void SetPositionMs(qint64 ms) = 0;

signals:
    void MediaOpened();
    void MediaFailed(const QString& error);
    void MediaEnded();
    void CurrentStateChanged();
    void VolumeChanged();
    void SourceChanged();
    void PositionChanged();
    void DurationChanged();
};

// The media element: plays one source (a local file or an HTTP stream) through the default
// audio output. MediaOpened fires when the source is ready to play, MediaFailed when it cannot
// be opened or breaks while playing, MediaEnded at the end of a non-looping source.
// Setting a source opens it (again, also when it equals the current one); it plays when Play()
// is called, or at once with AutoPlay. A playback rate of 0 holds the stream; setting a positive
// rate on an opened source lets it play at that rate.
class MediaElement : public MediaElementBase {
    Q_OBJECT
    Q_PROPERTY(double Volume READ Volume WRITE SetVolume NOTIFY VolumeChanged)
    Q_PROPERTY(QUrl Source READ Source WRITE SetSource NOTIFY SourceChanged)
    Q_PROPERTY(bool IsPlaying READ IsPlaying NOTIFY PlayingChanged)
public:
    explicit MediaElement(QObject* parent = nullptr);
    ~MediaElement() override;

    QUrl Source() const override { return m_source; }
    void SetSource(const QUrl& source) override;
    void SetSourceFile(const QString& localPath) { SetSource(QUrl::fromLocalFile(localPath)); }

    double Volume() const override { return m_volume; }
    void SetVolume(double v) override;

    double PlaybackRate() const override { return m_rate; }
    void SetPlaybackRate(double rate) override;

    bool AutoPlay() const { return m_autoPlay; }
    void SetAutoPlay(bool on) { m_autoPlay = on; }
    bool IsLooping() const { return m_looping; }
    void SetIsLooping(bool on);

    void Play() override;
    void Pause() override;
    void Stop() override;

    MediaElementState CurrentState() const override { return m_elementState; }
    // Playing: the player runs and its rate is not 0.
    bool IsPlaying() const;
    qint64 NaturalDurationMs() const override;
    qint64 PositionMs() const override;
    void SetPositionMs(qint64 ms) override;
    QString LastError() const { return m_lastError; }
    // True once the player and the audio output exist (the first source set).
    bool IsMultimediaCreated() const;

signals:
    void PlayingChanged();

private:
    enum class Open { Closed, Opening, Opened, Failed };
    void onStatus(int status);
    void onError(int error, const QString& text);
    void fail(const QString& text);
    void applyPlayState();
    void newPlayer();
    void updateElementState();

    QMediaPlayer* m_player;
    QAudioOutput* m_output;
    QUrl m_source;
    double m_volume = 1.0;
    double m_rate = 1.0;
    bool m_autoPlay = false;
    bool m_looping = false;
    bool m_wantPlay = false;
    Open m_open = Open::Closed;
    MediaElementState m_elementState = MediaElementState::Closed;
    QString m_lastError;
};

} // namespace Platform
