#pragma once
#include "Platform/MediaElement.h"

#include <QList>
#include <QSet>
#include <QUrl>

namespace TestSupport {

// A media element that plays nothing: it records what it is told and changes state at once.
// A source opens on the next turn of the event loop (AutoOpen) or when the test calls Open();
// sources listed in FailingSources fail instead. End() ends the media as a finished track.
class FakeMediaElement : public Platform::MediaElementBase {
    Q_OBJECT
public:
    using State = Platform::MediaElementState;
    explicit FakeMediaElement(QObject* parent = nullptr) : MediaElementBase(parent) {}

    QUrl Source() const override { return m_source; }
    void SetSource(const QUrl& source) override;
    double Volume() const override { return m_volume; }
    void SetVolume(double v) override;
    double PlaybackRate() const override { return m_rate; }
    void SetPlaybackRate(double rate) override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    State CurrentState() const override { return m_state; }
    qint64 NaturalDurationMs() const override { return m_opened ? m_durationMs : -1; }
    qint64 PositionMs() const override { return 0; }
    void SetPositionMs(qint64) override {}

    // Test controls.
    void Open();
    void Fail(const QString& error = QStringLiteral("test failure"));
    void End();
    void SetState(State s);
    bool AutoOpen = true;
    qint64 DurationForNextOpen = 180000;   // -1: a live stream
    QSet<QUrl> FailingSources;
    QList<QUrl> Sources;                    // every source set, in order
    QList<double> Volumes;                  // every volume set, in order

private:
    QUrl m_source;
    double m_volume = 1.0;
    double m_rate = 1.0;
    bool m_opened = false;
    bool m_wantPlay = false;
    qint64 m_durationMs = -1;
    quint64 m_generation = 0;
    State m_state = State::Closed;
};

} // namespace TestSupport
