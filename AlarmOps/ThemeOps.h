#pragma once
#include "AlarmOps/Models/ThemeImage.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace AlarmOps {

// The catalogue of themes: the built-in themes shipped under Assets/Themes/<name>/ and the user
// themes, one folder of pictures each under "Themes" in the local folder. Holds no state: every
// call reads the folders. Names are compared exactly (case-sensitive) unless said otherwise.
// Failures of the file system (Platform::IoError, NotFoundError, AlreadyExistsError,
// AccessDeniedError) reach the caller where noted.
class ThemeOps {
public:
    // "Cities", "Flowers", "Nature", "Animals", "Single Color Background", in that order.
    static QStringList GetBuiltInThemes();
    static bool IsBuiltInTheme(const QString& name);
    // Built-in, or a user-theme folder of exactly that name.
    static bool ThemeExists(const QString& name);
    // A theme whose name equals `name` ignoring case (built-in or user): a folder of that name
    // could not be told apart from it, so no theme may be created or renamed onto it.
    static bool ThemeNameTaken(const QString& name);
    // Names of the user-theme folders (empty when the "Themes" folder cannot be read).
    static QStringList GetUserThemes();
    // Built-in names followed by the user-theme names.
    static QStringList GetAllThemes();

    // Creates the empty folder "Themes"/name. Refuses (AlreadyExistsError) a name taken by a theme,
    // and (AccessDeniedError) a name that is not a valid theme name; never replaces pictures.
    static void CreateTheme(const QString& name);
    // Renames the user theme oldName to newName with its pictures; refuses built-in themes, invalid
    // names and names taken by another theme, as CreateTheme does.
    static void EditTheme(const QString& oldName, const QString& newName);
    // Built-in: nothing. Otherwise deletes the folder with its pictures.
    static void DeleteTheme(const QString& name);

    // The theme's picture file names in name order; nullopt when the theme does not exist or its
    // folder cannot be read (the plain-colour theme has none). Never throws.
    static std::optional<QStringList> GetThemeImageNames(const QString& theme);
    // One entry per picture file; nullopt as GetThemeImageNames. An entry whose file is not a
    // readable picture has an empty Image.
    static std::optional<QList<Models::ThemeImage>> GetThemeImages(const QString& theme);
    // The picture after `current` in `names` (wrapping; a null current gives the first). An
    // unknown theme gives the name with an empty Image; a missing file throws NotFoundError; a file
    // that is not a readable picture gives an empty Image. Throws on an empty list.
    static Models::ThemeImage GetNextThemeImage(const QString& theme, const QStringList& names, const QString& current);

    // Writes the picture into the user theme, replacing a file of that name.
    static void SaveThemeImage(const QString& theme, const QString& fileName, const QByteArray& bytes);
    static void DeleteThemeImage(const QString& theme, const QString& fileName);

    // The installed folder of a built-in theme's pictures.
    static QString BuiltInThemeFolder(const QString& theme);
    // The name rule of themes (and of playlists): not blank; no \ / : * ? " < > |; neither first
    // nor last character a full stop. Also a plain file name (Platform::IsSafeFileName).
    static bool IsValidThemeName(const QString& name);
    // Whether the name is longer than a folder name may be on the disk of the local folder:
    // creating or renaming a theme to it throws Platform::ArgumentOutOfRangeError.
    static bool IsThemeNameTooLong(const QString& name);
};

} // namespace AlarmOps
