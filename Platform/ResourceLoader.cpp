/*
 * Fills one map of texts from JSON files, where a later insert replaces an earlier one. The order
 * of loading therefore decides which text wins, and lookups need no fallback logic.
 */
#include "Platform/ResourceLoader.h"
#include "Platform/AppData.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace Platform {

ResourceLoader& ResourceLoader::GetForCurrentView()
{
    static ResourceLoader loader;
    return loader;
}

ResourceLoader::ResourceLoader() { Reload(); }

void ResourceLoader::Reload()
{
    m_texts.clear();
    const QString base = AppData::AssetsFolder() + QStringLiteral("/Strings/");
    loadFolder(base + QStringLiteral("en-US"));
    // The name can leave out a default territory: German for Germany gives "de", so the folder
    // must be named that way.
    const QString lang = QLocale().bcp47Name();
    if (!lang.isEmpty() && lang != QLatin1String("en-US") && lang != QLatin1String("en"))
        loadFolder(base + lang);
}

void ResourceLoader::loadFolder(const QString& folder)
{
    QDir dir(folder);
    QStringList files = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    // Going first, Resources.json loses to the other files on a shared key.
    if (files.removeAll(QStringLiteral("Resources.json")) > 0) files.prepend(QStringLiteral("Resources.json"));
    for (const QString& f : files) {
        QFile file(dir.filePath(f));
        if (!file.open(QIODevice::ReadOnly)) continue;
        // Malformed JSON gives an empty object and adds nothing.
        const QJsonObject obj = QJsonDocument::fromJson(file.readAll()).object();
        for (auto it = obj.begin(); it != obj.end(); ++it) m_texts.insert(it.key(), it.value().toString());
    }
}

QString ResourceLoader::GetString(const QString& key) const { return m_texts.value(key); }

} // namespace Platform
