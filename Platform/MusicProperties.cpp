/*
 * Turns an audio file into its tags and length, keeping two outcomes apart: a file that cannot be
 * opened throws, one without usable audio gives nullopt. Read opens the file through Qt first,
 * then lets TagLib parse the path and copies the tag texts out.
 */
#include "Platform/MusicProperties.h"
#include "Platform/Errors.h"

#include <QFile>

#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <taglib/tpropertymap.h>

namespace Platform {

namespace {
QString text(const TagLib::String& s) { return QString::fromStdWString(s.toWString()); }
} // namespace

std::optional<MusicProperties> MusicProperties::Read(const QString& path)
{
    {
        // A null FileRef would not say why it failed, so this open supplies the error text. The
        // block closes the file before TagLib opens it.
        QFile probe(path);
        if (!probe.open(QIODevice::ReadOnly))
            throw IoError(QStringLiteral("Cannot open '%1': %2").arg(path, probe.errorString()));
    }
    const QByteArray encoded = QFile::encodeName(path);
    TagLib::FileRef ref(encoded.constData(), true, TagLib::AudioProperties::Average);
    if (ref.isNull() || !ref.audioProperties()) return std::nullopt;
    // A file of an audio type without a single audio frame.
    if (ref.audioProperties()->sampleRate() <= 0 && ref.audioProperties()->lengthInMilliseconds() <= 0) return std::nullopt;

    MusicProperties p;
    p.Duration = std::chrono::milliseconds(ref.audioProperties()->lengthInMilliseconds());
    if (const TagLib::Tag* tag = ref.tag()) {
        p.Title = text(tag->title());
        p.Artist = text(tag->artist());
        p.Album = text(tag->album());
        const TagLib::PropertyMap props = tag->properties();
        const auto it = props.find("ALBUMARTIST");
        // A property holds a list of values; the first one is taken.
        if (it != props.end() && !it->second.isEmpty()) p.AlbumArtist = text(it->second.front());
    }
    return p;
}

} // namespace Platform
