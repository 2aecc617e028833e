#pragma once
#include <QString>
#include <QUrl>
#include <optional>

namespace Platform {

// Where the application keeps its data and finds its installed assets.
//   data root:   $VELMORA_DATA_DIR, else $XDG_DATA_HOME/velmora (~/.local/share/velmora)
//   local folder: <data root>/LocalState
//   installed folder: the folder holding "Assets" ($VELMORA_ASSETS_DIR's parent, the install
//   prefix's share/velmora, or the source tree when run from a build)
class AppData {
public:
    static QString RootFolder();
    static QString LocalFolder();          // created on first use
    static QString InstalledFolder();
    static QString AssetsFolder() { return InstalledFolder() + QStringLiteral("/Assets"); }
    static QString SettingsDatabasePath() { return RootFolder() + QStringLiteral("/settings.sqlite"); }

    // Tests point the data root elsewhere; the settings connection is reopened on next use.
    static void SetRootFolderForTesting(const QString& path);
};

// Application URIs: "ms-appx:///<path>" names an installed file, "ms-appdata:///local/<path>" a file
// under the local folder. Anything else is refused (nullopt), as are paths that leave their folder.
// Each folder segment matches an existing folder case-insensitively ("Alarms" / "alarms").
class AppUri {
public:
    static std::optional<QString> ToLocalPath(const QString& uri);
    // The file an application URI names, as a URL a view can load; empty when it names no
    // existing file.
    static QUrl ToViewUrl(const QUrl& uri);
    static QString LocalDataUri(const QString& relativePath) { return QStringLiteral("ms-appdata:///local/") + relativePath; }
    static QString InstalledUri(const QString& relativePath) { return QStringLiteral("ms-appx:///") + relativePath; }
};

// A file or folder name that came from outside: not empty, not "." or "..", no separators, NUL or
// other control characters. Dots inside a name ("a..b.mp3") are fine.
bool IsSafeFileName(const QString& name);

} // namespace Platform
