/*
 * Plays one source at a time through a QMediaPlayer that is replaced whenever a source is set,
 * while the audio output is made once and reused. What the caller wants (m_wantPlay and m_rate) is
 * kept apart from how far the source has got (m_open); applyPlayState brings the two together once
 * the source is open. The player's signals come in through onStatus and onError, which move m_open
 * on, emit the opened, ended or failed signal and let updateElementState work out the state shown
 * to callers.
 */
#include "Platform/MediaElement.h"

#include <QAudioOutput>
#include <QMediaPlayer>

namespace Platform {

// Nothing of the multimedia stack is created until a source is set: an element that never
// plays costs nothing.
MediaElement::MediaElement(QObject* parent) : MediaElementBase(parent), m_player(nullptr), m_output(nullptr) {}

MediaElement::~MediaElement()
{
    if (!m_player) return;
    // Stopping can report a state change. Without disconnecting first, the lambdas would emit
    // signals from an element that is being destroyed.
    m_player->disconnect(this);
    m_player->stop();
}

// Each opening gets a player of its own, so that nothing the previous source still reports
// (a late error, an end of media) is taken for the new one.
void MediaElement::newPlayer()
{
    if (!m_output) {
        m_output = new QAudioOutput(this);
        m_output->setVolume(float(m_volume));
    }
    if (m_player) {
        m_player->disconnect(this);
        m_player->stop();
        m_player->setAudioOutput(nullptr);
        // Deleted later, not now: SetSource may have been called from a handler of one of this
        // player's own signals, and the player must survive until that signal returns.
        m_player->deleteLater();
    }
    m_player = new QMediaPlayer(this);
    m_player->setAudioOutput(m_output);
    // A rate of 0 is not given to the player; applyPlayState holds the stream by pausing it.
    if (m_rate > 0) m_player->setPlaybackRate(m_rate);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) { onStatus(int(s)); });
    connect(m_player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error e, const QString& text) { onError(int(e), text); });
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, [this] {
        emit PlayingChanged();
        updateElementState();
    });
    connect(m_player, &QMediaPlayer::positionChanged, this, &MediaElement::PositionChanged);
    connect(m_player, &QMediaPlayer::durationChanged, this, &MediaElement::DurationChanged);
}

void MediaElement::SetSource(const QUrl& source)
{
    // A Play() made for the previous source does not carry over. Without AutoPlay, Play() has to
    // be called after the source is set.
    m_wantPlay = m_autoPlay;
    m_lastError.clear();
    // A fresh player: the same address is really opened again. Closing needs none.
    if (!source.isEmpty() || m_player) newPlayer();
    m_source = source;
    if (source.isEmpty()) {
        m_open = Open::Closed;
        emit SourceChanged();
        updateElementState();
        return;
    }
    // Set before the player gets the source, because onStatus accepts a loaded or buffering report
    // as "opened" only in this state.
    m_open = Open::Opening;
    m_player->setLoops(m_looping ? QMediaPlayer::Infinite : 1);
    m_player->setSource(source);
    emit SourceChanged();
    updateElementState();
    // Catches an error raised while the source was being set. If onError has already handled it,
    // fail returns at once and MediaFailed is not emitted twice.
    if (m_player->error() != QMediaPlayer::NoError) fail(m_player->errorString());
}

void MediaElement::SetVolume(double v)
{
    v = qBound(0.0, v, 1.0);
    if (v == m_volume) return;
    m_volume = v;
    if (m_output) m_output->setVolume(float(v));
    emit VolumeChanged();
}

void MediaElement::SetPlaybackRate(double rate)
{
    // Example: 0 pauses a playing source, and a later 1.0 resumes it. A negative rate counts as 0.
    // A positive rate also starts a source that was paused or stopped.
    m_rate = qMax(0.0, rate);
    if (m_rate > 0) {
        if (m_player) m_player->setPlaybackRate(m_rate);
        m_wantPlay = true;
    }
    applyPlayState();
}

void MediaElement::SetIsLooping(bool on)
{
    m_looping = on;
    if (m_player) m_player->setLoops(on ? QMediaPlayer::Infinite : 1);
}

void MediaElement::Play()
{
    m_wantPlay = true;
    applyPlayState();
}

void MediaElement::Pause()
{
    m_wantPlay = false;
    if (m_player) m_player->pause();
}

