#pragma once
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <taglib/fileref.h>
#include <taglib/tag.h>

namespace MediaTest {

// Writes (replacing) a file with the bytes; false when it cannot.
inline bool WriteFile(const QString& path, const QByteArray& bytes = {})
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Tags {
    QString Title;
    QString Artist;
    QString Album;
};

// Writes a short tone as an audio file of the path's type: WAV, Ogg and FLAC with sox, MP3 and
// M4A with GStreamer (lame, libav AAC). Ogg and FLAC carry the tags given (sox writes them), MP3
// and M4A too (written with TagLib afterwards). False when the tool is missing or fails.
inline bool MakeAudio(const QString& path, double seconds = 1.0, const Tags& tags = {})
{
    const QString type = QFileInfo(path).suffix().toLower();
    QProcess p;
    if (type == "wav" || type == "ogg" || type == "flac") {
        QStringList args{"-n", "-r", "44100", "-c", "1", "-b", "16"};
        if (type == "ogg") args = QStringList{"-n", "-r", "44100", "-c", "1"};
        if (type != "wav") {
            if (!tags.Title.isEmpty()) args << "--add-comment" << "TITLE=" + tags.Title;
            if (!tags.Artist.isEmpty()) args << "--add-comment" << "ARTIST=" + tags.Artist;
            if (!tags.Album.isEmpty()) args << "--add-comment" << "ALBUM=" + tags.Album;
        }
        args << path << "synth" << QString::number(seconds) << "sine" << "440";
        if (QStandardPaths::findExecutable("sox").isEmpty()) return false;
        p.start("sox", args);
    } else if (type == "mp3" || type == "m4a") {
        if (QStandardPaths::findExecutable("gst-launch-1.0").isEmpty()) return false;
        QStringList args{"-q", "audiotestsrc", QString("num-buffers=%1").arg(int(seconds * 10)), "samplesperbuffer=4410",
                         "!", "audioconvert", "!"};
        // Constant bit rate: without a VBR header a reader can tell the length only from it.
        if (type == "mp3") args << "lamemp3enc" << "target=bitrate" << "cbr=true" << "bitrate=128";
        else args << "avenc_aac";
        args << "!" << (type == "mp3" ? "id3v2mux" : "mp4mux") << "!" << "filesink" << "location=" + path;
        p.start("gst-launch-1.0", args);
    } else {
        return false;
    }
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0
        || QFileInfo(path).size() == 0)
        return false;
    if (type == "mp3" || type == "m4a") {
        const QByteArray name = QFile::encodeName(path);
        TagLib::FileRef ref(name.constData());
        if (ref.isNull() || !ref.tag()) return false;
        ref.tag()->setTitle(TagLib::String(tags.Title.toStdString(), TagLib::String::UTF8));
        ref.tag()->setArtist(TagLib::String(tags.Artist.toStdString(), TagLib::String::UTF8));
        ref.tag()->setAlbum(TagLib::String(tags.Album.toStdString(), TagLib::String::UTF8));
        return ref.save();
    }
    return true;
}

} // namespace MediaTest
