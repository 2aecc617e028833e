#pragma once
#include "Platform/TileUpdater.h"

#include <QDomDocument>
#include <QString>
#include <QCoro/QCoroTask>

namespace Notifications {

// Tile, badge and secondary-tile operations of the application.
class TileManager {
public:
    // The live tile: {0} the time text, {1} the date text.
    static QString GetCenteredTitleSubTitleTileTemplate();
    // The badge forms are inline: the agent, which uses the tile template only, needs no Qt Xml.
    static QDomDocument BuildBadge(const QString& badgeValue)
    {
        QDomDocument doc = Platform::BadgeUpdateManager::GetTemplateContent(Platform::BadgeTemplateType::BadgeNumber);
        QDomElement badge = doc.elementsByTagName(QStringLiteral("badge")).item(0).toElement();
        badge.setAttribute(QStringLiteral("value"), badgeValue);
        return doc;
    }
    static void SendLockScreenBadgeNotification(const QString& badgeValue)
    {
        Platform::BadgeUpdateManager::CreateBadgeUpdaterForApplication().Update(Platform::BadgeNotification(BuildBadge(badgeValue)));
    }
    static QCoro::Task<bool> CreateSecondaryTile(const QString& tileId, const QString& displayName, const QString& arguments);
};

} // namespace Notifications
