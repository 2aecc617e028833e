/*
 * Tests the media controls from outside the process: a private bus daemon is started, the controls
 * are registered on it, and gdbus calls their methods and reads their properties as a desktop
 * would. A method call travels over the bus and comes back as a ButtonPressed signal, while state
 * set by the app is seen both by reading properties and through change signals caught on a second
 * connection. The bus is shared by the tests and its service name has one owner at a time, so
 * controls are kept local and give the name up when a test ends.
 */
#include "Platform/SystemMediaTransportControls.h"
#include "PlayerTestUtil.h"
#include "PrivateSessionBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QSignalSpy>
#include "AlarmOps/Models/C.h"

#include <QtTest>

using Platform::MediaPlaybackStatus;
using Platform::SystemMediaTransportControls;
using Button = Platform::SystemMediaTransportControlsButton;

// Records the PropertiesChanged signals of the player interface seen on the bus.
class ChangeWatcher : public QObject {
    Q_OBJECT
public:
    // One map per signal, in order of arrival, so the last entry holding a property has its newest
    // announced value.
    QList<QVariantMap> Changes;
    // Duplicates are kept on purpose: counting a name in the result tells how many signals carried
    // that property.
    QStringList Names() const
    {
        QStringList n;
        for (const auto& c : Changes) n << c.keys();
        return n;
    }
public slots:
    void onChanged(const QString& iface, const QVariantMap& changed, const QStringList&)
    {
        // PropertiesChanged is one signal for all interfaces of an object and names the interface
        // in its first argument, hence the filter.
        if (iface == QLatin1String("org.mpris.MediaPlayer2.Player")) Changes << changed;
    }
};

// The controls as the desktop sees them, on a private session bus, driven with gdbus.
class TestMprisControls : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::PrivateSessionBus> m_bus;

    // Runs gdbus as a separate process against the service and object of the controls; `args`
    // supplies the method and its arguments. A result of 0 says that the call was answered, not
    // that it had an effect: Next returns 0 even while that button is off.
    int gdbus(const QStringList& args, QByteArray* out = nullptr)
    {
        return m_bus->RunClient(QStringLiteral("gdbus"),
                                QStringList{QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                                            SystemMediaTransportControls::ServiceName, QStringLiteral("--object-path"),
                                            SystemMediaTransportControls::ObjectPath}
                                    + args,
                                out);
    }
    // Returns the text gdbus prints, where the value is wrapped as in (<'Playing'>,). The tests
    // therefore look for a part of it instead of comparing the whole.
    QByteArray property(const QString& iface, const QString& name)
    {
        QByteArray out;
        gdbus({QStringLiteral("--method"), QStringLiteral("org.freedesktop.DBus.Properties.Get"), iface, name}, &out);
        return out.trimmed();
    }

