#pragma once
#include <QHash>
#include <QString>

namespace Platform {

// User-visible texts by key ("Msg…", "Lbl…", "Btn…"), read from
// Assets/Strings/<language>/*.json (Resources.json first; each file maps key -> text).
// Falls back to en-US for keys the language lacks; an unknown key gives the empty text.
class ResourceLoader {
public:
    static ResourceLoader& GetForCurrentView();
    QString GetString(const QString& key) const;
    bool Contains(const QString& key) const { return m_texts.contains(key); }
    void Reload();

private:
    ResourceLoader();
    void loadFolder(const QString& folder);
    QHash<QString, QString> m_texts;
};

} // namespace Platform
