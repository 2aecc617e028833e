/*
 * Stores, lists, renames and deletes files and folders below the application's local folder. No
 * state is kept between calls: the folder is worked out afresh from its names each time. A call
 * addressed by names first resolves root and subfolder to an existing folder, then checks the file
 * name and joins it on, and only then touches the file. Look-ups accept a name that differs in
 * case and hand back the spelling found on disk, so later steps must use the returned path and not
 * the name asked for. The work is finished when a call returns, also where the name ends in Async.
 */
#include "Helpers/FileManager.h"
#include "Platform/Log.h"

#include "Platform/AppData.h"
#include "Platform/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace Helpers {

using Platform::AccessDeniedError;
using Platform::AlreadyExistsError;
using Platform::IoError;
using Platform::NotFoundError;

QString StorageFile::Name() const { return QFileInfo(Path).fileName(); }

// Cuts at the last dot, so "a.tar.gz" gives "a.tar" and ".cfg" gives an empty text.
QString StorageFile::DisplayName() const
{
    const QString n = Name();
    const qsizetype dot = n.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? n : n.left(dot);
}

// The counterpart of DisplayName: it starts at the same last dot and keeps it, so "a.tar.gz" gives
// ".gz" and the two parts joined make up Name again.
QString StorageFile::FileType() const
{
    const QString n = Name();
    const qsizetype dot = n.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : n.mid(dot);
}

QString StorageFolder::Name() const { return QFileInfo(Path).fileName(); }

// The file is opened here and not when the reference is made, so it may have gone in the meantime.
// The caller owns the returned device, which is already open.
std::unique_ptr<QIODevice> StreamReference::OpenRead() const
{
    auto f = std::make_unique<QFile>(Path);
    if (!f->open(QIODevice::ReadOnly)) throw IoError(QStringLiteral("Cannot open '%1': %2").arg(Path, f->errorString()));
    return f;
}

namespace {

bool isBlank(const QString& s) { return s.trimmed().isEmpty(); }

// The local folder with symbolic links resolved. The checks below compare it with canonical paths,
// which would not match if the folder were itself reached through a link. canonicalFilePath is
// empty for a folder that does not exist, hence the fallback to the cleaned path.
QString localRoot()
{
    const QString local = Platform::AppData::LocalFolder();
    const QString canon = QFileInfo(local).canonicalFilePath();
    return canon.isEmpty() ? QDir::cleanPath(local) : canon;
}

// Must run before a name is joined to a folder, because the joining itself is plain text
// concatenation.
void checkName(const QString& name)
{
    if (!Platform::IsSafeFileName(name))
        throw AccessDeniedError(QStringLiteral("Access is denied: '%1' is not a plain file or folder name.").arg(name));
}

// An existing path must resolve (symbolic links included) inside the local folder.
void checkUnderLocal(const QString& path)
{
    const QString root = localRoot();
    const QString canon = QFileInfo(path).canonicalFilePath();
    if (canon.isEmpty()) return;   // does not exist (yet): its parent was checked
    // The slash matters: with the root "/data/local", the path "/data/local2/x" starts with the
    // root's text but not with "/data/local/". The root itself is accepted through the separate
    // equality test.
    if (canon != root && !canon.startsWith(root + QLatin1Char('/')))
        throw AccessDeniedError(QStringLiteral("Access is denied: '%1' lies outside the local folder.").arg(path));
}

// The existing child of folder named name (exact, else the one equal ignoring case).
std::optional<QString> findChild(const QString& folder, const QString& name, bool wantDir)
{
    const QString exact = folder + QLatin1Char('/') + name;
    const QFileInfo fi(exact);
    if (fi.exists()) {
        // An exact match of the wrong kind ends the search. If a file "Songs" exists and a folder
        // is wanted, a folder "songs" beside it is not considered.
        if (wantDir ? fi.isDir() : fi.isFile()) return exact;
        return std::nullopt;
    }
    const QDir dir(folder);
    const QStringList entries =
        dir.entryList((wantDir ? QDir::Dirs : QDir::Files) | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    // The path is built from the entry and not from the name asked for: looking for "Cover.JPG"
    // can return ".../cover.jpg".
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0) return folder + QLatin1Char('/') + e;
    return std::nullopt;
}

// The name of an existing entry of folder equal to name ignoring case (the exact one first).
std::optional<QString> findEntryIgnoringCase(const QString& folder, const QString& name)
{
    // exists() follows links and is false for a link whose target is gone, so isSymLink is asked
    // as well; such a link still occupies the name. Unlike findChild, this accepts entries of
    // either kind and returns a name, not a path.
    if (QFileInfo::exists(folder + QLatin1Char('/') + name) || QFileInfo(folder + QLatin1Char('/') + name).isSymLink()) return name;
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0) return e;
    return std::nullopt;
}

