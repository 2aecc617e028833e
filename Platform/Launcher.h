#pragma once
#include <QString>
#include <QUrl>

namespace Platform {

// Opens web pages in the user's browser. Only http and https addresses are opened;
// anything else (other schemes, relative or malformed addresses) is refused and answers false.
class Launcher {
public:
    static bool LaunchUri(const QUrl& uri);
    static bool LaunchUri(const QString& uri) { return LaunchUri(QUrl(uri, QUrl::StrictMode)); }
    static bool IsWebAddress(const QUrl& uri);
};

} // namespace Platform
