#pragma once
#include "FBApi/Models.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

namespace FBApi {

// Sign-in to the social network, the stored token and the user's wall feed.
// The dialog and Graph base addresses come from the service settings "FacebookDialogBaseUrl"
// and "FacebookGraphBaseUrl"; the client id and secret from "FacebookAppId" and "FacebookAppSecret".
// Both addresses must be https (plain http only to this machine): otherwise nothing is requested
// and no page is shown.
class FB {
public:
    static bool IsUserLoggedIn();
    static QCoro::Task<> Login(QString fbAppId, QString appSecret);
    static void Logout();
    // The wall posts, or one status item; never empty on failure.
    static QCoro::Task<QList<Models::FacebookWallPost>> GetFacebookWallPosts();

    // Whether the login can be offered here (a web view to show it in), and why not.
    static bool IsLoginAvailable();
    static QString LoginUnavailableReason();

    static inline const QString TokenStorageKey = QStringLiteral("FBTOKEN");
    static inline const QString Scope = QStringLiteral("public_profile, user_posts");
    static inline const QString LoginUrl =
        QStringLiteral("/dialog/oauth?client_id={0}&redirect_uri={1}&scope={2}&display=popup&response_type=token");
    static inline const QString TokenExchangeUrl = QStringLiteral(
        "/oauth/access_token?client_id={0}&client_secret={1}&grant_type=fb_exchange_token&fb_exchange_token={2}");
    static inline const QString FeedUrl = QStringLiteral("/v2.5/me/feed?access_token={0}");
    static inline const QString StatusDate = QStringLiteral("login required");
    static inline const QString StatusStory = QStringLiteral(
        "Could not get your Facebook feeds. Please open settings, logout and login again to your Facebook account.");

    // The steps of the login, used by Login (public for their tests).
    // The dialog site's redirect page.
    static QUrl WebRedirectUrl();
    // The login dialog's address for a client id.
    static QUrl LoginAddress(const QString& fbAppId);
    // What a page the dialog navigated to means. Only the redirect page itself (same scheme,
    // host, port and path) counts: with an access token in its fragment, or an access_denied error.
    enum class Navigation { Other, Token, Denied };
    static Navigation ClassifyNavigation(const QUrl& address);
    // The short token of the redirect address: the fragment's "access_token" parameter; empty
    // when the address is not the redirect page or has none; nullopt on an error.
    static std::optional<QString> ParseAuthenticationResult(const QString& authResult);
    static QCoro::Task<std::optional<QString>> GetLongDurationToken(QString shortToken, QString appId, QString appSecret);
    // The stored token, taking over a plain one left in the settings container first.
    static std::optional<QString> GetSavedFbToken();
    // Feed reply -> ticker items (the status item is not added here); throws on a reply that is not JSON.
    static Models::FbResponse ReadFbResponse(const QByteArray& json);
    static QList<Models::FacebookWallPost> ToWallPosts(const QList<Models::Datum>& data);

private:
    static QCoro::Task<std::optional<QString>> LoginAndGetAccessToken(QString fbAppId, QString appSecret);
    static QCoro::Task<std::optional<QString>> InitializeAndShowUI(QUrl uri);
};

} // namespace FBApi
