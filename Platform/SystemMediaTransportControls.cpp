/*
 * Publishes the app's transport controls on a D-Bus connection as two MPRIS adaptors and turns
 * calls from the bus into ButtonPressed. The player adaptor holds no state: its properties read
 * the controls object and its slots go through Press, which drops a button that is not enabled. In
 * the other direction the setters change a field and call announce, which reads the new values
 * back through the adaptor and sends them in one signal. Fields must therefore be set before
 * announce is called. Without registration the setters still keep their values but nothing is
 * sent.
 */
#include "Platform/SystemMediaTransportControls.h"

#include "Platform/Log.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QMetaProperty>
#include <QStringList>

namespace Platform {

namespace {
// Sent as the first argument of PropertiesChanged, so it must stay equal to the interface name in
// MprisPlayerAdaptor's Q_CLASSINFO; clients match the changed names against that interface.
const QString PlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
// The object path that MPRIS reserves for "no current track"; a track id has to be a valid path,
// so an empty string would not do.
const QString NoTrack = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");
} // namespace

// org.mpris.MediaPlayer2: who we are; the window is neither raised nor quit from outside.
class MprisRootAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ CanQuit)
    Q_PROPERTY(bool CanRaise READ CanRaise)
    Q_PROPERTY(bool HasTrackList READ HasTrackList)
    Q_PROPERTY(QString Identity READ Identity)
    Q_PROPERTY(QString DesktopEntry READ DesktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ SupportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ SupportedMimeTypes)
public:
    explicit MprisRootAdaptor(QObject* parent) : QDBusAbstractAdaptor(parent) {}
    bool CanQuit() const { return false; }
    bool CanRaise() const { return false; }
    bool HasTrackList() const { return false; }
    QString Identity() const { return QStringLiteral("Velmora"); }
    QString DesktopEntry() const { return QStringLiteral("org.velmora.Velmora"); }
    QStringList SupportedUriSchemes() const { return {}; }
    QStringList SupportedMimeTypes() const { return {}; }
public slots:
    void Raise() {}
    void Quit() {}
};

// org.mpris.MediaPlayer2.Player: the transport buttons, the status and the display.
class MprisPlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus)
    Q_PROPERTY(QVariantMap Metadata READ Metadata)
    Q_PROPERTY(double Rate READ Rate)
    Q_PROPERTY(double MinimumRate READ Rate)
    Q_PROPERTY(double MaximumRate READ Rate)
    Q_PROPERTY(double Volume READ Volume)
    Q_PROPERTY(qlonglong Position READ Position)
    Q_PROPERTY(bool CanGoNext READ CanGoNext)
    Q_PROPERTY(bool CanGoPrevious READ CanGoPrevious)
    Q_PROPERTY(bool CanPlay READ CanPlay)
    Q_PROPERTY(bool CanPause READ CanPause)
    Q_PROPERTY(bool CanSeek READ CanSeek)
    Q_PROPERTY(bool CanControl READ CanControl)
public:
    // The parent is the exported object, not the controls: Qt finds adaptors among the children of
    // the object that is registered.
    MprisPlayerAdaptor(SystemMediaTransportControls* controls, QObject* parent)
        : QDBusAbstractAdaptor(parent), c(controls) {}
    QString PlaybackStatus() const { return c->MprisPlaybackStatus(); }
    QVariantMap Metadata() const { return c->MprisMetadata(); }
    // Also read for MinimumRate and MaximumRate, so clients see a range of 1.0 to 1.0 and no other
    // speed to choose.
    double Rate() const { return 1.0; }
    double Volume() const { return 1.0; }
    qlonglong Position() const { return 0; }
    // Each of these four depends on two flags, the overall switch and the button's own. A change
    // of either can alter the result, which is why SetIsEnabled announces them too.
    bool CanGoNext() const { return c->IsEnabled() && c->IsNextEnabled(); }
    bool CanGoPrevious() const { return c->IsEnabled() && c->IsPreviousEnabled(); }
    bool CanPlay() const { return c->IsEnabled() && c->IsPlayEnabled(); }
    bool CanPause() const { return c->IsEnabled() && c->IsPauseEnabled(); }
    bool CanSeek() const { return false; }
    bool CanControl() const { return c->IsEnabled(); }
