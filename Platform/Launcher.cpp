/*
 * Hands a URL to the desktop only when it has a host and an http or https scheme; true means the
 * desktop took the request.
 */
#include "Platform/Launcher.h"

#include <QDesktopServices>

namespace Platform {

bool Launcher::IsWebAddress(const QUrl& uri)
{
    if (!uri.isValid() || uri.isRelative() || uri.host().isEmpty()) return false;
    const QString scheme = uri.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool Launcher::LaunchUri(const QUrl& uri)
{
    if (!IsWebAddress(uri)) return false;
    return QDesktopServices::openUrl(uri);
}

} // namespace Platform
