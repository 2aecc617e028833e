#pragma once
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace Platform {

enum class MediaPlaybackStatus { Closed, Changing, Stopped, Playing, Paused };
enum class MediaPlaybackType { Unknown, Music, Video, Image };
enum class SystemMediaTransportControlsButton { Play, Pause, Stop, Record, FastForward, Rewind, Next, Previous,
                                                ChannelUp, ChannelDown };

class MprisRootAdaptor;
class MprisPlayerAdaptor;

// The desktop's media controls (panels, lock screens, media keys, headsets) for this app: an
// MPRIS2 service "org.mpris.MediaPlayer2.velmora" on the session bus. Buttons pressed there
// arrive as ButtonPressed; the app sets which buttons are enabled, the playback status and the
// display (kind, title, artist; staged until UpdateDisplay). Every change that a client can see
// is announced with PropertiesChanged.
class SystemMediaTransportControls : public QObject {
    Q_OBJECT
public:
    static inline const QString ServiceName = QStringLiteral("org.mpris.MediaPlayer2.velmora");
    static inline const QString ObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");

    // The process's controls on the session bus, created on first call; null when there is no
    // session bus or the name cannot be owned (logged once).
    static SystemMediaTransportControls* GetForCurrentView();

    // Controls on a given connection (tests use a private bus). Check IsRegistered().
    explicit SystemMediaTransportControls(const QDBusConnection& connection, QObject* parent = nullptr);
    ~SystemMediaTransportControls() override;
    bool IsRegistered() const { return m_registered; }

    bool IsEnabled() const { return m_enabled; }
    void SetIsEnabled(bool on);
    bool IsPlayEnabled() const { return m_play; }
    void SetIsPlayEnabled(bool on);
    bool IsPauseEnabled() const { return m_pause; }
    void SetIsPauseEnabled(bool on);
    bool IsStopEnabled() const { return m_stop; }
    void SetIsStopEnabled(bool on);
    bool IsNextEnabled() const { return m_next; }
    void SetIsNextEnabled(bool on);
    bool IsPreviousEnabled() const { return m_previous; }
    void SetIsPreviousEnabled(bool on);

    MediaPlaybackStatus PlaybackStatus() const { return m_status; }
    void SetPlaybackStatus(MediaPlaybackStatus status);

    // The display: staged values, shown once UpdateDisplay commits them.
    void SetDisplayType(MediaPlaybackType type) { m_staged.Type = type; }
    void SetMusicTitle(const QString& title) { m_staged.Title = title; }
    void SetMusicArtist(const QString& artist) { m_staged.Artist = artist; }
    QString StagedMusicTitle() const { return m_staged.Title; }
    void UpdateDisplay();
    // Empties the display at once (staged and shown).
    void ClearDisplay();
    QString DisplayedTitle() const { return m_shown.Title; }
    QString DisplayedArtist() const { return m_shown.Artist; }

    // What the bus sees.
    QString MprisPlaybackStatus() const;
    QVariantMap MprisMetadata() const;
    // The bus asks for a button: answered only when that button is enabled.
    void Press(SystemMediaTransportControlsButton button);

signals:
    void ButtonPressed(Platform::SystemMediaTransportControlsButton button);

private:
    struct Display {
        MediaPlaybackType Type = MediaPlaybackType::Unknown;
        QString Title;
        QString Artist;
    };
    void announce(const QStringList& names);

    QDBusConnection m_connection;
    MprisRootAdaptor* m_root = nullptr;
    MprisPlayerAdaptor* m_player = nullptr;
    bool m_registered = false;
    bool m_ownsName = false;
    bool m_enabled = false;
    bool m_play = false, m_pause = false, m_stop = false, m_next = false, m_previous = false;
    MediaPlaybackStatus m_status = MediaPlaybackStatus::Closed;
    QString m_mprisStatus = QStringLiteral("Stopped");
    Display m_staged, m_shown;
    quint64 m_trackNumber = 0;
};

} // namespace Platform