// One step down the folder tree: the name is checked before it is joined, and the path found is
// checked again because the entry may be a link leading elsewhere.
QString openFolder(const QString& parent, const QString& name)
{
    checkName(name);
    const auto path = findChild(parent, name, true);
    if (!path) throw NotFoundError(QStringLiteral("The folder '%1' was not found.").arg(name));
    checkUnderLocal(*path);
    return *path;
}

QString resolveRoot(const QString& rootFolder)
{
    const QString root = localRoot();
    if (isBlank(rootFolder)) return root;
    return openFolder(root, rootFolder);
}

// Goes down at most two levels: "a" and "b" give local/a/b, a blank root with "b" gives local/b,
// and two blanks give the local folder itself. Callers that delete must allow for that last case.
QString resolveFolder(const QString& rootFolder, const QString& subfolder)
{
    const QString folder = resolveRoot(rootFolder);
    if (isBlank(subfolder)) return folder;
    return openFolder(folder, subfolder);
}

QString existingFile(const QString& folder, const QString& filename)
{
    checkName(filename);
    const auto path = findChild(folder, filename, false);
    if (!path) throw NotFoundError(QStringLiteral("The file '%1' was not found.").arg(filename));
    checkUnderLocal(*path);
    return *path;
}

// The files of a folder in name order (only those that stay inside the local folder).
QList<StorageFile> listFiles(const QString& folder)
{
    const QString root = localRoot();
    QList<StorageFile> out;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& fi : entries) {
        const QString canon = fi.canonicalFilePath();
        // Drops links that lead outside the local folder. An entry that cannot be resolved has an
        // empty canonical path and is dropped here too.
        if (!canon.startsWith(root + QLatin1Char('/'))) continue;
        // Keeps the path of the entry and not of its link target, so deleting a listed link
        // removes the link alone.
        out.append(StorageFile{fi.absoluteFilePath()});
    }
    return out;
}

// QSaveFile collects the bytes in a temporary file and puts it in place on commit, so a failed
// write leaves an existing file as it was.
void writeReplacing(const QString& path, const QByteArray& bytes)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) throw IoError(QStringLiteral("Cannot create '%1': %2").arg(path, f.errorString()));
    // write returns -1 on an error, which differs from the size as a short count does.
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        throw IoError(QStringLiteral("Cannot write '%1': %2").arg(path, f.errorString()));
    }
    if (!f.commit()) throw IoError(QStringLiteral("Cannot write '%1': %2").arg(path, f.errorString()));
}

// The path for a file about to be written. Unlike existingFile it accepts a name that is not there
// yet, and an existing file passes as well, so a caller that must not replace has to test for that
// itself.
QString targetPath(const QString& folder, const QString& filename)
{
    checkName(filename);
    const QString path = folder + QLatin1Char('/') + filename;
    checkUnderLocal(path);
    if (QFileInfo(path).isDir()) throw AccessDeniedError(QStringLiteral("'%1' is a folder.").arg(filename));
    return path;
}

void removeFile(const QString& path)
{
    QFile f(path);
    if (!f.remove()) throw IoError(QStringLiteral("Cannot delete '%1': %2").arg(path, f.errorString()));
}

} // namespace

void FileManager::CreateFileAsync(const QString& rootFolder, const QString& subfolder, const QString& filename,
                                  const QByteArray& bytes)
{
    const QString folder = resolveFolder(rootFolder, subfolder);
    writeReplacing(targetPath(folder, filename), bytes);
}

