#include "FBApi/FB.h"

#include "Platform/Clock.h"
#include "Platform/HttpClient.h"
#include "Platform/LocalSettings.h"
#include "Platform/Log.h"
#include "Platform/PasswordVault.h"
#include "Platform/RelativeTime.h"
#include "Platform/ServiceSettings.h"
#include "Platform/WebLoginView.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QUrlQuery>
#include <QtConcurrent/QtConcurrentRun>
#include <stdexcept>

namespace FBApi {
namespace {

using Platform::PasswordVault;

// A missing value, an empty string and one of blanks only all count as no text, so callers need a
// single test for every kind of absent token.
bool hasText(const std::optional<QString>& s)
{
    return s && !s->trimmed().isEmpty();
}

QString base(const char* key)
{
    return Platform::ServiceSettings::BaseUrl(QString::fromLatin1(key));
}

// A base address the client id, secret or token may be sent to: https (plain http only to this
// machine). Anything else throws before a request is made.
QString secureBase(const char* key)
{
    const QString address = base(key);
    if (!Platform::HttpClient::IsSecureAddress(QUrl(address + QLatin1Char('/'))))
        throw std::runtime_error(std::string("the address ") + key + " is not an https address: nothing is sent");
    return address;
}

// Needed for values placed in a query: "a+b&c" becomes "a%2Bb%26c", where a bare "&" would start a
// new parameter.
QString encoded(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// Scheme, host, port and path of an address, for comparing it with the redirect page.
bool samePage(const QUrl& a, const QUrl& b)
{
    // The arguments are not interchangeable: a is the visited address and is refused when it
    // carries a user part. The path is compared with case, and an explicit port differs from none,
    // so ":443" does not match an address without a port. Query and fragment are ignored, as they
    // carry the answer.
    return a.isValid() && b.isValid() && !a.host().isEmpty()
        && a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
        && a.port(-1) == b.port(-1)
        && a.userInfo().isEmpty()
        && a.path(QUrl::FullyEncoded) == b.path(QUrl::FullyEncoded);
}

// Accepts a number as well as a string, so a numeric id of 12345 becomes "12345". A missing
// member, null or any other type gives nullopt, which stays distinct from an empty string.
std::optional<QString> optionalText(const QJsonObject& o, const char* name)
{
    const QJsonValue v = o.value(QLatin1String(name));
    if (v.isString()) return v.toString();
    if (v.isDouble()) return QString::number(v.toDouble(), 'g', 17);
    return std::nullopt;
}

// A post's time: ISO 8601 with its offset as the service writes it, else the current locale's
// formats; answered in local time.
QDateTime parseCreatedTime(const QString& text)
{
    QString t = text.trimmed();
    QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    // Retries an offset written without a colon: for "10:00:00+0000" the sign is five characters
    // from the end, and the text is rebuilt as "10:00:00+00:00".
    if (!dt.isValid() && t.size() > 5 && (t[t.size() - 5] == QLatin1Char('+') || t[t.size() - 5] == QLatin1Char('-')))
        dt = QDateTime::fromString(t.left(t.size() - 2) + QLatin1Char(':') + t.right(2), Qt::ISODateWithMs);
    if (!dt.isValid()) dt = QLocale().toDateTime(t, QLocale::ShortFormat);
    if (!dt.isValid()) dt = QLocale().toDateTime(t, QLocale::LongFormat);
    // Text that no format fits gives an invalid date, which ToWallPosts shows as a placeholder.
    return dt.isValid() ? dt.toLocalTime() : QDateTime();
}

std::optional<Models::LongDurationToken> readLongDurationToken(const QString& text)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    // Only broken JSON or a non-object root is refused here. Absent members become an empty string
    // or zero, so the caller still has to check access_token.
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    const QJsonObject o = doc.object();
    Models::LongDurationToken token;
    token.access_token = o.value(QLatin1String("access_token")).toString();
    token.token_type = o.value(QLatin1String("token_type")).toString();
    token.expires_in = o.value(QLatin1String("expires_in")).toInt();
    return token;
}

// The replies are read on the thread pool (not written inline in a coroutine: GCC 12 mishandles
// a capturing lambda's temporaries inside co_await).
QFuture<std::optional<Models::LongDurationToken>> readTokenOnPool(const QString& text)
{
    // The text is captured by value because the task may run after the caller's reference has
    // gone.
    return QtConcurrent::run([text] { return readLongDurationToken(text); });
}

QFuture<std::optional<Models::FbResponse>> readFeedOnPool(const QByteArray& body)
{
    return QtConcurrent::run([body]() -> std::optional<Models::FbResponse> {
        // ReadFbResponse throws on a reply that is not JSON. Caught on the worker, the failure is
        // logged and reaches the waiting coroutine as nullopt.
        try {
            return FB::ReadFbResponse(body);
        } catch (const std::exception& e) {
            qCWarning(Platform::Log::Feeds(), "wall feed: %s", e.what());
            return std::nullopt;
        }
    });
}

} // namespace

bool FB::IsLoginAvailable()
{
    return Platform::WebLoginView::IsAvailable();
}

QString FB::LoginUnavailableReason()
{
    return Platform::WebLoginView::UnavailableReason();
}

// The same address is sent with the login request and later compared with each visited page, so
// both uses must keep going through this function.
QUrl FB::WebRedirectUrl()
{
    return QUrl(base("FacebookDialogBaseUrl") + QStringLiteral("/connect/login_success.html"));
}

QUrl FB::LoginAddress(const QString& fbAppId)
{
    QString path = LoginUrl;
    path.replace(QLatin1String("{0}"), fbAppId)
        .replace(QLatin1String("{1}"), WebRedirectUrl().toString())
        .replace(QLatin1String("{2}"), Scope);
    return QUrl(base("FacebookDialogBaseUrl") + path);
}

// Tells the login window what a finished navigation means. Pages other than the redirect page are
// ordinary steps of the sign-in and leave the window open.
FB::Navigation FB::ClassifyNavigation(const QUrl& address)
{
    if (!samePage(address, WebRedirectUrl())) return Navigation::Other;
    const QUrlQuery fragment(address.fragment(QUrl::FullyEncoded));
    // Only the presence of the token is tested: an empty one also closes the window and is
    // rejected later by LoginAndGetAccessToken.
    if (fragment.hasQueryItem(QStringLiteral("access_token"))) return Navigation::Token;
    const QUrlQuery query(address.query(QUrl::FullyEncoded));
    // The refusal is looked for in the query and in the fragment. An error other than
    // access_denied counts as Other, so the page stays visible.
    for (const QUrlQuery& part : {query, fragment})
        if (part.queryItemValue(QStringLiteral("error")) == QLatin1String("access_denied")) return Navigation::Denied;
    return Navigation::Other;
}

// Gives an empty string for a foreign or malformed address and nullopt only after an exception;
// the caller's hasText test treats both as no token.
std::optional<QString> FB::ParseAuthenticationResult(const QString& authResult)
{
    try {
        const QUrl address(authResult, QUrl::StrictMode);
        if (!samePage(address, WebRedirectUrl())) return QString();
        const QUrlQuery fragment(address.fragment(QUrl::FullyEncoded));
        // Fully decoded, so an encoded "a%7Cb" comes out as "a|b"; GetLongDurationToken encodes
        // the value again for its own request.
        return fragment.queryItemValue(QStringLiteral("access_token"), QUrl::FullyDecoded);
    } catch (const std::exception& e) {
        qCWarning(Platform::Log::Feeds(), "login: reading the sign-in result failed: %s", e.what());
        return std::nullopt;
    }
}

// Reports nothing itself; IsUserLoggedIn tells the outcome afterwards. A cancelled or failed
// sign-in ends in Logout, which also clears a token saved earlier.
QCoro::Task<> FB::Login(QString fbAppId, QString appSecret)
{
    const std::optional<QString> token = co_await LoginAndGetAccessToken(fbAppId, appSecret);
    if (!hasText(token)) {
        Logout();
        co_return;
    }
    if (PasswordVault::Add(TokenStorageKey, *token) != PasswordVault::Status::Ok) {
        // Never kept in the clear: without the credential locker the user stays logged out.
        qCWarning(Platform::Log::Feeds(), "login: the token could not be kept (no Secret Service); logged out");
        Logout();
    }
}

QCoro::Task<std::optional<QString>> FB::LoginAndGetAccessToken(QString fbAppId, QString appSecret)
{
    try {
        if (base("FacebookDialogBaseUrl").isEmpty() || base("FacebookGraphBaseUrl").isEmpty())
            throw std::runtime_error("the sign-in addresses are not set (FacebookDialogBaseUrl, FacebookGraphBaseUrl)");
        secureBase("FacebookDialogBaseUrl");
        secureBase("FacebookGraphBaseUrl");
        const std::optional<QString> result = co_await InitializeAndShowUI(LoginAddress(fbAppId));
        if (!hasText(result)) co_return std::nullopt;
        const std::optional<QString> shortToken = ParseAuthenticationResult(*result);
        if (!hasText(shortToken)) co_return std::nullopt;
        co_return co_await GetLongDurationToken(*shortToken, fbAppId, appSecret);
    } catch (const std::exception& e) {
        qCWarning(Platform::Log::Feeds(), "login failed: %s", e.what());
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> FB::InitializeAndShowUI(QUrl uri)
{
    std::unique_ptr<Platform::WebLoginView> view = Platform::WebLoginView::Show(uri);
    if (!view) co_return std::nullopt;
    std::optional<QString> result;
    Platform::WebLoginView* raw = view.get();
    // The handler writes into a local of this coroutine, whose frame stays alive while it waits
    // for Finished. Using the view as context ends the connection together with the view.
    QObject::connect(raw, &Platform::WebLoginView::NavigationCompleted, raw, [raw, &result](const QUrl& address) {
        Platform::Log::Guard(Platform::Log::Feeds(), "login page", [&] {
            switch (ClassifyNavigation(address)) {
            case Navigation::Token:
                // Stored before Close, so the address is in place when the wait ends. The encoded
                // form keeps the fragment intact for ParseAuthenticationResult, which decodes it
                // once.
                result = address.toString(QUrl::FullyEncoded);
                raw->Close();
                break;
            case Navigation::Denied:
                raw->Close();
                break;
            case Navigation::Other:
                break;
            }
        });
    });
    // If the view finishes without having reached a token page, as after a refusal, the result is
    // still empty.
    co_await qCoro(raw, &Platform::WebLoginView::Finished);
    co_return result;
}

QCoro::Task<std::optional<QString>> FB::GetLongDurationToken(QString shortToken, QString appId, QString appSecret)
{
    try {
        QString path = TokenExchangeUrl;
        path.replace(QLatin1String("{0}"), encoded(appId))
            .replace(QLatin1String("{1}"), encoded(appSecret))
            .replace(QLatin1String("{2}"), encoded(shortToken));
        const QUrl address(secureBase("FacebookGraphBaseUrl") + path);
        const std::optional<QString> text = co_await Platform::HttpClient::GetText(address);
        if (!text) throw std::runtime_error("the token exchange answered a failure status");
        QFuture<std::optional<Models::LongDurationToken>> reading = readTokenOnPool(*text);
        const std::optional<Models::LongDurationToken> token = co_await reading;
        if (token && !token->access_token.trimmed().isEmpty()) co_return token->access_token;
        qCWarning(Platform::Log::Feeds(), "login: the token exchange answered no token");
    } catch (const std::exception& e) {
        qCWarning(Platform::Log::Feeds(), "login: token exchange failed: %s", e.what());
    }
    co_return std::nullopt;
}

// Looks in the vault and in the settings, and moves a token found in the settings into the vault.
// When both hold one, the vault's wins. Without a vault the settings token is returned and left
// where it is, so a plain read may change what is stored.
std::optional<QString> FB::GetSavedFbToken()
{
    const PasswordVault::Lookup stored = PasswordVault::Retrieve(TokenStorageKey);
    std::optional<QString> plain;
    try {
        // A value of another type under this key is ignored and left in place.
        if (const auto v = Platform::LocalSettings::Current().Lookup(TokenStorageKey);
            v && v->GetType() == Platform::PropertyValue::Type::String)
            plain = v->GetString();
    } catch (const std::exception& e) {
        qCWarning(Platform::Log::Feeds(), "reading a token left in the settings failed: %s", e.what());
    }
    if (plain) {
        // A token kept in the clear by an earlier version: moved into the locker once.
        if (stored.Result == PasswordVault::Status::Unavailable) {
            qCWarning(Platform::Log::Feeds(), "a token is still in the settings: no Secret Service to move it to");
            return hasText(plain) ? plain : std::nullopt;
        }
        // Add runs only when the vault has no token and the settings value has text; a blank value
        // is simply removed. If Add fails, the settings copy stays, is still returned below, and
        // the next call tries again.
        bool moved = stored.Result == PasswordVault::Status::Ok || !hasText(plain)
                  || PasswordVault::Add(TokenStorageKey, *plain) == PasswordVault::Status::Ok;
        if (moved) {
            try {
                Platform::LocalSettings::Current().Remove(TokenStorageKey);
            } catch (const std::exception& e) {
                qCWarning(Platform::Log::Feeds(), "removing the token from the settings failed: %s", e.what());
            }
        }
        if (stored.Result == PasswordVault::Status::Ok) return stored.Password;
        return hasText(plain) ? plain : std::nullopt;
    }
    if (stored.Result == PasswordVault::Status::Ok) return stored.Password;
    return std::nullopt;
}

// Means that a token is stored, not that the service still accepts it. Each call does the full
// lookup, including the move into the vault.
bool FB::IsUserLoggedIn()
{
    return hasText(GetSavedFbToken());
}

// Both places have to be cleared: a token left in the settings would be picked up and put back
// into the vault by the next GetSavedFbToken.
void FB::Logout()
{
    PasswordVault::Remove(TokenStorageKey);
    try {
        Platform::LocalSettings::Current().Remove(TokenStorageKey);
    } catch (const std::exception& e) {
        qCWarning(Platform::Log::Feeds(), "logout: removing the token from the settings failed: %s", e.what());
    }
}

// Throws on text that is not JSON. A reply without a "data" array leaves Data unset, while an
// empty array gives an empty list; GetFacebookWallPosts treats the two alike.
Models::FbResponse FB::ReadFbResponse(const QByteArray& json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) throw std::runtime_error("the feed reply is not JSON: " + error.errorString().toStdString());
    Models::FbResponse response;
    const QJsonObject root = doc.object();
    if (root.value(QLatin1String("data")).isArray()) {
        QList<Models::Datum> data;
        for (const QJsonValue& v : root.value(QLatin1String("data")).toArray()) {
            const QJsonObject o = v.toObject();
            data.append({optionalText(o, "message"), optionalText(o, "created_time"), optionalText(o, "id"), optionalText(o, "story")});
        }
        response.Data = data;
    }
    const QJsonObject paging = root.value(QLatin1String("paging")).toObject();
    response.Paging.Previous = paging.value(QLatin1String("previous")).toString();
    response.Paging.Next = paging.value(QLatin1String("next")).toString();
    return response;
}

QList<Models::FacebookWallPost> FB::ToWallPosts(const QList<Models::Datum>& data)
{
    QList<Models::FacebookWallPost> posts;
    // Read once, so the relative times of all posts refer to the same instant.
    const QDateTime now = Platform::Clock::Current().Now();
    for (const Models::Datum& d : data) {
        Models::FacebookWallPost post;
        post.Story = d.Story.value_or(QString());
        post.Message = d.Message.value_or(QString()).trimmed();
        const QDateTime created = parseCreatedTime(d.CreatedTime.value_or(QString()));
        post.CreatedDate = created.isValid() ? Platform::RelativeTime::Format(created, now) : QStringLiteral("-NA-");
        posts.append(post);
    }
    return posts;
}

QCoro::Task<QList<Models::FacebookWallPost>> FB::GetFacebookWallPosts()
{
    QList<Models::FacebookWallPost> posts;
    try {
        const std::optional<QString> token = GetSavedFbToken();
        if (hasText(token)) {
            const QUrl address(secureBase("FacebookGraphBaseUrl") + QString(FeedUrl).replace(QLatin1String("{0}"), encoded(*token)));
            const Platform::HttpResponse reply = co_await Platform::HttpClient::Get(address);
            if (reply.IsSuccess()) {
                QFuture<std::optional<Models::FbResponse>> reading = readFeedOnPool(reply.Body);
                const std::optional<Models::FbResponse> response = co_await reading;
                if (response && response->Data && !response->Data->isEmpty()) {
                    posts = ToWallPosts(*response->Data);
                    co_return posts;
                }
            } else {
                qCWarning(Platform::Log::Feeds(), "wall feed: status %d", reply.Status);
            }
        }
    } catch (const std::exception& e) {
        qCWarning(Platform::Log::Feeds(), "wall feed failed: %s", e.what());
    }
    posts.append({StatusDate, QString(), StatusStory, QString()});
    co_return posts;
}

} // namespace FBApi
