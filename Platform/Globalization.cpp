/*
 * Reads the system locale through Qt and turns it into hyphenated language tags and a region code;
 * nothing is cached between calls.
 */
#include "Platform/Globalization.h"

#include <QLocale>

namespace Platform {

QStringList Globalization::ApplicationLanguages()
{
    QStringList tags;
    for (const QString& lang : QLocale::system().uiLanguages()) {
        QString tag = lang;
        tag.replace(QLatin1Char('_'), QLatin1Char('-'));
        if (!tag.isEmpty() && tag != QLatin1String("C") && !tags.contains(tag)) tags.append(tag);
    }
    if (tags.isEmpty()) tags.append(QStringLiteral("en-US"));
    return tags;
}

QString Globalization::GeographicRegionCode()
{
    const QLocale locale = QLocale::system();
    if (locale.territory() == QLocale::AnyTerritory) return QString();
    const QString name = locale.name();   // "de_DE"
    const qsizetype sep = name.indexOf(QLatin1Char('_'));
    // "de_DE" has two characters after the separator and gives "DE"; a longer region, as in
    // "es_419", is left to Qt's territory code.
    if (sep > 0 && name.size() - sep - 1 == 2) return name.mid(sep + 1).toUpper();
    return QLocale::territoryToCode(locale.territory()).toUpper();
}

} // namespace Platform