void MediaElement::Stop()
{
    m_wantPlay = false;
    if (m_player) m_player->stop();
}

bool MediaElement::IsPlaying() const
{
    return m_rate > 0 && m_player && m_player->playbackState() == QMediaPlayer::PlayingState;
}

qint64 MediaElement::PositionMs() const { return m_player ? m_player->position() : 0; }

void MediaElement::SetPositionMs(qint64 ms)
{
    // A position set before the source is open is dropped, not remembered.
    if (m_player && m_open == Open::Opened) m_player->setPosition(qMax<qint64>(0, ms));
}

qint64 MediaElement::NaturalDurationMs() const
{
    if (!m_player || m_open != Open::Opened) return -1;
    const qint64 d = m_player->duration();
    return d > 0 ? d : -1;
}

// Closed when nothing (or a failed source) is open; Opening until the source is ready; then what
// the player does, Buffering while a running stream waits for data.
void MediaElement::updateElementState()
{
    MediaElementState s = MediaElementState::Closed;
    if (m_open == Open::Opening) {
        s = MediaElementState::Opening;
    } else if (m_open == Open::Opened && m_player) {
        switch (m_player->playbackState()) {
        case QMediaPlayer::PlayingState: {
            const auto status = m_player->mediaStatus();
            s = (status == QMediaPlayer::BufferingMedia || status == QMediaPlayer::StalledMedia)
                    ? MediaElementState::Buffering : MediaElementState::Playing;
            break;
        }
        case QMediaPlayer::PausedState: s = MediaElementState::Paused; break;
        case QMediaPlayer::StoppedState: s = MediaElementState::Stopped; break;
        }
    }
    // Called after many events, often with nothing new to show, so the signal is emitted only on a
    // real change.
    if (s == m_elementState) return;
    m_elementState = s;
    emit CurrentStateChanged();
}

bool MediaElement::IsMultimediaCreated() const { return m_player || m_output; }

void MediaElement::applyPlayState()
{
    if (m_open != Open::Opened || !m_player) return;   // played once opened
    if (m_wantPlay && m_rate > 0) {
        if (m_player->playbackState() != QMediaPlayer::PlayingState) m_player->play();
    } else if (m_player->playbackState() == QMediaPlayer::PlayingState) {
        m_player->pause();
    }
}

void MediaElement::onStatus(int status)
{
    switch (QMediaPlayer::MediaStatus(status)) {
    case QMediaPlayer::LoadedMedia:
        if (m_open == Open::Opening) {
            m_open = Open::Opened;
            // Playback is started before the signal, so a handler of MediaOpened that pauses or
            // stops has the last word.
            applyPlayState();
            emit MediaOpened();
        }
        break;
    case QMediaPlayer::BufferedMedia:
    case QMediaPlayer::BufferingMedia:
        // Streams may go straight to buffering without a loaded state.
        if (m_open == Open::Opening) {
            // Leaving Opening here or in the loaded case makes MediaOpened fire once per source,
            // even when both reports arrive.
            m_open = Open::Opened;
            applyPlayState();
            emit MediaOpened();
        }
        break;
    case QMediaPlayer::EndOfMedia:
        if (m_open == Open::Opened) {
            // Cleared before the signal, so that a handler that calls Play() or sets a new source
            // does not have its wish overwritten.
            m_wantPlay = false;
            emit MediaEnded();
        }
        break;
    case QMediaPlayer::InvalidMedia:
        fail(m_player->errorString().isEmpty() ? QStringLiteral("Invalid media") : m_player->errorString());
        break;
    default:
        break;
    }
    updateElementState();
}

void MediaElement::onError(int error, const QString& text)
{
    if (QMediaPlayer::Error(error) == QMediaPlayer::NoError) return;
    fail(text);
}

void MediaElement::fail(const QString& text)
{
    // The first failure counts. An invalid source can arrive both as a status and as an error, and
    // reports with no source open are ignored.
    if (m_open == Open::Failed || m_open == Open::Closed) return;
    m_open = Open::Failed;
    m_wantPlay = false;
    m_lastError = text;
    // All fields are written before this signal, because a handler may set another source at once.
    // The state update after it then shows that newer source.
    emit MediaFailed(text);
    updateElementState();
}

} // namespace Platform
