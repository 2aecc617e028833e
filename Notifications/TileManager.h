#pragma once
#include <QDomDocument>
#include <QString>
#include <QCoro/QCoroTask>

namespace Notifications {

// Tile, badge and secondary-tile operations of the application.
class TileManager {
public:
    // The live tile: {0} the time text, {1} the date text.
    static QString GetCenteredTitleSubTitleTileTemplate();
    static QDomDocument BuildBadge(const QString& badgeValue);
    static void SendLockScreenBadgeNotification(const QString& badgeValue);
    static QCoro::Task<bool> CreateSecondaryTile(const QString& tileId, const QString& displayName, const QString& arguments);
};

} // namespace Notifications
