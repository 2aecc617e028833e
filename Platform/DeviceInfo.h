#pragma once
#include <QString>

namespace Platform {

// The device family: "Linux.Mobile" on phones and tablets, else "Linux.Desktop".
// VELMORA_DEVICE_FAMILY=mobile|desktop decides; without it a touch-first session
// (XDG_CURRENT_DESKTOP naming Phosh, Plasma Mobile or Lomiri) counts as mobile.
class DeviceInfo {
public:
    static QString DeviceFamily();
    static bool IsMobile() { return DeviceFamily() == MobileFamily(); }
    static QString MobileFamily() { return QStringLiteral("Linux.Mobile"); }
    static QString DesktopFamily() { return QStringLiteral("Linux.Desktop"); }
};

} // namespace Platform
