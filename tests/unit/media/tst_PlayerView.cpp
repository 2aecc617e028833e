// The player view's playlist and station management: radio and music playlists created, renamed
// and deleted (name rule, case twins, built-in playlist, cancel), stations added from the
// built-in list and from playlist files, edited and removed, tracks added and removed.
#include "../alarmviews/AlarmViewsTestUtil.h"
#include "AlarmOps/MusicOps.h"
#include "AlarmOps/RadioOps.h"
#include "FakeMediaElement.h"
#include "MediaTestUtil.h"
#include "PlayerViewTestUtil.h"
#include "NetRadio/RadioManager.h"
#include "PrivateSessionBus.h"
#include "Velmora/Views/SubViews/MediaPlayer.h"

using AlarmOps::RadioOps;
using AlarmViewsTest::click;
using AlarmViewsTest::get;
using AlarmViewsTest::res;
using NetRadio::RadioStation;
using Velmora::Views::SubViews::MediaPlayer;

// Calls the view's command handlers directly, answers the dialogs they open and checks the result
// both in the view and in the stored playlists. Dialogs are waited for and operated by the object
// names of their fields and buttons, files come from a picker double, and questions are answered
// by the world. Playlists needed by a test are stored before load(), and idle() stands between a
// command and the checks on its result. The world collects message titles and contents, so a test
// can demand an exact list of them or none.
class TestPlayerView : public QObject, PlayerViewTest::ViewFixture {
    Q_OBJECT
    std::unique_ptr<TestSupport::PrivateSessionBus> bus;

    // Takes the command as a pointer to a member, so creating and renaming, radio and music, share
    // one path. With save false the text is typed but the dialog is cancelled.
    void nameDialog(void (MediaPlayer::*command)(), const QString& text, bool save = true)
    {
        AlarmViewsTest::EnterName(view, command, text, save);
    }
    void answerAddStations(const QString& button)
    {
        // The offer appears some time after the name was saved, so it is waited for. The argument
        // is the object name of the button to click.
        QTRY_VERIFY(view->AddStationsDialog() && view->AddStationsDialog()->IsOpen());
        click(view->AddStationsDialog(), button);
    }
    QStringList radioNames() const
    {
        QStringList names;
        // Read from the store and not from the view. The built-in playlist is among the names, so
        // an otherwise empty store still gives one.
        for (const auto& p : RadioOps::GetAllPlaylists()) names << p.PlaylistName;
        return names;
    }
    void selectMusic(const QString& name)
    {
        // The selector works by index, so the name is turned into one first; the comparison then
        // confirms that the view really switched.
        view->CmbMusicPlaylists_SelectionChanged(int(view->MusicPlaylistNames().indexOf(name)));
        QCOMPARE(view->SelectedMusicPlaylist()->PlaylistName, name);
    }
    QStringList shownStationNames() const
    {
        QStringList out;
        // In the order of the rows, so an index found here can be used on ShownStations() and in
        // the handlers.
        for (const auto& s : view->ShownStations()) out << s->StationName;
        return out;
    }
    QStringList shownTrackNames() const
    {
        QStringList out;
        for (const auto& t : view->ShownTracks()) out << t->TrackName;
        return out;
    }
    // Comes from the store, unlike shownTrackNames(), which reads the view.
    QStringList musicNames() const { return TestSupport::Await(AlarmOps::MusicOps::GetAllPlaylistNames()); }
    QString audio(const QString& name)
    {
        // The files lie in a folder next to the application's local folder, not inside it, so they
        // do not mix with the stored playlists. mkpath also succeeds when the folder is already
        // there, so the helper can be called repeatedly.
        const QString dir = Platform::AppData::LocalFolder() + "/../music";
        QDir().mkpath(dir);
        const QString path = QDir(dir).absoluteFilePath(name);
        MediaTest::WriteFile(path, QByteArray("not really audio\n").repeated(64));
        return path;
    }

private slots:
    void initTestCase() { bus = std::make_unique<TestSupport::PrivateSessionBus>(); }

    void init()
    {
        world = std::make_unique<AlarmViewsTest::World>(QDateTime(QDate(2026, 5, 4), QTime(9, 0)), QSize(1000, 700));
        world->window.show();
        world->messages.clear();
        world->contents.clear();
        // Questions are answered No unless a test sets this to true before its command runs.
        world->answerYes = false;
    }
    void cleanup()
    {
        // The view is deleted before the element and the world, which it uses, and its pointer is
        // cleared for the next test.
        delete view;
        view = nullptr;
        element.reset();
        world.reset();
    }

