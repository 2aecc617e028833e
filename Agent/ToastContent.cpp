/*
 * Reads a toast's XML in one pass, then turns its picture and sound sources into local files, with
 * fallbacks from the assets folder. Parse collects raw values while streaming and settles the
 * snooze choice and the files only once the document has ended without an error. Valid is set
 * last, which tells a parsed toast from the result for broken XML or another root element.
 */
#include "Agent/ToastContent.h"
#include "Platform/AppData.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace Agent {

namespace {
// An empty URI, one that maps to no local path, a folder and a missing file all give an empty
// text, the callers' cue to try their next fallback.
QString existingFile(const QString& uri)
{
    if (uri.isEmpty()) return QString();
    const auto path = Platform::AppUri::ToLocalPath(uri);
    if (!path || !QFileInfo(*path).isFile()) return QString();
    return *path;
}

// Names are compared whole, without extension or case: "Sound 1" finds "sound 1.mp3" but not
// "Sound 10.mp3". Sorting by name keeps the choice stable, and an empty baseName takes the first
// file.
QString firstFileIn(const QString& folder, const QString& baseName = QString())
{
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& f : files) {
        if (baseName.isEmpty() || f.completeBaseName().compare(baseName, Qt::CaseInsensitive) == 0) return f.absoluteFilePath();
    }
    return QString();
}

// The id is kept as text beside its number because the input's default names a choice by that
// text.
struct Selection {
    int Minutes = 0;
    QString Id, Label;
};
} // namespace

QString ToastContent::ResolveSound(const QString& audioSrc)
{
    const QString sounds = Platform::AppData::AssetsFolder() + QStringLiteral("/Sounds");
    QString file;
    // "...Looping.Alarm" asks for "Sound 1" and "...Looping.Alarm7" for "Sound 7"; a source that
    // does not match is treated as a file URI.
    static const QRegularExpression systemSound(QStringLiteral("^ms-winsoundevent:Notification\\.Looping\\.Alarm(\\d*)$"));
    const auto m = systemSound.match(audioSrc);
    if (m.hasMatch()) {
        const QString n = m.captured(1).isEmpty() ? QStringLiteral("1") : m.captured(1);
        file = firstFileIn(sounds, QStringLiteral("Sound ") + n);
    } else {
        file = existingFile(audioSrc);
    }
    // Reached with an empty file both for a missing numbered sound and for a missing file of the
    // alarm's own; each step runs only if the ones before found nothing.
    if (file.isEmpty()) file = firstFileIn(sounds, QStringLiteral("Sound 1"));
    if (file.isEmpty()) file = firstFileIn(sounds);
    if (file.isEmpty()) file = firstFileIn(Platform::AppData::AssetsFolder() + QStringLiteral("/AlarmMusic"));
    return file;
}

QString ToastContent::ResolveImage(const QString& imageSrc)
{
    const QString own = existingFile(imageSrc);
    if (!own.isEmpty()) return own;
    const QString fallback = Platform::AppData::AssetsFolder() + QStringLiteral("/Images/alarm.png");
    return QFileInfo(fallback).isFile() ? fallback : QString();
}

ToastContent ToastContent::Parse(const QString& xml)
{
    ToastContent c;
    QXmlStreamReader r(xml);
    if (!r.readNextStartElement() || r.name() != QLatin1String("toast")) return c;
    // Element path below <toast>, e.g. "visual/binding".
    QStringList path;
    // Counts the binding's text elements: the first is the title, the second the body, later ones
    // are read and dropped.
    int texts = 0;
    bool bindingSeen = false, inBinding = false, imageSeen = false;
    QString chosen;
    QList<Selection> selections;
    bool inSnoozeInput = false, snoozeInputSeen = false;
    while (!r.atEnd()) {
        const QXmlStreamReader::TokenType t = r.readNext();
        if (t == QXmlStreamReader::StartElement) {
            // The path grows at each start tag and shrinks at each end tag, so an element counts
            // only at its exact place in the tree.
            path.append(r.name().toString());
            const QString where = path.join(QLatin1Char('/'));
            const QXmlStreamAttributes a = r.attributes();
            if (where == QLatin1String("visual/binding") && !bindingSeen) {
                bindingSeen = inBinding = true;
            } else if (inBinding && where == QLatin1String("visual/binding/text")) {
                // This reads past the element's end tag, so the EndElement branch does not see it
                // and the path must be shortened here. Otherwise the next sibling would look like
                // "visual/binding/text/image" and be missed.
                const QString s = r.readElementText(QXmlStreamReader::IncludeChildElements);
                path.removeLast();
                if (texts == 0) c.Title = s;
                else if (texts == 1) c.Body = s;
                ++texts;
            } else if (inBinding && where == QLatin1String("visual/binding/image") && !imageSeen) {
                imageSeen = true;
                c.ImageSrc = a.value(QLatin1String("src")).toString();
            } else if (where == QLatin1String("actions/input") && !snoozeInputSeen
                       && a.value(QLatin1String("id")) == QLatin1String("snoozeTime")) {
                snoozeInputSeen = inSnoozeInput = true;
                chosen = a.value(QLatin1String("defaultInput")).toString();
            } else if (inSnoozeInput && where == QLatin1String("actions/input/selection")) {
                bool ok = false;
                const QString id = a.value(QLatin1String("id")).toString();
                const int minutes = id.toInt(&ok);
                // An id is a number of minutes: "10" is kept, while "0", "-5" and "soon" are
                // dropped.
                if (ok && minutes > 0) selections.append({minutes, id, a.value(QLatin1String("content")).toString()});
            } else if (where == QLatin1String("audio") && c.AudioSrc.isEmpty()) {
                c.AudioSrc = a.value(QLatin1String("src")).toString();
            }
        } else if (t == QXmlStreamReader::EndElement) {
            const QString where = path.join(QLatin1Char('/'));
            if (where == QLatin1String("visual/binding")) inBinding = false;
            if (where == QLatin1String("actions/input")) inSnoozeInput = false;
            // The end tag of <toast> itself arrives with an empty path, as the root was never
            // added.
            if (!path.isEmpty()) path.removeLast();
        }
    }
    // A fresh object drops whatever was read before the error.
    if (r.hasError()) return ToastContent();
    // The default choice, else the first valid one.
    for (const Selection& s : selections) {
        if (s.Id == chosen) {
            c.SnoozeMinutes = s.Minutes;
            c.SnoozeLabel = s.Label;
            break;
        }
    }
    if (c.SnoozeLabel.isEmpty() && !selections.isEmpty()) {
        c.SnoozeMinutes = selections.first().Minutes;
        c.SnoozeLabel = selections.first().Label;
    }
    // With no usable choice SnoozeMinutes still has its initial 5, which this caption matches.
    if (c.SnoozeLabel.isEmpty()) c.SnoozeLabel = QStringLiteral("5 minutes");
    c.ImagePath = ResolveImage(c.ImageSrc);
    c.SoundPath = ResolveSound(c.AudioSrc);
    c.Valid = true;
    return c;
}

} // namespace Agent
