/*
 * Supplies the live-tile layout as constant text with placeholders, and creates secondary tiles on
 * request. The layout is only a pattern: its user must put escaped texts in place of {0} and {1}
 * before it is shown.
 */
#include "Notifications/TileManager.h"
#include "Platform/TileUpdater.h"

namespace Notifications {

QString TileManager::GetCenteredTitleSubTitleTileTemplate()
{
    // {0} occurs four times and {1} three times, since the small tile has no second line; filling
    // must therefore replace every occurrence.
    return QStringLiteral(
        "<tile>"
        "<visual>"
        "<binding template='TileSmall' hint-textStacking='center' branding='none'>"
        "<text hint-style='caption'>{0}</text>"
        "</binding>"
        "<binding template='TileMedium' hint-textStacking='center' branding='logo'>"
        "<text hint-style='titleNumeral'>{0}</text>"
        "<text hint-style='body' hint-wrap='true'>{1}</text>"
        "</binding>"
        "<binding template='TileWide' hint-textStacking='center' branding='nameAndLogo'>"
        "<text hint-style='subheaderNumeral'>{0}</text>"
        "<text hint-style='subtitle' hint-wrap='true'>{1}</text>"
        "</binding>"
        "<binding template='TileLarge' hint-textStacking='center' branding='nameAndLogo'>"
        "<text hint-style='headerNumeral'>{0}</text>"
        "<text hint-style='subheaderSubtle' hint-wrap='true'>{1}</text>"
        "</binding>"
        "</visual>"
        "</tile>");
}

QCoro::Task<bool> TileManager::CreateSecondaryTile(const QString& tileId, const QString& displayName, const QString& arguments)
{
    // An existing tile is left as it is, so a false result can mean either that it was already
    // there or that the creation request returned false.
    if (Platform::SecondaryTile::Exists(tileId)) co_return false;
    Platform::SecondaryTile tile(tileId, displayName, arguments);
    co_return tile.RequestCreate();
}

} // namespace Notifications
