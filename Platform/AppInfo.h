#pragma once
#include "VelmoraConfig.h"
#include <QString>

namespace Platform {
struct AppInfo {
    static QString Version() { return QStringLiteral(VELMORA_VERSION); }
    static QString Name() { return QStringLiteral("Velmora"); }
};
} // namespace Platform
