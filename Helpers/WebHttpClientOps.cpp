#include "Helpers/WebHttpClientOps.h"

#include "Platform/HttpClient.h"

#include <QUrl>

namespace Helpers {

// Both text fetches are the same request: certificates are always verified.
QCoro::Task<std::optional<QString>> WebHttpClientOps::GetDataOverSSLConnection(QString url)
{
    co_return co_await Platform::HttpClient::GetText(QUrl(url));
}

QCoro::Task<std::optional<QString>> WebHttpClientOps::GetDataOverNormalConnection(QString url)
{
    co_return co_await Platform::HttpClient::GetText(QUrl(url));
}

QCoro::Task<std::optional<QByteArray>> HttpClientOps::DownloadImageFromUrlAsync(QString url)
{
    co_return co_await Platform::HttpClient::GetBytes(QUrl(url));
}

} // namespace Helpers
