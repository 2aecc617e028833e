// The theme catalogue behind the main page's slideshow.
#include "Velmora/Views/MainPage.h"

#include "AlarmOps/ThemeOps.h"

namespace {

using AlarmOps::ThemeOps;

class CatalogueThemeSource final : public AlarmOps::Interfaces::IThemeSource {
public:
    QCoro::Task<bool> ThemeExists(const QString& theme) override { co_return ThemeOps::ThemeExists(theme); }

    QCoro::Task<std::optional<QStringList>> GetThemeImageNames(const QString& theme) override
    {
        co_return ThemeOps::GetThemeImageNames(theme);
    }

    QCoro::Task<AlarmOps::Interfaces::ThemeImageRef> GetNextThemeImage(const QString& theme, const QStringList& names,
                                                                       const QString& current) override
    {
        co_return ThemeOps::GetNextThemeImage(theme, names, current);
    }

    QCoro::Task<QStringList> GetAllThemes() override { co_return ThemeOps::GetAllThemes(); }
};

} // namespace

// The one theme source of the page: the catalogue as it is on disk.
AlarmOps::Interfaces::IThemeSource& MainPage::ThemeSource()
{
    static CatalogueThemeSource source;
    return source;
}
