#pragma once
#include <QString>
#include <chrono>
#include <optional>

namespace Platform {

// The tags and length of an audio file (MP3, Ogg, FLAC, WAV, M4A …), read with TagLib.
struct MusicProperties {
    QString Title;
    QString Artist;
    QString Album;
    QString AlbumArtist;
    std::chrono::milliseconds Duration{0};

    // nullopt when the file is not audio TagLib understands; throws Platform::IoError when the
    // file cannot be opened for reading.
    static std::optional<MusicProperties> Read(const QString& path);
};

} // namespace Platform
