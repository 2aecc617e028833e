#include "Agent/ToastContent.h"
#include "Platform/AppData.h"

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QRegularExpression>

namespace Agent {

namespace {
QString existingFile(const QString& uri)
{
    if (uri.isEmpty()) return QString();
    const auto path = Platform::AppUri::ToLocalPath(uri);
    if (!path || !QFileInfo(*path).isFile()) return QString();
    return *path;
}

QString firstFileIn(const QString& folder, const QString& baseName = QString())
{
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& f : files) {
        if (baseName.isEmpty() || f.completeBaseName().compare(baseName, Qt::CaseInsensitive) == 0) return f.absoluteFilePath();
    }
    return QString();
}
} // namespace

QString ToastContent::ResolveSound(const QString& audioSrc)
{
    const QString sounds = Platform::AppData::AssetsFolder() + QStringLiteral("/Sounds");
    QString file;
    static const QRegularExpression systemSound(QStringLiteral("^ms-winsoundevent:Notification\\.Looping\\.Alarm(\\d*)$"));
    const auto m = systemSound.match(audioSrc);
    if (m.hasMatch()) {
        const QString n = m.captured(1).isEmpty() ? QStringLiteral("1") : m.captured(1);
        file = firstFileIn(sounds, QStringLiteral("Sound ") + n);
    } else {
        file = existingFile(audioSrc);
    }
    if (file.isEmpty()) file = firstFileIn(sounds, QStringLiteral("Sound 1"));
    if (file.isEmpty()) file = firstFileIn(sounds);
    if (file.isEmpty()) file = firstFileIn(Platform::AppData::AssetsFolder() + QStringLiteral("/AlarmMusic"));
    return file;
}

ToastContent ToastContent::Parse(const QString& xml)
{
    ToastContent c;
    QDomDocument doc;
    if (!doc.setContent(xml)) return c;
    const QDomElement toast = doc.documentElement();
    if (toast.tagName() != QLatin1String("toast")) return c;
    const QDomElement binding = toast.firstChildElement(QStringLiteral("visual")).firstChildElement(QStringLiteral("binding"));
    const QDomElement text1 = binding.firstChildElement(QStringLiteral("text"));
    c.Title = text1.text();
    c.Body = text1.nextSiblingElement(QStringLiteral("text")).text();
    c.ImageSrc = binding.firstChildElement(QStringLiteral("image")).attribute(QStringLiteral("src"));
    c.ImagePath = existingFile(c.ImageSrc);

    const QDomElement actions = toast.firstChildElement(QStringLiteral("actions"));
    for (QDomElement input = actions.firstChildElement(QStringLiteral("input")); !input.isNull();
         input = input.nextSiblingElement(QStringLiteral("input"))) {
        if (input.attribute(QStringLiteral("id")) != QLatin1String("snoozeTime")) continue;
        const QString chosen = input.attribute(QStringLiteral("defaultInput"));
        for (QDomElement sel = input.firstChildElement(QStringLiteral("selection")); !sel.isNull();
             sel = sel.nextSiblingElement(QStringLiteral("selection"))) {
            bool ok = false;
            const int minutes = sel.attribute(QStringLiteral("id")).toInt(&ok);
            if (!ok || minutes <= 0) continue;
            if (c.SnoozeLabel.isEmpty() || sel.attribute(QStringLiteral("id")) == chosen) {
                c.SnoozeMinutes = minutes;
                c.SnoozeLabel = sel.attribute(QStringLiteral("content"));
            }
            if (sel.attribute(QStringLiteral("id")) == chosen) break;
        }
    }
    if (c.SnoozeLabel.isEmpty()) c.SnoozeLabel = QStringLiteral("5 minutes");
    c.AudioSrc = toast.firstChildElement(QStringLiteral("audio")).attribute(QStringLiteral("src"));
    c.SoundPath = ResolveSound(c.AudioSrc);
    c.Valid = true;
    return c;
}

} // namespace Agent
