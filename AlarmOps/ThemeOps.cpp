/*
 * Manages picture themes, where a theme is a folder and its pictures are the files inside.
 * Built-in themes have a fixed list of names and lie below the application's assets, where this
 * code only reads them; user themes are the subfolders of C::ThemesFolder and go through
 * FileManager. The methods that handle one theme ask IsBuiltInTheme to choose between the two
 * places or to refuse a change. Folders are listed again at each call. Listing methods log a
 * failure and return an empty result, while methods that create, rename, save or delete let
 * exceptions reach the caller.
 */
#include "AlarmOps/ThemeOps.h"

#include "AlarmOps/Models/C.h"
#include "Helpers/FileManager.h"
#include "Helpers/ListManager.h"
#include "Helpers/NameRule.h"
#include "Platform/AppData.h"
#include "Platform/Errors.h"
#include "Platform/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <climits>
#include <unistd.h>

namespace AlarmOps {

using Models::C;
using Models::ThemeImage;
using Helpers::FileManager;

namespace {

const QStringList& builtInNames()
{
    // Filled on the first call, so other static objects may use it during their own set-up. The
    // order here is also the order in which GetAllThemes starts.
    static const QStringList names = {QStringLiteral("Cities"), QStringLiteral("Flowers"), C::DefaultTheme,
                                      QStringLiteral("Animals"), C::SingleColorThemeName};
    return names;
}

// A file URL when the file holds a picture this build can decode; empty otherwise. Only the
// header is read: the picture itself is decoded later, at the size it is shown.
QUrl pictureUrl(const QString& path)
{
    QImageReader reader(path);
    if (!reader.canRead()) {
        qCWarning(Platform::Log::Faces(), "Theme picture %s cannot be read: %s", qPrintable(QFileInfo(path).fileName()),
                  qPrintable(reader.errorString()));
        // Callers keep the picture in their list with this empty URL, so one undecodable file does
        // not end the listing.
        return {};
    }
    return QUrl::fromLocalFile(path);
}

QStringList builtInFiles(const QString& theme)
{
    const QDir dir(ThemeOps::BuiltInThemeFolder(theme));
    // entryList gives an empty list for a missing folder. The exception keeps that case apart, so
    // GetThemeImageNames can answer nullopt for a missing folder and an empty list for an empty
    // one.
    if (!dir.exists()) throw Platform::NotFoundError(QStringLiteral("The theme '%1' has no picture folder.").arg(theme));
    return dir.entryList(QDir::Files, QDir::Name);
}

// The folder of user themes is made at start-up; it may be missing all the same (a new data root).
bool themesFolderExists()
{
    return FileManager::GetFolderNamesListAsync(QString(), QString()).contains(C::ThemesFolder, Qt::CaseInsensitive);
}

void requireFreeName(const QString& name)
{
    // The three refusals differ in exception type, so a caller can tell an invalid name from one
    // that is too long or taken. The last test comes after the others because it lists folders.
    if (!ThemeOps::IsValidThemeName(name))
        throw Platform::AccessDeniedError(QStringLiteral("'%1' is not a valid theme name.").arg(name));
    if (ThemeOps::IsThemeNameTooLong(name))
        throw Platform::ArgumentOutOfRangeError(QStringLiteral("name"),
                                                QStringLiteral("The theme name is longer than a folder name may be."));
    if (ThemeOps::ThemeNameTaken(name))
        throw Platform::AlreadyExistsError(QStringLiteral("The theme '%1' already exists.").arg(name));
}

} // namespace

QStringList ThemeOps::GetBuiltInThemes() { return builtInNames(); }

// Exact, case-sensitive match: "cities" is not the built-in "Cities".
bool ThemeOps::IsBuiltInTheme(const QString& name) { return builtInNames().contains(name); }

bool ThemeOps::ThemeExists(const QString& name)
{
    return IsBuiltInTheme(name) || GetUserThemes().contains(name);
}

bool ThemeOps::ThemeNameTaken(const QString& name)
{
    // Ignores case where ThemeExists does not: with "Cities" built in, "cities" does not exist as
    // a theme, yet its name is taken and cannot be given to a new one.
    return GetAllThemes().contains(name, Qt::CaseInsensitive);
}

QStringList ThemeOps::GetUserThemes()
{
    try {
        if (!themesFolderExists()) return {};
        return FileManager::GetFolderNamesListAsync(C::ThemesFolder, QString());
    } catch (const std::exception& e) {
        qCWarning(Platform::Log::Faces(), "Listing the user themes failed: %s", e.what());
        // With an empty list GetAllThemes can still offer the built-in themes when the folder
        // cannot be read.
        return {};
    }
}

QStringList ThemeOps::GetAllThemes() { return GetBuiltInThemes() + GetUserThemes(); }

void ThemeOps::CreateTheme(const QString& name)
{
    requireFreeName(name);
    // The parent folder has to be there before the theme's own folder is made inside it.
    if (!themesFolderExists()) FileManager::CreateFolderAsync(QString(), C::ThemesFolder, false);
    FileManager::CreateFolderAsync(C::ThemesFolder, name, false);
}

void ThemeOps::EditTheme(const QString& oldName, const QString& newName)
{
    // Built-in themes do not lie in C::ThemesFolder, so they are refused before the new name is
    // looked at.
    if (IsBuiltInTheme(oldName))
        throw Platform::AccessDeniedError(QStringLiteral("The built-in theme '%1' cannot be renamed.").arg(oldName));
    requireFreeName(newName);
    FileManager::RenameFolder(C::ThemesFolder, oldName, newName);
}

void ThemeOps::DeleteTheme(const QString& name)
{
    // A built-in theme is passed over quietly, where EditTheme throws for one.
    if (IsBuiltInTheme(name)) return;
    // A blank name would address the "Themes" folder itself.
    if (name.trimmed().isEmpty()) throw Platform::AccessDeniedError(QStringLiteral("No theme named."));
    FileManager::DeleteFolderAsync(C::ThemesFolder, name);
}

std::optional<QStringList> ThemeOps::GetThemeImageNames(const QString& theme)
{
    // nullopt stands for an unknown theme or a failed listing; a theme without pictures gives an
    // empty list.
    if (!ThemeExists(theme)) return std::nullopt;
    try {
        if (IsBuiltInTheme(theme)) return builtInFiles(theme);
        return FileManager::GetFileNamesListAsync(C::ThemesFolder, theme);
    } catch (const std::exception& e) {
        qCWarning(Platform::Log::Faces(), "Listing the pictures of theme %s failed: %s", qPrintable(theme), e.what());
        return std::nullopt;
    }
}

std::optional<QList<ThemeImage>> ThemeOps::GetThemeImages(const QString& theme)
{
    if (!ThemeExists(theme)) return std::nullopt;
    try {
        QList<ThemeImage> out;
        if (IsBuiltInTheme(theme)) {
            const QString folder = BuiltInThemeFolder(theme);
            // The file name is kept beside the URL because a picture that cannot be decoded has an
            // empty URL and could not be told apart otherwise.
            for (const QString& name : builtInFiles(theme)) out.append({name, pictureUrl(folder + QLatin1Char('/') + name)});
        } else {
            for (const Helpers::StorageFile& f : FileManager::GetStorageFilesListAsync(C::ThemesFolder, theme))
                out.append({f.Name(), pictureUrl(f.Path)});
        }
        return out;
    } catch (const std::exception& e) {
        qCWarning(Platform::Log::Faces(), "Listing the pictures of theme %s failed: %s", qPrintable(theme), e.what());
        return std::nullopt;
    }
}

ThemeImage ThemeOps::GetNextThemeImage(const QString& theme, const QStringList& names, const QString& current)
{
    ThemeImage image;
    // The next name comes from the caller's list, not from the disk, so the file may be gone by
    // now. For an unknown theme the name is returned with no picture.
    image.FileName = Helpers::ListManager::GetNextInList(names, current);
    if (!ThemeExists(theme)) return image;
    if (IsBuiltInTheme(theme)) {
        // The name is joined to a path below, so it has to be a plain file name: "../x.png" would
        // lead out of the theme's folder.
        if (!Platform::IsSafeFileName(image.FileName))
            throw Platform::AccessDeniedError(QStringLiteral("'%1' is not a plain file name.").arg(image.FileName));
        const QString path = BuiltInThemeFolder(theme) + QLatin1Char('/') + image.FileName;
        // Tells a missing file from an undecodable one: the first throws, the second comes back
        // with an empty URL.
        if (!QFileInfo(path).isFile()) throw Platform::NotFoundError(QStringLiteral("The file '%1' was not found.").arg(image.FileName));
        image.Image = pictureUrl(path);
    } else {
        image.Image = pictureUrl(FileManager::GetFileAsync(C::ThemesFolder, theme, image.FileName).Path);
    }
    return image;
}

void ThemeOps::SaveThemeImage(const QString& theme, const QString& fileName, const QByteArray& bytes)
{
    if (IsBuiltInTheme(theme))
        throw Platform::AccessDeniedError(QStringLiteral("The built-in theme '%1' cannot take pictures.").arg(theme));
    // The bytes are not tested for being a picture. Data that cannot be decoded is still listed by
    // GetThemeImages, with an empty URL.
    FileManager::CreateFileAsync(C::ThemesFolder, theme, fileName, bytes);
}

void ThemeOps::DeleteThemeImage(const QString& theme, const QString& fileName)
{
    if (IsBuiltInTheme(theme))
        throw Platform::AccessDeniedError(QStringLiteral("The pictures of the built-in theme '%1' cannot be deleted.").arg(theme));
    FileManager::DeleteFileAsync(C::ThemesFolder, theme, fileName);
}

QString ThemeOps::BuiltInThemeFolder(const QString& theme)
{
    // The name goes into the path unchecked; the callers here first make sure that it is one of
    // the built-in names.
    return Platform::AppData::AssetsFolder() + QStringLiteral("/Themes/") + theme;
}

bool ThemeOps::IsValidThemeName(const QString& name) { return Helpers::NameRule::IsValid(name); }

bool ThemeOps::IsThemeNameTooLong(const QString& name)
{
    // The longest file name of the file system holding the local folder, in encoded bytes.
    long longest = pathconf(QFile::encodeName(Platform::AppData::LocalFolder()).constData(), _PC_NAME_MAX);
    // pathconf gives -1 on an error, such as a missing folder, or when there is no fixed limit;
    // NAME_MAX then serves as the limit.
    if (longest <= 0) longest = NAME_MAX;
    // Counts bytes, not characters: with a limit of 255 and UTF-8 names, 130 letters "ä" take 260
    // bytes and are too long, while 130 letters "a" fit.
    return QFile::encodeName(name).size() > longest;
}

} // namespace AlarmOps
