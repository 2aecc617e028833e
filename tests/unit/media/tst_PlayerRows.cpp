// The rows of the player's lists as the user meets them in the window: a tap opens the row's
// flyout, whose play and edit act on that row and whose remove acts on the ticked rows; the list
// of the playing playlist shows what is stored after every change; station, track and playlist
// texts are shown as text, never as markup that could fetch an address.
#include "../alarmviews/AlarmViewsTestUtil.h"
#include "AlarmOps/MusicOps.h"
#include "AlarmOps/RadioOps.h"
#include "FakeHttpServer.h"
#include "FakeMediaElement.h"
#include "MediaTestUtil.h"
#include "PlayerViewTestUtil.h"
#include "PrivateSessionBus.h"
#include "Platform/SystemMediaTransportControls.h"
#include "Velmora/Views/SubViews/MediaPlayer.h"

#include <QFontMetricsF>
#include <QTemporaryDir>

using AlarmOps::RadioOps;
using AlarmViewsTest::click;
using AlarmViewsTest::get;
using NetRadio::RadioStation;
using State = Platform::MediaElementState;
using Velmora::Views::SubViews::MediaPlayer;

namespace {

// The items below root (popups included: they live in the window's overlay) of Qt Quick's Text
// type whose text contains needle.
void textsContaining(QQuickItem* root, const QString& needle, QList<QQuickItem*>& out)
{
    // A null root ends the walk, so a missing item needs no check by the caller. Matches are
    // appended in depth-first order and out is not cleared, so pass a fresh list for each search.
    // Hidden items are visited as well, since visibility is not tested.
    if (!root) return;
    // The match goes by class name because Qt Quick's Text class has no public C++ header. Derived
    // types such as Label match too, while text fields do not, since they are built on TextInput.
    if (root->inherits("QQuickText") && root->property("text").toString().contains(needle)) out << root;
    for (QQuickItem* child : root->childItems()) textsContaining(child, needle, out);
}

// Reduces station references to their values, so that two lists compare equal when ids, names and
// order agree, whichever objects hold them.
QList<QPair<qint32, QString>> idsAndNames(const QList<NetRadio::RadioStationRef>& stations)
{
    QList<QPair<qint32, QString>> out;
    for (const auto& s : stations) out << qMakePair(s->StationId, s->StationName);
    return out;
}

} // namespace

// Drives the player view through real mouse clicks at row centres and through direct calls of its
// handlers, then compares what the view shows with what RadioOps and MusicOps have stored. Each
// test fills the store first and calls load() after that, then selects a playlist and, where rows
// are clicked, opens the panel. The world, the media element and the view come from the fixture
// and last for one test, while the session bus is shared by all of them. After a command, idle()
// is called before the store is read.
class TestPlayerRows : public QObject, PlayerViewTest::ViewFixture {
    Q_OBJECT
    std::unique_ptr<TestSupport::PrivateSessionBus> bus;