void FileManager::SaveStorageFileAsync(const QString& rootFolder, const QString& subfolder, const QString& filename,
                                       const StorageFile& sourceFile)
{
    const QString folder = resolveFolder(rootFolder, subfolder);
    const QFileInfo src(sourceFile.Path);
    if (!src.isFile()) throw NotFoundError(QStringLiteral("The file '%1' was not found.").arg(sourceFile.Path));
    // Only the source's own name is cleaned of control characters. A name given by the caller goes
    // to targetPath unchanged and is accepted or refused there.
    const QString name = isBlank(filename) ? PlainFileName(sourceFile.Name()) : filename;
    const QString target = targetPath(folder, name);
    // Canonical paths also reveal a source reached through a link. A target that does not exist
    // yet has an empty one, which cannot equal that of the existing source.
    if (QFileInfo(target).canonicalFilePath() == src.canonicalFilePath()) return;   // already in place

    QFile in(sourceFile.Path);
    if (!in.open(QIODevice::ReadOnly)) throw IoError(QStringLiteral("Cannot read '%1': %2").arg(sourceFile.Path, in.errorString()));
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) throw IoError(QStringLiteral("Cannot create '%1': %2").arg(target, out.errorString()));
    while (!in.atEnd()) {
        // Copies in pieces of 65536 bytes, so the size of the file does not decide the memory
        // used: 150000 bytes go over as 65536, 65536 and 18928.
        const QByteArray chunk = in.read(1 << 16);
        // An empty read alone is no failure; the error state tells the two apart. Giving up before
        // commit keeps the previous target.
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            out.cancelWriting();
            throw IoError(QStringLiteral("Cannot read '%1': %2").arg(sourceFile.Path, in.errorString()));
        }
        if (out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            throw IoError(QStringLiteral("Cannot write '%1': %2").arg(target, out.errorString()));
        }
    }
    if (!out.commit()) throw IoError(QStringLiteral("Cannot write '%1': %2").arg(target, out.errorString()));
}

QImage FileManager::GetImageFileAsync(const QString& rootFolder, const QString& subfolder, const QString& filename)
{
    return QImage(GetFileAsync(rootFolder, subfolder, filename).Path);
}

QUrl FileManager::GetImageFileUrlAsync(const QString& rootFolder, const QString& subfolder, const QString& filename)
{
    return QUrl::fromLocalFile(GetFileAsync(rootFolder, subfolder, filename).Path);
}

QList<QImage> FileManager::GetImageFilesListAsync(const QString& rootFolder, const QString& subfolder)
{
    QList<QImage> out;
    // A file that does not decode still adds a null image, so the positions match those of
    // GetStorageFilesListAsync for an unchanged folder.
    for (const StorageFile& f : GetStorageFilesListAsync(rootFolder, subfolder)) out.append(QImage(f.Path));
    return out;
}

QList<StorageFile> FileManager::GetStorageFilesListAsync(const QString& rootFolder, const QString& subfolder)
{
    return listFiles(resolveFolder(rootFolder, subfolder));
}

bool FileManager::FileExists(const QString& rootFolder, const QString& subfolder, const QString& filename)
{
    try {
        GetFileAsync(rootFolder, subfolder, filename);
        return true;
    } catch (const Platform::NotFoundError&) {
        return false;
    } catch (const std::exception& e) {
        qCWarning(Platform::Log::Store(), "Looking for %s failed: %s", qPrintable(filename), e.what());
        return false;
    }
}

// The look-up the other single-file calls build on. The folder is resolved first, so a missing
// folder is reported before the file name is even checked.
StorageFile FileManager::GetFileAsync(const QString& rootFolder, const QString& subfolder, const QString& filename)
{
    return StorageFile{existingFile(resolveFolder(rootFolder, subfolder), filename)};
}

// Takes a path from anywhere in the file system and does not go through the local folder checks. A
// relative path is answered like a missing file.
StorageFile FileManager::GetFileAtPathAsync(const QString& path)
{
    const QFileInfo fi(path);
    if (path.isEmpty() || !fi.isAbsolute() || !fi.isFile())
        throw NotFoundError(QStringLiteral("The file '%1' was not found.").arg(path));
    return StorageFile{fi.absoluteFilePath()};
}

StreamReference FileManager::GetFileStreamReferenceAsync(const QString& rootFolder, const QString& subfolder,
                                                         const QString& filename)
{
    return StreamReference{GetFileAsync(rootFolder, subfolder, filename).Path};
}

