/*
 * Works out the data root, the folders under it and the installed folder from overrides,
 * environment variables and defaults, and maps application URIs to absolute paths below those
 * folders. Paths are computed afresh on each call, so a changed override applies at once; only the
 * creation of a folder is remembered. A URI's prefix selects the base folder, and the rest is then
 * walked one segment at a time and checked against that base at the end.
 */
#include "Platform/AppData.h"
#include "Platform/LocalSettings.h"
#include "VelmoraConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QStandardPaths>

namespace Platform {

namespace {
// Empty means no override is set.
QString& rootOverride()
{
    static QString s;
    return s;
}

// A relative path is taken against the current directory, and ".." is folded in the text alone:
// "/a/b/../c" becomes "/a/c".
QString cleanAbsolute(const QString& p) { return QDir::cleanPath(QDir(p).absolutePath()); }

// Creates a folder the first time this process names it (again after the data root changed).
void createOnce(QString& created, const QString& folder)
{
    // One mutex guards the separate "created" strings of both callers.
    static QMutex m;
    QMutexLocker lock(&m);
    if (created == folder) return;
    QDir().mkpath(folder);
    created = folder;
}

bool isUnder(const QString& path, const QString& folder)
{
    const QString f = cleanAbsolute(folder);
    const QString p = QDir::cleanPath(path);
    // The added "/" keeps siblings out: "/d/LocalState2" is not under "/d/LocalState".
    return p == f || p.startsWith(f + QLatin1Char('/'));
}

// Resolves relative segments under base, matching each existing entry case-insensitively.
std::optional<QString> resolveUnder(const QString& base, const QString& relative)
{
    // Both kinds of slash separate and empty parts vanish, so "Assets//a\b.png" gives "Assets",
    // "a", "b.png".
    const QStringList segments = relative.split(QRegularExpression(QStringLiteral("[/\\\\]")), Qt::SkipEmptyParts);
    if (segments.isEmpty()) return std::nullopt;
    QString current = cleanAbsolute(base);
    for (const QString& seg : segments) {
        if (!IsSafeFileName(seg)) return std::nullopt;
        QString next = current + QLatin1Char('/') + seg;
        // An exact match wins, and the folder is listed only without one. If no entry matches
        // either, the segment stays as written, so the result may name a file that does not exist
        // yet.
        if (!QFileInfo::exists(next)) {
            const QDir dir(current);
            const QStringList entries = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
            for (const QString& e : entries) {
                if (e.compare(seg, Qt::CaseInsensitive) == 0) {
                    next = current + QLatin1Char('/') + e;
                    break;
                }
            }
        }
        current = next;
    }
    if (!isUnder(current, base)) return std::nullopt;
    return current;
}
} // namespace

bool IsSafeFileName(const QString& name)
{
    // "." and ".." only as whole names: "Wake up... now.mp3" is a plain name.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    for (const QChar c : name) {
        // Control characters: C0, DEL and C1 (U+0080 to U+009F).
        const char16_t u = c.unicode();
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || u < 0x20 || (u >= 0x7f && u <= 0x9f)) return false;
    }
    return true;
}

QString AppData::RootFolder()
{
    // An empty variable counts as unset. VELMORA_DATA_DIR is the root itself, while the XDG folder
    // gets "/velmora" appended.
    QString root = rootOverride();
    if (root.isEmpty()) root = qEnvironmentVariable("VELMORA_DATA_DIR");
    if (root.isEmpty()) {
        QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
        if (xdg.isEmpty()) xdg = QDir::homePath() + QStringLiteral("/.local/share");
        root = xdg + QStringLiteral("/velmora");
    }
    root = cleanAbsolute(root);
    static QString created;
    createOnce(created, root);
    return root;
}

QString AppData::LocalFolder()
{
    const QString local = RootFolder() + QStringLiteral("/LocalState");
    static QString created;
    createOnce(created, local);
    return local;
}

QString AppData::InstalledFolder()
{
    // The variable names the assets folder itself: "/opt/v/Assets" yields "/opt/v", to which
    // AssetsFolder() adds "/Assets" again.
    const QString env = qEnvironmentVariable("VELMORA_ASSETS_DIR");
    if (!env.isEmpty()) return cleanAbsolute(env + QStringLiteral("/.."));
    // Installed: PREFIX/bin/velmora -> PREFIX/share/velmora. The build tree has the same shape
    // (build/share/velmora/Assets links to the sources), so no build path is compiled in.
    const QString program = QCoreApplication::instance() ? QCoreApplication::applicationFilePath()
                                                         : QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    // "/usr/bin/velmora" leads to "/usr/share/velmora".
    return cleanAbsolute(QFileInfo(program).absolutePath() + QStringLiteral("/../share/velmora"));
}

void AppData::SetRootFolderForTesting(const QString& path)
{
    // An empty path removes the override, so the environment decides again.
    rootOverride() = path;
    LocalSettings::CloseForTesting();
}

std::optional<QString> AppUri::ToLocalPath(const QString& uri)
{
    static const QString appx = QStringLiteral("ms-appx:///");
    static const QString appdata = QStringLiteral("ms-appdata:///local/");
    if (uri.startsWith(appx, Qt::CaseInsensitive))
        return resolveUnder(AppData::InstalledFolder(), uri.mid(appx.size()));
    if (uri.startsWith(appdata, Qt::CaseInsensitive))
        return resolveUnder(AppData::LocalFolder(), uri.mid(appdata.size()));
    return std::nullopt;
}

QUrl AppUri::ToViewUrl(const QUrl& uri)
{
    const auto path = ToLocalPath(uri.toString());
    // ToLocalPath also answers for files that do not exist, hence the separate check.
    if (!path || !QFileInfo::exists(*path)) return {};
    return QUrl::fromLocalFile(*path);
}

} // namespace Platform
