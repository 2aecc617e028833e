#include "Agent/NotificationText.h"

namespace Agent {

namespace {
// Text as markup that shows it literally: '&', '<' and '>' as entities, both quotes too when asked.
QString escaped(const QString& text, bool quotes)
{
    QString out;
    out.reserve(text.size() + 16);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += quotes ? QLatin1String("&quot;") : QLatin1String("\""); break;
        case '\'': out += quotes ? QLatin1String("&apos;") : QLatin1String("'"); break;
        default: out += c;
        }
    }
    return out;
}
} // namespace

QString NotificationText::Summary(const QString& title, bool serverReadsSummaryMarkup)
{
    QString s = title;
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar& c : s) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t') || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    return serverReadsSummaryMarkup ? escaped(s, true) : s;
}

QString NotificationText::Body(const QString& text, bool serverUsesMarkup)
{
    return serverUsesMarkup ? escaped(text, false) : text;
}

bool NotificationText::ReadsSummaryMarkup(const QString& serverName, const QStringList& capabilities)
{
    // dunst set to show no markup neither advertises "body-markup" nor reads the summary as markup.
    return serverName.compare(QLatin1String("dunst"), Qt::CaseInsensitive) == 0 && capabilities.contains(QLatin1String("body-markup"));
}

} // namespace Agent
