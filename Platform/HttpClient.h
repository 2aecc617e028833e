#pragma once
#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <chrono>
#include <optional>
#include <stdexcept>

// HTTP GET for the online features, over QNetworkAccessManager on the calling (GUI) thread.
// Only http and https; TLS certificates are verified; at most 5 redirects and never from https
// to http; the reply is capped (1 MiB unless told otherwise); every request has a transfer
// time-out. A URL is logged without its query, so no access key reaches the log.
namespace Platform {

// A request that could not be made or completed: a bad or non-http(s) address, a connection,
// name or TLS failure, a time-out, too many redirects, or a reply over the size cap.
class HttpError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct HttpOptions {
    std::chrono::milliseconds Timeout{std::chrono::minutes(1)};
    qint64 MaxBytes = 1024 * 1024;
    QByteArray UserAgent;                              // empty: the app's own
    QList<QPair<QByteArray, QByteArray>> Headers;
    bool BypassCache = false;
};

struct HttpResponse {
    int Status = 0;                 // HTTP status code
    QByteArray Body;
    QByteArray ContentType;
    QUrl FinalUrl;                  // after redirects
    bool IsSuccess() const { return Status >= 200 && Status <= 299; }
    // The body as text, decoded by the charset of Content-Type (UTF-8 when none is named).
    QString Text() const;
};

class HttpClient {
public:
    // Any HTTP status is answered; HttpError for everything else.
    static QCoro::Task<HttpResponse> Get(QUrl url, HttpOptions options = {});
    // The body as text on a 2xx status, nullopt on any other status; HttpError as Get.
    static QCoro::Task<std::optional<QString>> GetText(QUrl url, HttpOptions options = {});
    // The body as bytes on a 2xx status, nullopt on any other status; HttpError as Get.
    static QCoro::Task<std::optional<QByteArray>> GetBytes(QUrl url, HttpOptions options = {});

    // Whether a secret may travel to the address: https, or plain http to this machine only
    // ("localhost" or a loopback address).
    static bool IsSecureAddress(const QUrl& url);
    // The address as it may be logged: scheme, host, port and path; no query, fragment or user.
    static QString Loggable(const QUrl& url);
    // The User-Agent sent when the options name none ("Velmora/<version>").
    static QByteArray DefaultUserAgent();
};
} // namespace Platform
