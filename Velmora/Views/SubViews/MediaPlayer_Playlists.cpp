// The player's playlist and station management: radio and music playlists created, renamed and
// deleted, stations and tracks added and removed, a station read from a playlist file.
#include "Velmora/Views/SubViews/MediaPlayer.h"

#include "AlarmOps/G.h"
#include "Helpers/NameRule.h"
#include "NetRadio/RadioManager.h"
#include "Platform/FileOpenPicker.h"
#include "Platform/Log.h"
#include "Velmora/App.h"
#include "Velmora/Views/Modals/AddBuiltInStationsContentDialog.h"
#include "Velmora/Views/Modals/AddEditNameContentDialog.h"
#include "Velmora/Views/Modals/AddEditRadioStationContentDialog.h"
#include "Velmora/Views/Modals/AddStationsMessageContentDialog.h"

#include <QFileInfo>

namespace Velmora::Views::SubViews {

using AlarmOps::MusicOps;
using AlarmOps::RadioOps;
using NetRadio::RadioStation;
using namespace Velmora::Views::Modals;

namespace {

// Awaits a storage call; what it throws is logged and answered as nullopt.
template <typename T>
QCoro::Task<std::optional<T>> guarded(QCoro::Task<T> task, const char* what)
{
    // An exception of the task comes out at this co_await. Because it ends here, the calling
    // command goes on to reload its lists and take the busy mark off. The nullopt is distinct from
    // an empty or false answer of the call itself, so callers may have two levels to check.
    try {
        co_return co_await std::move(task);
    } catch (const std::exception& e) {
        qCWarning(Platform::Log::Media(), "%s failed: %s", what, e.what());
    } catch (...) {
        qCWarning(Platform::Log::Media(), "%s failed", what);
    }
    co_return std::nullopt;
}

} // namespace

QString MediaPlayer::AddEditPlaylistFlyoutTitle() { return G::ResLoader().GetString(QStringLiteral("AddEditPlaylistFlyoutTitle")); }

QStringList MediaPlayer::MusicFileTypes()
{
    return {QStringLiteral(".mp3"), QStringLiteral(".ogg"), QStringLiteral(".opus"), QStringLiteral(".flac"),
            QStringLiteral(".wav"), QStringLiteral(".m4a"), QStringLiteral(".aac"), QStringLiteral(".wma")};
}

QStringList MediaPlayer::StationFileTypes() { return {QStringLiteral(".pls"), QStringLiteral(".m3u"), QStringLiteral(".xspf")}; }

// Runs a command to its end; the busy mark goes off when it ends, also after a failure.
void MediaPlayer::runCommand(QCoro::Task<> task, const char* what)
{
    // A QCoro task starts when its function is called, so the command has already run up to its
    // first wait when it arrives here.
    ++_runningCommands;
    // The lambda captures nothing: the coroutine keeps its parameters, while captures would be
    // gone with the temporary lambda at the end of this statement. The QPointer tells whether the
    // player still exists when the command ends.
    [](QPointer<MediaPlayer> self, QCoro::Task<> t, const char* what) -> QCoro::Task<> {
        co_await runLogged(std::move(t), what);
        if (!self) co_return;
        self->SetBusy(false);
        // With two commands running, the first to end takes the count from 2 to 1 and stays
        // silent; the second takes it to 0 and emits Idle.
        if (--self->_runningCommands == 0) emit self->Idle();
    }(QPointer<MediaPlayer>(this), std::move(task), what);
}

// With awaited set, the caller goes on only after the user has dismissed the message.
QCoro::Task<> MediaPlayer::message(const char* titleKey, const char* contentKey, bool awaited)
{
    const QString title = G::ResLoader().GetString(QLatin1String(titleKey));
    const QString content = G::ResLoader().GetString(QLatin1String(contentKey));
    if (awaited) co_await App::ShowMessageAndWaitTillDismissed(title, content);
    else co_await App::ShowMessage(title, content);
}

// ---- Selection -----------------------------------------------------------------------------------

std::optional<MediaPlayer::RadioPlaylist> MediaPlayer::SelectedRadioPlaylist() const
{
    // An index of -1 means no selection. The result is a copy, so a command can keep it over a
    // dialog and over LoadRadioPlaylists, which renews the list.
    if (_radioPlaylistIndex < 0 || _radioPlaylistIndex >= _radioPlaylists.size()) return std::nullopt;
    return _radioPlaylists[_radioPlaylistIndex];
}

MediaPlayer::CustomPlaylistRef MediaPlayer::SelectedMusicPlaylist() const
{
    if (_musicPlaylistIndex < 0 || _musicPlaylistIndex >= _musicPlaylists.size()) return nullptr;
    return _musicPlaylists[_musicPlaylistIndex];
}

namespace {

// The shown items that are selected, in list order.
template <typename Ref>
QList<Ref> selectedOf(const QList<Ref>& shown, const QList<Ref>& selected)
{
    // The order comes from the shown list, not from the order of tapping: with A, B, C shown and
    // C, then A selected, the result is A, C. Selected items that are not shown are left out, and
    // so are null entries, so callers may dereference the results.
    QList<Ref> out;
    for (const auto& item : shown)
        if (item && selected.contains(item)) out << item;
    return out;
}

// Selects the shown item at row (toggle: or unselects it when it is selected); false when
// nothing changed.
template <typename Ref>
bool select(const QList<Ref>& shown, QList<Ref>& selected, int row, bool toggle)
{
    // A row from the markup may be out of range; it changes nothing.
    if (row < 0 || row >= shown.size()) return false;
    if (selected.contains(shown[row])) {
        // A plain tap on a selected item keeps it selected and reports no change. A tap on another
        // item adds to the selection and does not clear the rest.
        if (!toggle) return false;
        selected.removeOne(shown[row]);
    } else {
        selected << shown[row];
    }
    return true;
}

} // namespace

QList<MediaPlayer::RadioStationRef> MediaPlayer::SelectedStations() const { return selectedOf(_shownStations, _selectedStations); }

QList<MediaPlayer::TrackRef> MediaPlayer::SelectedTracks() const { return selectedOf(_shownTracks, _selectedTracks); }

namespace {

// The same match as selectedOf, answered as row numbers: with A, B, C shown and C, then A
// selected, the rows are 0 and 2.
template <typename Ref>
QVariantList selectedRows(const QList<Ref>& shown, const QList<Ref>& selected)
{
    QVariantList rows;
    for (int i = 0; i < shown.size(); ++i)
        if (shown[i] && selected.contains(shown[i])) rows << i;
    return rows;
}

} // namespace

QVariantList MediaPlayer::SelectedStationRows() const { return selectedRows(_shownStations, _selectedStations); }

QVariantList MediaPlayer::SelectedTrackRows() const { return selectedRows(_shownTracks, _selectedTracks); }

// A change of selection is told apart from a change of the lists: the rows (and an open flyout)
// stay as they are.
void MediaPlayer::RadioStation_OnTapped(int row)
{
    if (select(_shownStations, _selectedStations, row, false)) emit SelectionChanged();
}

void MediaPlayer::MusicTrack_OnTapped(int row)
{
    if (select(_shownTracks, _selectedTracks, row, false)) emit SelectionChanged();
}

void MediaPlayer::RadioStationsListView_ToggleSelection(int row)
{
    if (select(_shownStations, _selectedStations, row, true)) emit SelectionChanged();
}

void MediaPlayer::MusicTracksListView_ToggleSelection(int row)
{
    if (select(_shownTracks, _selectedTracks, row, true)) emit SelectionChanged();
}

void MediaPlayer::selectRadioPlaylistById(const QString& id)
{
    int index = -1;
    for (int i = 0; i < _radioPlaylists.size(); ++i)
        if (_radioPlaylists[i].PlaylistId == id) { index = i; break; }
    // Goes through the combo box handler, so a selection made by code takes the same path as one
    // made by the user.
    CmbRadioPlaylists_SelectionChanged(index);
    // With no such playlist there are no stations to show; the list is loaded with none, so that
    // rows of the former playlist do not remain.
    if (index < 0) LoadStations(std::nullopt);
}

void MediaPlayer::selectRadioPlaylistByName(const QString& name)
{
    // When names are equal the first playlist in the list wins. The id is then used for the
    // selection itself.
    for (const auto& p : _radioPlaylists)
        if (p.PlaylistName == name) return selectRadioPlaylistById(p.PlaylistId);
    selectRadioPlaylistById(QString());
}

void MediaPlayer::selectMusicPlaylistByName(const QString& name)
{
    // Music playlists are found by name here, case included, and null entries are skipped. A
    // missing name gives -1 and an empty track list.
    int index = -1;
    for (int i = 0; i < _musicPlaylists.size(); ++i)
        if (_musicPlaylists[i] && _musicPlaylists[i]->PlaylistName == name) { index = i; break; }
    CmbMusicPlaylists_SelectionChanged(index);
    if (index < 0) LoadTracks(nullptr);
}

// ---- Dialogs -------------------------------------------------------------------------------------

// The name the user saved in the name dialog; nullopt when the dialog was cancelled.
QCoro::Task<std::optional<QString>> MediaPlayer::askPlaylistName(QString name)
{
    // The name is a by-value parameter so that the coroutine has its own copy during the waits.
    // The QPointer shows whether the player was destroyed while the dialog was open.
    QPointer<MediaPlayer> self(this);
    AddEditNameContentDialog* dialog = AddEditNameContentDialog::Create(this, AddEditPlaylistFlyoutTitle(), name);
    if (!dialog) co_return std::nullopt;
    // Lets NameDialog() reach the dialog while it is open; the QPointer becomes null once the
    // dialog is deleted.
    _nameDialog = dialog;
    std::optional<QString> saved;
    // The lambda writes into a local of this coroutine, which stays alive while ShowAsync is
    // awaited. If the signal never comes, saved stays empty, and that is how a cancel is told
    // apart.
    connect(dialog, &AddEditNameContentDialog::SaveButtonClicked, this,
            [&saved](const QString&, const QString& newName, bool) { saved = newName; });
    co_await dialog->ShowAsync();
    // Deleted later rather than at once, because this code may be resumed from within a signal of
    // the dialog.
    dialog->deleteLater();
    if (!self) co_return std::nullopt;
    co_return saved;
}

// The station as the user saved it in the station dialog; nullopt when cancelled.
QCoro::Task<std::optional<RadioStation>> MediaPlayer::askStation(RadioStation station)
{
    QPointer<MediaPlayer> self(this);
    AddEditRadioStationContentDialog* dialog = AddEditRadioStationContentDialog::Create(this, station);
    if (!dialog) co_return std::nullopt;
    _stationDialog = dialog;
    // Filled by the signal while the dialog is open, as in askPlaylistName; it stays empty on
    // cancel.
    std::optional<RadioStation> saved;
    connect(dialog, &AddEditRadioStationContentDialog::SaveButtonClicked, this,
            [&saved](const RadioStation& named) { saved = named; });
    co_await dialog->ShowAsync();
    dialog->deleteLater();
    if (!self) co_return std::nullopt;
    co_return saved;
}

QCoro::Task<> MediaPlayer::ShowAddStationsMsg()
{
    QPointer<MediaPlayer> self(this);
    AddStationsMessageContentDialog* dialog = AddStationsMessageContentDialog::Create(this);
    if (!dialog) co_return;
    _addStationsDialog = dialog;
    std::optional<NetRadio::StationType> chosen;
    connect(dialog, &AddStationsMessageContentDialog::StationTypeSelected, this,
            [&chosen](NetRadio::StationType type) { chosen = type; });
    co_await dialog->ShowAsync();
    dialog->deleteLater();
    // A dialog closed without a choice leaves chosen empty and adds nothing.
    if (!self || !chosen) co_return;
    // The next step begins only after this dialog has closed, so the two are not open together. A
    // choice other than BuiltIn leads to the playlist file.
    if (*chosen == NetRadio::StationType::BuiltIn) co_await addBuiltInStations();
    else co_await addStationFromPlaylistFile();
}

QCoro::Task<bool> MediaPlayer::ConfirmAddTracks()
{
    co_return co_await App::ShowYesNoConfirmDialog(G::ResLoader().GetString(QStringLiteral("MsgAddTracksTitle")),
                                                   G::ResLoader().GetString(QStringLiteral("MsgAddTracksContent")),
                                                   G::Yes(), G::No(), true);
}

// ---- Name checks ---------------------------------------------------------------------------------

QCoro::Task<bool> MediaPlayer::radioNameAccepted(QString name)
{
    // The form of the name is checked before the stored playlists are looked at. On false the user
    // has been told the reason, so the caller just ends.
    if (!Helpers::NameRule::IsValid(name)) {
        co_await message("MsgInvalidNameTitle", "MsgInvalidNameContent");
        co_return false;
    }
    if (RadioOps::PlaylistNameExists(name)) {
        co_await message("MsgPlaylistExistsTitle", "MsgPlaylistExistsContent");
        co_return false;
    }
    co_return true;
}

// A name equal to a playlist's ignoring case counts as that playlist: its file could not be told
// apart on every disk.
QCoro::Task<bool> MediaPlayer::musicNameAccepted(QString name)
{
    if (!Helpers::NameRule::IsValid(name)) {
        co_await message("MsgInvalidNameTitle", "MsgInvalidNameContent");
        co_return false;
    }
    const std::optional<bool> exists = co_await guarded(MusicOps::PlaylistExists(name), "Looking up a music playlist");
    // A lookup that failed counts as a name in use: creating or renaming must not go ahead while
    // it is unknown whether a playlist has that name. Only a clear false from the lookup accepts
    // the name.
    if (!exists || *exists) {
        co_await message("MsgPlaylistExistsTitle", "MsgPlaylistExistsContent");
        co_return false;
    }
    co_return true;
}

// ---- Radio playlists -----------------------------------------------------------------------------

void MediaPlayer::NewRadioPlaylist_OnClick() { runCommand(newRadioPlaylist(), "Creating a radio playlist"); }
void MediaPlayer::EditRadioPlaylist_OnClick() { runCommand(editRadioPlaylist(), "Renaming a radio playlist"); }
void MediaPlayer::DeleteRadioPlaylist_OnClick() { runCommand(deleteRadioPlaylist(), "Deleting a radio playlist"); }
void MediaPlayer::AddBuiltInStationsToPlaylist_OnClick() { runCommand(addBuiltInStations(), "Adding built-in stations"); }
void MediaPlayer::AddStationFromPlaylistFile_OnClick() { runCommand(addStationFromPlaylistFile(), "Adding a station from a file"); }
void MediaPlayer::EditRadioStation_OnClick(int row)
{
    RadioStationRef station;
    // With 5 stations shown, row 7 gives no station and does not fall back to the selection. The
    // command still runs with null and ends in editRadioStation.
    if (row >= 0) {
        if (row < _shownStations.size()) station = _shownStations[row];
    } else if (const QList<RadioStationRef> selected = SelectedStations(); !selected.isEmpty()) {
        station = selected.first();
    }
    runCommand(editRadioStation(station), "Editing a station");
}
void MediaPlayer::DeleteStationsFromPlaylist_OnClick() { runCommand(deleteStations(), "Removing stations"); }

QCoro::Task<> MediaPlayer::newRadioPlaylist()
{
    QPointer<MediaPlayer> self(this);
    const std::optional<QString> name = co_await askPlaylistName(QString());
    if (!self || !name) co_return;
    const bool accepted = co_await radioNameAccepted(*name);
    if (!self || !accepted) co_return;
    SetBusy(true);
    // Guard runs the lambda at once, so capturing by reference is fine. A failure does not end the
    // command: the list is still reloaded and the busy mark still goes off.
    Platform::Log::Guard(Platform::Log::Media(), "Storing a radio playlist", [&] { RadioOps::CreatePlaylist(*name); });
    LoadRadioPlaylists();
    // Selected before the dialog below, because the adding of stations works on the selected
    // playlist.
    selectRadioPlaylistByName(*name);
    // The storing is done; from here on the command waits for the user, so the busy mark goes off
    // first.
    SetBusy(false);
    co_await ShowAddStationsMsg();
}

QCoro::Task<> MediaPlayer::editRadioPlaylist()
{
    QPointer<MediaPlayer> self(this);
    // Taken before the dialog opens: the rename goes to this playlist even if the selection
    // changes meanwhile.
    const std::optional<RadioPlaylist> playlist = SelectedRadioPlaylist();
    if (!playlist) co_return;
    // Refused before the dialog opens, so the user does not type a name that cannot be used.
    if (playlist->PlaylistId == RadioOps::TopStationsPlaylistId || playlist->PlaylistId == RadioOps::AllStationsPlaylistId) {
        co_await message("Oops", "MsgBuiltInRadioPlaylistNoDeleteContent");
        co_return;
    }
    const std::optional<QString> name = co_await askPlaylistName(playlist->PlaylistName);
    if (!self || !name) co_return;
    const bool accepted = co_await radioNameAccepted(*name);
    if (!self || !accepted) co_return;
    SetBusy(true);
    // A false answer and an exception both end in the log, and the steps below run in either case.
    Platform::Log::Guard(Platform::Log::Media(), "Renaming a radio playlist", [&] {
        if (!RadioOps::EditPlaylist(playlist->PlaylistId, *name))
            qCWarning(Platform::Log::Media(), "Radio playlist %s is not stored", qPrintable(playlist->PlaylistId));
    });
    LoadRadioPlaylists();
    selectRadioPlaylistByName(*name);
    SetBusy(false);
}

QCoro::Task<> MediaPlayer::deleteRadioPlaylist()
{
    // No QPointer here: after the check for built-in playlists nothing is awaited, so the player
    // cannot go away between the steps. A wait added below would need one.
    const std::optional<RadioPlaylist> playlist = SelectedRadioPlaylist();
    if (!playlist) co_return;
    if (RadioOps::IsBuiltInPlaylist(*playlist)) {
        co_await message("Oops", "MsgBuiltInRadioPlaylistNoDeleteContent");
        co_return;
    }
    SetBusy(true);
    Platform::Log::Guard(Platform::Log::Media(), "Deleting a radio playlist", [&] { RadioOps::DeletePlaylist(playlist->PlaylistId); });
    LoadRadioPlaylists();
    // The deleted playlist was the selected one, so the first of the remaining ones takes its
    // place; with none left the selection is emptied.
    if (!_radioPlaylists.isEmpty()) CmbRadioPlaylists_SelectionChanged(0);
    else selectRadioPlaylistById(QString());
    SetBusy(false);
}

// Stores the stations in the playlist and shows it again.
QCoro::Task<> MediaPlayer::saveStations(RadioPlaylist playlist, QList<RadioStation> stations)
{
    // Nothing is awaited in here, so the stations are stored and the list is renewed in one go.
    // The playlist is a copy and stays valid when LoadRadioPlaylists replaces the list it came
    // from.
    SetBusy(true);
    Platform::Log::Guard(Platform::Log::Media(), "Adding stations to a playlist", [&] {
        if (!RadioOps::SaveStationsToPlaylist(playlist, stations))
            qCWarning(Platform::Log::Media(), "Radio playlist %s is not stored", qPrintable(playlist.PlaylistId));
    });
    LoadRadioPlaylists();
    // Found again by id, because its index may differ after the reload.
    selectRadioPlaylistById(playlist.PlaylistId);
    SetBusy(false);
    // Makes this function a coroutine; without it there would be no task to return.
    co_return;
}

QCoro::Task<> MediaPlayer::addBuiltInStations()
{
    QPointer<MediaPlayer> self(this);
    const std::optional<RadioPlaylist> playlist = SelectedRadioPlaylist();
    // Only the user's own playlists take stations. The message is awaited, so the command ends
    // after it has been dismissed.
    if (!playlist || RadioOps::IsBuiltInPlaylist(*playlist)) {
        co_await message("Oops", "MsgSelectPlaylistToAddStations", true);
        co_return;
    }
    AddBuiltInStationsContentDialog* dialog = AddBuiltInStationsContentDialog::Create(this);
    if (!dialog) co_return;
    _builtInStationsDialog = dialog;
    QList<RadioStation> chosen;
    connect(dialog, &AddBuiltInStationsContentDialog::SaveButtonClicked, this,
            [&chosen](const QList<RadioStation>& stations) { chosen = stations; });
    co_await dialog->ShowAsync();
    dialog->deleteLater();
    // A cancel and a save with nothing chosen look the same here, and neither stores anything.
    if (!self || chosen.isEmpty()) co_return;
    // The target is the playlist selected when the command began, not the one selected when the
    // dialog closes.
    co_await saveStations(*playlist, chosen);
}

QCoro::Task<> MediaPlayer::addStationFromPlaylistFile()
{
    QPointer<MediaPlayer> self(this);
    const std::optional<RadioPlaylist> playlist = SelectedRadioPlaylist();
    if (!playlist || RadioOps::IsBuiltInPlaylist(*playlist)) {
        co_await message("Oops", "MsgSelectPlaylistToAddStations", true);
        co_return;
    }
    Platform::FileOpenPicker picker(this);
    picker.ViewMode = Platform::PickerViewMode::List;
    picker.SuggestedStartLocation = Platform::PickerLocationId::DocumentsLibrary;
    picker.FileTypeFilter = StationFileTypes();
    const QString path = co_await picker.PickSingleFileAsync();
    if (!self || path.isEmpty()) co_return;
    // A local of the coroutine, so it outlives the wait for the reading below.
    Helpers::StorageFile file;
    file.Path = path;
    auto reading = guarded(NetRadio::RadioManager::ParsePlaylistFile(file), "Reading a playlist file");
    const std::optional<std::optional<RadioStation>> parsed = co_await std::move(reading);
    if (!self) co_return;
    // The outer optional is empty when the reading threw, the inner one when it gave no station.
    // The user gets the same message for both.
    if (!parsed || !*parsed) {
        // Logs the file name without its folder.
        qCWarning(Platform::Log::Media(), "No station address in %s", qPrintable(QFileInfo(path).fileName()));
        co_await message("MsgInvalidFileTitle", "MsgInvalidPLSFileContent", true);
        co_return;
    }
    // The station read from the file is a proposal: it is stored as the user saves it in the
    // dialog, and a cancel drops it.
    const std::optional<RadioStation> named = co_await askStation(**parsed);
    if (!self || !named) co_return;
    const QList<RadioStation> stations{*named};
    co_await saveStations(*playlist, stations);
}

QCoro::Task<> MediaPlayer::editRadioStation(RadioStationRef station)
{
    QPointer<MediaPlayer> self(this);
    // A row without a station arrives as null and ends here, as does any station that is not a
    // custom one; no message is shown.
    if (!station || station->StationType != NetRadio::StationType::Custom) co_return;
    const std::optional<RadioStation> named = co_await askStation(*station);
    if (!self || !named) co_return;
    // The playlist selected when the dialog closes.
    const std::optional<RadioPlaylist> playlist = SelectedRadioPlaylist();
    if (!playlist) co_return;
    const QList<RadioStation> stations{*named};
    // An edited station goes through the same storing as added ones, as a list of one.
    co_await saveStations(*playlist, stations);
}

QCoro::Task<> MediaPlayer::deleteStations()
{
    const std::optional<RadioPlaylist> playlist = SelectedRadioPlaylist();
    // Both the playlist and the selection are read before the reload below, which renews the shown
    // stations.
    const QList<RadioStationRef> selected = SelectedStations();
    if (!playlist || selected.isEmpty()) co_return;
    if (RadioOps::IsBuiltInPlaylist(*playlist)) {
        co_await message("Oops", "MsgBuiltInRadioPlaylistNoAddEditDelete");
        co_return;
    }
    QList<RadioStation> stations;
    // Copies of the records are handed to the storage; SelectedStations has no null entries, so
    // each can be dereferenced.
    for (const auto& s : selected) stations << *s;
    SetBusy(true);
    Platform::Log::Guard(Platform::Log::Media(), "Removing stations from a playlist",
                         [&] { RadioOps::DeleteStationsFromPlaylist(*playlist, stations); });
    LoadRadioPlaylists();
    // The same playlist is shown again, found by its id in the renewed list.
    selectRadioPlaylistById(playlist->PlaylistId);
    SetBusy(false);
}

// ---- Music playlists -----------------------------------------------------------------------------

void MediaPlayer::NewMusicPlaylist_OnClick() { runCommand(newMusicPlaylist(), "Creating a music playlist"); }
void MediaPlayer::EditMusicPlaylist_OnClick() { runCommand(editMusicPlaylist(), "Renaming a music playlist"); }
void MediaPlayer::DeleteMusicPlaylist_OnClick() { runCommand(deleteMusicPlaylist(), "Deleting a music playlist"); }
void MediaPlayer::AddTracksToMusicPlaylist_OnClick() { runCommand(addTracks(), "Adding tracks"); }
void MediaPlayer::DeleteTracksFromMusicPlaylist_OnClick() { runCommand(deleteTracks(), "Removing tracks"); }

QCoro::Task<> MediaPlayer::newMusicPlaylist()
{
    QPointer<MediaPlayer> self(this);
    const std::optional<QString> name = co_await askPlaylistName(QString());
    if (!self || !name) co_return;
    const bool accepted = co_await musicNameAccepted(*name);
    if (!self || !accepted) co_return;
    SetBusy(true);
    // The answer is not used. Unlike the radio storage calls this one is awaited, so the player
    // may be gone afterwards and is checked after each such wait.
    co_await guarded(MusicOps::CreatePlaylist(*name), "Storing a music playlist");
    if (!self) co_return;
    co_await LoadMusicPlaylists();
    if (!self) co_return;
    // Comes before the question below, because addTracks works on the selected playlist.
    selectMusicPlaylistByName(*name);
    // Goes off before the question, which waits for the user.
    SetBusy(false);
    const bool add = co_await ConfirmAddTracks();
    if (self && add) co_await addTracks();
}

QCoro::Task<> MediaPlayer::editMusicPlaylist()
{
    QPointer<MediaPlayer> self(this);
    // Held over the dialog and the waits, so the rename concerns the playlist selected at the
    // start.
    const CustomPlaylistRef playlist = SelectedMusicPlaylist();
    if (!playlist) co_return;
    const std::optional<QString> name = co_await askPlaylistName(playlist->PlaylistName);
    if (!self || !name) co_return;
    const bool accepted = co_await musicNameAccepted(*name);
    if (!self || !accepted) co_return;
    SetBusy(true);
    co_await guarded(MusicOps::RenamePlaylist(playlist, *name), "Renaming a music playlist");
    if (!self) co_return;
    co_await LoadMusicPlaylists();
    if (!self) co_return;
    // The reload brings a new list, so the playlist is looked up again under its new name.
    selectMusicPlaylistByName(*name);
    SetBusy(false);
}

QCoro::Task<> MediaPlayer::deleteMusicPlaylist()
{
    QPointer<MediaPlayer> self(this);
    const CustomPlaylistRef playlist = SelectedMusicPlaylist();
    if (!playlist) co_return;
    SetBusy(true);
    // A failed deletion is logged and the list is reloaded all the same.
    co_await guarded(MusicOps::DeletePlaylist(playlist), "Deleting a music playlist");
    if (!self) co_return;
    co_await LoadMusicPlaylists();
    if (!self) co_return;
    // The first playlist takes over the selection; with none left the track list is emptied.
    if (!_musicPlaylists.isEmpty()) CmbMusicPlaylists_SelectionChanged(0);
    else selectMusicPlaylistByName(QString());
    SetBusy(false);
}

QCoro::Task<> MediaPlayer::addTracks()
{
    QPointer<MediaPlayer> self(this);
    // Fixed before the picker opens, so the files go to this playlist whatever is selected when
    // the picker closes.
    const CustomPlaylistRef playlist = SelectedMusicPlaylist();
    if (!playlist) co_return;
    Platform::FileOpenPicker picker(this);
    picker.ViewMode = Platform::PickerViewMode::List;
    picker.SuggestedStartLocation = Platform::PickerLocationId::MusicLibrary;
    picker.FileTypeFilter = MusicFileTypes();
    const QStringList paths = co_await picker.PickMultipleFilesAsync();
    // A picker closed without files gives an empty list, and the command ends before the busy mark
    // is set.
    if (!self || paths.isEmpty()) co_return;
    QList<Helpers::StorageFile> files;
    for (const QString& path : paths) files << Helpers::StorageFile{path};
    SetBusy(true);
    const std::optional<CustomPlaylistRef> saved =
        co_await guarded(MusicOps::SaveTracksToPlaylist(playlist, files), "Adding tracks to a playlist");
    if (!self) co_return;
    // There are two forms of failure: the call threw, which gives an empty optional, or it
    // answered with a null playlist.
    const bool failed = !saved || !*saved;
    // After a failure the playlist from before is shown again, so the track list does not go
    // blank.
    LoadTracks(failed ? playlist : *saved);
    SetBusy(false);
    // Shown after the busy mark is off, since storing has ended.
    if (failed) co_await message("MsgAddTracksErrorTitle", "MsgAddTracksErrorContent");
}

QCoro::Task<> MediaPlayer::deleteTracks()
{
    QPointer<MediaPlayer> self(this);
    const CustomPlaylistRef playlist = SelectedMusicPlaylist();
    // Read before the wait, so a change of selection during it does not alter which tracks are
    // removed.
    const QList<TrackRef> selected = SelectedTracks();
    if (!playlist || selected.isEmpty()) co_return;
    SetBusy(true);
    const std::optional<CustomPlaylistRef> saved =
        co_await guarded(MusicOps::DeleteTracksFromPlaylist(playlist, selected), "Removing tracks from a playlist");
    if (!self) co_return;
    // A failure, thrown or answered with null, shows the playlist held from before; unlike
    // addTracks it gives the user no message.
    LoadTracks(saved && *saved ? *saved : playlist);
    SetBusy(false);
}

} // namespace Velmora::Views::SubViews
