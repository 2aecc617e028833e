/*
 * Prepares an alarm's title and text for a notification server: the title is flattened to one
 * line, the text escaped only when the server reads markup.
 */
#include "Agent/NotificationText.h"

namespace Agent {

QString NotificationText::Summary(const QString& title)
{
    QString s = title;
    // Replacing the pair first gives one space for a "\r\n"; the loop alone would give two.
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar& c : s) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t') || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    return s;
}

QString NotificationText::Body(const QString& text, bool serverUsesMarkup)
{
    if (!serverUsesMarkup) return text;
    QString out;
    out.reserve(text.size() + 16);
    // One pass over the input, so the '&' of an entity just written is not escaped again.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        default: out += c;
        }
    }
    return out;
}

} // namespace Agent