    // ---- Radio playlists -----------------------------------------------------------------------

    void newRadioPlaylistNames_data()
    {
        QTest::addColumn<QString>("name");
        // The expected title decides which half of the test runs: an empty key means that the name
        // must be accepted.
        QTest::addColumn<QString>("titleKey");   // empty: created
        QTest::newRow("built-in name") << "All Stations (Built-In)" << "MsgPlaylistExistsTitle";
        QTest::newRow("existing") << "Evening" << "MsgPlaylistExistsTitle";
        QTest::newRow("blank") << "   " << "MsgInvalidNameTitle";
        QTest::newRow("empty") << "" << "MsgInvalidNameTitle";
        QTest::newRow("colon") << "a:b" << "MsgInvalidNameTitle";
        QTest::newRow("leading full stop") << ".jazz" << "MsgInvalidNameTitle";
        QTest::newRow("trailing full stop") << "jazz." << "MsgInvalidNameTitle";
        // Full stops and spaces are refused only at the ends or when nothing else is there; inside
        // a name they are fine.
        QTest::newRow("inner space and full stop") << "Jazz v2.0 mix" << "";
    }
    void newRadioPlaylistNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, titleKey);
        addRadioPlaylist("Evening", {});
        load();
        // Taken after load(), so anything loading itself might store does not count as created by
        // the command.
        const QStringList before = radioNames();
        nameDialog(&MediaPlayer::NewRadioPlaylist_OnClick, name);
        if (titleKey.isEmpty()) {
            // An accepted name leads straight to the offer to add stations, which must be answered
            // before the test can go on. Cancelling it keeps the new playlist, empty and selected.
            answerAddStations("BtnCancel");
            idle();
            QCOMPARE(radioNames().size(), before.size() + 1);
            QVERIFY(radioNames().contains(name));
            QCOMPARE(view->SelectedRadioPlaylist()->PlaylistName, name);
            QVERIFY(view->ShownStations().isEmpty());
            QVERIFY(world->messages.isEmpty());
        } else {
            idle();
            // The whole list is compared, so a second message for the same mistake would fail too.
            QCOMPARE(world->messages, QStringList{res(qPrintable(titleKey))});
            QCOMPARE(radioNames(), before);
            // A refused name must not go on to the offer of stations.
            QVERIFY(!view->AddStationsDialog());
        }
    }

    void cancelCreatesAndRenamesNothing()
    {
        addRadioPlaylist("Evening", {});
        load();
        const QStringList before = radioNames();
        nameDialog(&MediaPlayer::NewRadioPlaylist_OnClick, "Morning", false);
        idle();
        selectRadio("Evening");
        // The second half needs a selected playlist, since renaming works on the selection.
        // Neither cancelled dialog may leave a trace in the names.
        nameDialog(&MediaPlayer::EditRadioPlaylist_OnClick, "Night", false);
        idle();
        QCOMPARE(radioNames(), before);
        QVERIFY(world->messages.isEmpty());
        QVERIFY(!view->AddStationsDialog());
    }

    void renameRadioPlaylist()
    {
        addRadioPlaylist("Evening", {});
        addRadioPlaylist("Morning", {});
        load();
        selectRadio("Evening");
        // Saving the name unchanged counts as a clash with an existing playlist, here the playlist
        // itself.
        nameDialog(&MediaPlayer::EditRadioPlaylist_OnClick, "Evening");   // unchanged name
        idle();
        QCOMPARE(world->messages, QStringList{res("MsgPlaylistExistsTitle")});
        nameDialog(&MediaPlayer::EditRadioPlaylist_OnClick, "Morning");
        idle();
        // Messages add up over the test, so two means one for each refused name. The count is
        // still two after the valid rename further down, which therefore gave none.
        QCOMPARE(world->messages.size(), 2);
        // The dialog shows the current name.
        view->EditRadioPlaylist_OnClick();
        QTRY_VERIFY(view->NameDialog() && view->NameDialog()->IsOpen());
        // Operated by hand and not through nameDialog(), because the text has to be read before it
        // is replaced.
        QCOMPARE(view->NameDialog()->Text(), QString("Evening"));
        view->NameDialog()->findChild<QObject*>("TxtName")->setProperty("text", "Late evening");
        click(view->NameDialog(), "BtnSave");
        idle();
        QCOMPARE(world->messages.size(), 2);
        QVERIFY(radioNames().contains("Late evening"));
        QVERIFY(!radioNames().contains("Evening"));
        // The selection stays on the renamed playlist and does not jump to another entry.
        QCOMPARE(view->SelectedRadioPlaylist()->PlaylistName, QString("Late evening"));
    }

    void builtInRadioPlaylistRefused_data()
    {
        // An index into the array of handlers in the test body; the rows and that array must keep
        // the same order.
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("contentKey");
        // Renaming is refused with the same text as deleting, so the two rows share a key.
        QTest::newRow("rename") << 0 << "MsgBuiltInRadioPlaylistNoDeleteContent";
        QTest::newRow("delete") << 1 << "MsgBuiltInRadioPlaylistNoDeleteContent";
        QTest::newRow("add built-in stations") << 2 << "MsgSelectPlaylistToAddStations";
        QTest::newRow("add from a file") << 3 << "MsgSelectPlaylistToAddStations";
        QTest::newRow("remove stations") << 4 << "MsgBuiltInRadioPlaylistNoAddEditDelete";
    }
    void builtInRadioPlaylistRefused()
    {
        QFETCH(int, command);
        QFETCH(QString, contentKey);
        load();
        selectRadio(RadioOps::AllStationsPlaylistName);
        // A station is ticked first, so that removing is refused because of the playlist and not
        // merely idle for want of a selection.
        view->RadioStation_OnTapped(0);
        const int stations = int(view->ShownStations().size());
        // The double is there to count calls: adding from a file must be refused before the picker
        // opens.
        Platform::ScopedFileOpenPickerDouble picker(QString(TestSupport::FixturePath("media/crlf.pls")));
        // The entries are pointers to members, called on the view by the number from the data row:
        // 0 renames, 1 deletes, 2 and 3 add, 4 removes.
        void (MediaPlayer::*commands[])() = {&MediaPlayer::EditRadioPlaylist_OnClick, &MediaPlayer::DeleteRadioPlaylist_OnClick,
                                             &MediaPlayer::AddBuiltInStationsToPlaylist_OnClick,
                                             &MediaPlayer::AddStationFromPlaylistFile_OnClick,
                                             &MediaPlayer::DeleteStationsFromPlaylist_OnClick};
        (view->*commands[command])();
        idle();
        QCOMPARE(world->contents, QStringList{res(qPrintable(contentKey))});
        QVERIFY(!view->NameDialog() && !view->BuiltInStationsDialog() && !view->StationDialog());
        QCOMPARE(picker.Calls(), 0);
        // The built-in list must hold as many stations as before, and the playlist must still come
        // first under its own name.
        QCOMPARE(RadioOps::GetAllStationsPlaylist().RadioStations->size(), stations);
        QCOMPARE(radioNames().first(), RadioOps::AllStationsPlaylistName);
    }

    void deleteRadioPlaylist()
    {
        addRadioPlaylist("Evening", {"http://127.0.0.1:9/one"});
        load();
        selectRadio("Evening");
        view->DeleteRadioPlaylist_OnClick();
        idle();
        QVERIFY(world->messages.isEmpty());   // no confirmation
        QCOMPARE(radioNames(), QStringList{RadioOps::AllStationsPlaylistName});
        // With the selected playlist gone, the selection falls back to the first entry, which is
        // the built-in one.
        QCOMPARE(view->RadioPlaylistIndex(), 0);
    }

    // ---- Stations ------------------------------------------------------------------------------

    // A new playlist offers to add stations; the built-in choice opens the chooser.
    void newPlaylistWithBuiltInStations()
    {
        load();
        nameDialog(&MediaPlayer::NewRadioPlaylist_OnClick, "Favourites");
        answerAddStations("BtnBuiltInStation");
        QTRY_VERIFY(view->BuiltInStationsDialog() && view->BuiltInStationsDialog()->IsOpen());
        auto* chooser = view->BuiltInStationsDialog();
        // A copy, taken before Save closes the chooser, because the ids are needed afterwards.
        const QList<RadioStation> builtIn = chooser->Stations();
        chooser->RadioStationsListView_ToggleSelection(0);
        chooser->RadioStationsListView_ToggleSelection(2);
        click(chooser, "BtnSave");
        idle();
        QCOMPARE(view->SelectedRadioPlaylist()->PlaylistName, QString("Favourites"));
        // Compared as a set, so the test demands the right two stations but not their order.
        QSet<qint32> ids;
        for (const auto& s : view->ShownStations()) ids << s->StationId;
        QCOMPARE(ids, (QSet<qint32>{builtIn[0].StationId, builtIn[2].StationId}));
        QCOMPARE(view->StationRows().size(), 2);
        const QUrl icon = view->StationRows().first().toMap().value("icon").toUrl();
        // Stations from the built-in list get a picture stored on disk, so the row's icon has to
        // be a local file.
        QVERIFY(icon.isLocalFile() && icon.toLocalFile().endsWith("builtinstation.png"));
    }

    // The file choice opens the picker: the station read from the file is named and stored.
    void newPlaylistWithStationFromFile()
    {
        load();
        // Must exist before the dialogs are answered, because the choice of a file opens the
        // picker right from there.
        Platform::ScopedFileOpenPickerDouble picker(TestSupport::FixturePath("media/crlf.pls"));
        nameDialog(&MediaPlayer::NewRadioPlaylist_OnClick, "Favourites");
        answerAddStations("BtnPLSFileStation");
        QTRY_VERIFY(view->StationDialog() && view->StationDialog()->IsOpen());
        QCOMPARE(picker.Calls(), 1);
        QCOMPARE(picker.LastLocation(), Platform::PickerLocationId::DocumentsLibrary);
        // The order of the file types is checked too, as they are compared as a list.
        QCOMPARE(picker.LastFileTypes(), (QStringList{".pls", ".m3u", ".xspf"}));
        auto* d = view->StationDialog();
        QCOMPARE(get(d, "TbStationUrl", "text").toString(), QString("Station Url: http://stream.radio.local:8000/live"));
        d->findChild<QObject*>("TxtStationName")->setProperty("text", "Cool Station");
        click(d, "BtnSave");
        idle();
        QCOMPARE(shownStationNames(), QStringList{"Cool Station"});
        const auto station = view->ShownStations().first();
        QCOMPARE(station->StationType, NetRadio::StationType::Custom);
        // Ids from FirstCustomStationId upwards belong to custom stations, so an imported one
        // cannot be taken for a built-in one.
        QVERIFY(station->StationId >= RadioOps::FirstCustomStationId);
        QCOMPARE(station->StationUrl, QString("http://stream.radio.local:8000/live"));
        // The genre was not touched in the dialog, so this is the value the station is stored with
        // when the user picks none.
        QCOMPARE(station->Genre, QString("Generic"));
        QVERIFY(RadioOps::GetCustomStation(station->StationId));
    }

    void importFromFiles_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("PLS, LF, Length first") << "media/lf-length-first.pls";
        QTest::newRow("M3U") << "media/extended-crlf.m3u";
        QTest::newRow("XSPF") << "media/station.xspf";
        QTest::newRow("M3U without web address") << "media/nohttp.m3u";
        QTest::newRow("malformed XSPF") << "media/malformed.xspf";
    }
    void importFromFiles()
    {
        QFETCH(QString, fixture);
        const QString path = TestSupport::FixturePath(fixture);
        // The same parser is asked beforehand for what the file holds, and null means that it has
        // no usable station. The test thus checks how the view handles either result, not the
        // parsing itself.
        const auto expected = TestSupport::Await(NetRadio::RadioManager::ParsePlaylistFile(Helpers::StorageFile{path}));
        addRadioPlaylist("Evening", {});
        load();
        selectRadio("Evening");
        Platform::ScopedFileOpenPickerDouble picker(path);
        view->AddStationFromPlaylistFile_OnClick();
        // A file without a station ends in one message, and the naming dialog must not appear.
        if (!expected) {
            idle();
            QCOMPARE(world->messages, QStringList{res("MsgInvalidFileTitle")});
            QCOMPARE(world->contents, QStringList{res("MsgInvalidPLSFileContent")});
            QVERIFY(!view->StationDialog());
            QVERIFY(view->ShownStations().isEmpty());
            return;
        }
        QTRY_VERIFY(view->StationDialog() && view->StationDialog()->IsOpen());
        view->StationDialog()->findChild<QObject*>("TxtStationName")->setProperty("text", "Imported");
        // The genre field is an editable selector, so typed text goes into "editText" and not into
        // "text".
        view->StationDialog()->findChild<QObject*>("TxtStationGenre")->setProperty("editText", "Talk");
        click(view->StationDialog(), "BtnSave");
        idle();
        QCOMPARE(shownStationNames(), QStringList{"Imported"});
        QCOMPARE(view->ShownStations().first()->StationUrl, expected->StationUrl);
        QCOMPARE(view->ShownStations().first()->Genre, QString("Talk"));
    }

    void importCancelledStoresNothing()
    {
        addRadioPlaylist("Evening", {});
        load();
        selectRadio("Evening");
        Platform::ScopedFileOpenPickerDouble picker(TestSupport::FixturePath("media/crlf.pls"));
        view->AddStationFromPlaylistFile_OnClick();
        QTRY_VERIFY(view->StationDialog() && view->StationDialog()->IsOpen());
        view->StationDialog()->findChild<QObject*>("TxtStationName")->setProperty("text", "Imported");
        click(view->StationDialog(), "BtnCancel");
        idle();
        QVERIFY(view->ShownStations().isEmpty());
        // The same double now answers with an empty path, which stands for closing the picker
        // without a choice. That is silent, unlike a file that cannot be used.
        picker.SetAnswer(QString());   // the picker cancelled
        view->AddStationFromPlaylistFile_OnClick();
        idle();
        QVERIFY(!view->StationDialog());
        QVERIFY(world->messages.isEmpty());
    }

    void editStation()
    {
        addRadioPlaylist("Evening", {"http://127.0.0.1:9/one", "http://127.0.0.1:9/two"});
        load();
        selectRadio("Evening");
        // The row is looked up by name, and the id is kept because the name is about to change.
        const int row = int(shownStationNames().indexOf("two"));
        view->RadioStation_OnTapped(row);
        const qint32 id = view->ShownStations()[row]->StationId;
        view->EditRadioStation_OnClick();
        QTRY_VERIFY(view->StationDialog() && view->StationDialog()->IsOpen());
        auto* d = view->StationDialog();
        QCOMPARE(get(d, "TxtStationName", "text").toString(), QString("two"));
        d->findChild<QObject*>("TxtStationName")->setProperty("text", "Second");
        click(d, "BtnSave");
        idle();
        QCOMPARE(RadioOps::GetCustomStation(id)->StationName, QString("Second"));
        // The genre comes from the station as the fixture stored it; saving a new name must not
        // reset it.
        QCOMPARE(RadioOps::GetCustomStation(id)->Genre, QString("Jazz"));   // kept
        QVERIFY(shownStationNames().contains("Second"));
        QCOMPARE(view->ShownStations().size(), 2);
    }

    void editBuiltInStationDoesNothing()
    {
        load();
        selectRadio(RadioOps::AllStationsPlaylistName);
        view->RadioStation_OnTapped(0);
        view->EditRadioStation_OnClick();
        idle();
        QVERIFY(!view->StationDialog());
        // The tap above ticked row 0, so toggling it leaves nothing selected. Both cases, a
        // built-in station and no station, end without a dialog and without a message.
        view->RadioStationsListView_ToggleSelection(0);   // nothing selected
        view->EditRadioStation_OnClick();
        idle();
        QVERIFY(!view->StationDialog());
        QVERIFY(world->messages.isEmpty());
    }

    // The selected stations go without a question; a removed custom station is deleted.
    void removeStations()
    {
        addRadioPlaylist("Evening", {"http://127.0.0.1:9/one", "http://127.0.0.1:9/two", "http://127.0.0.1:9/three"});
        load();
        selectRadio("Evening");
        const int one = int(shownStationNames().indexOf("one"));
        const int three = int(shownStationNames().indexOf("three"));
        // Taken before the removal, while the row still exists, to ask for the record afterwards.
        const qint32 oneId = view->ShownStations()[one]->StationId;
        view->RadioStationsListView_ToggleSelection(one);
        // A tap adds to the ticks and does not replace them, so the station toggled before stays
        // selected and the count is two.
        view->RadioStation_OnTapped(three);
        QCOMPARE(view->SelectedStations().size(), 2);
        QVERIFY(view->StationRows()[one].toMap().value("selected").toBool());
        view->DeleteStationsFromPlaylist_OnClick();
        idle();
        QVERIFY(world->messages.isEmpty());
        QCOMPARE(shownStationNames(), QStringList{"two"});
        QVERIFY(!RadioOps::GetCustomStation(oneId));
        // The ticks go with the removed rows; otherwise the second removal below would have
        // something to work on.
        QVERIFY(view->SelectedStations().isEmpty());
        view->DeleteStationsFromPlaylist_OnClick();   // nothing selected: nothing happens
        idle();
        QCOMPARE(shownStationNames(), QStringList{"two"});
    }

    // ---- Music playlists -----------------------------------------------------------------------

    void newMusicPlaylistNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("titleKey");   // empty: created
        QTest::newRow("existing") << "Evening" << "MsgPlaylistExistsTitle";
        // Names that differ only in case count as the same playlist.
        QTest::newRow("case twin") << "EVENING" << "MsgPlaylistExistsTitle";
        QTest::newRow("blank") << " " << "MsgInvalidNameTitle";
        QTest::newRow("slash") << "a/b" << "MsgInvalidNameTitle";
        QTest::newRow("trailing full stop") << "songs." << "MsgInvalidNameTitle";
        // The name is kept in full: the test looks for "Road.plst" in the store, so the ending
        // must not be cut off as if it were a file's.
        QTest::newRow("ends in .plst") << "Road.plst" << "";
        QTest::newRow("inner space") << "Road trip" << "";
    }
    void newMusicPlaylistNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, titleKey);
        TestSupport::Await(AlarmOps::MusicOps::CreatePlaylist("Evening"));
        load();
        const QStringList before = musicNames();
        nameDialog(&MediaPlayer::NewMusicPlaylist_OnClick, name);
        idle();
        if (titleKey.isEmpty()) {
            QVERIFY(musicNames().contains(name));
            QCOMPARE(musicNames().size(), before.size() + 1);
            QCOMPARE(view->SelectedMusicPlaylist()->PlaylistName, name);
            // Creating a music playlist asks whether to add tracks, so exactly this one title is
            // expected. With the answer No the playlist stays empty.
            QCOMPARE(world->messages, QStringList{res("MsgAddTracksTitle")});   // answered No
            QVERIFY(view->ShownTracks().isEmpty());
        } else {
            QCOMPARE(world->messages, QStringList{res(qPrintable(titleKey))});
            QCOMPARE(musicNames(), before);
        }
    }

    void newMusicPlaylistCancelled()
    {
        load();
        nameDialog(&MediaPlayer::NewMusicPlaylist_OnClick, "Road trip", false);
        idle();
        // Nothing was stored beforehand, and there is no built-in music playlist, so the list is
        // empty.
        QVERIFY(musicNames().isEmpty());
        QVERIFY(world->messages.isEmpty());
    }

    // Yes to the question opens the picker of music files; the chosen files become tracks.
    void newMusicPlaylistWithTracks()
    {
        // Set before the name is saved, because the question about tracks follows directly from
        // it.
        world->answerYes = true;
        load();
        Platform::ScopedFileOpenPickerDouble picker;
        // One answer with two files stands for a multiple choice in the picker. The upper-case
        // ending checks that file types are accepted whatever their case.
        picker.SetAnswers({audio("b.mp3"), audio("a.FLAC")});
        nameDialog(&MediaPlayer::NewMusicPlaylist_OnClick, "Road trip");
        idle();
        QCOMPARE(picker.Calls(), 1);
        QCOMPARE(picker.LastLocation(), Platform::PickerLocationId::MusicLibrary);
        QVERIFY(picker.LastFileTypes().contains(".mp3"));
        QVERIFY(picker.LastFileTypes().contains(".ogg"));
        QCOMPARE(view->ShownTracks().size(), 2);
        const auto stored = TestSupport::Await(AlarmOps::MusicOps::GetAllPlaylists());
        // Checked in the store as well, so that tracks merely shown but not saved would fail.
        QCOMPARE(stored->size(), 1);
        QCOMPARE(stored->first()->Tracks->size(), 2);
    }

    void renameMusicPlaylist()
    {
        TestSupport::Await(AlarmOps::MusicOps::CreatePlaylist("Evening"));
        TestSupport::Await(AlarmOps::MusicOps::CreatePlaylist("Morning"));
        load();
        selectMusic("Evening");
        nameDialog(&MediaPlayer::EditMusicPlaylist_OnClick, "Evening");
        idle();
        // Differs from the existing "Morning" only in case and is refused, just like the unchanged
        // name before it.
        nameDialog(&MediaPlayer::EditMusicPlaylist_OnClick, "morning");
        idle();
        QCOMPARE(world->messages, (QStringList{res("MsgPlaylistExistsTitle"), res("MsgPlaylistExistsTitle")}));
        nameDialog(&MediaPlayer::EditMusicPlaylist_OnClick, "Late evening", false);
        idle();
        QCOMPARE(musicNames().size(), 2);
        QVERIFY(musicNames().contains("Evening"));
        nameDialog(&MediaPlayer::EditMusicPlaylist_OnClick, "Late evening");
        idle();
        // Still the two messages of the refused names: neither the cancelled nor the successful
        // rename adds one.
        QCOMPARE(world->messages.size(), 2);
        QVERIFY(musicNames().contains("Late evening"));
        QVERIFY(!musicNames().contains("Evening"));
        QCOMPARE(view->SelectedMusicPlaylist()->PlaylistName, QString("Late evening"));
    }

    void deleteTheLastMusicPlaylist()
    {
        TestSupport::Await(AlarmOps::MusicOps::CreatePlaylist("Evening"));
        load();
        selectMusic("Evening");
        Platform::ScopedFileOpenPickerDouble picker;
        // The playlist gets a track first, so that the empty list at the end shows the view was
        // cleared and not just empty all along.
        picker.SetAnswers({audio("a.mp3")});
        view->AddTracksToMusicPlaylist_OnClick();
        idle();
        QCOMPARE(view->ShownTracks().size(), 1);
        view->DeleteMusicPlaylist_OnClick();
        idle();
        QVERIFY(world->messages.isEmpty());
        QVERIFY(musicNames().isEmpty());
        // With no playlist left to select, neither the tracks nor the rows made from them may
        // remain.
        QVERIFY(view->ShownTracks().isEmpty());
        QVERIFY(view->TrackRows().isEmpty());
    }

    void removeTracks()
    {
        TestSupport::Await(AlarmOps::MusicOps::CreatePlaylist("Evening"));
        load();
        selectMusic("Evening");
        Platform::ScopedFileOpenPickerDouble picker;
        picker.SetAnswers({audio("a.mp3"), audio("b.mp3"), audio("c.mp3")});
        view->AddTracksToMusicPlaylist_OnClick();
        idle();
        QCOMPARE(view->ShownTracks().size(), 3);
        // Kept before the removal, so the survivor can be named without relying on how the tracks
        // are sorted.
        const QStringList names = shownTrackNames();
        // Row 0 is ticked by a tap and row 2 by its check box; both ways count for the removal,
        // and only the middle track remains.
        view->MusicTrack_OnTapped(0);
        view->MusicTracksListView_ToggleSelection(2);
        view->DeleteTracksFromMusicPlaylist_OnClick();
        idle();
        QCOMPARE(shownTrackNames(), QStringList{names[1]});
        const auto stored = TestSupport::Await(AlarmOps::MusicOps::GetAllPlaylists());
        QCOMPARE(stored->first()->Tracks->size(), 1);
    }

    // The menus reach the commands by their items.
    void menusReachTheCommands()
    {
        load();
        QObject* item = AlarmViewsTest::find(view, "NewMusicPlaylist");
        QVERIFY(item);
        // Emits the item's own signal, as choosing it would, so the path from the markup to the
        // command is tested and not the handler alone.
        QMetaObject::invokeMethod(item, "triggered");
        QTRY_VERIFY(view->NameDialog() && view->NameDialog()->IsOpen());
        QCOMPARE(view->NameDialog()->Title(), res("AddEditPlaylistFlyoutTitle"));
        click(view->NameDialog(), "BtnCancel");
        idle();
        // These items are only looked for by name; their commands are called directly in the tests
        // above.
        QVERIFY(AlarmViewsTest::find(view, "NewRadioPlaylist"));
        QVERIFY(AlarmViewsTest::find(view, "AddStationFromPlaylistFile"));
        QVERIFY(AlarmViewsTest::find(view, "DeleteTracksFromMusicPlaylist"));
    }
};

// Supplies main() with an application object, which the window and the event loop need. The moc
// output has to follow the class, since it is declared in this source file.
QTEST_MAIN(TestPlayerView)
#include "tst_PlayerView.moc"
