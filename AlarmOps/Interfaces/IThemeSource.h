#pragma once
#include "AlarmOps/Models/ThemeImage.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace AlarmOps::Interfaces {

// One picture of a theme as the slideshow needs it: its file name and where to load it from.
using ThemeImageRef = AlarmOps::Models::ThemeImage;

// What the main page's slideshow asks of the theme catalogue.
class IThemeSource {
public:
    virtual ~IThemeSource() = default;
    virtual QCoro::Task<bool> ThemeExists(const QString& theme) = 0;
    // The theme's picture names; nullopt when the theme does not exist or cannot be read.
    virtual QCoro::Task<std::optional<QStringList>> GetThemeImageNames(const QString& theme) = 0;
    // The picture after `current` in `names` (wrapping; a null current gives the first).
    virtual QCoro::Task<ThemeImageRef> GetNextThemeImage(const QString& theme, const QStringList& names,
                                                         const QString& current) = 0;
    // Every theme's name for the clock menu: the built-in themes first, then the user's.
    virtual QCoro::Task<QStringList> GetAllThemes() { co_return QStringList(); }
};

} // namespace AlarmOps::Interfaces
