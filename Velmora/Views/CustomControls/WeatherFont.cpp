/*
 * Registers the weather font from the assets folder on the first call and returns the cached
 * family name afterwards.
 */
#include "Velmora/Views/CustomControls/WeatherFont.h"

#include "Platform/AppData.h"
#include "Platform/Log.h"

#include <QFontDatabase>

QString WeatherFont::Family()
{
    static const QString family = [] {
        const QString path = Platform::AppData::AssetsFolder() + QStringLiteral("/Fonts/VelmoraWeather.ttf");
        const int id = QFontDatabase::addApplicationFont(path);
        const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty()) {
            qCWarning(Platform::Log::World(), "The weather font %s cannot be loaded", qPrintable(path));
            // The empty name is cached too, so a failed load is not tried again during the run.
            return QString();
        }
        return families.first();
    }();
    return family;
}
