// The theme catalogue behind the main page's slideshow: a plain reader of the built-in theme
// folders and of the user themes under "Themes".
#include "Velmora/Views/MainPage.h"
#include "Platform/Log.h"

#include "AlarmOps/Models/C.h"
#include "Helpers/FileManager.h"
#include "Helpers/ListManager.h"
#include "Platform/AppData.h"

#include <QDir>

namespace {

using AlarmOps::Models::C;

const QStringList& builtInThemes()
{
    static const QStringList names = {QStringLiteral("Cities"), QStringLiteral("Flowers"), QStringLiteral("Nature"),
                                      QStringLiteral("Animals"), C::SingleColorThemeName};
    return names;
}

QString builtInFolder(const QString& theme) { return Platform::AppData::AssetsFolder() + QStringLiteral("/Themes/") + theme; }

class FolderThemeSource final : public AlarmOps::Interfaces::IThemeSource {
public:
    QCoro::Task<bool> ThemeExists(const QString& theme) override { co_return exists(theme); }

    QCoro::Task<std::optional<QStringList>> GetThemeImageNames(const QString& theme) override
    {
        if (!exists(theme)) co_return std::nullopt;
        try {
            if (builtInThemes().contains(theme)) {
                QDir dir(builtInFolder(theme));
                if (!dir.exists()) co_return std::nullopt;
                co_return dir.entryList(QDir::Files, QDir::Name);
            }
            co_return Helpers::FileManager::GetFileNamesListAsync(C::ThemesFolder, theme);
        } catch (...) {
            qCWarning(Platform::Log::Shell(), "Listing the pictures of theme %s failed", qPrintable(theme));
            co_return std::nullopt;
        }
    }

    QCoro::Task<AlarmOps::Interfaces::ThemeImageRef> GetNextThemeImage(const QString& theme, const QStringList& names,
                                                                       const QString& current) override
    {
        AlarmOps::Interfaces::ThemeImageRef image;
        image.FileName = Helpers::ListManager::GetNextInList(names, current);
        if (!exists(theme)) co_return image;
        if (builtInThemes().contains(theme))
            image.Image = QUrl::fromLocalFile(builtInFolder(theme) + QLatin1Char('/') + image.FileName);
        else
            image.Image = Helpers::FileManager::GetImageFileUrlAsync(C::ThemesFolder, theme, image.FileName);
        co_return image;
    }

    QCoro::Task<QStringList> GetAllThemes() override
    {
        QStringList names = builtInThemes();
        try {
            QStringList own = Helpers::FileManager::GetFolderNamesListAsync(C::ThemesFolder, QString());
            own.sort(Qt::CaseInsensitive);
            for (const QString& name : std::as_const(own))
                if (!names.contains(name)) names.append(name);
        } catch (...) {
            qCWarning(Platform::Log::Shell(), "Listing the theme folders failed");
        }
        co_return names;
    }

private:
    static bool exists(const QString& theme)
    {
        if (builtInThemes().contains(theme)) return true;
        try {
            return Helpers::FileManager::GetFolderNamesListAsync(C::ThemesFolder, QString()).contains(theme);
        } catch (...) {
            qCWarning(Platform::Log::Shell(), "Listing the theme folders failed");
            return false;
        }
    }
};

} // namespace

// The one theme source of the page: the folders as they are on disk.
AlarmOps::Interfaces::IThemeSource& MainPage::ThemeSource()
{
    static FolderThemeSource source;
    return source;
}
