/*
 * Forwards the theme manager's requests to ThemeOps and keeps two results for binding, the theme
 * names and the pictures of one theme. Saving and deleting do not read those lists again, so the
 * caller runs LoadDataForView or GetThemeImages afterwards. What ThemeOps throws passes through to
 * the caller.
 */
#include "AlarmOps/ViewModels/ManageThemesViewModel.h"

#include "AlarmOps/ThemeOps.h"

namespace AlarmOps::ViewModels {

void ManageThemesViewModel::LoadDataForView() { SetThemeNames(ThemeOps::GetAllThemes()); }

void ManageThemesViewModel::GetThemeImages(const QString& themeName)
{
    if (themeName.trimmed().isEmpty()) {
        SetThemeImages(QList<Models::ThemeImage>());
        return;
    }
    // An unknown or unreadable theme becomes an empty list, which keeps null free to mean a save.
    SetThemeImages(ThemeOps::GetThemeImages(themeName).value_or(QList<Models::ThemeImage>()));
}

bool ManageThemesViewModel::ThemeExists(const QString& themeName) const { return ThemeOps::ThemeExists(themeName); }

bool ManageThemesViewModel::IsBuiltInTheme(const QString& themeName) const { return ThemeOps::IsBuiltInTheme(themeName); }

void ManageThemesViewModel::SaveTheme(const QString& oldThemeName, const QString& newThemeName, bool isAddNewTheme)
{
    // Cleared before the store is touched, so it stays null even when the call below throws.
    SetThemeImages(std::nullopt);
    if (isAddNewTheme)
        ThemeOps::CreateTheme(newThemeName);
    else
        ThemeOps::EditTheme(oldThemeName, newThemeName);
}

void ManageThemesViewModel::DeleteTheme(const QString& themeName) { ThemeOps::DeleteTheme(themeName); }

void ManageThemesViewModel::SaveImage(const QString& themeName, const QString& filename, const QByteArray& imageBytes)
{
    ThemeOps::SaveThemeImage(themeName, filename, imageBytes);
}

// Searches the loaded list, not the folder: a picture just saved is found only after
// GetThemeImages.
bool ManageThemesViewModel::ImageExistsInTheme(const QString& filename) const
{
    if (!_themeImages) return false;
    for (const Models::ThemeImage& image : *_themeImages)
        if (image.FileName == filename) return true;
    return false;
}

void ManageThemesViewModel::DeleteImage(const QString& themeName, const QString& filename)
{
    ThemeOps::DeleteThemeImage(themeName, filename);
}

} // namespace AlarmOps::ViewModels