    // The view at the window's size, so that taps land on its rows.
    void load()
    {
        // This load() hides the fixture's, so the qualified name is needed; without it the method
        // would call itself without end.
        ViewFixture::load();
        // The size is taken over once and does not follow the host afterwards. The check keeps a
        // load that left no view from being dereferenced here.
        if (view) view->setSize(world->host->size());
    }
    int stationRow(const QString& name) const
    {
        // The first row of that name wins and -1 means not listed. Callers use the result directly
        // as an index, so the name must be in the list, and a row found before a change must be
        // looked up again after it.
        for (int i = 0; i < view->ShownStations().size(); ++i)
            if (view->ShownStations()[i]->StationName == name) return i;
        return -1;
    }
    // The playlists panel shown on the music or the radio pane.
    void showPanel(bool music)
    {
        // Pane 0 is music and pane 1 is radio. The pane is chosen before the panel's state is
        // looked at.
        view->SetMainPivotIndex(music ? 0 : 1);
        // The button is used only while the panel is hidden, so calling showPanel() a second time
        // leaves an open panel open.
        if (!view->PlaylistsGridVisible()) view->ShowPlaylistsButton_OnClick();
        QVERIFY(view->PlaylistsGridVisible());
    }
    QQuickItem* list(bool music) const
    {
        // The cast gives null when nothing of that name is found or when it is not a visual item;
        // rowItem() relies on this and returns null in turn.
        return qobject_cast<QQuickItem*>(AlarmViewsTest::find(view, music ? "MusicTracksListView" : "RadioStationsListView"));
    }
    // The laid-out row of a list.
    QQuickItem* rowItem(bool music, int row)
    {
        QQuickItem* lv = list(music);
        if (!lv) return nullptr;
        // A ListView creates items only for rows in or near its visible part, so the row is
        // scrolled into view before it is asked for. The call goes by method name because the
        // list's C++ class is private to Qt.
        QMetaObject::invokeMethod(lv, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 4));   // Contain
        QQuickItem* item = nullptr;
        // Items appear only when the event loop has let the list lay itself out, hence polling for
        // up to two seconds instead of asking once. The width is part of the condition because
        // tap() aims at the middle of the item.
        QTest::qWaitFor([&] {
            return QMetaObject::invokeMethod(lv, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, row)) && item
                   && item->isVisible() && item->width() > 0;
        }, 2000);
        if (!item) qWarning("row %d of the list is not laid out", row);
        return item;
    }
    // A click at an item's centre as the user makes it, in the item's window.
    static void tap(QQuickItem* item, Qt::MouseButton button = Qt::LeftButton)
    {
        // A failing QVERIFY leaves only this helper: the test is marked as failed but its caller
        // carries on with the next line. The item is tested before its window, so null is caught
        // here.
        QVERIFY(item && item->window());
        // mouseClick takes window coordinates, so the centre is mapped from the item to the scene.
        // A row of 400 by 48 whose corner is at (20, 300) is clicked at (220, 324).
        const QPointF c = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(item->window(), button, Qt::NoModifier, c.toPoint());
    }
    QObject* flyout(bool music) const { return view->findChild<QObject*>(music ? "TrackFlyout" : "StationFlyout"); }
    // Taps a row and waits for its flyout to be open; null when it does not open.
    QObject* tapRow(bool music, int row, Qt::MouseButton button = Qt::LeftButton)
    {
        // The flyout is found by a name that is the same for each row of a list. One still open
        // from an earlier row would meet the wait below at once, so dismiss() it before tapping
        // another row.
        tap(rowItem(music, row), button);
        QObject* f = flyout(music);
        if (!f) return nullptr;
        // A popup's "opened" turns true only when its opening transition has ended, so a command
        // tapped afterwards does not hit a moving item. "visible" would already be true during the
        // transition.
        if (!QTest::qWaitFor([f] { return f->property("opened").toBool(); }, 2000)) return nullptr;
        return f;
    }
    // Taps the command of an open flyout.
    void tapCommand(QObject* menu, const char* name)
    {
        QVERIFY(menu);
        // The command is found by object name below the menu and clicked like a row. It must be
        // enabled, because a disabled item would ignore the click and the failure would show up
        // only later, as a menu that stays open.
        auto* item = menu->findChild<QQuickItem*>(name);
        QVERIFY(item);
        QVERIFY(item->isEnabled());
        tap(item);
        // "visible" stays true while a popup is closing, so this waits until the menu is wholly
        // gone and cannot catch the next click.
        QTRY_VERIFY(!menu->property("visible").toBool());
    }
    void dismiss(QObject* menu)
    {
        // The flyout is no window of its own, so the key is sent to the window that holds it.
        QTest::keyClick(&world->window, Qt::Key_Escape);
        QTRY_VERIFY(!menu->property("visible").toBool());
    }

