/*
 * Answers from the test override when one is set, else from Qt's reachability backend, which is
 * loaded on the first real query and shared by later ones.
 */
#include "Platform/NetworkInformation.h"

#include "Platform/Log.h"

#include <QNetworkInformation>

namespace Platform {
namespace {
std::optional<bool>& overridden()
{
    static std::optional<bool> value;
    return value;
}
} // namespace

bool NetworkInformation::IsNetworkAvailable()
{
    if (overridden()) return *overridden();
    // A static initialiser runs once, so a failed load is neither tried again nor logged again.
    static const bool loaded = [] {
        const bool ok = QNetworkInformation::loadDefaultBackend()
            || QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
        if (!ok) qCInfo(Log::Net(), "no network information backend: the network counts as available");
        return ok;
    }();
    QNetworkInformation* info = loaded ? QNetworkInformation::instance() : nullptr;
    if (!info) return true;
    // Unknown is a separate state from Disconnected, so it gives true.
    return info->reachability() != QNetworkInformation::Reachability::Disconnected;
}

void NetworkInformation::SetForTesting(std::optional<bool> available) { overridden() = available; }

} // namespace Platform
