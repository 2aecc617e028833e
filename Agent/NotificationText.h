#pragma once
#include <QString>
#include <QStringList>

namespace Agent {

// The texts of a notification as the server is to show them, from the user's alarm texts.
struct NotificationText {
    // The summary goes on one line (newlines and tabs become spaces, so the server's action menu
    // keeps one entry per line). To a server that reads markup in the summary it is escaped, so
    // the title shows as typed and can carry no link; to any other it goes as it is.
    static QString Summary(const QString& title, bool serverReadsSummaryMarkup);
    // The body is markup to a server that advertises "body-markup": '&', '<' and '>' are escaped
    // there so the text shows as typed; to any other server it goes as it is.
    static QString Body(const QString& text, bool serverUsesMarkup);
    // Whether the server of this name (GetServerInformation) reads markup in the summary. The
    // notification protocol keeps the summary plain text, and GNOME Shell and Plasma do (while
    // they advertise "body-markup"); dunst renders it as markup when it advertises "body-markup".
    static bool ReadsSummaryMarkup(const QString& serverName, const QStringList& capabilities);
};

} // namespace Agent