public slots:
    void Next() { c->Press(SystemMediaTransportControlsButton::Next); }
    void Previous() { c->Press(SystemMediaTransportControlsButton::Previous); }
    void Pause() { c->Press(SystemMediaTransportControlsButton::Pause); }
    void Play() { c->Press(SystemMediaTransportControlsButton::Play); }
    void Stop() { c->Press(SystemMediaTransportControlsButton::Stop); }
    // Only Playing leads to Pause; Paused, Stopped, Closed and Changing lead to Play. The choice
    // still passes through Press, so with Pause disabled a toggle while playing does nothing.
    void PlayPause()
    {
        c->Press(c->PlaybackStatus() == MediaPlaybackStatus::Playing ? SystemMediaTransportControlsButton::Pause
                                                                      : SystemMediaTransportControlsButton::Play);
    }

private:
    // Not owned. The adaptor is a grandchild of the controls object and is deleted along with it.
    SystemMediaTransportControls* c;
};

SystemMediaTransportControls* SystemMediaTransportControls::GetForCurrentView()
{
    // Two variables, because a null instance alone could not tell "not tried yet" from "tried and
    // failed".
    static SystemMediaTransportControls* instance = nullptr;
    static bool tried = false;
    if (tried) return instance;
    // Set before the attempt, so a failure is final for the process: later calls return null
    // without a second warning, even if a session bus appears afterwards.
    tried = true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCWarning(Log::Media(), "No session bus: the desktop's media controls are not offered");
        return nullptr;
    }
    // The application object becomes the parent and owns the controls; callers must not delete the
    // pointer.
    auto* controls = new SystemMediaTransportControls(bus, QCoreApplication::instance());
    if (!controls->IsRegistered()) {
        // Nothing is left on the bus at this point, and the destructor skips its unregistering
        // because m_registered is still false.
        delete controls;
        return nullptr;
    }
    instance = controls;
    return instance;
}

// The object lives on a child so that its adaptors export only the MPRIS interfaces.
SystemMediaTransportControls::SystemMediaTransportControls(const QDBusConnection& connection, QObject* parent)
    : QObject(parent), m_connection(connection)
{
    auto* exported = new QObject(this);
    m_root = new MprisRootAdaptor(exported);
    m_player = new MprisPlayerAdaptor(this, exported);
    // The object is exported before the name is requested, so a client that reacts to the name
    // appearing finds the interfaces already there.
    if (!m_connection.registerObject(ObjectPath, exported, QDBusConnection::ExportAdaptors)) {
        qCWarning(Log::Media(), "Media controls: cannot export %s: %s", qPrintable(ObjectPath),
                  qPrintable(m_connection.lastError().message()));
        return;
    }
    if (!m_connection.registerService(ServiceName)) {
        qCWarning(Log::Media(), "Media controls: cannot own %s: %s", qPrintable(ServiceName),
                  qPrintable(m_connection.lastError().message()));
        // Takes back the export from the step above, so a failed registration leaves no object
        // behind on the connection.
        m_connection.unregisterObject(ObjectPath);
        return;
    }
    m_ownsName = true;
    m_registered = true;
}

SystemMediaTransportControls::~SystemMediaTransportControls()
{
    // A failed constructor has already cleaned up after itself, so there is nothing to withdraw
    // here.
    if (!m_registered) return;
    m_connection.unregisterObject(ObjectPath);
    if (m_ownsName) m_connection.unregisterService(ServiceName);
}

void SystemMediaTransportControls::SetIsEnabled(bool on)
{
    // Like the other setters that announce, it returns early on an unchanged value, so repeated
    // calls cause no traffic on the bus.
    if (m_enabled == on) return;
    m_enabled = on;
    // The four button properties are combined with this switch, so they are sent again with it.
    // With only Play enabled, switching on sends CanControl and CanPlay as true and the other
    // three as false.
    announce({QStringLiteral("CanControl"), QStringLiteral("CanPlay"), QStringLiteral("CanPause"),
              QStringLiteral("CanGoNext"), QStringLiteral("CanGoPrevious")});
}

void SystemMediaTransportControls::SetIsPlayEnabled(bool on)
{
    if (m_play == on) return;
    m_play = on;
    announce({QStringLiteral("CanPlay")});
}

void SystemMediaTransportControls::SetIsPauseEnabled(bool on)
{
    if (m_pause == on) return;
    m_pause = on;
    announce({QStringLiteral("CanPause")});
}

// MPRIS has no property for the stop button: Stop is answered while it is enabled.
void SystemMediaTransportControls::SetIsStopEnabled(bool on) { m_stop = on; }

void SystemMediaTransportControls::SetIsNextEnabled(bool on)
{
    if (m_next == on) return;
    m_next = on;
    announce({QStringLiteral("CanGoNext")});
}

void SystemMediaTransportControls::SetIsPreviousEnabled(bool on)
{
    if (m_previous == on) return;
    m_previous = on;
    announce({QStringLiteral("CanGoPrevious")});
}