void FileManager::RenameFileAsync(const QString& rootFolder, const QString& subfolder, const QString& oldName,
                                  const QString& newName)
{
    const QString folder = resolveFolder(rootFolder, subfolder);
    const QString from = existingFile(folder, oldName);
    const QString to = targetPath(folder, newName);
    // targetPath lets an existing file through because the writing calls replace it, so the
    // refusal has to come here. Renaming a file to the name it already has ends here as well.
    if (QFileInfo::exists(to)) throw AlreadyExistsError(QStringLiteral("The file '%1' already exists.").arg(newName));
    if (!QFile::rename(from, to)) throw IoError(QStringLiteral("Cannot rename '%1' to '%2'.").arg(oldName, newName));
}

QStringList FileManager::GetFileNamesListAsync(const QString& rootFolder, const QString& subfolder)
{
    QStringList out;
    for (const StorageFile& f : GetStorageFilesListAsync(rootFolder, subfolder)) out.append(f.Name());
    return out;
}

void FileManager::CreateFolderAsync(const QString& rootFolder, const QString& folderName, bool replaceIfExists)
{
    CreateAndGetFolderAsync(rootFolder, folderName, replaceIfExists);
}

// The parent must exist already, since resolveRoot throws otherwise. The checks for a case twin
// and for an existing entry come before the removal, so a refused call changes nothing.
StorageFolder FileManager::CreateAndGetFolderAsync(const QString& rootFolder, const QString& folderName,
                                                   bool replaceIfExists)
{
    const QString parent = resolveRoot(rootFolder);
    checkName(folderName);
    const QString path = parent + QLatin1Char('/') + folderName;
    checkUnderLocal(path);
    // A case twin would answer the same look-ups as the existing entry: never beside it, never over it.
    if (const auto twin = findEntryIgnoringCase(parent, folderName); twin && *twin != folderName)
        throw AlreadyExistsError(QStringLiteral("'%1' already exists as '%2'.").arg(folderName, *twin));
    const QFileInfo fi(path);
    if (fi.exists()) {
        // A link to a folder also counts as a directory, and removing recursively through it would
        // empty the folder it points to, so it is refused even when replacing is allowed.
        if (!replaceIfExists || !fi.isDir() || fi.isSymLink())
            throw AlreadyExistsError(QStringLiteral("The folder '%1' already exists.").arg(folderName));
        if (!QDir(path).removeRecursively()) throw IoError(QStringLiteral("Cannot replace the folder '%1'.").arg(folderName));
    }
    // mkdir makes one level only and fails if the name is taken, for instance by a link whose
    // target is gone.
    if (!QDir(parent).mkdir(folderName)) throw IoError(QStringLiteral("Cannot create the folder '%1'.").arg(folderName));
    return StorageFolder{QFileInfo(path).absoluteFilePath()};
}

QStringList FileManager::GetFolderNamesListAsync(const QString& rootFolder, const QString& subfolder)
{
    const QString folder = resolveFolder(rootFolder, subfolder);
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
}

void FileManager::RenameFolder(const QString& rootFolder, const QString& oldName, const QString& newName)
{
    const QString parent = resolveRoot(rootFolder);
    const QString from = openFolder(parent, oldName);
    checkName(newName);
    QString to = parent + QLatin1Char('/') + newName;
    checkUnderLocal(to);
    // Compares with the spelling on disk, not with oldName: asking to rename "songs" to "Songs"
    // when the folder is already "Songs" does nothing.
    if (QFileInfo(from).fileName() == newName) return;
    // The existing folder of the new name may differ in case; it is the one replaced.
    if (const auto twin = findEntryIgnoringCase(parent, newName); twin && *twin != newName && *twin != QFileInfo(from).fileName()) {
        // With "Rock" present, renaming "Mix" to "rock" points the removal below at "Rock"; "Mix"
        // then becomes "rock". A twin that is the source itself was excluded above, so "Songs" can
        // become "songs" without being removed.
        to = parent + QLatin1Char('/') + *twin;
        checkUnderLocal(to);
    }
    const QFileInfo target(to);
    // Where the file system ignores case, the new name may already resolve to the source folder.
    // Comparing canonical paths keeps the source from being deleted before its own rename.
    if (target.exists() && QFileInfo(from).canonicalFilePath() != target.canonicalFilePath()) {
        if (!target.isDir() || target.isSymLink() || !QDir(to).removeRecursively())
            throw IoError(QStringLiteral("Cannot replace the folder '%1'.").arg(newName));
    }
    if (!QDir(parent).rename(QFileInfo(from).fileName(), newName))
        throw IoError(QStringLiteral("Cannot rename the folder '%1' to '%2'.").arg(oldName, newName));
}

