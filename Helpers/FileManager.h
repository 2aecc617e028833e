#pragma once
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>

class QIODevice;

namespace Helpers {

// A file by its absolute path.
struct StorageFile {
    QString Path;
    QString Name() const;          // "a.plst"
    QString DisplayName() const;   // "a"
    QString FileType() const;      // ".plst" (empty when the name has no dot)
    bool operator==(const StorageFile&) const = default;
};

// A folder by its absolute path.
struct StorageFolder {
    QString Path;
    QString Name() const;
    bool operator==(const StorageFolder&) const = default;
};

// A readable stream made from an existing file.
struct StreamReference {
    QString Path;
    // Opens the file for reading; throws Platform::IoError when it cannot.
    std::unique_ptr<QIODevice> OpenRead() const;
};

// The one gateway to the local folder (Platform::AppData::LocalFolder()). A target is addressed by
// rootFolder / subfolder / file name; a null, empty or blank root or subfolder means "stay here".
// Folders are never created on the way. Names must be plain names (Platform::IsSafeFileName) and
// resolved paths stay under the local folder, otherwise Platform::AccessDeniedError.
// Failures throw Platform::NotFoundError, AlreadyExistsError, IoError or AccessDeniedError;
// only FileExists answers false instead. Lists come in name order.
class FileManager {
public:
    // Creates (replacing) filename in the folder with the given bytes.
    static void CreateFileAsync(const QString& rootFolder, const QString& subfolder, const QString& filename,
                                const QByteArray& bytes);
    // Copies sourceFile into the folder, under filename or (blank filename) the source's own name
    // as PlainFileName gives it, replacing.
    static void SaveStorageFileAsync(const QString& rootFolder, const QString& subfolder, const QString& filename,
                                     const StorageFile& sourceFile);
    // The decoded image (a null image when the file is not an image); the file must exist.
    static QImage GetImageFileAsync(const QString& rootFolder, const QString& subfolder, const QString& filename);
    // A file URL of the existing file, for QML Image sources.
    static QUrl GetImageFileUrlAsync(const QString& rootFolder, const QString& subfolder, const QString& filename);
    static QList<QImage> GetImageFilesListAsync(const QString& rootFolder, const QString& subfolder);
    static QList<StorageFile> GetStorageFilesListAsync(const QString& rootFolder, const QString& subfolder);
    // Never throws.
    static bool FileExists(const QString& rootFolder, const QString& subfolder, const QString& filename);
    static StorageFile GetFileAsync(const QString& rootFolder, const QString& subfolder, const QString& filename);
    // The existing file at an absolute file-system path.
    static StorageFile GetFileAtPathAsync(const QString& path);
    static StreamReference GetFileStreamReferenceAsync(const QString& rootFolder, const QString& subfolder,
                                                       const QString& filename);
    // Fails with AlreadyExistsError when newName exists.
    static void RenameFileAsync(const QString& rootFolder, const QString& subfolder, const QString& oldName,
                                const QString& newName);
    static QStringList GetFileNamesListAsync(const QString& rootFolder, const QString& subfolder);
    // replaceIfExists: an existing folder is replaced by an empty one; otherwise AlreadyExistsError.
    // Look-ups ignore case, so a folder whose name differs only in case from an existing entry is
    // refused with AlreadyExistsError whatever replaceIfExists says (the other one is kept).
    static void CreateFolderAsync(const QString& rootFolder, const QString& folderName, bool replaceIfExists);
    static StorageFolder CreateAndGetFolderAsync(const QString& rootFolder, const QString& folderName,
                                                 bool replaceIfExists);
    static QStringList GetFolderNamesListAsync(const QString& rootFolder, const QString& subfolder);
    // Replaces an existing folder named newName (matched ignoring case, as look-ups are).
    static void RenameFolder(const QString& rootFolder, const QString& oldName, const QString& newName);
    static void DeleteFileAsync(const QString& rootFolder, const QString& subfolder, const QString& filename);
    // An application URI ("ms-appdata:///local/..."); files outside the local folder are refused.
    static void DeleteFileByFullPathAsync(const QString& filenameWithPath);
    // Deletes every file whose name contains the pattern (case-sensitive substring).
    static void DeleteFilesByNamePatternAsync(const QString& rootFolder, const QString& subfolder,
                                              const QString& fileNamePatternString);
    // Deletes every file whose type equals extension exactly (".plst", case-sensitive).
    static void DeleteFilesByExtension(const QString& rootFolder, const QString& subfolder, const QString& extension);
    // Deletes the resolved folder with its contents (the root itself when subfolder is blank).
    static void DeleteFolderAsync(const QString& rootFolder, const QString& subfolder);

    // A name from outside with each control character replaced by "_" ("\u0001x.mp3" -> "_x.mp3"),
    // for files copied in under their own name.
    static QString PlainFileName(const QString& name);
};

} // namespace Helpers
