#pragma once
#include "Helpers/FileManager.h"
#include "Platform/FileOpenPicker.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>
#include <optional>

class QObject;

namespace Helpers {

// Ready-made pickers. owner: an item of the calling view (the dialog opens in its window).
class FilePickers {
public:
    // The pictures library, thumbnail view, ".jpg", ".jpeg", ".png", ".gif" (any case).
    static QCoro::Task<std::optional<StorageFile>> PickSingleImageFile(QObject* owner = nullptr);
    static QCoro::Task<QList<StorageFile>> PickMultipleImageFiles(QObject* owner = nullptr);
    // One file-type choice named key; nullopt when the user cancels.
    static QCoro::Task<std::optional<StorageFile>> SaveSingleFileAsync(QString suggestedFileName,
                                                                       Platform::PickerLocationId suggestedStartLocation,
                                                                       QString defaultFileExtn, QString key,
                                                                       QStringList extensions, QObject* owner = nullptr);
    static QStringList ImageFileTypes();
};

} // namespace Helpers
