#pragma once
#include <QDateTime>
#include <QDomDocument>
#include <QList>
#include <QString>

namespace Platform {

// A tile shown at once, optionally expiring.
class TileNotification {
public:
    explicit TileNotification(const QDomDocument& content) : m_xml(content.toString(-1)) {}
    explicit TileNotification(const QString& contentXml) : m_xml(contentXml) {}
    QString ContentXml() const { return m_xml; }
    QDateTime ExpirationTime() const { return m_expires; }
    void SetExpirationTime(const QDateTime& t) { m_expires = t; }
private:
    QString m_xml;
    QDateTime m_expires;
};

// A tile delivered at a local date and time, optionally expiring.
class ScheduledTileNotification {
public:
    ScheduledTileNotification(const QDomDocument& content, const QDateTime& deliveryTime)
        : m_xml(content.toString(-1)), m_delivery(deliveryTime) {}
    ScheduledTileNotification(const QString& xml, const QDateTime& deliveryTime, const QDateTime& expires, qint64 rowId)
        : m_xml(xml), m_delivery(deliveryTime), m_expires(expires), m_rowId(rowId) {}
    QString ContentXml() const { return m_xml; }
    QDateTime DeliveryTime() const { return m_delivery; }
    QDateTime ExpirationTime() const { return m_expires; }
    void SetExpirationTime(const QDateTime& t) { m_expires = t; }
    qint64 RowId() const { return m_rowId; }
private:
    QString m_xml;
    QDateTime m_delivery;
    QDateTime m_expires;
    qint64 m_rowId = 0;
};

// The application's tile and its schedule, kept in the shared database; the agent presents it.
class TileUpdater {
public:
    void Update(const TileNotification& tile);
    void AddToSchedule(const ScheduledTileNotification& tile);
    QList<ScheduledTileNotification> GetScheduledTileNotifications() const;
    void RemoveFromSchedule(const ScheduledTileNotification& tile);
    // Removes the current tile and the whole schedule.
    void Clear();
};

class TileUpdateManager {
public:
    static TileUpdater CreateTileUpdaterForApplication() { return TileUpdater(); }
};

// The tile the agent shows now.
struct CurrentTile {
    QString Xml;         // empty: no tile
    QDateTime Shown;
    QDateTime Expires;   // invalid: never
};

// The agent's side: makes the latest delivered scheduled tile current, pruning delivered entries.
class TilePresenterStore {
public:
    static CurrentTile Advance(const QDateTime& now);
    static QDateTime NextDue();
};

// Badges: the number template and the application's badge.
class BadgeNotification {
public:
    explicit BadgeNotification(const QDomDocument& content) : m_xml(content.toString(-1)) {}
    QString ContentXml() const { return m_xml; }
private:
    QString m_xml;
};

enum class BadgeTemplateType { BadgeGlyph = 0, BadgeNumber = 1 };

class BadgeUpdater {
public:
    void Update(const BadgeNotification& badge);
    void Clear();
    static QString CurrentXml();
};

class BadgeUpdateManager {
public:
    // Inline, like the other document forms: code that only passes XML texts along needs no Qt Xml.
    static QDomDocument GetTemplateContent(BadgeTemplateType)
    {
        QDomDocument d;
        QDomElement badge = d.createElement(QStringLiteral("badge"));
        badge.setAttribute(QStringLiteral("value"), QString());
        d.appendChild(badge);
        return d;
    }
    static BadgeUpdater CreateBadgeUpdaterForApplication() { return BadgeUpdater(); }
};

// Secondary tiles: recorded pins (the desktop shows the app's own tile only).
class SecondaryTile {
public:
    SecondaryTile(const QString& tileId, const QString& displayName, const QString& arguments)
        : m_id(tileId), m_name(displayName), m_args(arguments) {}
    static bool Exists(const QString& tileId);
    bool RequestCreate();
private:
    QString m_id, m_name, m_args;
};

} // namespace Platform
