/*
 * Declares a tray item whose properties, slots and signal QtDBus exports, with the two structures
 * its tooltip travels in. Most properties are constants; the title and the tooltip follow the
 * strings that SetToolTip stores. The metatype declarations and stream operators at the end let
 * QtDBus carry the structures.
 */
#pragma once
#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>

namespace Agent {

struct SniPixmap {
    int Width = 0, Height = 0;
    QByteArray Data;
};
// The fields stand in the order the protocol sends them. With Pixmaps empty, the icon is given by
// IconName alone.
struct SniToolTip {
    QString IconName;
    QList<SniPixmap> Pixmaps;
    QString Title;
    QString Text;
};

// A tray item whose tooltip shows the live tile's texts (org.kde.StatusNotifierItem).
class StatusNotifierItem : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ Category)
    Q_PROPERTY(QString Id READ Id)
    Q_PROPERTY(QString Title READ Title)
    Q_PROPERTY(QString Status READ Status)
    Q_PROPERTY(QString IconName READ IconName)
    Q_PROPERTY(Agent::SniToolTip ToolTip READ ToolTip)
    Q_PROPERTY(bool ItemIsMenu READ ItemIsMenu)
public:
    explicit StatusNotifierItem(QObject* parent = nullptr);
    // Exports the item and registers it with a watcher when one runs (asynchronously).
    void Publish();
    // Emits NewToolTip only when a text differs from the stored one, so repeating the same texts
    // costs no bus traffic.
    void SetToolTip(const QString& title, const QString& text);

    QString Category() const { return QStringLiteral("ApplicationStatus"); }
    QString Id() const { return QStringLiteral("velmora"); }
    QString Title() const { return m_title; }
    QString Status() const { return QStringLiteral("Passive"); }
    QString IconName() const { return QStringLiteral("org.velmora.Velmora"); }
    SniToolTip ToolTip() const;
    bool ItemIsMenu() const { return false; }

public slots:
    // Publish exports only scriptable slots and signals; without the mark a host could not call
    // this.
    Q_SCRIPTABLE void Activate(int x, int y);
    Q_SCRIPTABLE void SecondaryActivate(int x, int y);

signals:
    Q_SCRIPTABLE void NewToolTip();

private:
    QString m_title, m_text;
};

} // namespace Agent

// The macro has to stand outside the namespace, with the full type name.
Q_DECLARE_METATYPE(Agent::SniPixmap)
Q_DECLARE_METATYPE(Agent::SniToolTip)
QDBusArgument& operator<<(QDBusArgument& a, const Agent::SniPixmap& p);
const QDBusArgument& operator>>(const QDBusArgument& a, Agent::SniPixmap& p);
QDBusArgument& operator<<(QDBusArgument& a, const Agent::SniToolTip& t);
const QDBusArgument& operator>>(const QDBusArgument& a, Agent::SniToolTip& t);