private slots:
    // Made once before the first test and kept by the member until the test object goes, so it
    // outlives each world and view.
    void initTestCase() { bus = std::make_unique<TestSupport::PrivateSessionBus>(); }

    void init()
    {
        world = std::make_unique<AlarmViewsTest::World>(QDateTime(QDate(2026, 5, 4), QTime(9, 0)), QSize(1000, 700));
        world->window.show();
        // Clicks are delivered by position, so the window has to be on screen and laid out before
        // a test starts.
        QVERIFY(QTest::qWaitForWindowExposed(&world->window));
        // The lists are emptied after the start, so that a check for no messages counts only what
        // the test itself caused.
        world->messages.clear();
        world->contents.clear();
    }
    void cleanup()
    {
        // Runs after failed tests too. The view goes first, while the element and the world it was
        // working with still exist, and the pointer is left null for the next test.
        delete view;
        view = nullptr;
        element.reset();
        world.reset();
    }

    // ---- A tap opens the row's commands ----------------------------------------------------------

    void aTapOpensTheFlyoutInTheListsWindow_data()
    {
        QTest::addColumn<bool>("music");
        // The button travels through the data table as an int and is cast back to Qt::MouseButton
        // where it is used.
        QTest::addColumn<int>("button");
        QTest::newRow("station, tap") << false << int(Qt::LeftButton);
        QTest::newRow("station, right tap") << false << int(Qt::RightButton);
        QTest::newRow("track, tap") << true << int(Qt::LeftButton);
        QTest::newRow("track, right tap") << true << int(Qt::RightButton);
    }
    void aTapOpensTheFlyoutInTheListsWindow()
    {
        QFETCH(bool, music);
        QFETCH(int, button);
        // Qt Quick Controls prints this warning when a popup is opened without a window to open
        // in. Both patterns must be set before the view is loaded, since a warning printed earlier
        // would not count.
        QTest::failOnWarning(QRegularExpression("cannot find any window"));
        QTest::failOnWarning(QRegularExpression("MediaPlayer\\.qml"));   // no error in the markup's handlers
        // The last part of each address becomes the station's name, which is why other tests look
        // up "alpha" or "one". Loopback addresses keep the tests off the network.
        addRadioPlaylist("Evening", {"http://127.0.0.1:9/one", "http://127.0.0.1:9/two", "http://127.0.0.1:9/three"});
        QTemporaryDir audio;
        QStringList files;
        for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) {
            files << audio.filePath(name);
            // Each file holds 17 bytes repeated 64 times, 1088 bytes of plain text. It exists
            // under a music file's name but holds no sound.
            QVERIFY(MediaTest::WriteFile(files.last(), QByteArray("not really audio\n").repeated(64)));
        }
        // Both playlists are stored before load(), so that the view finds them when it fills its
        // selectors.
        auto playlist = TestSupport::Await(AlarmOps::MusicOps::CreatePlaylist("Road"));
        QList<Helpers::StorageFile> storage;
        for (const QString& f : files) storage << Helpers::StorageFile{f};
        TestSupport::Await(AlarmOps::MusicOps::SaveTracksToPlaylist(playlist, storage));
        load();
        if (music) view->CmbMusicPlaylists_SelectionChanged(int(view->MusicPlaylistNames().indexOf("Road")));
        else selectRadio("Evening");
        showPanel(music);

        // Row 1 is tapped and not row 0, so a flyout that worked on the first row whatever was
        // tapped would fail the selection check below.
        QObject* menu = tapRow(music, 1, Qt::MouseButton(button));
        QVERIFY2(menu, "the row's flyout did not open");
        QCOMPARE(menu->property("visible").toBool(), true);
        auto* content = menu->property("contentItem").value<QQuickItem*>();
        QVERIFY(content);
        // The popup's content must be in the same window as the list; visible alone would not tell
        // where the flyout was put.
        QCOMPARE(content->window(), list(music)->window());
        QVERIFY(content->isVisible());
        // The tap ticked the row.
        if (music) QCOMPARE(view->SelectedTracks(), QList<Helpers::TrackRef>{view->ShownTracks()[1]});
        else QCOMPARE(view->SelectedStations(), QList<NetRadio::RadioStationRef>{view->ShownStations()[1]});
        QVERIFY(menu->findChild<QQuickItem*>(music ? "PlayMusicTrack" : "PlayRadioStation"));
        // Without closing it first, the next tapRow() would find the old flyout still open and
        // prove nothing about row 2.
        dismiss(menu);
        // Again on another row: it opens there too.
        QVERIFY(tapRow(music, 2));
    }

    // Tap A, then B: play and edit act on B, not on the first ticked row.
    void theFlyoutActsOnTheTappedRow_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("play") << "PlayRadioStation";
        QTest::newRow("edit") << "EditRadioStation";
    }
    void theFlyoutActsOnTheTappedRow()
    {
        QFETCH(QString, command);
        addRadioPlaylist("Evening", {"http://127.0.0.1:9/alpha", "http://127.0.0.1:9/bravo", "http://127.0.0.1:9/charlie"});
        load();
        selectRadio("Evening");
        showPanel(false);
        // Rows are looked up by name, so the test does not depend on the order in which the view
        // sorts its stations.
        const int a = stationRow("alpha"), b = stationRow("bravo");
        // The ids are kept because the edit below changes a name, while the id goes on pointing at
        // the same record.
        const qint32 alphaId = view->ShownStations()[a]->StationId, bravoId = view->ShownStations()[b]->StationId;
        QObject* menu = tapRow(false, a);
        QVERIFY(menu);
        // Closing the flyout does not take away alpha's tick. With bravo tapped next, both are
        // ticked, and a command that took the first ticked station could pick alpha.
        dismiss(menu);
        menu = tapRow(false, b);
        QVERIFY(menu);
        QCOMPARE(view->SelectedStations().size(), 2);   // both ticked
        tapCommand(menu, qPrintable(command));
        if (command == "PlayRadioStation") {
            QTRY_COMPARE(element->Source(), QUrl("http://127.0.0.1:9/bravo"));
            // One source in the history means that alpha was not loaded even for a moment before
            // bravo.
            QCOMPARE(element->Sources.size(), 1);
            QCOMPARE(view->NowPlayingStation()->StationId, bravoId);
            QCOMPARE(view->NowPlaying(), QString("bravo"));
            return;
        }
        // Only the edit case gets here. The dialog is looked up after the wait, because it need
        // not exist at once when the command returns.
        QTRY_VERIFY(view->StationDialog() && view->StationDialog()->IsOpen());
        auto* d = view->StationDialog();
        QCOMPARE(get(d, "TxtStationName", "text").toString(), QString("bravo"));
        d->findChild<QObject*>("TxtStationName")->setProperty("text", "Bravo two");
        click(d, "BtnSave");
        idle();
        QCOMPARE(RadioOps::GetCustomStation(bravoId)->StationName, QString("Bravo two"));
        // The untouched name shows that the edit reached the tapped station and not the other
        // ticked one.
        QCOMPARE(RadioOps::GetCustomStation(alphaId)->StationName, QString("alpha"));
    }

    // Remove acts on every ticked row (the tapped one among them), and deletes only the records
    // that no other playlist lists.
    void removeActsOnTheTickedRows()
    {
        // Four stations, of which three will be ticked: delta has to survive, which tells removing
        // the ticked rows apart from emptying the playlist.
        const QString evening = addRadioPlaylist("Evening", {"http://127.0.0.1:9/alpha", "http://127.0.0.1:9/bravo",
                                                             "http://127.0.0.1:9/charlie", "http://127.0.0.1:9/delta"});
        load();
        selectRadio("Evening");
        const int a = stationRow("alpha"), b = stationRow("bravo"), c = stationRow("charlie");
        // These are copies, not references into the shown list, because the rows are removed
        // further down and their ids are still needed then.
        const RadioStation alpha = *view->ShownStations()[a], bravo = *view->ShownStations()[b],
                           charlie = *view->ShownStations()[c];
        // Alpha is listed by a second playlist too.
        RadioOps::CreatePlaylist("Morning");
        // Alpha is saved with the id it already has, so both playlists list one and the same
        // record.
        for (const auto& p : RadioOps::GetAllPlaylists())
            if (p.PlaylistName == "Morning") QVERIFY(RadioOps::SaveStationsToPlaylist(p, {alpha}));
        // Morning was stored without the view's help, so the view reloads its playlists; Evening
        // is selected again after that.
        view->LoadRadioPlaylists();
        selectRadio("Evening");
        showPanel(false);

        QObject* menu = tapRow(false, a);
        QVERIFY(menu);
        dismiss(menu);
        tap(rowItem(false, c)->findChild<QQuickItem*>("StationSelected"));   // ticks charlie only
        // Alpha's tick is still there from the first tap, so charlie makes two. The check box must
        // tick without opening the flyout, as the next line verifies. Tapping bravo then makes
        // three.
        QTRY_COMPARE(view->SelectedStations().size(), 2);
        QVERIFY(!flyout(false)->property("visible").toBool());
        menu = tapRow(false, b);
        QVERIFY(menu);
        QCOMPARE(view->SelectedStations().size(), 3);
        tapCommand(menu, "DeleteStationsFromPlaylist");
        idle();
        // Four stations less the three ticked leave one, first in the store and then in the view.
        QCOMPARE(RadioOps::GetPlaylist(evening)->StationIds->size(), 1);
        QCOMPARE(RadioOps::GetPlaylist(evening)->RadioStations->first()->StationName, QString("delta"));
        QCOMPARE(view->ShownStations().size(), 1);
        QCOMPARE(view->ShownStations().first()->StationName, QString("delta"));
        QVERIFY(RadioOps::GetCustomStation(alpha.StationId));   // Morning still lists it
        // Bravo and charlie were listed by Evening alone, so their records go along with the rows.
        QVERIFY(!RadioOps::GetCustomStation(bravo.StationId));
        QVERIFY(!RadioOps::GetCustomStation(charlie.StationId));
        selectRadio("Morning");
        QCOMPARE(view->ShownStations().size(), 1);
        QCOMPARE(view->ShownStations().first()->StationName, QString("alpha"));
    }

    // ---- The playing playlist's list after a change ------------------------------------------------

    void thePlayingPlaylistShowsWhatIsStored_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("built-in stations added") << "add built-in";
        QTest::newRow("station from a file added") << "add from file";
        QTest::newRow("other station edited") << "edit other";
        QTest::newRow("playing station edited") << "edit playing";
        QTest::newRow("other station removed") << "remove other";
        QTest::newRow("playing station removed") << "remove playing";
    }
    void thePlayingPlaylistShowsWhatIsStored()
    {
        QFETCH(QString, change);
        const QString id = addRadioPlaylist("Evening", {"http://127.0.0.1:9/one", "http://127.0.0.1:9/two"});
        load();
        selectRadio("Evening");
        // The handler is called directly here, since this test is about the list after a change
        // and not about taps.
        view->PlayRadioStation_OnClick(stationRow("one"));
        QTRY_COMPARE(element->CurrentState(), State::Playing);
        // The id is kept and not the name, because one of the cases renames the playing station.
        const qint32 playing = view->NowPlayingStation()->StationId;
        const int other = stationRow("two");
        // The picker double is in place for each case, though only the import from a file asks for
        // a file. It has to exist before the command that opens the picker.
        Platform::ScopedFileOpenPickerDouble picker(TestSupport::FixturePath("media/crlf.pls"));
        if (change == "add built-in") {
            view->AddBuiltInStationsToPlaylist_OnClick();
            QTRY_VERIFY(view->BuiltInStationsDialog() && view->BuiltInStationsDialog()->IsOpen());
            // Entries 0 and 3 are ticked, so more than one station is added and they are not
            // neighbours in the chooser.
            view->BuiltInStationsDialog()->RadioStationsListView_ToggleSelection(0);
            view->BuiltInStationsDialog()->RadioStationsListView_ToggleSelection(3);
            click(view->BuiltInStationsDialog(), "BtnSave");
        } else if (change == "add from file") {
            view->AddStationFromPlaylistFile_OnClick();
            QTRY_VERIFY(view->StationDialog() && view->StationDialog()->IsOpen());
            view->StationDialog()->findChild<QObject*>("TxtStationName")->setProperty("text", "Imported");
            click(view->StationDialog(), "BtnSave");
        } else if (change.startsWith("edit")) {
            // A tap both ticks the row and makes it the one that edit works on. The removal below
            // needs only the tick.
            view->RadioStation_OnTapped(change == "edit other" ? other : stationRow("one"));
            view->EditRadioStation_OnClick();
            QTRY_VERIFY(view->StationDialog() && view->StationDialog()->IsOpen());
            view->StationDialog()->findChild<QObject*>("TxtStationName")->setProperty("text", "Renamed");
            click(view->StationDialog(), "BtnSave");
        } else {
            view->RadioStationsListView_ToggleSelection(change == "remove other" ? other : stationRow("one"));
            view->DeleteStationsFromPlaylist_OnClick();
        }
        idle();
        QVERIFY(world->messages.isEmpty());
        // The playlist is read anew from the store, so the comparison does not rest on an object
        // the view may share.
        const auto stored = RadioOps::GetPlaylist(id);
        QVERIFY(stored);
        QCOMPARE(view->SelectedRadioPlaylist()->PlaylistId, id);
        // Order counts as well as content: a list with the right stations in other places fails.
        QCOMPARE(idsAndNames(view->ShownStations()), idsAndNames(*stored->RadioStations));
        // The playing station is still marked (while it is listed), and only it.
        const QVariantList rows = view->StationRows();
        QCOMPARE(rows.size(), stored->RadioStations->size());
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(rows[i].toMap().value("current").toBool(), view->ShownStations()[i]->StationId == playing);
        // A removed playing station leaves index -1. A renamed one has to be looked up under its
        // new name, while in "edit other" the name "Renamed" belongs to the other station and
        // "one" is still the playing one.
        QCOMPARE(view->StationIndex(), change == "remove playing" ? -1 : stationRow(change == "edit playing" ? "Renamed" : "one"));
        // Playing goes on.
        QCOMPARE(element->CurrentState(), State::Playing);
        QCOMPARE(view->NowPlayingStation()->StationId, playing);
    }

    // The playing music playlist after tracks were removed: the stored tracks, the playing one marked.
    void thePlayingMusicPlaylistShowsWhatIsStored_data()
    {
        QTest::addColumn<int>("removed");   // -1: none, another playlist is created instead
        QTest::newRow("other track removed") << 2;
        QTest::newRow("playing track removed") << 0;
        QTest::newRow("another playlist created") << -1;
    }
    void thePlayingMusicPlaylistShowsWhatIsStored()
    {
        QFETCH(int, removed);
        QTemporaryDir audio;
        QList<Helpers::StorageFile> storage;
        for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) {
            storage << Helpers::StorageFile{audio.filePath(name)};
            QVERIFY(MediaTest::WriteFile(storage.last().Path, QByteArray("not really audio\n").repeated(64)));
        }
        auto playlist = TestSupport::Await(AlarmOps::MusicOps::CreatePlaylist("Road"));
        TestSupport::Await(AlarmOps::MusicOps::SaveTracksToPlaylist(playlist, storage));
        load();
        view->CmbMusicPlaylists_SelectionChanged(int(view->MusicPlaylistNames().indexOf("Road")));
        // Row 0 plays, so the data value 0 removes the playing track and 2 removes another one.
        view->PlayMusicTrack_OnClick(0);
        QTRY_COMPARE(element->CurrentState(), State::Playing);
        const QString playing = view->NowPlayingTrack()->FileNameWithPath;
        if (removed >= 0) {
            view->MusicTracksListView_ToggleSelection(removed);
            view->DeleteTracksFromMusicPlaylist_OnClick();
        } else {
            // Creating a playlist also selects it, so Road is selected again below before its rows
            // are compared.
            AlarmViewsTest::EnterName(view, &MediaPlayer::NewMusicPlaylist_OnClick, "Later", true);
            idle();
            world->messages.clear();   // the offer to add tracks to the new playlist
            view->CmbMusicPlaylists_SelectionChanged(int(view->MusicPlaylistNames().indexOf("Road")));
        }
        idle();
        QVERIFY2(world->messages.isEmpty(), qPrintable(world->messages.join(" | ") + " / " + world->contents.join(" | ")));
        const auto all = TestSupport::Await(AlarmOps::MusicOps::GetAllPlaylists());
        QVERIFY(all);
        Helpers::CustomPlaylistRef road;
        // The playlist is found by name because in one case there are two. road stays null if it
        // is gone, which the check after the loop catches.
        for (const auto& p : *all)
            if (p->PlaylistName == "Road") road = p;
        QVERIFY(road && road->Tracks);
        QStringList stored, shown;
        for (const auto& t : *road->Tracks) stored << t->FileNameWithPath;
        for (const auto& t : view->ShownTracks()) shown << t->FileNameWithPath;
        QCOMPARE(shown, stored);
        const QVariantList rows = view->TrackRows();
        QCOMPARE(rows.size(), stored.size());
        // With the playing track removed no row may be marked. In the other two cases exactly the
        // rows whose path equals the playing one are marked, so after removing row 2 the mark
        // stays on the track of row 0.
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(rows[i].toMap().value("current").toBool(), removed != 0 && stored[i] == playing);
        QCOMPARE(element->CurrentState(), State::Playing);
    }

    // ---- Texts shown as text ------------------------------------------------------------------------

    // Markup in a station's name, genre or address, a track's title or artist tag, or a playlist's
    // name is shown as typed: no address is fetched, and the text's width is the typed text's.
    void markupIsShownAsText_data()
    {
        QTest::addColumn<QString>("pattern");   // %1: the loopback server's address
        QTest::newRow("image") << "<img src=\"%1/tag.png\"> Song";
        QTest::newRow("image, single quotes, bold") << "<b>Loud</b><img src='%1/b.png'>";
        QTest::newRow("image after text") << "Song <img src=%1/late.png width=900 height=900>";
        QTest::newRow("style sheet link") << "<html><head><link rel=stylesheet href=\"%1/s.css\"></head>Song</html>";
        QTest::newRow("escaped bracket first") << "Rock &lt;3 <img src=\"%1/tag.png\">";
    }
    void markupIsShownAsText()
    {
        QFETCH(QString, pattern);
        TestSupport::FakeHttpServer server;
        // All paths used by the patterns are served, together with /u.png for the station with the
        // odd address. The body is no real picture, because only the request counts.
        for (const char* path : {"/tag.png", "/b.png", "/late.png", "/s.css", "/u.png"})
            server.Route(path, 200, QByteArray("x"), "image/png");
        // The server's address comes with a closing slash, which is cut off so that "%1/tag.png"
        // has a single one.
        const QString base = server.Url("/").toString().chopped(1);
        const QString payload = pattern.arg(base);
        QTemporaryDir audio;
        const QString song = audio.filePath("song.ogg");
        // The title tag is the markup itself and the artist tag has " band" added, so the two can
        // be told apart in the list. Without the sox tool the test is skipped, not failed.
        if (!MediaTest::MakeAudio(song, 1.0, {payload, payload + " band", "Album"})) QSKIP("sox cannot make the audio file");

        // A playlist named with the markup, holding a station named with it, of that genre, and a
        // station at an address holding it.
        RadioOps::CreatePlaylist(payload);
        QString radioId;
        for (const auto& p : RadioOps::GetAllPlaylists())
            if (p.PlaylistName == payload) radioId = p.PlaylistId;
        RadioStation station;
        station.StationName = payload;
        station.StationType = NetRadio::StationType::Custom;
        station.StationUrl = "http://127.0.0.1:9/live";
        station.Genre = payload + " genre";
        // Starts as a copy and then gets a plain name and genre, so the markup is left in its
        // address only.
        RadioStation odd = station;
        odd.StationName = "Odd address";
        // The image path is changed to /u.png, so a request caused by this address can be told
        // from one caused by the name. Patterns without /tag.png, such as the one with /late.png,
        // go in unchanged.
        odd.StationUrl = "http://x.local/" + QString(payload).replace(base + "/tag.png", base + "/u.png");
        odd.Genre = "Jazz";
        QVERIFY(RadioOps::SaveStationsToPlaylist(*RadioOps::GetPlaylist(radioId), {station, odd}));
        auto music = TestSupport::Await(AlarmOps::MusicOps::CreatePlaylist("Tagged"));
        TestSupport::Await(AlarmOps::MusicOps::SaveTracksToPlaylist(music, {Helpers::StorageFile{song}}));
        load();
        view->ShowCommandBar();

        QStringList seen;   // where the markup showed
        // Searches for the server's address and not the whole payload, so texts with " genre", "
        // band" or a label around the markup are found too. The checks inside leave only the
        // lambda when they fail; the test goes on, marked as failed.
        const auto check = [&](const QString& where) {
            QList<QQuickItem*> texts;
            textsContaining(world->window.contentItem(), base, texts);
            QVERIFY2(!texts.isEmpty(), qPrintable(where + ": the text is not shown"));
            for (QQuickItem* t : texts) {
                const QString text = t->property("text").toString();
                // 0 is Text.PlainText. The automatic format does not pass, even if the text at
                // hand happens to be shown correctly.
                QVERIFY2(t->property("textFormat").toInt() == 0, qPrintable(where + ": not plain text: " + text));
                const QFontMetricsF metrics(t->property("font").value<QFont>());
                // Markup that was interpreted would lose its tags and come out with another width.
                // implicitWidth is used because width follows the layout; two pixels are allowed
                // for rounding.
                QVERIFY2(qAbs(t->implicitWidth() - metrics.horizontalAdvance(text)) < 2.0,
                         qPrintable(where + ": not shown as typed: " + text));
                seen << t->objectName();
            }
        };

        // The radio pane: the list, the selector's entries, the bar while the station plays.
        selectRadio(payload);
        showPanel(false);
        // Called for the waiting alone: both rows must be laid out before their texts can be
        // found.
        rowItem(false, 0);
        rowItem(false, 1);
        view->PlayRadioStation_OnClick(stationRow(payload));
        QTRY_COMPARE(view->NowPlaying(), payload);
        auto* cmb = qobject_cast<QQuickItem*>(AlarmViewsTest::find(view, "CmbRadioPlaylists"));
        QObject* popup = cmb->property("popup").value<QObject*>();
        QMetaObject::invokeMethod(popup, "open");
        // The selector's entries are searched for in its popup, so the popup has to be open when
        // check() runs.
        QTRY_VERIFY(popup->property("opened").toBool());
        check("radio pane");
        QMetaObject::invokeMethod(popup, "close");
        QTRY_VERIFY(!popup->property("visible").toBool());
        // There may be no transport controls, and then this comparison is left out.
        if (MediaPlayer::TransportControls())   // the desktop's controls get it as given
            QCOMPARE(MediaPlayer::TransportControls()->DisplayedTitle(), payload);

        // The station dialog, for each station.
        for (const RadioStation& s : {station, odd}) {
            view->RadioStation_OnTapped(stationRow(s.StationName));
            view->EditRadioStation_OnClick();
            QTRY_VERIFY(view->StationDialog() && view->StationDialog()->IsOpen());
            // The dialog puts a label in front of the address, so only the end is compared.
            QVERIFY(get(view->StationDialog(), "TbStationUrl", "text").toString().endsWith(s.StationUrl));
            QCOMPARE(get(view->StationDialog(), "TxtStationName", "text").toString(), s.StationName);
            check("station dialog");
            // Cancel stores nothing, so both stations keep the names by which the next lines look
            // them up.
            click(view->StationDialog(), "BtnCancel");
            idle();
            // Takes away the tick set by the tap, so the next round starts with nothing selected.
            view->RadioStationsListView_ToggleSelection(stationRow(s.StationName));
        }

        // The music pane: title and artist in the list, the title in the bar.
        view->CmbMusicPlaylists_SelectionChanged(int(view->MusicPlaylistNames().indexOf("Tagged")));
        showPanel(true);
        rowItem(true, 0);
        QCOMPARE(view->ShownTracks().first()->TrackName, payload);
        view->PlayMusicTrack_OnClick(0);
        QTRY_COMPARE(view->NowPlaying(), payload);
        check("music pane");

        // Guards against checks that passed by missing a place: name and detail of a row, the
        // bar's text and the dialog's address must each have been among the texts examined.
        for (const char* name : {"ItemName", "ItemDetail", "TbNowPlaying", "TbStationUrl"})
            QVERIFY2(seen.contains(name), name);
        // Images load in the background, so a request may come after the text is shown. The pause
        // gives it time to arrive before the server's record is read.
        QTest::qWait(300);
        QStringList fetched;
        for (const auto& r : server.Requests()) fetched << QString::fromLatin1(r.Target);
        QVERIFY2(fetched.isEmpty(), qPrintable("fetched " + fetched.join(", ")));
    }
};

// Creates the application object before the test object. The moc output is included below because
// the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TestPlayerRows)
#include "tst_PlayerRows.moc"
