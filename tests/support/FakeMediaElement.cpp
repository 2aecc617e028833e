/*
 * Imitates a media element's state changes without playing anything. SetSource moves to Opening
 * and, with AutoOpen, opens in a later turn of the event loop; otherwise the test calls Open, Fail
 * or End itself. Play before opening is only remembered.
 */
#include "FakeMediaElement.h"

#include <QTimer>

namespace TestSupport {

void FakeMediaElement::SetSource(const QUrl& source)
{
    m_source = source;
    m_opened = false;
    m_wantPlay = false;
    Sources << source;
    emit SourceChanged();
    const quint64 generation = ++m_generation;
    if (source.isEmpty()) {
        SetState(State::Closed);
        return;
    }
    SetState(State::Opening);
    if (AutoOpen)
        QTimer::singleShot(0, this, [this, generation] {
            // A newer SetSource raises the generation, so a queued open for the older source does
            // nothing.
            if (generation == m_generation && m_state == State::Opening) Open();
        });
}

void FakeMediaElement::SetVolume(double v)
{
    v = qBound(0.0, v, 1.0);
    // Recorded after clamping, even when the volume does not change.
    Volumes << v;
    if (v == m_volume) return;
    m_volume = v;
    emit VolumeChanged();
}

void FakeMediaElement::SetPlaybackRate(double rate)
{
    m_rate = qMax(0.0, rate);
    if (!m_opened) return;
    // Rate 0 pauses but keeps m_wantPlay, so a later positive rate resumes playing.
    if (m_rate == 0 && m_state == State::Playing) SetState(State::Paused);
    else if (m_rate > 0 && m_wantPlay) SetState(State::Playing);
}

void FakeMediaElement::Play()
{
    m_wantPlay = true;
    if (m_opened && m_rate > 0) SetState(State::Playing);
}

void FakeMediaElement::Pause()
{
    m_wantPlay = false;
    if (m_opened) SetState(State::Paused);
}

void FakeMediaElement::Stop()
{
    m_wantPlay = false;
    if (m_opened) SetState(State::Stopped);
}

void FakeMediaElement::Open()
{
    if (FailingSources.contains(m_source)) {
        Fail();
        return;
    }
    m_opened = true;
    m_durationMs = DurationForNextOpen;
    SetState(State::Stopped);
    emit MediaOpened();
}

void FakeMediaElement::Fail(const QString& error)
{
    m_opened = false;
    m_wantPlay = false;
    emit MediaFailed(error);
    SetState(State::Closed);
}

void FakeMediaElement::End()
{
    m_wantPlay = false;
    SetState(State::Stopped);
    emit MediaEnded();
}

void FakeMediaElement::SetState(State s)
{
    if (s == m_state) return;
    m_state = s;
    emit CurrentStateChanged();
}

} // namespace TestSupport
