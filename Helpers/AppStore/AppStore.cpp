/*
 * Turns an app id into a store web address and hands that address to the platform launcher. The
 * package family name is fixed per app, while the page address comes from configuration and is
 * read again on each call, so a changed setting takes effect without a restart. Failures end in a
 * log line.
 */
#include "Helpers/AppStore/AppStore.h"

#include "Platform/Launcher.h"
#include "Platform/LocalSettings.h"
#include "Platform/Log.h"


namespace Helpers::AppStore {

QString PackageFamilyName(PublishedApp app)
{
    switch (app) {
    case PublishedApp::Velmora: return QStringLiteral("BrennickSoftware.Velmora_q4xk27p1z8wdn");
    case PublishedApp::Sundrift: return QStringLiteral("BrennickSoftware.Sundrift_q4xk27p1z8wdn");
    case PublishedApp::Lexorb: return QStringLiteral("BrennickSoftware.Lexorb_q4xk27p1z8wdn");
    case PublishedApp::Tessaryn: return QStringLiteral("BrennickStudio.Tessaryn_7mvd3c9hx2ka1");
    }
    return {};
}

QUrl StorePageUrl(PublishedApp app)
{
    QString base = qEnvironmentVariable("VELMORA_STORE_URL").trimmed();
    if (base.isEmpty()) {
        try {
            // A setting stored as another type than String is ignored, and an exception while
            // reading is logged and then treated like a missing setting.
            if (auto v = Platform::LocalSettings::Current().Lookup(QStringLiteral("StorePageUrl"));
                v && v->GetType() == Platform::PropertyValue::Type::String)
                base = v->GetString().trimmed();
        } catch (const std::exception& e) {
            qCWarning(Platform::Log::Store(), "reading the store page address failed: %s", e.what());
        }
    }
    if (base.isEmpty()) return {};
    const QString pfn = PackageFamilyName(app);
    QUrl url;
    // A base with the placeholder gets the name in place; otherwise the pair is appended, so a
    // query of "hl=en" becomes "hl=en&PFN=<name>" and an existing query survives.
    if (base.contains(QLatin1String("{PFN}"))) {
        url = QUrl(base.replace(QLatin1String("{PFN}"), QString::fromLatin1(QUrl::toPercentEncoding(pfn))), QUrl::StrictMode);
    } else {
        url = QUrl(base, QUrl::StrictMode);
        const QString pair = QStringLiteral("PFN=") + QString::fromLatin1(QUrl::toPercentEncoding(pfn));
        url.setQuery(url.query().isEmpty() ? pair : url.query() + u'&' + pair);
    }
    return Platform::Launcher::IsWebAddress(url) ? url : QUrl();
}

QCoro::Task<> GoToAppInAppStore(PublishedApp app)
{
    const QUrl url = StorePageUrl(app);
    if (url.isEmpty()) {
        qCInfo(Platform::Log::Shell(), "no store page is configured (VELMORA_STORE_URL or the setting StorePageUrl): nothing opened");
        co_return;
    }
    // Nothing here is awaited, so the launch has already been attempted when the call returns.
    if (!Platform::Launcher::LaunchUri(url))
        qCWarning(Platform::Log::Shell(), "the store page could not be opened: %s", qPrintable(url.toString()));
    co_return;
}

} // namespace Helpers::AppStore
