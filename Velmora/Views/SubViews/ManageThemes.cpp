#include "Velmora/Views/SubViews/ManageThemes.h"

#include "AlarmOps/G.h"
#include "AlarmOps/Models/C.h"
#include "AlarmOps/Models/Preferences.h"
#include "AlarmOps/PreferenceOps.h"
#include "AlarmOps/ThemeOps.h"
#include "AlarmOps/ViewModels/ManageThemesViewModel.h"
#include "Helpers/ColorUtil.h"
#include "Helpers/FileManager.h"
#include "Platform/Errors.h"
#include "Platform/FileOpenPicker.h"
#include "Platform/Log.h"
#include "Velmora/App.h"
#include "Velmora/Views/CustomControls/SubViewHeader.h"
#include "Velmora/Views/Modals/AddEditNameContentDialog.h"

#include <QFile>
#include <QFileInfo>
#include <QVariantMap>
#include <optional>
#include <tuple>

using AlarmOps::ThemeOps;
using AlarmOps::Models::C;
using AlarmOps::ViewModels::ManageThemesViewModel;
using Velmora::Views::Modals::AddEditNameContentDialog;

namespace Velmora::Views::SubViews {

ManageThemes::ManageThemes(QQuickItem* parent) : SubViewBase(parent) {}

// Defined here because the header only declares ManageThemesViewModel, and the unique_ptr needs
// the complete type to delete it.
ManageThemes::~ManageThemes() = default;

void ManageThemes::componentComplete()
{
    SubViewBase::componentComplete();
    if (auto* header = findChild<SubViewHeader*>(QStringLiteral("Header")))
        connect(header, &SubViewHeader::CloseClicked, this, &SubViewBase::CloseView);
    // Queued, so loading starts from the event loop after the current creation work has returned.
    QMetaObject::invokeMethod(this, &ManageThemes::ManageThemes_Loaded, Qt::QueuedConnection);
}

QString ManageThemes::GetString(const QString& key) const { return G::ResLoader().GetString(key); }

QString ManageThemes::AddEditThemeFlyoutTitle() { return G::ResLoader().GetString(QStringLiteral("AddEditThemeFlyoutTitle")); }

bool ManageThemes::IsValidThemeName(const QString& name) { return ThemeOps::IsValidThemeName(name); }

// ---- State the markup reads ----------------------------------------------------------------------

QStringList ManageThemes::ThemeNames() const { return _viewModel ? _viewModel->ThemeNames() : QStringList(); }

bool ManageThemes::IsBusy() const { return _viewModel && _viewModel->IsBusy(); }

// Rows keep the order of ThemeImages(), so an index from the grid can be looked up here again. No
// pictures loaded gives an empty list.
QVariantList ManageThemes::ImageRows() const
{
    QVariantList rows;
    const auto images = _viewModel ? _viewModel->ThemeImages() : std::nullopt;
    if (!images) return rows;
    for (const AlarmOps::Models::ThemeImage& image : *images)
        rows.append(QVariantMap{{QStringLiteral("fileName"), image.FileName}, {QStringLiteral("image"), image.Image}});
    return rows;
}

QVariantList ManageThemes::ColorRows() const
{
    QVariantList rows;
    for (const Helpers::NamedColor& c : Helpers::ColorUtil::NamedColors())
        rows.append(QVariantMap{{QStringLiteral("name"), c.Name}, {QStringLiteral("color"), c.Color}});
    return rows;
}

// The busy flag lives in the view model. viewChanged goes out on each call, so state changed just
// before setBusy(false) is published by it as well.
void ManageThemes::setBusy(bool busy)
{
    if (_viewModel) _viewModel->SetIsBusy(busy);
    emit viewChanged();
}

// QCoro tasks start at once, so the command has already run to its first suspension when it
// arrives here. With two commands open, the first to end takes the count from 2 to 1 in silence,
// and the second takes it to 0 and emits Idle.
void ManageThemes::run(QCoro::Task<> task)
{
    ++_running;
    // The lambda captures nothing: parameters are kept in the coroutine frame, while captures
    // would be lost with the temporary lambda object at the first suspension.
    [](QPointer<ManageThemes> self, QCoro::Task<> t) -> QCoro::Task<> {
        try {
            co_await std::move(t);
        } catch (const std::exception& e) {
            qCWarning(Platform::Log::Faces(), "A theme command failed: %s", e.what());
        } catch (...) {
            qCWarning(Platform::Log::Faces(), "A theme command failed");
        }
        // The view may have been destroyed while the command was waiting, so its counter must not
        // be touched before this test.
        if (!self) co_return;
        if (--self->_running == 0) emit self->Idle();
    }(QPointer<ManageThemes>(this), std::move(task));
}

QCoro::Task<> ManageThemes::message(const char* titleKey, const char* contentKey)
{
    co_await App::ShowMessage(G::ResLoader().GetString(QLatin1String(titleKey)), G::ResLoader().GetString(QLatin1String(contentKey)));
}

// ---- Loading and choosing a theme -------------------------------------------------------------

void ManageThemes::ManageThemes_Loaded()
{
    // The view model doubles as the mark that loading was done, so a second call changes nothing.
    if (_viewModel) return;
    // Preferences come first because the starting theme and the marked colour are read from
    // G::Prefs.
    App::LoadPreferences();
    _viewModel = std::make_unique<ManageThemesViewModel>();
    connect(_viewModel.get(), &ManageThemesViewModel::PropertyChanged, this, &ManageThemes::viewChanged);
    setBusy(true);
    _viewModel->LoadDataForView();
    const QStringList names = _viewModel->ThemeNames();
    const QString theme = G::Prefs ? G::Prefs->Theme : QString();
    // A saved theme that is no longer in the list gives way to the first one. With no themes,
    // value(0) is an empty string and no index is found.
    selectTheme(names.contains(theme) ? theme : names.value(0));
    setBusy(false);
}

// Runs the list handler directly, so pictures or colours follow the name. A name not in the list
// gives index -1, and the handler then returns without loading anything.
void ManageThemes::selectTheme(const QString& name)
{
    _selectedTheme = name;
    emit viewChanged();
    CmbThemesList_OnSelectionChanged(int(ThemeNames().indexOf(name)));
}

// The selection holds file names of the pictures shown before, so it is dropped before others are
// loaded. The view model must exist; callers check that first.
void ManageThemes::loadImages(const QString& theme)
{
    _selectedImages.clear();
    _viewModel->GetThemeImages(theme);
    emit viewChanged();
}

void ManageThemes::CmbThemesList_OnSelectionChanged(int index)
{
    if (!_viewModel) return;
    const QStringList names = ThemeNames();
    if (index < 0 || index >= names.size()) return;
    setBusy(true);
    _selectedTheme = names[index];
    if (_selectedTheme == C::SingleColorThemeName) {
        _showColors = true;
        _selectedColorName.clear();
        const QString wanted = G::Prefs ? G::Prefs->SingleBackgroundColor : QString();
        // The saved colour is marked only if it exactly matches a named colour; otherwise none is
        // marked.
        for (const Helpers::NamedColor& c : Helpers::ColorUtil::NamedColors()) {
            if (c.Name == wanted) {
                _selectedColorName = c.Name;
                break;
            }
        }
    } else {
        _showColors = false;
        loadImages(_selectedTheme);
    }
    if (QObject* label = findChild<QObject*>(QStringLiteral("TbThemeImagesLabel")))
        label->setProperty("text", _showColors ? QStringLiteral("Background Colors") : QStringLiteral("Theme Images"));
    // For the single-colour theme, this call is what announces the new colour state to the markup.
    setBusy(false);
}

// The choice is kept in memory and shown before it is written. If saving fails, the error is
// logged and the colour stays in effect for this run.
void ManageThemes::ColorsGridView_OnItemClick(const QString& colorName)
{
    if (!G::Prefs) return;
    G::Prefs->SingleBackgroundColor = colorName;
    _selectedColorName = colorName;
    emit viewChanged();
    try {
        AlarmOps::PreferenceOps::SavePreferences(*G::Prefs);
    } catch (const std::exception& e) {
        qCWarning(Platform::Log::Faces(), "Saving the background colour failed: %s", e.what());
    }
}

// ---- Themes --------------------------------------------------------------------------------------

void ManageThemes::NewTheme_OnClick() { run(showNameDialog(QString())); }

void ManageThemes::BtnEditTheme_Click() { run(editThemeAsync()); }

QCoro::Task<> ManageThemes::editThemeAsync()
{
    if (!_viewModel || _selectedTheme.isEmpty()) co_return;
    if (_viewModel->IsBuiltInTheme(_selectedTheme)) {
        co_await message("MsgBuiltInThemeTitle", "MsgBuiltInThemeNoEditDelete");
        co_return;
    }
    co_await showNameDialog(_selectedTheme);
}

// The name is taken by value because the coroutine can outlive the caller's string. An empty name
// opens the dialog for a new theme.
QCoro::Task<> ManageThemes::showNameDialog(QString name)
{
    QPointer<ManageThemes> self(this);
    AddEditNameContentDialog* dialog = AddEditNameContentDialog::Create(this, AddEditThemeFlyoutTitle(), name);
    if (!dialog) co_return;
    _nameDialog = dialog;
    // Stays empty unless the dialog emits SaveButtonClicked, so closing it without saving ends the
    // command. The slot can write to this local by reference because the coroutine frame keeps it
    // alive during the wait.
    std::optional<std::tuple<QString, QString, bool>> saved;
    connect(dialog, &AddEditNameContentDialog::SaveButtonClicked, this,
            [&saved](const QString& oldName, const QString& newName, bool adding) { saved.emplace(oldName, newName, adding); });
    co_await dialog->ShowAsync();
    dialog->deleteLater();
    if (!self) co_return;
    _nameDialog = nullptr;
    // The signal gives the old name first, SaveThemeName wants the new one first. Renaming "Sea"
    // to "Lake" stores ("Sea", "Lake", false) and calls SaveThemeName("Lake", "Sea", false).
    if (saved) co_await SaveThemeName(std::get<1>(*saved), std::get<0>(*saved), std::get<2>(*saved));
}

QCoro::Task<> ManageThemes::SaveThemeName(QString newName, QString oldName, bool isAddNewTheme)
{
    QPointer<ManageThemes> self(this);
    if (!_viewModel) co_return;
    if (!IsValidThemeName(newName)) {
        co_await message("MsgInvalidNameTitle", "MsgInvalidNameContent");
        co_return;
    }
    // A name equal to a theme's ignoring case counts as that theme: its folder could not be told apart.
    if (_viewModel->ThemeExists(newName) || ThemeOps::ThemeNameTaken(newName)) {
        co_await message("MsgThemeExistsTitle", "MsgThemeExistsContent");
        co_return;
    }
    setBusy(true);
    enum class Failure { None, Exists, TooLong, Other } failure = Failure::None;
    QString reason;
    try {
        _viewModel->SaveTheme(oldName, newName, isAddNewTheme);
    } catch (const Platform::AlreadyExistsError& e) {
        failure = Failure::Exists;
        reason = QString::fromUtf8(e.what());
    } catch (const Platform::ArgumentOutOfRangeError& e) {
        failure = Failure::TooLong;
        reason = QString::fromUtf8(e.what());
    } catch (const std::exception& e) {
        failure = Failure::Other;
        reason = QString::fromUtf8(e.what());
    }
    if (failure != Failure::None) {
        qCWarning(Platform::Log::Faces(), "Saving theme %s failed: %s", qPrintable(newName), qPrintable(reason));
        _viewModel->LoadDataForView();
        selectTheme(isAddNewTheme ? ThemeNames().value(0) : oldName);
        setBusy(false);
        if (failure == Failure::Exists)
            co_await message("MsgThemeExistsTitle", "MsgThemeExistsContent");
        else if (failure == Failure::TooLong)
            co_await message("MsgInvalidNameTitle", "MsgThemeNameTooLongContent");
        else
            co_await message("MsgThemeErrorTitle", "MsgThemeErrorContent");
        co_return;
    }
    _viewModel->LoadDataForView();
    selectTheme(newName);
    if (isAddNewTheme) {
        loadImages(QString());
        setBusy(false);
        const bool add = co_await ConfirmAddImages();
        if (self && add) co_await addImagesAsync();
    } else {
        loadImages(newName);
        setBusy(false);
    }
}

void ManageThemes::BtnDeleteTheme_Click() { run(deleteThemeAsync()); }

QCoro::Task<> ManageThemes::deleteThemeAsync()
{
    QPointer<ManageThemes> self(this);
    if (!_viewModel || _selectedTheme.isEmpty()) co_return;
    if (_viewModel->IsBuiltInTheme(_selectedTheme)) {
        co_await message("MsgBuiltInThemeTitle", "MsgBuiltInThemeNoEditDelete");
        co_return;
    }
    // Copied before the question, so the theme that was selected when it was asked is the one
    // deleted, whatever is selected by the time of the answer.
    const QString theme = _selectedTheme;
    const bool yes = co_await App::ShowYesNoConfirmDialog(G::ResLoader().GetString(QStringLiteral("MsgConfirmDeleteTitle")),
                                                          G::ResLoader().GetString(QStringLiteral("MsgConfirmThemeDeleteContent")),
                                                          G::Yes(), G::No(), false);
    if (!self || !yes) co_return;
    setBusy(true);
    // Holds the error text until the list is restored, since the message has to be awaited outside
    // the handler.
    std::optional<QString> failure;
    try {
        _viewModel->DeleteTheme(theme);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // Done after success and failure alike, so the list is read again either way and the first
    // theme is selected.
    _viewModel->LoadDataForView();
    selectTheme(ThemeNames().value(0));
    setBusy(false);
    if (failure) {
        qCWarning(Platform::Log::Faces(), "Deleting theme %s failed: %s", qPrintable(theme), qPrintable(*failure));
        co_await message("MsgThemeErrorTitle", "MsgThemeErrorContent");
    }
}

// Returns false without asking when no theme is selected. No member is used after the wait, so the
// answer can arrive after the view has gone.
QCoro::Task<bool> ManageThemes::ConfirmAddImages()
{
    if (_selectedTheme.isEmpty()) co_return false;
    co_return co_await App::ShowYesNoConfirmDialog(G::ResLoader().GetString(QStringLiteral("MsgAddImagesTitle")),
                                                   G::ResLoader().GetString(QStringLiteral("MsgAddImagesContent")), G::Yes(),
                                                   G::No(), true);
}

// ---- Pictures ------------------------------------------------------------------------------------

void ManageThemes::BtnAddImage_Click() { run(addImagesAsync()); }

QCoro::Task<> ManageThemes::addImagesAsync()
{
    QPointer<ManageThemes> self(this);
    if (!_viewModel || _selectedTheme.isEmpty()) co_return;
    if (_viewModel->IsBuiltInTheme(_selectedTheme)) {
        co_await message("MsgBuiltInThemeImagesTitle", "MsgBuiltInThemeImagesContent");
        co_return;
    }
    // Keeps the target fixed while the picker is open, even if another theme is selected
    // meanwhile.
    const QString theme = _selectedTheme;
    Platform::FileOpenPicker picker(this);
    picker.ViewMode = Platform::PickerViewMode::Thumbnail;
    picker.SuggestedStartLocation = Platform::PickerLocationId::PicturesLibrary;
    picker.FileTypeFilter = {QStringLiteral(".jpg"), QStringLiteral(".jpeg"), QStringLiteral(".png"), QStringLiteral(".gif")};
    const QStringList files = co_await picker.PickMultipleFilesAsync();
    if (!self || files.isEmpty()) co_return;
    setBusy(true);
    // One bad file does not stop the rest. Of three files, one already present, one unreadable and
    // one good, the first is skipped, the second makes failed 1 and the third is saved; a single
    // message follows.
    int failed = 0;
    for (const QString& path : files) {
        const QString name = Helpers::FileManager::PlainFileName(QFileInfo(path).fileName());
        if (_viewModel->ImageExistsInTheme(name)) continue;   // a picture of that name is in the theme
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(Platform::Log::Faces(), "Reading picture %s failed: %s", qPrintable(name), qPrintable(file.errorString()));
            ++failed;
            continue;
        }
        try {
            _viewModel->SaveImage(theme, name, file.readAll());
        } catch (const std::exception& e) {
            qCWarning(Platform::Log::Faces(), "Saving picture %s failed: %s", qPrintable(name), e.what());
            ++failed;
        }
    }
    // Loaded once after the loop, so the grid shows the saved pictures together.
    loadImages(theme);
    setBusy(false);
    if (failed > 0) co_await message("MsgThemeErrorTitle", "MsgThemeErrorContent");
}

void ManageThemes::BtnDeleteImage_Click() { run(deleteImagesAsync()); }

// There is no question before deleting. The work runs without suspending up to a possible message,
// and the view is not used after that, so no QPointer is needed.
QCoro::Task<> ManageThemes::deleteImagesAsync()
{
    if (!_viewModel || _selectedTheme.isEmpty()) co_return;
    if (_viewModel->IsBuiltInTheme(_selectedTheme)) {
        co_await message("MsgBuiltInThemeTitle", "MsgBuiltInThemeImagesNoDelete");
        co_return;
    }
    if (_selectedImages.isEmpty()) co_return;
    const QString theme = _selectedTheme;
    setBusy(true);
    int failed = 0;
    // Loops over a copy, so a change to the selection during the deletions cannot disturb the
    // iteration.
    for (const QString& name : QStringList(_selectedImages)) {
        try {
            _viewModel->DeleteImage(theme, name);
        } catch (const std::exception& e) {
            qCWarning(Platform::Log::Faces(), "Deleting picture %s failed: %s", qPrintable(name), e.what());
            ++failed;
        }
    }
    // Also clears the selection, including pictures whose deletion failed.
    loadImages(theme);
    setBusy(false);
    if (failed > 0) co_await message("MsgThemeErrorTitle", "MsgThemeErrorContent");
}

// Selection is kept by file name, not by row. removeOne returns false if the name was absent, and
// it is then added: from [a, b], toggling b gives [a], and toggling it again gives [a, b].
void ManageThemes::ImagesGridView_ToggleSelection(int index)
{
    const QVariantList rows = ImageRows();
    if (index < 0 || index >= rows.size()) return;
    const QString name = rows[index].toMap().value(QStringLiteral("fileName")).toString();
    if (!_selectedImages.removeOne(name)) _selectedImages.append(name);
    emit viewChanged();
}

void ManageThemes::ThemeImage_OnRightTapped(int index)
{
    const QVariantList rows = ImageRows();
    if (index < 0 || index >= rows.size()) return;
    const QString name = rows[index].toMap().value(QStringLiteral("fileName")).toString();
    // Unlike a toggle, this never deselects, so the flyout's delete covers the tapped picture
    // together with those selected before.
    if (!_selectedImages.contains(name)) _selectedImages.append(name);
    emit viewChanged();
    if (QObject* flyout = findChild<QObject*>(QStringLiteral("ImageFlyout"))) QMetaObject::invokeMethod(flyout, "open");
}

} // namespace Velmora::Views::SubViews
