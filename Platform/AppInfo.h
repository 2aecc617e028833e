#pragma once
#include "VelmoraConfig.h"
#include <QString>

namespace Platform {
struct AppInfo {
    static QString Version() { return QStringLiteral(VELMORA_VERSION); }
    static QString Name() { return QStringLiteral("Velmora"); }
    // The desktop entry's name without ".desktop" (also the Wayland app id) and the themed icon's name.
    static QString DesktopId() { return QStringLiteral("org.velmora.Velmora"); }
    static QString IconName() { return QStringLiteral("org.velmora.Velmora"); }
};
} // namespace Platform