void FileManager::DeleteFileAsync(const QString& rootFolder, const QString& subfolder, const QString& filename)
{
    removeFile(GetFileAsync(rootFolder, subfolder, filename).Path);
}

void FileManager::DeleteFileByFullPathAsync(const QString& filenameWithPath)
{
    // No result means the text does not map to a local path, and that is answered as a refusal and
    // not as absence.
    const auto path = Platform::AppUri::ToLocalPath(filenameWithPath);
    if (!path) throw AccessDeniedError(QStringLiteral("Access is denied: '%1'.").arg(filenameWithPath));
    const QString root = localRoot();
    const QFileInfo fi(*path);
    if (!fi.exists()) {
        // Refuse before reporting absence when the path is not under the local folder.
        const QString clean = QDir::cleanPath(fi.absoluteFilePath());
        // A missing file has no canonical path, so the cleaned texts are compared instead. Both
        // spellings of the local folder count, as written and with links resolved, because the
        // path may use either.
        const QString localClean = QDir::cleanPath(Platform::AppData::LocalFolder());
        if (!clean.startsWith(localClean + QLatin1Char('/')) && !clean.startsWith(root + QLatin1Char('/')))
            throw AccessDeniedError(QStringLiteral("Access is denied: '%1'.").arg(filenameWithPath));
        throw NotFoundError(QStringLiteral("The file '%1' was not found.").arg(filenameWithPath));
    }
    const QString canon = fi.canonicalFilePath();
    if (!canon.startsWith(root + QLatin1Char('/')))
        throw AccessDeniedError(QStringLiteral("Access is denied: '%1'.").arg(filenameWithPath));
    if (!fi.isFile()) throw NotFoundError(QStringLiteral("The file '%1' was not found.").arg(filenameWithPath));
    // The check above used the link target, but the removal takes the path as given, so a link is
    // deleted and its target stays.
    removeFile(fi.absoluteFilePath());
}

void FileManager::DeleteFilesByNamePatternAsync(const QString& rootFolder, const QString& subfolder,
                                                const QString& fileNamePatternString)
{
    // The list is complete before the first removal, so deleting does not disturb the loop. The
    // first failure throws and leaves the remaining files in place. The pattern has no wildcards:
    // "*" matches only a literal asterisk.
    for (const StorageFile& f : GetStorageFilesListAsync(rootFolder, subfolder))
        if (f.Name().contains(fileNamePatternString, Qt::CaseSensitive)) removeFile(f.Path);
}

void FileManager::DeleteFilesByExtension(const QString& rootFolder, const QString& subfolder, const QString& extension)
{
    // The extension needs its dot: ".gz" matches "a.tar.gz", while "gz" matches nothing.
    for (const StorageFile& f : GetStorageFilesListAsync(rootFolder, subfolder))
        if (f.FileType() == extension) removeFile(f.Path);
}

void FileManager::DeleteFolderAsync(const QString& rootFolder, const QString& subfolder)
{
    const QString folder = resolveFolder(rootFolder, subfolder);
    // Reached when both names are blank, or when a link leads back to the local folder; comparing
    // canonical paths catches both.
    if (QFileInfo(folder).canonicalFilePath() == localRoot())
        throw AccessDeniedError(QStringLiteral("Access is denied: the local folder itself cannot be deleted."));
    // Only the link is removed. Going on to the recursive removal would delete the contents of the
    // folder it points to.
    if (QFileInfo(folder).isSymLink()) {
        if (!QFile::remove(folder)) throw IoError(QStringLiteral("Cannot delete the folder '%1'.").arg(folder));
        return;
    }
    if (!QDir(folder).removeRecursively()) throw IoError(QStringLiteral("Cannot delete the folder '%1'.").arg(folder));
}

// Replaces one character by one, so the length stays the same. Other characters, separators
// included, are left for checkName to judge.
QString FileManager::PlainFileName(const QString& name)
{
    QString out = name;
    for (QChar& c : out)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) c = QLatin1Char('_');
    return out;
}

} // namespace Helpers
