#pragma once
#include <QString>

namespace Agent {

// The texts of a notification as the server is to show them, from the user's alarm texts.
struct NotificationText {
    // The summary is plain text to every server: sent as it is, on one line (newlines and tabs
    // become spaces, so the server's action menu keeps one entry per line).
    static QString Summary(const QString& title);
    // The body is markup to a server that advertises "body-markup": '&', '<' and '>' are escaped
    // there so the text shows as typed; to any other server it goes as it is.
    static QString Body(const QString& text, bool serverUsesMarkup);
};

} // namespace Agent
