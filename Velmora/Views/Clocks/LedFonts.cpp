/*
 * Loads two LED fonts on the first request and keeps their family names for the rest of the run.
 * The accessors read one shared static record, so the folder and its environment variable are
 * looked up once. A font that fails to load gets a substitute name instead of an empty one.
 */
#include "Velmora/Views/Clocks/LedFonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

namespace {
struct Loaded {
    QString seven;
    QString fourteen;
    bool available = false;
};

QString load(const QString& dir, const QString& file)
{
    const int id = QFontDatabase::addApplicationFont(dir + QLatin1Char('/') + file);
    if (id < 0) return {};
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.first();
}

const Loaded& fonts()
{
    static const Loaded l = [] {
        Loaded r;
        QString dir = qEnvironmentVariable("VELMORA_LED_FONT_DIR");
        if (dir.isEmpty()) dir = QStringLiteral("/usr/share/fonts/truetype/dseg");
        r.seven = load(dir, QStringLiteral("DSEG7Classic-Bold.ttf"));
        r.fourteen = load(dir, QStringLiteral("DSEG14Classic-Bold.ttf"));
        // Taken before the fallbacks below, which make the name non-empty even when no font was
        // loaded.
        r.available = !r.seven.isEmpty();
        if (r.seven.isEmpty()) r.seven = QStringLiteral("monospace");
        if (r.fourteen.isEmpty()) r.fourteen = r.available ? r.seven : QStringLiteral("monospace");
        return r;
    }();
    return l;
}
} // namespace

QString LedFonts::SevenSegmentFamily() { return fonts().seven; }
QString LedFonts::FourteenSegmentFamily() { return fonts().fourteen; }
bool LedFonts::Available() { return fonts().available; }