private slots:
    // A skip in initTestCase skips the whole class, so a machine without the tools reports skipped
    // tests, not failures.
    void initTestCase()
    {
        m_bus = std::make_unique<TestSupport::PrivateSessionBus>();
        if (!m_bus->IsRunning()) QSKIP("dbus-daemon is not available");
        if (QStandardPaths::findExecutable(QStringLiteral("gdbus")).isEmpty()) QSKIP("gdbus is not available");
    }

    void buttonsReachTheAppOnlyWhenEnabled()
    {
        auto conn = QDBusConnection::connectToBus(m_bus->Address(), QStringLiteral("svc1"));
        SystemMediaTransportControls c(conn);
        QVERIFY(c.IsRegistered());
        QSignalSpy pressed(&c, &SystemMediaTransportControls::ButtonPressed);
        // Turning the controls on does not turn on any button; each one has its own switch, which
        // is why the first Next is answered but raises no signal.
        c.SetIsEnabled(true);
        QCOMPARE(gdbus({QStringLiteral("--method"), QStringLiteral("org.mpris.MediaPlayer2.Player.Next")}), 0);
        QCOMPARE(pressed.count(), 0);   // next is off
        c.SetIsNextEnabled(true);
        c.SetIsPlayEnabled(true);
        c.SetIsPauseEnabled(true);
        c.SetIsStopEnabled(true);
        QCOMPARE(gdbus({QStringLiteral("--method"), QStringLiteral("org.mpris.MediaPlayer2.Player.Next")}), 0);
        // PlayPause is one method on the bus but two buttons in the app. It is reported as Play
        // while the status is not Playing, and as Pause once the status is set below.
        QCOMPARE(gdbus({QStringLiteral("--method"), QStringLiteral("org.mpris.MediaPlayer2.Player.PlayPause")}), 0);
        c.SetPlaybackStatus(MediaPlaybackStatus::Playing);
        QCOMPARE(gdbus({QStringLiteral("--method"), QStringLiteral("org.mpris.MediaPlayer2.Player.PlayPause")}), 0);
        QCOMPARE(gdbus({QStringLiteral("--method"), QStringLiteral("org.mpris.MediaPlayer2.Player.Stop")}), 0);
        // Five calls were made and the first Next was dropped, so four presses remain, in the
        // order of the calls.
        QCOMPARE(pressed.count(), 4);
        QCOMPARE(pressed.at(0).at(0).value<Button>(), Button::Next);
        QCOMPARE(pressed.at(1).at(0).value<Button>(), Button::Play);
        QCOMPARE(pressed.at(2).at(0).value<Button>(), Button::Pause);
        QCOMPARE(pressed.at(3).at(0).value<Button>(), Button::Stop);
        QVERIFY(property("org.mpris.MediaPlayer2", "Identity").contains("Velmora"));
        QVERIFY(property("org.mpris.MediaPlayer2.Player", "CanGoNext").contains("true"));
        // Previous was never enabled in this test, so this shows that its flag does not follow
        // Next.
        QVERIFY(property("org.mpris.MediaPlayer2.Player", "CanGoPrevious").contains("false"));
    }

    void statusAndDisplayAreAnnounced_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown");
        QTest::newRow("playing") << int(MediaPlaybackStatus::Playing) << "Playing";
        QTest::newRow("paused") << int(MediaPlaybackStatus::Paused) << "Paused";
        QTest::newRow("stopped") << int(MediaPlaybackStatus::Stopped) << "Stopped";
        // MPRIS has only the statuses Playing, Paused and Stopped, so Closed has to be shown as
        // one of them.
        QTest::newRow("closed") << int(MediaPlaybackStatus::Closed) << "Stopped";
    }
    void statusAndDisplayAreAnnounced()
    {
        QFETCH(int, status);
        QFETCH(QString, shown);
        // Qt keeps bus connections by name for the whole process and hands back an existing one
        // when a name is used again. Building the name from the row's tag gives each row a
        // connection of its own.
        const QString name = QStringLiteral("svc-%1").arg(QTest::currentDataTag());
        auto conn = QDBusConnection::connectToBus(m_bus->Address(), name);
        auto watch = QDBusConnection::connectToBus(m_bus->Address(), name + "-watch");
        ChangeWatcher watcher;
        // Subscribed before the controls exist, so their first change is not missed. The slot is
        // matched by its text, so a changed parameter list of onChanged makes this return false at
        // run time instead of failing to compile.
        QVERIFY(watch.connect(SystemMediaTransportControls::ServiceName, SystemMediaTransportControls::ObjectPath,
                              QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"),
                              &watcher, SLOT(onChanged(QString, QVariantMap, QStringList))));
        {
            // The controls live in an inner block so that they are destroyed while their
            // connection is still open; it is closed by name after the block.
            SystemMediaTransportControls c(conn);
            QVERIFY(c.IsRegistered());
            c.SetIsEnabled(true);
            // Another state first, so that the one under test is a change.
            c.SetPlaybackStatus(status == int(MediaPlaybackStatus::Playing) ? MediaPlaybackStatus::Paused
                                                                            : MediaPlaybackStatus::Playing);
            c.SetPlaybackStatus(MediaPlaybackStatus(status));
            c.SetPlaybackStatus(MediaPlaybackStatus::Changing);   // keeps what is shown
            QVERIFY(property("org.mpris.MediaPlayer2.Player", "PlaybackStatus").contains(shown.toUtf8()));

            c.SetMusicTitle(QStringLiteral("Night Jazz"));
            c.SetMusicArtist(QStringLiteral("Velmora"));
            QVERIFY(!property("org.mpris.MediaPlayer2.Player", "Metadata").contains("Night Jazz"));   // staged only
            c.UpdateDisplay();
            const QByteArray meta = property("org.mpris.MediaPlayer2.Player", "Metadata");
            QVERIFY2(meta.contains("'xesam:title': <'Night Jazz'>"), meta);
            // The artist is shown in square brackets because xesam:artist is a list of strings,
            // unlike the title.
            QVERIFY2(meta.contains("'xesam:artist': <['Velmora']>"), meta);
            QVERIFY2(meta.contains("mpris:trackid"), meta);
            c.ClearDisplay();
            QVERIFY(!property("org.mpris.MediaPlayer2.Player", "Metadata").contains("Night Jazz"));
            // Signals reach the watching connection later than the property reads, so the test
            // waits. Two carry a status and two the metadata, from UpdateDisplay and ClearDisplay;
            // a fifth must therefore announce something else.
            QTRY_VERIFY(watcher.Changes.size() >= 5);
            // Two, although the status was set three times: Changing is not announced.
            QCOMPARE(watcher.Names().count("PlaybackStatus"), 2);
            QCOMPARE(watcher.Names().count("Metadata"), 2);
            QString lastStatus;
            for (const auto& change : watcher.Changes)
                if (change.contains("PlaybackStatus")) lastStatus = change.value("PlaybackStatus").toString();
            QCOMPARE(lastStatus, shown);
        }
        QDBusConnection::disconnectFromBus(name);
        QDBusConnection::disconnectFromBus(name + "-watch");
    }

    void aSecondOwnerIsRefused()
    {
        // The bus counts owners by connection, so the rival needs one of its own to be a different
        // owner.
        auto a = QDBusConnection::connectToBus(m_bus->Address(), QStringLiteral("own-a"));
        auto b = QDBusConnection::connectToBus(m_bus->Address(), QStringLiteral("own-b"));
        SystemMediaTransportControls first(a);
        QVERIFY(first.IsRegistered());
        SystemMediaTransportControls second(b);
        QVERIFY(!second.IsRegistered());
    }

    // Last: the player owns the name on the (private) session bus from here on.
    void theDesktopDrivesThePlayer()
    {
        PlayerTest::Fixture f;
        f.AddMusicPlaylist("Desk", {"one.mp3", "two.mp3"});
        PlayerTest::MediaPlayer& p = f.Start();
        // Static, so the controls belong to the class and not to this one player; they are looked
        // up after Start has initialised it.
        SystemMediaTransportControls* c = PlayerTest::MediaPlayer::TransportControls();
        QVERIFY(c && c->IsRegistered());
        auto watch = QDBusConnection::connectToBus(m_bus->Address(), QStringLiteral("player-watch"));
        ChangeWatcher watcher;
        QVERIFY(watch.connect(SystemMediaTransportControls::ServiceName, SystemMediaTransportControls::ObjectPath,
                              QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"),
                              &watcher, SLOT(onChanged(QString, QVariantMap, QStringList))));
        // Nothing started yet: every button is off.
        QVERIFY(property("org.mpris.MediaPlayer2.Player", "CanPlay").contains("false"));

        TestSupport::Await(p.SetCurrentPlaylistWithTrackAndPlay(f.Track("Desk", 0)));
        // The element reports its state separately from the awaited call, so the state is polled
        // before the bus is read.
        QTRY_COMPARE(f.element.CurrentState(), Platform::MediaElementState::Playing);
        const QString first = f.Track("Desk", 0)->TrackName;
        const QString second = f.Track("Desk", 1)->TrackName;
        QVERIFY(property("org.mpris.MediaPlayer2.Player", "PlaybackStatus").contains("Playing"));
        QByteArray meta = property("org.mpris.MediaPlayer2.Player", "Metadata");
        QVERIFY2(meta.contains(("'xesam:title': <'" + first + "'>").toUtf8()), meta);
        QVERIFY2(meta.contains("'xesam:artist': <['Velmora']>"), meta);
        QVERIFY(property("org.mpris.MediaPlayer2.Player", "CanGoNext").contains("true"));

        QCOMPARE(gdbus({QStringLiteral("--method"), QStringLiteral("org.mpris.MediaPlayer2.Player.PlayPause")}), 0);
        // The whole round trip: gdbus, the bus, the button signal, the player and finally the
        // scripted element. The status and the button glyph are checked afterwards, since they
        // follow from the pause.
        QTRY_COMPARE(f.element.CurrentState(), Platform::MediaElementState::Paused);
        QVERIFY(property("org.mpris.MediaPlayer2.Player", "PlaybackStatus").contains("Paused"));
        QCOMPARE(p.PlayPauseGlyph(), AlarmOps::Models::C::PlayIcon);

        QCOMPARE(gdbus({QStringLiteral("--method"), QStringLiteral("org.mpris.MediaPlayer2.Player.Next")}), 0);
        QTRY_COMPARE(p.NowPlayingTrack(), f.Track("Desk", 1));
        // Next starts the new track even though the player was paused when it was pressed.
        QTRY_COMPARE(f.element.CurrentState(), Platform::MediaElementState::Playing);
        meta = property("org.mpris.MediaPlayer2.Player", "Metadata");
        QVERIFY2(meta.contains(("'xesam:title': <'" + second + "'>").toUtf8()), meta);

        QCOMPARE(gdbus({QStringLiteral("--method"), QStringLiteral("org.mpris.MediaPlayer2.Player.Stop")}), 0);
        QTRY_COMPARE(f.element.CurrentState(), Platform::MediaElementState::Stopped);
        QVERIFY(property("org.mpris.MediaPlayer2.Player", "PlaybackStatus").contains("Stopped"));
        QTRY_VERIFY(watcher.Names().count("PlaybackStatus") >= 4);   // playing, paused, (changing) playing, stopped
        QVERIFY(watcher.Names().count("Metadata") >= 2);
        // A playback failure takes the title off the desktop, so a track that cannot be played is
        // not left on show.
        f.element.Fail();
        QVERIFY(!property("org.mpris.MediaPlayer2.Player", "Metadata").contains("xesam:title"));
        QDBusConnection::disconnectFromBus(QStringLiteral("player-watch"));
    }
};

QTEST_MAIN(TestMprisControls)
#include "tst_MprisControls.moc"
