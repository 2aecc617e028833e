#pragma once
#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <optional>

// One HTTP GET each, over Platform::HttpClient (http/https only, TLS verified, one-minute
// transfer time-out, replies capped at 1 MiB). A non-2xx status answers nullopt; a bad address,
// a connection, name or TLS failure, a time-out or an oversized reply throws Platform::HttpError.
namespace Helpers {

class WebHttpClientOps {
public:
    // A web-service reply as text (decoded by the reply's charset, UTF-8 when it names none).
    static QCoro::Task<std::optional<QString>> GetDataOverSSLConnection(QString url);
    static QCoro::Task<std::optional<QString>> GetDataOverNormalConnection(QString url);
};

class HttpClientOps {
public:
    // A resource (an image) as bytes.
    static QCoro::Task<std::optional<QByteArray>> DownloadImageFromUrlAsync(QString url);
};

} // namespace Helpers
