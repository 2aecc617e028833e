/*
 * Looks a setting up in three places in order: test overrides, environment, services file. The
 * first that supplies it wins, and nothing but the overrides is cached, so a changed file counts
 * from the next call.
 */
#include "Platform/ServiceSettings.h"

#include "Platform/Log.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStandardPaths>

namespace Platform::ServiceSettings {
namespace {
QHash<QString, QString>& overrides()
{
    static QHash<QString, QString> values;
    return values;
}

QString fromFile(const QString& key)
{
    QFile file(FilePath());
    if (!file.exists()) return {};
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qCWarning(Log::Net(), "cannot read %s: %s", qPrintable(file.fileName()), qPrintable(file.errorString()));
        return {};
    }
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // Section headers are skipped, not tracked: a key in two sections gives its first value.
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';') || line.startsWith(u'[')) continue;
        const qsizetype eq = line.indexOf(u'=');
        // Skips lines without "=" and lines with nothing before it.
        if (eq <= 0) continue;
        // Splits at the first "=", so "k=a=b" gives "a=b". The key must match in case.
        if (line.left(eq).trimmed() == key) return line.mid(eq + 1).trimmed();
    }
    return {};
}
} // namespace

QString FilePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("velmora/services.conf"));
}

QString Value(const QString& key)
{
    // Tests for presence, not content, so an empty override still hides the other sources.
    if (auto it = overrides().constFind(key); it != overrides().constEnd()) return it.value();
    const QByteArray env = qgetenv(("VELMORA_" + key.toUpper()).toUtf8().constData());
    // An empty variable counts as unset and falls through to the file.
    if (!env.isEmpty()) return QString::fromUtf8(env).trimmed();
    return fromFile(key);
}

void SetForTesting(const QString& key, const QString& value) { overrides().insert(key, value); }
void ClearForTesting() { overrides().clear(); }

QString BaseUrl(const QString& key)
{
    QString base = Value(key).trimmed();
    while (base.endsWith(u'/')) base.chop(1);
    return base;
}

} // namespace Platform::ServiceSettings
