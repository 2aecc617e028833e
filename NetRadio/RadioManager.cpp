/*
 * Serves a constant table of built-in stations as fresh records, and turns a playlist file into
 * one custom station. For a file, ParsePlaylistFile picks a reader by file type; the reader loads
 * the text through ReadPlaylistText and passes it to the matching text parser, which returns the
 * first http or https address. A null or empty text travels back along the same path as "nothing
 * found" and ends as nullopt. Nothing is remembered between calls except compiled patterns, so
 * they can come in any order.
 */
#include "NetRadio/RadioManager.h"
#include "Platform/Log.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

namespace NetRadio {

namespace {
struct BuiltIn {
    // Must stay unique in the table, because the lookup by identifier stops at the first match.
    qint32 id;
    const char* name;
    const char* genre;
    const char* url;
};

// The built-in stations. Internet radio addresses change: this table is the one place they live.
constexpr BuiltIn kStations[] = {
    {101, "COOL fahrenheit 93", "Easy Listening", "https://coolism-web.cdn.byteark.com/;stream/1"},
    {102, "60s All The Time", "Trance", "https://listen.openstream.co/3162/audio"},
    {103, "All 80s", "Trance", "https://media-ssl.musicradio.com/Heart80sMP3"},
    {104, "idobi Radio", "Alternative", "http://idobiradio.idobi.com/;stream.mp3"},
    {105, "Aardvark Blues FM", "Blues", "https://streaming.live365.com/b77280_128mp3"},
    {106, "Venice Classical Radio Italia", "Classical", "https://uk2.streamingpulse.com/ssl/vcr1"},
    {107, "Classical Weta", "Classical", "https://weta.streamguys1.com/wetaclassical-icy"},
    {108, "Abacus Mozart", "Classical", "http://stream.klassikradio.de/mozart/mp3-192"},
    {109, "Frisky (Electronic)", "Electronic", "https://stream.frisky.friskyradio.com/mp3_low"},
    {110, "Audiophile Jazz", "Jazz", "http://8.38.78.173:8210/stream"},
    {111, "Latin Salsa", "Latin", "https://streamer.radio.co/scdca4c5af/listen"},
    {112, "Antena (Pop)", "Pop", "https://antena1.newradio.it/stream"},
};

// Fields not set here keep the record's defaults, so SubGenre and ParentPlaylistId stay null. The
// row's texts are read as UTF-8.
RadioStation make(const BuiltIn& b)
{
    RadioStation s;
    s.StationId = b.id;
    s.StationName = QString::fromUtf8(b.name);
    s.StationType = StationType::BuiltIn;
    s.PlaylistFormat = StationPlaylistFormat::PLS;
    s.StationUrl = QString::fromUtf8(b.url);
    s.Genre = QString::fromUtf8(b.genre);
    s.IsTopStation = true;
    return s;
}
} // namespace

QList<RadioStation> RadioManager::GetAllBuiltInRadioStations()
{
    QList<RadioStation> list;
    list.reserve(int(std::size(kStations)));
    for (const BuiltIn& b : kStations) list.append(make(b));
    return list;
}

std::optional<RadioStation> RadioManager::GetBuiltInRadioStation(qint32 stationId)
{
    // An identifier outside the table, such as the 0 of a custom station, runs through all rows
    // and gives nullopt.
    for (const BuiltIn& b : kStations)
        if (b.id == stationId) return make(b);
    return std::nullopt;
}

QStringList RadioManager::GetGenresList()
{
    // The order is kept by hand, not sorted at run time, so a new genre has to be written in at
    // its place.
    return {Genres::Alternative(), Genres::Blues(),     Genres::Bollywood(), Genres::Classical(),
            Genres::Country(),     Genres::Decades(),   Genres::Easy(),      Genres::Electronic(),
            Genres::Folk(),        Genres::Inspirational(), Genres::Jazz(),  Genres::KPop(),
            Genres::Latin(),       Genres::Metal(),     Genres::Misc(),      Genres::NewAge(),
            Genres::Pop(),         Genres::PublicRadio(), Genres::Rap(),     Genres::Reggae(),
            Genres::RnBnUrban(),   Genres::Rock(),      Genres::SeasonalNHoliday(), Genres::SoundTracks(),
            Genres::Talk()};
}

QList<StationsByGenre> RadioManager::GetBuiltInStationsGroupedByGenre()
{
    QList<StationsByGenre> groups;
    for (const RadioStation& s : GetAllBuiltInRadioStations()) {
        // Searching the list instead of using a sorted map keeps the order of first occurrence.
        // Stations 106, 107 and 108 share one Classical group, and the twelve stations give nine
        // groups, Easy Listening first.
        auto it = std::find_if(groups.begin(), groups.end(), [&s](const StationsByGenre& g) { return g.GenreName == s.Genre; });
        if (it == groups.end()) groups.append(StationsByGenre{s.Genre, {s}});
        else it->Stations.append(s);
    }
    return groups;
}

// The address is not examined, so an empty one gives just "/;stream.mp3".
QString RadioManager::GetStreamUrl(const QString& url) { return url + QStringLiteral("/;stream.mp3"); }

// --- playlist files ---

namespace {

// Only http and https addresses become stations.
bool isStreamAddress(const QString& text)
{
    // Only the scheme at the very start is tested, so callers trim the text first; a leading blank
    // would make it fail.
    return text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
           || text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// Lines of a text whatever its line ends (CR+LF, LF or CR alone).
QStringList lines(const QString& text)
{
    // CR+LF comes first in the pattern so that the pair counts as one line end; otherwise it would
    // produce an extra empty line.
    static const QRegularExpression lineEnd(QStringLiteral("\\r\\n|\\n|\\r"));
    return text.split(lineEnd);
}

} // namespace

QString RadioManager::ReadPlaylistText(const QString& path)
{
    QFile f(path);
    // A regular file only: opening a pipe or a device could block or never end.
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) {
        qCWarning(Platform::Log::Media(), "A playlist file cannot be opened: %s", qPrintable(f.errorString()));
        return {};
    }
    // Refused by its reported size before anything is read; a file of exactly 1048576 bytes still
    // passes.
    if (f.size() > MaxPlaylistFileBytes) {
        qCWarning(Platform::Log::Media(), "A playlist file of %lld bytes is too large to read", qlonglong(f.size()));
        return {};
    }
    // A file that grows while read is cut at the limit plus one byte and refused.
    const QByteArray bytes = f.read(MaxPlaylistFileBytes + 1);
    // The extra byte asked for shows the growth: 1048577 bytes read means the file is over the
    // limit.
    if (bytes.size() > MaxPlaylistFileBytes || f.error() != QFileDevice::NoError) {
        qCWarning(Platform::Log::Media(), "A playlist file cannot be read");
        return {};
    }
    // Without a byte-order mark there is no detected encoding, and UTF-8 is used.
    const auto bom = QStringConverter::encodingForData(bytes);
    QStringDecoder decode(bom.value_or(QStringConverter::Utf8), QStringConverter::Flag::Stateless);
    QString text = decode(bytes);
    // A mark left as the first character would keep a first line such as "File1=" from matching
    // its pattern, as trimming does not remove it.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    // Null is reserved for failures, so an empty file is answered with an empty text that is not
    // null.
    return text.isNull() ? QStringLiteral("") : text;
}

QString RadioManager::ParsePLSLine(const QString& line)
{
    if (line.isNull()) return {};
    // At least one digit is required and its value is ignored: "file12 = x" captures "x", while
    // "File=x" and "Title1=x" do not match.
    static const QRegularExpression entry(QStringLiteral("^File\\d+\\s*=\\s*(.*)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const auto m = entry.match(line.trimmed());
    if (!m.hasMatch()) return QStringLiteral("");
    const QString address = m.captured(1).trimmed();
    return isStreamAddress(address) ? address : QStringLiteral("");
}

QString RadioManager::ParsePLSText(const QString& text)
{
    // Line order decides, not the entry number: a usable File2 standing above File1 wins. The
    // section header is not required.
    for (const QString& line : lines(text)) {
        const QString address = ParsePLSLine(line);
        // An entry that holds a local path comes back empty, so the search moves on to the next
        // line.
        if (!address.trimmed().isEmpty()) return address;
    }
    return {};
}

QString RadioManager::ParseM3UText(const QString& text)
{
    for (const QString& line : lines(text)) {
        const QString t = line.trimmed();
        // Passes over the "#EXTM3U" header, "#EXTINF" lines and other comments.
        if (t.startsWith(QLatin1Char('#'))) continue;
        if (isStreamAddress(t)) return t;
    }
    return {};
}

// Walks the XML once with its own depth counter and accepts a "location" only as a direct child of
// the innermost open "track". The first stream address wins, but reading goes on to the end,
// because a later syntax error must still void the result.
QString RadioManager::ParseXSPFText(const QString& text)
{
    QXmlStreamReader xml(text);
    QString found;
    int trackDepth = -1;   // depth of the innermost open "track" element whose children we look at
    // Depths of all open tracks, outermost first, so that closing a nested track makes the outer
    // one current again.
    QList<int> openTracks;
    int depth = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        // The document type comes before the root element, so entities declared in it are never
        // expanded.
        if (token == QXmlStreamReader::DTD) {
            qCWarning(Platform::Log::Media(), "An XSPF file with a document type definition is refused");
            return {};
        }
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            // The view refers to the reader's own data, so it is used only before the reader moves
            // on.
            const QStringView name = xml.qualifiedName();
            // With playlist at depth 1, trackList at 2 and track at 3, a location inside the track
            // has depth 4 and passes, since trackDepth is 3. One directly under playlist has depth
            // 2 while trackDepth is -1, and is ignored.
            if (found.isNull() && name == QLatin1String("location") && trackDepth == depth - 1) {
                const QString location = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
                --depth;   // readElementText consumed the end element
                if (xml.hasError()) break;
                // Another kind of address leaves found null, so a later location can still supply
                // one.
                if (isStreamAddress(location)) found = location;
                continue;
            }
            if (name == QLatin1String("track")) {
                openTracks.append(depth);
                trackDepth = depth;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // Compared before depth is lowered, because an end element belongs to the same depth
            // as its start.
            if (!openTracks.isEmpty() && openTracks.last() == depth) {
                openTracks.removeLast();
                trackDepth = openTracks.isEmpty() ? -1 : openTracks.last();
            }
            --depth;
        }
    }
    // A document cut off early also ends here, even if an address was already found. So does an
    // empty text.
    if (xml.hasError()) {
        qCWarning(Platform::Log::Media(), "An XSPF file is not well-formed XML: %s", qPrintable(xml.errorString()));
        return {};
    }
    return found;
}

// The coroutine owns its copy of file and never suspends, so reading and parsing run in one go on
// the calling thread. The M3U and XSPF readers work the same way.
QCoro::Task<QString> RadioManager::ParsePLSFile(Helpers::StorageFile file)
{
    co_return ParsePLSText(ReadPlaylistText(file.Path));
}

QCoro::Task<QString> RadioManager::ParseM3UFile(Helpers::StorageFile file)
{
    co_return ParseM3UText(ReadPlaylistText(file.Path));
}

QCoro::Task<QString> RadioManager::ParseXSPFFile(Helpers::StorageFile file)
{
    co_return ParseXSPFText(ReadPlaylistText(file.Path));
}

QCoro::Task<std::optional<RadioStation>> RadioManager::ParsePlaylistFile(Helpers::StorageFile file)
{
    // Lower case first, because the comparisons below are exact.
    const QString type = file.FileType().toLower();
    QString address;
    StationPlaylistFormat format = StationPlaylistFormat::PLS;
    if (type == QLatin1String(".pls")) {
        auto reading = ParsePLSFile(file);
        address = co_await std::move(reading);
    } else if (type == QLatin1String(".m3u")) {
        auto reading = ParseM3UFile(file);
        address = co_await std::move(reading);
        format = StationPlaylistFormat::M3U;
    } else if (type == QLatin1String(".xspf")) {
        auto reading = ParseXSPFFile(file);
        address = co_await std::move(reading);
        format = StationPlaylistFormat::XSPF;
    } else {
        // Another type is turned away without opening the file.
        co_return std::nullopt;
    }
    if (address.trimmed().isEmpty()) co_return std::nullopt;
    RadioStation station;
    // No built-in station has this identifier, as theirs start at 101.
    station.StationId = 0;
    station.StationName = QStringLiteral("");
    station.StationUrl = address;
    station.StationType = StationType::Custom;
    station.PlaylistFormat = format;
    co_return station;
}

} // namespace NetRadio
