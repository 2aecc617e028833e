#pragma once
#include "Helpers/FileManager.h"
#include "NetRadio/Genres.h"
#include "NetRadio/RadioStation.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace NetRadio {

// The twelve stations built into the application (identifiers 101 to 112), the genre list, and
// the readers that take a stream address out of a PLS, M3U or XSPF playlist file.
class RadioManager {
public:
    // New records on every call, in list order.
    static QList<RadioStation> GetAllBuiltInRadioStations();
    static std::optional<RadioStation> GetBuiltInRadioStation(qint32 stationId);

    // 25 genre names in alphabetical order ("Trance" is not among them).
    static QStringList GetGenresList();
    // One group per genre of the built-in table, in order of first occurrence.
    static QList<StationsByGenre> GetBuiltInStationsGroupedByGenre();
    // The address followed by "/;stream.mp3".
    static QString GetStreamUrl(const QString& url);

    // Largest playlist file read; a bigger one gives no station.
    static constexpr qint64 MaxPlaylistFileBytes = 1024 * 1024;

    // A new unnamed custom station (identifier 0) holding the first stream address of a ".pls",
    // ".m3u" or ".xspf" file (type compared ignoring case); nullopt for another type, a file
    // without an http(s) address, an unreadable, malformed or oversized file.
    static QCoro::Task<std::optional<RadioStation>> ParsePlaylistFile(Helpers::StorageFile file);
    // Each reader answers the address, or a null text.
    static QCoro::Task<QString> ParsePLSFile(Helpers::StorageFile file);
    static QCoro::Task<QString> ParseM3UFile(Helpers::StorageFile file);
    static QCoro::Task<QString> ParseXSPFFile(Helpers::StorageFile file);
    // The http(s) address of one "File<n>=" line, trimmed; the empty text when the line is
    // not such an entry; null for a null line.
    static QString ParsePLSLine(const QString& line);

    // The same rules on text already decoded.
    static QString ParsePLSText(const QString& text);
    static QString ParseM3UText(const QString& text);
    static QString ParseXSPFText(const QString& text);
    // The file's text (UTF-8, or what a byte-order mark names); null when it cannot be read or
    // exceeds MaxPlaylistFileBytes.
    static QString ReadPlaylistText(const QString& path);
};

} // namespace NetRadio