// MPRIS knows three states: Closed shows as Stopped; Changing (a source opening) keeps the
// state shown before it.
void SystemMediaTransportControls::SetPlaybackStatus(MediaPlaybackStatus status)
{
    // Kept even when the bus sees no change, as PlaybackStatus() and PlayPause use this value and
    // not the MPRIS text.
    m_status = status;
    QString mpris = m_mprisStatus;
    switch (status) {
    case MediaPlaybackStatus::Playing: mpris = QStringLiteral("Playing"); break;
    case MediaPlaybackStatus::Paused: mpris = QStringLiteral("Paused"); break;
    case MediaPlaybackStatus::Stopped:
    case MediaPlaybackStatus::Closed: mpris = QStringLiteral("Stopped"); break;
    case MediaPlaybackStatus::Changing: break;
    }
    // Playing, Changing, Playing yields the same text throughout and sends nothing; Stopped to
    // Closed is silent as well.
    if (mpris == m_mprisStatus) return;
    m_mprisStatus = mpris;
    announce({QStringLiteral("PlaybackStatus")});
}

void SystemMediaTransportControls::UpdateDisplay()
{
    // Compared before the copy on the next line, which would make both sides equal. Committing the
    // same display twice neither announces nor uses up a track number.
    const bool same = m_shown.Type == m_staged.Type && m_shown.Title == m_staged.Title && m_shown.Artist == m_staged.Artist;
    m_shown = m_staged;
    if (same) return;
    // Gives each changed display a new track id, so clients see a new track. Raised before
    // announce, which reads the number through MprisMetadata. Clearing counts too: a first title
    // is track 1, clearing it makes the number 2, and the next title is track 3.
    ++m_trackNumber;
    announce({QStringLiteral("Metadata")});
}

void SystemMediaTransportControls::ClearDisplay()
{
    // Resets the type along with both texts, then commits as usual; if the display was already
    // empty, no signal goes out.
    m_staged = Display();
    UpdateDisplay();
}

QString SystemMediaTransportControls::MprisPlaybackStatus() const { return m_mprisStatus; }

QVariantMap SystemMediaTransportControls::MprisMetadata() const
{
    QVariantMap m;
    // Either text is enough to count as a track; the display type alone is not, and it is not part
    // of the map.
    if (m_shown.Title.isEmpty() && m_shown.Artist.isEmpty()) {
        m.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(NoTrack)));
        return m;
    }
    m.insert(QStringLiteral("mpris:trackid"),
             QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/velmora/Velmora/Track/%1").arg(m_trackNumber))));
    m.insert(QStringLiteral("xesam:title"), m_shown.Title);
    // MPRIS defines the artist as a list of strings, so the single name is wrapped in one.
    m.insert(QStringLiteral("xesam:artist"), QStringList{m_shown.Artist});
    return m;
}

void SystemMediaTransportControls::Press(SystemMediaTransportControlsButton button)
{
    // A client can call a method whatever the Can properties say, so the flags are checked again
    // here.
    if (!m_enabled) return;
    bool enabled = false;
    switch (button) {
    case SystemMediaTransportControlsButton::Play: enabled = m_play; break;
    case SystemMediaTransportControlsButton::Pause: enabled = m_pause; break;
    case SystemMediaTransportControlsButton::Stop: enabled = m_stop; break;
    case SystemMediaTransportControlsButton::Next: enabled = m_next; break;
    case SystemMediaTransportControlsButton::Previous: enabled = m_previous; break;
    // Buttons without a flag, such as Record or Rewind, leave enabled false and are dropped.
    default: break;
    }
    if (enabled) emit ButtonPressed(button);
}

void SystemMediaTransportControls::announce(const QStringList& names)
{
    if (!m_registered) return;
    QVariantMap changed;
    for (const QString& name : names) {
        // Values come from the adaptor's Qt properties, so the signal carries what a client would
        // get by reading them. The names must match the Q_PROPERTY names exactly; an unknown one
        // is left out.
        const int index = m_player->metaObject()->indexOfProperty(name.toLatin1().constData());
        if (index >= 0) changed.insert(name, m_player->metaObject()->property(index).read(m_player));
    }
    QDBusMessage signal = QDBusMessage::createSignal(ObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // The argument order is fixed by the D-Bus Properties interface: interface name, changed
    // values, then names without values. The last list is empty because the values are sent along.
    signal << PlayerInterface << changed << QStringList();
    if (!m_connection.send(signal))
        qCWarning(Log::Media(), "Media controls: PropertiesChanged not sent: %s", qPrintable(m_connection.lastError().message()));
}

} // namespace Platform

#include "SystemMediaTransportControls.moc"
