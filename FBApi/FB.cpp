#include "FBApi/FB.h"

// Sign-in is not built yet: nobody is logged in and the wall is empty.
namespace FBApi {
bool FB::IsUserLoggedIn() { return false; }
QCoro::Task<> FB::Login(QString, QString) { co_return; }
void FB::Logout() {}
QCoro::Task<QList<Models::FacebookWallPost>> FB::GetFacebookWallPosts() { co_return {}; }
} // namespace FBApi
