/*
 * Sets up file dialogs for choosing images or a place to save, waits for the answer and wraps the
 * chosen paths as StorageFile. These are coroutines: the picker lives in the coroutine's frame and
 * so outlasts the wait. Nothing is read or written here; the caller acts on the path.
 */
#include "Helpers/FilePickers.h"

namespace Helpers {

using Platform::FileOpenPicker;
using Platform::PickerLocationId;
using Platform::PickerViewMode;

QStringList FilePickers::ImageFileTypes()
{
    return {QStringLiteral(".jpg"), QStringLiteral(".jpeg"), QStringLiteral(".png"), QStringLiteral(".gif")};
}

namespace {
// Shared by both image calls, so a change to the start folder, view or filter affects them alike.
FileOpenPicker imagePicker(QObject* owner)
{
    FileOpenPicker picker(owner);
    picker.SuggestedStartLocation = PickerLocationId::PicturesLibrary;
    picker.ViewMode = PickerViewMode::Thumbnail;
    picker.FileTypeFilter = FilePickers::ImageFileTypes();
    return picker;
}
} // namespace

QCoro::Task<std::optional<StorageFile>> FilePickers::PickSingleImageFile(QObject* owner)
{
    FileOpenPicker picker = imagePicker(owner);
    const QString path = co_await picker.PickSingleFileAsync();
    // An empty path means nothing was chosen. The multiple pick has no such case and returns an
    // empty list instead.
    if (path.isEmpty()) co_return std::nullopt;
    co_return StorageFile{path};
}

QCoro::Task<QList<StorageFile>> FilePickers::PickMultipleImageFiles(QObject* owner)
{
    FileOpenPicker picker = imagePicker(owner);
    QList<StorageFile> out;
    auto picking = picker.PickMultipleFilesAsync();
    const QStringList paths = co_await std::move(picking);
    for (const QString& p : paths) out.append(StorageFile{p});
    co_return out;
}

// The texts are taken by value because a coroutine copies such parameters into its frame, while
// references could dangle after a suspension.
QCoro::Task<std::optional<StorageFile>> FilePickers::SaveSingleFileAsync(QString suggestedFileName,
                                                                         PickerLocationId suggestedStartLocation,
                                                                         QString defaultFileExtn, QString key,
                                                                         QStringList extensions, QObject* owner)
{
    Platform::FileSavePicker picker(owner);
    picker.SuggestedFileName = suggestedFileName;
    picker.SuggestedStartLocation = suggestedStartLocation;
    picker.DefaultFileExtension = defaultFileExtn;
    picker.FileTypeChoices = {{key, extensions}};
    const QString path = co_await picker.PickSaveFileAsync();
    if (path.isEmpty()) co_return std::nullopt;
    co_return StorageFile{path};
}

} // namespace Helpers
