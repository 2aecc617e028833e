#pragma once
#include "FBApi/Models.h"

#include <QCoroTask>
#include <QList>
#include <QString>

namespace FBApi {

// Sign-in to the social network, the stored token and the user's wall feed.
class FB {
public:
    static bool IsUserLoggedIn();
    static QCoro::Task<> Login(QString fbAppId, QString appSecret);
    static void Logout();
    // The wall posts, or one status item; never empty on failure.
    static QCoro::Task<QList<Models::FacebookWallPost>> GetFacebookWallPosts();
};

} // namespace FBApi
