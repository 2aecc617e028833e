#pragma once
#include <QCoroTask>
#include <QString>
#include <QUrl>

namespace Helpers::AppStore {

enum class PublishedApp : qint32 { Velmora = 0, Sundrift = 1, Lexorb = 2, Tessaryn = 3 };

// The package family name of an app ("" for a value outside the list).
QString PackageFamilyName(PublishedApp app);

// The store page of an app: the configured address ($VELMORA_STORE_URL, else the setting
// "StorePageUrl") with "{PFN}" replaced by the app's package family name (or "PFN=<name>"
// added to its query). Empty when no http/https address is configured.
QUrl StorePageUrl(PublishedApp app);

// Opens the app's store page in the browser; with no page configured it does nothing and logs so.
QCoro::Task<> GoToAppInAppStore(PublishedApp app);

} // namespace Helpers::AppStore
