/*
 * Fetches web resources with GET and turns a reply into a status, a body and a content type, or
 * into an HttpError. GetText and GetBytes are thin layers over Get, which checks the address,
 * builds the request, collects the body under a byte cap while it waits, and then separates HTTP
 * answers from failed transfers. Requests made on one thread share that thread's network manager,
 * and with it its connections and strict-transport state.
 */
#include "Platform/HttpClient.h"

#include "Platform/AppInfo.h"
#include "Platform/Log.h"

#include <QCoroSignal>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>
#include <memory>

namespace Platform {
namespace {

QNetworkAccessManager& manager()
{
    // One manager per thread: QNetworkAccessManager belongs to the thread it was made on.
    thread_local std::unique_ptr<QNetworkAccessManager> nam;
    if (!nam) {
        nam = std::make_unique<QNetworkAccessManager>();
        nam->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        nam->setStrictTransportSecurityEnabled(true);
    }
    return *nam;
}

// Ends a reply whose owner goes away early, such as when the waiting coroutine is destroyed.
// Deletion is deferred because the coroutine can resume inside the reply's own finished signal,
// where a direct delete would destroy the object still emitting it.
struct ReplyDeleter {
    void operator()(QNetworkReply* r) const
    {
        if (!r) return;
        if (r->isRunning()) r->abort();
        r->deleteLater();
    }
};

} // namespace

QString HttpResponse::Text() const
{
    QByteArray charset = "UTF-8";
    // The search runs on a lower-cased copy of the same length, so the position fits the original.
    // For text/html; Charset="ISO-8859-1"; x it is 11, the value starts at 19, and cutting at the
    // semicolon and then the quotes leaves ISO-8859-1.
    const int at = ContentType.toLower().indexOf("charset=");
    if (at >= 0) {
        QByteArray name = ContentType.mid(at + 8).trimmed();
        const int end = name.indexOf(';');
        if (end >= 0) name = name.left(end);
        name = name.trimmed();
        if (name.startsWith('"') && name.endsWith('"') && name.size() >= 2) name = name.mid(1, name.size() - 2);
        if (!name.isEmpty()) charset = name;
    }
    QStringDecoder decoder(charset.constData());
    // A charset name Qt has no decoder for falls back to UTF-8 instead of failing.
    if (!decoder.isValid()) decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder.decode(Body);
}

QString HttpClient::Loggable(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

bool HttpClient::IsSecureAddress(const QUrl& url)
{
    if (!url.isValid() || url.isRelative() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https") return true;
    if (scheme != u"http") return false;
    const QString host = url.host();
    // No name is resolved here: only a literal loopback address passes the second test, so any
    // other host name that leads to this machine is refused over http.
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}

QByteArray HttpClient::DefaultUserAgent()
{
    return QByteArray("Velmora/") + AppInfo::Version().toUtf8();
}

// The parameters are taken by value so that they live in the coroutine frame across the wait. An
// exception thrown inside reaches the caller when the task is awaited.
QCoro::Task<HttpResponse> HttpClient::Get(QUrl url, HttpOptions options)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.isRelative() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        throw HttpError("not an http or https address: " + Loggable(url).toStdString());

    QNetworkRequest request(url);
    // This limits silence, not total time: the timer restarts when bytes move, so a slow but
    // steady download may run longer than Timeout.
    request.setTransferTimeout(static_cast<int>(options.Timeout.count()));
    request.setMaximumRedirectsAllowed(5);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      options.UserAgent.isEmpty() ? DefaultUserAgent() : options.UserAgent);
    // setRawHeader replaces an earlier value, so a User-Agent given here wins over the one above,
    // and BypassCache below wins over a caller's Cache-Control.
    for (const auto& [name, value] : options.Headers) request.setRawHeader(name, value);
    if (options.BypassCache) {
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setRawHeader("Cache-Control", "no-cache");
    }

    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(manager().get(request));
    QPointer<QNetworkReply> guard(reply.get());
    // Shared because locals die in reverse order: these two go before reply, whose deleter may
    // call abort() and run the handlers once more. The copies captured by the handlers keep the
    // data alive.
    auto body = std::make_shared<QByteArray>();
    auto oversize = std::make_shared<bool>(false);
    const qint64 cap = options.MaxBytes;
    QNetworkReply* raw = reply.get();
    // Refuses by the announced length before the body is read. A reply that announces none, or too
    // little, is caught by the count in readyRead.
    QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, [raw, cap, oversize] {
        const QVariant length = raw->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > cap) {
            *oversize = true;
            raw->abort();
        }
    });
    QObject::connect(raw, &QNetworkReply::readyRead, raw, [raw, cap, body, oversize] {
        if (*oversize) return;
        body->append(raw->readAll());
        if (body->size() > cap) {
            *oversize = true;
            body->clear();
            raw->abort();
        }
    });

    // A reply that has already finished will not emit the signal again, so waiting for it would
    // never end.
    if (!raw->isFinished()) co_await qCoro(raw, &QNetworkReply::finished);
    if (!guard) throw HttpError("request was cancelled: " + Loggable(url).toStdString());

    // Tested before the error code, because abort() leaves OperationCanceledError, which would
    // otherwise be reported as an ordinary failed request.
    if (*oversize) {
        qCWarning(Log::Net(), "reply over %lld bytes refused: %s", static_cast<long long>(cap), qPrintable(Loggable(url)));
        throw HttpError("reply too large: " + Loggable(url).toStdString());
    }
    // Takes the bytes that arrived after the last readyRead; they have not been counted yet, so
    // the cap is checked again. A body of exactly cap bytes is accepted.
    body->append(raw->readAll());
    if (body->size() > cap) throw HttpError("reply too large: " + Loggable(url).toStdString());

    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const auto error = raw->error();
    // An HTTP error status (400 and up) is an answer: Qt names it with an error of its own.
    // Every other error fails the request: one below HTTP, and one of the content (a body that
    // could not be decoded, a decompression stopped as a bomb) under a success status.
    const bool statusAnswer = status.isValid() && status.toInt() >= 400;
    const bool redirectError = error == QNetworkReply::TooManyRedirectsError || error == QNetworkReply::InsecureRedirectError;
    // The range covers connection and proxy errors (1 to 199), which fail the request even when a
    // status of 400 or more came first. A plain 404 is reported as ContentNotFoundError, outside
    // the range, and goes on as a response.
    if ((error != QNetworkReply::NoError && !statusAnswer) || redirectError || error == QNetworkReply::OperationCanceledError
        || error == QNetworkReply::TimeoutError
        || (error >= QNetworkReply::ConnectionRefusedError && error <= QNetworkReply::UnknownProxyError)) {
        qCWarning(Log::Net(), "GET %s failed: %s", qPrintable(Loggable(url)), qPrintable(raw->errorString().replace(url.toString(), Loggable(url))));
        throw HttpError("GET " + Loggable(url).toStdString() + " failed: " + std::to_string(static_cast<int>(error)));
    }

    HttpResponse response;
    response.Status = status.toInt();
    response.Body = std::move(*body);
    response.ContentType = raw->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    response.FinalUrl = raw->url();
    co_return response;
}

QCoro::Task<std::optional<QString>> HttpClient::GetText(QUrl url, HttpOptions options)
{
    HttpResponse r = co_await Get(std::move(url), std::move(options));
    if (!r.IsSuccess()) co_return std::nullopt;
    co_return r.Text();
}

QCoro::Task<std::optional<QByteArray>> HttpClient::GetBytes(QUrl url, HttpOptions options)
{
    HttpResponse r = co_await Get(std::move(url), std::move(options));
    // A 2xx reply without a body gives an empty array, so nullopt tells the caller about the
    // status and not about the length.
    if (!r.IsSuccess()) co_return std::nullopt;
    co_return r.Body;
}

} // namespace Platform
