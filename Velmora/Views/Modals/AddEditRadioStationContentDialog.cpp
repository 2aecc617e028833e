/*
 * Runs the dialog that names a radio station and tests its stream. Initialize copies the given
 * station into _station and fills the text boxes. Saving reads the boxes back into that copy and
 * emits it. A test moves through _busy and _testing: the start sets both, the element's opened or
 * failed signal clears _busy through setTestResult, and unload ends the test. Saving, cancelling,
 * closing and destruction all go through unload, so the stream does not outlive the dialog.
 */
#include "Velmora/Views/Modals/AddEditRadioStationContentDialog.h"

#include "AlarmOps/G.h"
#include "NetRadio/RadioManager.h"
#include "Platform/Log.h"
#include "Platform/MediaElement.h"

namespace Velmora::Views::Modals {

AddEditRadioStationContentDialog::AddEditRadioStationContentDialog(QQuickItem* parent) : ContentDialog(parent)
{
    setDialogName(QStringLiteral("AddEditRadioStationContentDialog"));
}

AddEditRadioStationContentDialog::~AddEditRadioStationContentDialog() { unload(); }

AddEditRadioStationContentDialog* AddEditRadioStationContentDialog::Create(QQuickItem* host, const NetRadio::RadioStation& station)
{
    auto* d = CreateOver<AddEditRadioStationContentDialog>(host, "qrc:/Velmora/Views/Modals/AddEditRadioStationContentDialog.qml");
    // Initialize looks its text boxes up among the children, so it has to run after the markup has
    // been created.
    if (d) d->Initialize(station);
    return d;
}

void AddEditRadioStationContentDialog::Initialize(const NetRadio::RadioStation& station)
{
    _station = station;
    _nameErrorVisible = false;
    _testMessage.clear();
    if (QObject* box = findChild<QObject*>(QStringLiteral("TxtStationName"))) box->setProperty("text", _station.StationName);
    // A stored station's genre is shown, so that saving keeps it.
    if (QObject* box = findChild<QObject*>(QStringLiteral("TxtStationGenre"))) box->setProperty("editText", _station.Genre);
    // StationChanged refreshes the address, name and genre bindings; ContentChanged refreshes the
    // error text, the busy state and the test message.
    emit StationChanged();
    emit ContentChanged();
}

QString AddEditRadioStationContentDialog::StationUrlText() const
{
    return G::ResLoader().GetString(QStringLiteral("LblStationUrl")) + _station.StationUrl;
}

QStringList AddEditRadioStationContentDialog::Genres() { return NetRadio::RadioManager::GetGenresList(); }

QString AddEditRadioStationContentDialog::nameText() const
{
    QObject* box = findChild<QObject*>(QStringLiteral("TxtStationName"));
    return box ? box->property("text").toString() : QString();
}

QString AddEditRadioStationContentDialog::genreText() const
{
    QObject* box = findChild<QObject*>(QStringLiteral("TxtStationGenre"));
    return box ? box->property("editText").toString() : QString();
}

void AddEditRadioStationContentDialog::SetMediaElementForTesting(Platform::MediaElementBase* element)
{
    // The old element is disconnected and stopped while _radioPlayer still points to it. After
    // that it is deleted only when this dialog is its parent; an element that a caller passed in
    // stays the caller's.
    unload();
    if (_radioPlayer && _radioPlayer->parent() == this) delete _radioPlayer;
    _radioPlayer = element;
}

void AddEditRadioStationContentDialog::connectElement()
{
    if (!_radioPlayer) _radioPlayer = new Platform::MediaElement(this);
    // A second test reuses the existing connections. Connecting again would run the handlers twice
    // for one signal.
    if (!_elementConnections.isEmpty()) return;
    _elementConnections << connect(_radioPlayer, &Platform::MediaElementBase::MediaOpened, this,
                                   &AddEditRadioStationContentDialog::RadioPlayer_MediaOpened);
    _elementConnections << connect(_radioPlayer, &Platform::MediaElementBase::MediaFailed, this,
                                   &AddEditRadioStationContentDialog::RadioPlayer_MediaFailed);
}

void AddEditRadioStationContentDialog::setTestResult(const char* key)
{
    _busy = false;
    _testMessage = G::ResLoader().GetString(QLatin1String(key));
    emit ContentChanged();
}

// Plays the station's stream; the result shows when it opens or fails.
void AddEditRadioStationContentDialog::TestStation_OnClick()
{
    _busy = true;
    _testMessage.clear();
    emit ContentChanged();
    const QUrl url = NetRadio::RadioManager::StationStreamAddress(_station.StationUrl);
    if (url.isEmpty()) {
        qCWarning(Platform::Log::Media(), "Station test: not a web address: %s", qPrintable(_station.StationUrl.left(200)));
        // A stream still playing from an earlier test is held, so that it is not heard next to the
        // error message.
        if (_radioPlayer) _radioPlayer->SetPlaybackRate(0);
        setTestResult("LblRadioTestErrorMsg");
        return;
    }
    connectElement();
    // Set before SetSource, so that a result signalled from inside that call is not dropped by the
    // handlers' check.
    _testing = true;
    _radioPlayer->SetSource(url);
    _radioPlayer->SetPlaybackRate(1);
}

void AddEditRadioStationContentDialog::RadioPlayer_MediaOpened()
{
    // Signals that arrive with no test running are ignored.
    if (!_testing) return;
    setTestResult("LblRadioTestSuccessMsg");
    _radioPlayer->Play();
}

void AddEditRadioStationContentDialog::RadioPlayer_MediaFailed()
{
    // _testing stays set after a successful opening, so a stream that breaks later replaces the
    // success message with the error.
    if (!_testing) return;
    qCWarning(Platform::Log::Media(), "Station test failed: %s", qPrintable(_station.StationUrl.left(200)));
    setTestResult("LblRadioTestErrorMsg");
}

void AddEditRadioStationContentDialog::ContentDialog_PrimaryButtonClick() { save(); }

void AddEditRadioStationContentDialog::TextBox_OnEnter() { save(); }

void AddEditRadioStationContentDialog::save()
{
    const QString name = nameText();
    // Trimming serves the check alone: a name of three spaces is refused, while " Jazz " is stored
    // with its spaces.
    if (name.trimmed().isEmpty()) {
        _nameErrorVisible = true;
        emit ContentChanged();
        return;
    }
    _nameErrorVisible = false;
    _station.StationName = name;
    const QString genre = genreText();
    // An emptied genre box becomes DefaultGenre, so the reported station has a genre.
    _station.Genre = genre.isEmpty() ? QString::fromLatin1(DefaultGenre) : genre;
    emit ContentChanged();
    // The stream stops before the signal, so the receiver's work does not run with the test still
    // playing.
    unload();
    emit SaveButtonClicked(_station);
    hide();
}

void AddEditRadioStationContentDialog::ContentDialog_SecondaryButtonClick()
{
    unload();
    hide();
}

void AddEditRadioStationContentDialog::ContentDialog_Closed()
{
    unload();
    ContentDialog::ContentDialog_Closed();
}

// The test stream stops and its element lets the stream go.
void AddEditRadioStationContentDialog::unload()
{
    _testing = false;
    if (_busy) {
        _busy = false;
        emit ContentChanged();
    }
    if (!_radioPlayer) return;
    // Disconnecting comes first, so that stopping and clearing the source cannot reach the
    // handlers as a test result. The connection list must be emptied too, because connectElement
    // takes a filled list to mean connected.
    for (const auto& c : _elementConnections) disconnect(c);
    _elementConnections.clear();
    _radioPlayer->SetPlaybackRate(0);
    _radioPlayer->Stop();
    if (!_radioPlayer->Source().isEmpty()) _radioPlayer->SetSource(QUrl());
}

} // namespace Velmora::Views::Modals
