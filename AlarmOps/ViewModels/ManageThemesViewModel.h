#pragma once
#include "AlarmOps/Models/ThemeImage.h"
#include "Helpers/BindableBase.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <optional>

namespace AlarmOps::ViewModels {

// The theme manager's data: every theme name and the pictures of the theme shown, over the theme
// catalogue (ThemeOps). Each setter raises PropertyChanged with the property's name.
class ManageThemesViewModel : public Helpers::BindableBase {
    Q_OBJECT
public:
    explicit ManageThemesViewModel(QObject* parent = nullptr) : Helpers::BindableBase(parent) {}

    QStringList ThemeNames() const { return _themeNames; }
    void SetThemeNames(const QStringList& names) { SetProperty(_themeNames, names, QStringLiteral("ThemeNames")); }
    // Null while a theme is being saved.
    std::optional<QList<Models::ThemeImage>> ThemeImages() const { return _themeImages; }
    void SetThemeImages(const std::optional<QList<Models::ThemeImage>>& images)
    {
        SetProperty(_themeImages, images, QStringLiteral("ThemeImages"));
    }
    bool IsBusy() const { return _isBusy; }
    void SetIsBusy(bool busy) { SetProperty(_isBusy, busy, QStringLiteral("IsBusy")); }

    void LoadDataForView();
    // Blank name: an empty list; else the theme's pictures (an empty list when it has none).
    void GetThemeImages(const QString& themeName);
    bool ThemeExists(const QString& themeName) const;
    bool IsBuiltInTheme(const QString& themeName) const;
    void SaveTheme(const QString& oldThemeName, const QString& newThemeName, bool isAddNewTheme);
    void DeleteTheme(const QString& themeName);
    void SaveImage(const QString& themeName, const QString& filename, const QByteArray& imageBytes);
    bool ImageExistsInTheme(const QString& filename) const;
    void DeleteImage(const QString& themeName, const QString& filename);

private:
    QStringList _themeNames;
    std::optional<QList<Models::ThemeImage>> _themeImages;
    bool _isBusy = false;
};

} // namespace AlarmOps::ViewModels
