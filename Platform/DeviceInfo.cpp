/*
 * Derives the family from environment variables, read afresh on every call.
 */
#include "Platform/DeviceInfo.h"

#include <QtGlobal>

namespace Platform {

QString DeviceInfo::DeviceFamily()
{
    const QString forced = qEnvironmentVariable("VELMORA_DEVICE_FAMILY").trimmed().toLower();
    if (forced == QLatin1String("mobile") || forced == QLatin1String("linux.mobile") || forced == QLatin1String("phone"))
        return MobileFamily();
    // Any other non-empty value, even a misspelt one, means desktop and keeps the session's
    // desktop name from being consulted.
    if (!forced.isEmpty()) return DesktopFamily();
    const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP").toLower();
    for (const char* shell : {"phosh", "plasma-mobile", "plasmamobile", "lomiri"}) {
        if (desktop.contains(QLatin1String(shell))) return MobileFamily();
    }
    return DesktopFamily();
}

} // namespace Platform
