/*
 * Keeps playlists as JSON files, one per playlist, and hands the blocking disk and tag work to
 * pool threads. The coroutines copy what a job needs, run it through onWorker and await the
 * outcome. Records the caller already holds are changed on the awaiting side, while a worker sees
 * copies or objects it has just built. Loading parses a file, takes the playlist's name from the
 * file name, reads every track's tags again and writes the file back when tracks have gone. Jobs
 * are not ordered against each other, so a caller that needs an order awaits one task before
 * starting the next.
 */
#include "Helpers/Playlist.h"
#include "Helpers/DateTimeUtil.h"
#include "Helpers/JsonText.h"
#include "Helpers/ListManager.h"
#include "Helpers/Utility.h"
#include "Platform/Errors.h"
#include "Platform/Log.h"
#include "Platform/MusicProperties.h"

#include <QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>
#include <type_traits>

namespace Helpers {

namespace {

using Platform::Log::Media;

// Runs fn on the thread pool; its result or its exception comes back to the awaiting thread.
// Callers and this body keep every object of a co_await expression in a named variable: g++ 12
// may destroy a temporary of such an expression twice.
template <class F> QCoro::Task<std::invoke_result_t<F>> onWorker(F fn)
{
    using R = std::invoke_result_t<F>;
    // A void result cannot be stored in std::optional, so this branch sends back just the
    // exception pointer; null means fn finished.
    if constexpr (std::is_void_v<R>) {
        auto run = [fn = std::move(fn)]() mutable -> std::exception_ptr {
            try {
                fn();
                return nullptr;
            } catch (...) {
                // The exception travels as a value and is thrown again after the await, with its
                // original type. Jobs without a catch of their own, such as those of
                // GetAllPlaylistNamesAsync and SavePlaylistToFileAsync, report failure to their
                // awaiter this way.
                return std::current_exception();
            }
        };
        QFuture<std::exception_ptr> future = QtConcurrent::run(std::move(run));
        std::exception_ptr error = co_await std::move(future);
        if (error) std::rethrow_exception(error);
    } else {
        // Holds either a value or an error. The optional lets an Outcome start out empty even when
        // R has no default constructor.
        struct Outcome {
            std::optional<R> value;
            std::exception_ptr error;
        };
        auto run = [fn = std::move(fn)]() mutable {
            Outcome out;
            try {
                out.value.emplace(fn());
            } catch (...) {
                out.error = std::current_exception();
            }
            return out;
        };
        QFuture<Outcome> future = QtConcurrent::run(std::move(run));
        Outcome o = co_await std::move(future);
        // Must come before the value is read: when fn threw, the optional is empty and
        // dereferencing it would be undefined.
        if (o.error) std::rethrow_exception(o.error);
        co_return std::move(*o.value);
    }
}

// The type is compared exactly, so a file whose extension differs from FileType in case is not
// listed. A failed listing throws to the caller.
QList<StorageFile> playlistFiles(const QString& rootFolder, const QString& subFolder)
{
    QList<StorageFile> out;
    for (const StorageFile& f : FileManager::GetStorageFilesListAsync(rootFolder, subFolder))
        if (f.FileType() == Playlist::FileType) out.append(f);
    return out;
}

// The name of a file of the folder equal to fileName ignoring case but not exactly, other than
// the file named except.
std::optional<QString> caseTwin(const QString& rootFolder, const QString& subFolder, const QString& fileName,
                                const QString& except = {})
{
    // An exact match is passed over because writing to it is a plain replacement. With "rock.plst"
    // in the folder, asking for "Rock.plst" returns "rock.plst", while asking for "rock.plst"
    // returns nullopt.
    for (const QString& n : FileManager::GetFileNamesListAsync(rootFolder, subFolder)) {
        if (n == fileName || n == except) continue;
        if (n.compare(fileName, Qt::CaseInsensitive) == 0) return n;
    }
    return std::nullopt;
}

// Searches the listed names instead of calling FileManager::FileExists, because look-ups there
// ignore case and this answer has to tell "Rock" from "rock".
bool existsExactly(const QString& rootFolder, const QString& subFolder, const QString& fileName)
{
    return FileManager::GetFileNamesListAsync(rootFolder, subFolder).contains(fileName);
}

// Checks the bare name before the extension is added and throws before any file is touched.
// GetPlaylistFileName itself checks nothing, so code that writes goes through here.
QString checkedFileName(const QString& playlistName)
{
    if (!Utility::IsValidName(playlistName))
        throw Platform::AccessDeniedError(QStringLiteral("'%1' is not a valid playlist name.").arg(playlistName));
    return Playlist::GetPlaylistFileName(playlistName);
}

// Writes a playlist file's bytes under the playlist's name. A file whose name differs only in case
// is another playlist's (unless it is the one named allowedTwin) and is never written over or
// beside.
void writeFile(const QString& playlistName, const QByteArray& bytes, const QString& rootFolder, const QString& subFolder,
               const QString& allowedTwin = {})
{
    const QString fileName = checkedFileName(playlistName);
    // Has to run before CreateFileAsync, which replaces what it finds: where look-ups ignore case,
    // the write could land on the other playlist's file.
    if (const auto twin = caseTwin(rootFolder, subFolder, fileName, allowedTwin))
        throw Platform::AlreadyExistsError(QStringLiteral("The playlist file '%1' already exists as '%2'.").arg(fileName, *twin));
    FileManager::CreateFileAsync(rootFolder, subFolder, fileName, bytes);
}

// Does its disk work on the current thread, so it is called from inside worker jobs, on records
// that no other thread holds yet. A null playlist is ignored.
void save(const CustomPlaylistRef& playlist, const QString& rootFolder, const QString& subFolder)
{
    if (playlist) writeFile(playlist->PlaylistName, Playlist::SerializePlaylistToJson(playlist), rootFolder, subFolder);
}

// A missing member, a JSON null and a value of another kind all give a null QString.
// JsonText::Text turns that into null again on writing, so "no text" and "empty text" stay
// distinct over a round trip.
QString textMember(const QJsonObject& o, const char* name)
{
    const QJsonValue v = o.value(QLatin1String(name));
    return v.isString() ? v.toString() : QString();
}

// Parses without changing anything on disk. Null means that the file could not be opened, is
// larger than MaxFileBytes or is not a JSON object. A "Tracks" member that is null or missing
// leaves the list unset, whereas [] gives an empty list.
CustomPlaylistRef readPlaylist(const StorageFile& file)
{
    QFile f(file.Path);
    const QFileInfo info(file.Path);
    // isFile is tested before open, since opening a pipe can block until its other end is opened.
    if (!info.isFile() || !f.open(QIODevice::ReadOnly)) {
        qCWarning(Media(), "The playlist file %s cannot be opened", qPrintable(file.Name()));
        return nullptr;
    }
    // Far beyond what this writer makes for a playlist of many thousand tracks: not read, and
    // left as it is.
    if (info.size() > Playlist::MaxFileBytes) {
        qCWarning(Media(), "The playlist file %s is left out: %lld bytes, more than %lld", qPrintable(file.Name()),
                  qlonglong(info.size()), qlonglong(Playlist::MaxFileBytes));
        return nullptr;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        qCWarning(Media(), "The playlist file %s holds no playlist: %s", qPrintable(file.Name()),
                  qPrintable(error.errorString()));
        return nullptr;
    }
    const QJsonObject o = doc.object();
    auto p = std::make_shared<CustomPlaylist>();
    // The stored name stands for DeserializeStorageFileToPlaylist; loadPlaylist replaces it with
    // the file's name.
    p->PlaylistName = textMember(o, "PlaylistName");
    const QJsonValue tracks = o.value(QLatin1String("Tracks"));
    if (tracks.isArray()) {
        QList<TrackRef> list;
        for (const QJsonValue& v : tracks.toArray()) {
            if (!v.isObject()) {
                qCWarning(Media(), "A damaged track entry of %s is left out", qPrintable(file.Name()));
                // Entries dropped here do not cause a rewrite by themselves, because loadPlaylist
                // counts after parsing. Of five entries with one damaged, four are counted; if all
                // four files still open, the file on disk stays as it is.
                continue;
            }
            const QJsonObject t = v.toObject();
            auto track = std::make_shared<Track>();
            track->FileNameWithPath = textMember(t, "FileNameWithPath");
            track->FileName = textMember(t, "FileName");
            track->AlbumName = textMember(t, "AlbumName");
            track->AlbumArtist = textMember(t, "AlbumArtist");
            track->TrackName = textMember(t, "TrackName");
            track->TrackArtist = textMember(t, "TrackArtist");
            track->TrackLength = textMember(t, "TrackLength");
            track->ParentPlaylistName = textMember(t, "ParentPlaylistName");
            list.append(track);
        }
        p->Tracks = list;
    }
    return p;
}

// Loads one file: its name is the playlist's name; tracks are refreshed, the file rewritten when
// some have gone.
CustomPlaylistRef loadPlaylist(const StorageFile& file, bool loadTrackStorageFiles, const QString& rootFolder,
                               const QString& subFolder)
{
    CustomPlaylistRef p = readPlaylist(file);
    if (!p) return nullptr;
    // Has to precede both UpdateTracks, which stamps this name on the tracks, and save, which
    // derives the target file from it. A file copied to "b.plst" whose JSON says "a" therefore
    // loads, and is written back, as "b".
    p->PlaylistName = file.DisplayName();
    if (!p->Tracks || p->Tracks->isEmpty()) return p;
    // UpdateTracks can drop tracks but not add any, so an equal count means that none was lost.
    // Tags that merely changed are refreshed in memory and do not cause a write.
    const qsizetype before = p->Tracks->size();
    p->Tracks = Playlist::UpdateTracks(*p->Tracks, p->PlaylistName, loadTrackStorageFiles);
    // Writes by name into rootFolder/subFolder, not to file.Path, so the file passed in is
    // expected to be the one in that folder.
    if (p->Tracks->size() != before) save(p, rootFolder, subFolder);
    return p;
}

bool isOpenableFile(const QString& path)
{
    if (!QFileInfo(path).isFile()) return false;   // never a device or a pipe
    QFile f(path);
    return f.open(QIODevice::ReadOnly);
}

} // namespace

QString Playlist::GetPlaylistFileName(const QString& playlistName) { return playlistName + FileType; }

// A null playlist gives empty bytes. An unset track list is written as null and an empty one as
// [], as in {"PlaylistName":"Mix","Tracks":[]}. Null track entries are skipped, and a track's File
// is not stored: UpdateTracks sets it again on request.
QByteArray Playlist::SerializePlaylistToJson(const CustomPlaylistRef& playlist)
{
    if (!playlist) return {};
    QString tracks = QStringLiteral("null");
    if (playlist->Tracks) {
        QStringList items;
        for (const TrackRef& t : *playlist->Tracks) {
            if (!t) continue;
            items << JsonText::Object({{QStringLiteral("FileNameWithPath"), JsonText::Text(t->FileNameWithPath)},
                                       {QStringLiteral("FileName"), JsonText::Text(t->FileName)},
                                       {QStringLiteral("AlbumName"), JsonText::Text(t->AlbumName)},
                                       {QStringLiteral("AlbumArtist"), JsonText::Text(t->AlbumArtist)},
                                       {QStringLiteral("TrackName"), JsonText::Text(t->TrackName)},
                                       {QStringLiteral("TrackArtist"), JsonText::Text(t->TrackArtist)},
                                       {QStringLiteral("TrackLength"), JsonText::Text(t->TrackLength)},
                                       {QStringLiteral("ParentPlaylistName"), JsonText::Text(t->ParentPlaylistName)}});
        }
        tracks = JsonText::Array(items);
    }
    // Members in declaration order; the track list is JSON text already.
    const QString text = QStringLiteral("{\"PlaylistName\":") + JsonText::Value(JsonText::Text(playlist->PlaylistName))
                         + QStringLiteral(",\"Tracks\":") + tracks + QLatin1Char('}');
    return text.toUtf8();
}

TrackRef Playlist::MapStorageFileToTrack(const StorageFile& storageFile)
{
    if (!QFileInfo(storageFile.Path).isFile())
        throw Platform::IoError(QStringLiteral("'%1' is not a file.").arg(storageFile.Name()));
    auto t = std::make_shared<Track>();
    t->FileNameWithPath = storageFile.Path;
    t->FileName = storageFile.Name();
    const auto props = Platform::MusicProperties::Read(storageFile.Path);
    // Each empty tag falls back to the file name on its own, so FileName must be set first. A file
    // "01.mp3" that has just the title "Intro" gets TrackName "Intro" and "01.mp3" as album and
    // artists.
    const auto orName = [&](const QString& s) { return s.isEmpty() ? t->FileName : s; };
    if (props) {
        t->AlbumName = orName(props->Album);
        t->AlbumArtist = orName(props->AlbumArtist);
        t->TrackName = orName(props->Title);
        t->TrackArtist = orName(props->Artist);
        t->TrackLength = DateTimeUtil::GetHHMMSSFromTimeSpan(props->Duration);
    } else {
        // Without readable properties the track is still usable: the file name fills every text
        // field and the length shows a marker in place of a time.
        t->AlbumName = t->AlbumArtist = t->TrackName = t->TrackArtist = t->FileName;
        t->TrackLength = QStringLiteral("-NA-");
    }
    return t;
}

// Builds new Track objects in the stored order instead of updating the old ones. Since tracks are
// compared by pointer elsewhere, a TrackRef kept from an earlier load is not found in the
// refreshed list.
QList<TrackRef> Playlist::UpdateTracks(const QList<TrackRef>& tracks, const QString& playlistName,
                                       bool loadTrackStorageFiles)
{
    QList<TrackRef> out;
    for (const TrackRef& stored : tracks) {
        if (!stored) continue;
        const QString path = stored->FileNameWithPath;
        // Tested up front so that a missing or unreadable file is logged as information, while the
        // catch below warns about files that open but fail during reading.
        if (!isOpenableFile(path)) {
            qCInfo(Media(), "A track of %s is gone from its place and left out", qPrintable(playlistName));
            continue;
        }
        try {
            TrackRef fresh = MapStorageFileToTrack(StorageFile{path});
            fresh->ParentPlaylistName = playlistName;
            if (loadTrackStorageFiles) fresh->File = StorageFile{path};
            out.append(fresh);
        } catch (const std::exception& e) {
            qCWarning(Media(), "A track of %s cannot be read and is left out: %s", qPrintable(playlistName), e.what());
        }
    }
    return out;
}

QCoro::Task<QStringList> Playlist::GetAllPlaylistNamesAsync(QString rootFolder, QString subFolder)
{
    // Names come from the directory listing without opening a file, so a file with damaged
    // contents is named too. A listing error reaches the awaiter, unlike in GetAllPlaylistsAsync.
    auto job = [=] {
        QStringList names;
        for (const StorageFile& f : playlistFiles(rootFolder, subFolder)) names.append(f.DisplayName());
        return names;
    };
    auto task = onWorker(std::move(job));
    co_return co_await std::move(task);
}

QCoro::Task<std::optional<QList<CustomPlaylistRef>>> Playlist::GetAllPlaylistsAsync(bool loadTrackStorageFiles,
                                                                                     QString rootFolder,
                                                                                     QString subFolder)
{
    // Nullopt tells that the folder could not be listed; an empty list tells that it holds no
    // loadable playlist.
    auto job = [=]() -> std::optional<QList<CustomPlaylistRef>> {
        QList<StorageFile> files;
        try {
            files = playlistFiles(rootFolder, subFolder);
        } catch (const std::exception& e) {
            qCWarning(Media(), "The music playlists cannot be listed: %s", e.what());
            return std::nullopt;
        }
        QList<CustomPlaylistRef> out;
        for (const StorageFile& f : files) {
            // The inner try confines a failure to one file, so the other playlists still load.
            try {
                if (auto p = loadPlaylist(f, loadTrackStorageFiles, rootFolder, subFolder)) out.append(p);
            } catch (const std::exception& e) {
                qCWarning(Media(), "The music playlist %s is left out: %s", qPrintable(f.Name()), e.what());
            }
        }
        return out;
    };
    auto task = onWorker(std::move(job));
    co_return co_await std::move(task);
}

QCoro::Task<CustomPlaylistRef> Playlist::GetPlaylistAsync(QString playlistName, bool loadTrackStorageFiles,
                                                          QString rootFolder, QString subFolder)
{
    auto job = [=]() -> CustomPlaylistRef {
        try {
            const StorageFile file = FileManager::GetFileAsync(rootFolder, subFolder, GetPlaylistFileName(playlistName));
            // The look-up ignores case, so it may find a file whose extension differs in case;
            // that one is refused here, in line with playlistFiles.
            if (file.FileType() != FileType) return nullptr;
            return loadPlaylist(file, loadTrackStorageFiles, rootFolder, subFolder);
        } catch (const Platform::NotFoundError&) {
            qCWarning(Media(), "There is no music playlist named %s", qPrintable(playlistName));
            return nullptr;
        } catch (const std::exception& e) {
            qCWarning(Media(), "The music playlist %s cannot be loaded: %s", qPrintable(playlistName), e.what());
            return nullptr;
        }
    };
    auto task = onWorker(std::move(job));
    co_return co_await std::move(task);
}

QCoro::Task<CustomPlaylistRef> Playlist::CreatePlaylistAsync(QString playlistName, QString rootFolder, QString subFolder)
{
    auto job = [=]() -> CustomPlaylistRef {
        auto p = std::make_shared<CustomPlaylist>();
        p->PlaylistName = playlistName;
        try {
            // A file of exactly this name is replaced. An invalid name or a name differing just in
            // case from an existing file throws, and the caller gets null.
            save(p, rootFolder, subFolder);
            return p;
        } catch (const std::exception& e) {
            qCWarning(Media(), "The music playlist %s cannot be created: %s", qPrintable(playlistName), e.what());
            return nullptr;
        }
    };
    auto task = onWorker(std::move(job));
    co_return co_await std::move(task);
}

QCoro::Task<CustomPlaylistRef> Playlist::RenamePlaylistAsync(CustomPlaylistRef playlist, QString newPlaylistName,
                                                             QString rootFolder, QString subFolder)
{
    if (!playlist) co_return CustomPlaylistRef();
    // The record changes on the calling thread only, once the files are in place.
    const QString oldName = playlist->PlaylistName;
    // The copy shares its Track objects with the original, so it is turned into bytes before the
    // job starts and the worker does not touch them. The tracks keep their old ParentPlaylistName
    // until a load stamps the new one.
    CustomPlaylist renamed = *playlist;
    renamed.PlaylistName = newPlaylistName;
    const QByteArray bytes = SerializePlaylistToJson(std::make_shared<CustomPlaylist>(renamed));
    auto job = [=] {
        const QString oldFile = GetPlaylistFileName(oldName);
        try {
            const QString newFile = checkedFileName(newPlaylistName);
            // Another playlist's file (any case) is never written over.
            if (newFile != oldFile && existsExactly(rootFolder, subFolder, newFile))
                throw Platform::AlreadyExistsError(QStringLiteral("The playlist '%1' exists.").arg(newPlaylistName));
            // The new file is written before the old one is deleted, so a failed write leaves the
            // old playlist in place. Passing oldFile as the allowed twin lets a rename from "rock"
            // to "Rock" through the case check. When both names are equal, the file is rewritten
            // and nothing is deleted.
            writeFile(newPlaylistName, bytes, rootFolder, subFolder, oldFile);
            // Only the old name's own file: a look-up ignoring case could find the new one.
            if (newFile != oldFile && existsExactly(rootFolder, subFolder, oldFile))
                FileManager::DeleteFileAsync(rootFolder, subFolder, oldFile);
            return true;
        } catch (const std::exception& e) {
            qCWarning(Media(), "The music playlist %s cannot be renamed: %s", qPrintable(oldName), e.what());
            return false;
        }
    };
    auto task = onWorker(std::move(job));
    const bool done = co_await std::move(task);
    // On failure the caller gets null and the record keeps its old name.
    if (!done) co_return CustomPlaylistRef();
    playlist->PlaylistName = newPlaylistName;
    co_return playlist;
}

QCoro::Task<bool> Playlist::DeletePlaylistAsync(CustomPlaylistRef playlist, QString rootFolder, QString subFolder)
{
    if (!playlist) co_return false;
    const QString name = playlist->PlaylistName;
    auto job = [=] {
        try {
            // A missing file throws and so gives false. The record in memory is left unchanged
            // either way.
            FileManager::DeleteFileAsync(rootFolder, subFolder, GetPlaylistFileName(name));
            return true;
        } catch (const std::exception& e) {
            qCWarning(Media(), "The music playlist %s cannot be deleted: %s", qPrintable(name), e.what());
            return false;
        }
    };
    auto task = onWorker(std::move(job));
    co_return co_await std::move(task);
}

QCoro::Task<CustomPlaylistRef> Playlist::AddTracksToPlaylistAsync(CustomPlaylistRef playlist, QList<StorageFile> tracks,
                                                                  QString rootFolder, QString subFolder)
{
    if (!playlist) co_return CustomPlaylistRef();
    // All files are read before the playlist changes. If one of them is not a file,
    // MapStorageFileToTrack throws, the error reaches the caller and no track is added.
    auto reading = [tracks] {
        QList<TrackRef> added;
        for (const StorageFile& f : tracks) added.append(MapStorageFileToTrack(f));
        return added;
    };
    auto readTask = onWorker(std::move(reading));
    const QList<TrackRef> added = co_await std::move(readTask);
    for (const TrackRef& t : added) t->ParentPlaylistName = playlist->PlaylistName;
    if (!playlist->Tracks) playlist->Tracks = QList<TrackRef>();
    playlist->Tracks->append(added);
    // Runs after the append because it serializes the record as it stands. Its errors are not
    // caught here, and the tracks are already in the list by then.
    auto saving = SavePlaylistToFileAsync(playlist, rootFolder, subFolder);
    co_await std::move(saving);
    co_return playlist;
}

QCoro::Task<CustomPlaylistRef> Playlist::DeleteTracksFromPlaylistAsync(CustomPlaylistRef playlist,
                                                                       QList<TrackRef> tracksToDelete,
                                                                       QString rootFolder, QString subFolder)
{
    if (!playlist || !playlist->Tracks || playlist->Tracks->isEmpty()) co_return playlist;
    // Compares shared pointers, so the tracks must come from this playlist's own list; another
    // object with the same texts does not match. A track listed twice loses its first entry per
    // request.
    for (const TrackRef& t : tracksToDelete) playlist->Tracks->removeOne(t);
    auto saving = SavePlaylistToFileAsync(playlist, rootFolder, subFolder);
    co_await std::move(saving);
    co_return playlist;
}

QCoro::Task<TrackRef> Playlist::GetTrackStorageFileAsync(TrackRef track)
{
    if (!track) co_return TrackRef();
    // Copies the path out so that the worker does not read the shared record.
    auto job = [path = track->FileNameWithPath] { return isOpenableFile(path); };
    auto task = onWorker(std::move(job));
    const bool openable = co_await std::move(task);
    if (openable) {
        track->File = StorageFile{track->FileNameWithPath};
    } else {
        qCWarning(Media(), "The audio file of the track %s cannot be opened", qPrintable(track->FileName));
        // Clears a File left from an earlier success. The same track is returned, not null, so
        // callers tell failure by the empty File.
        track->File.reset();
        track->TrackLength = QStringLiteral("--:--:--");
    }
    co_return track;
}

TrackRef Playlist::GetNextPlaylistTrackWithoutStorageFile(const CustomPlaylistRef& playlist, const TrackRef& currentTrack)
{
    // A null current track gives null here, whereas ListManager would answer with the first
    // element.
    if (!playlist || !playlist->Tracks || playlist->Tracks->isEmpty() || !currentTrack) return nullptr;
    // With tracks A, B, C, the track after C is A. A track that is not in the list has index -1,
    // so the next index is 0 and A is returned as well.
    return ListManager::GetNextInList(*playlist->Tracks, currentTrack);
}

TrackRef Playlist::GetPreviousPlaylistTrackWithoutStorageFile(const CustomPlaylistRef& playlist,
                                                              const TrackRef& currentTrack)
{
    if (!playlist || !playlist->Tracks || playlist->Tracks->isEmpty() || !currentTrack) return nullptr;
    // With tracks A, B, C, both A and a track that is not in the list lead to C.
    return ListManager::GetPreviousInList(*playlist->Tracks, currentTrack);
}

QCoro::Task<TrackRef> Playlist::GetNextPlaylistTrackAsync(CustomPlaylistRef playlist, TrackRef currentTrack,
                                                          bool getStorageFile)
{
    TrackRef t = GetNextPlaylistTrackWithoutStorageFile(playlist, currentTrack);
    // A track whose file cannot be opened is still returned, with File empty; the search does not
    // move on to another one.
    if (t && getStorageFile) {
        auto opening = GetTrackStorageFileAsync(t);
        t = co_await std::move(opening);
    }
    co_return t;
}

QCoro::Task<TrackRef> Playlist::GetPreviousPlaylistTrackAsync(CustomPlaylistRef playlist, TrackRef currentTrack,
                                                              bool getStorageFile)
{
    TrackRef t = GetPreviousPlaylistTrackWithoutStorageFile(playlist, currentTrack);
    if (t && getStorageFile) {
        auto opening = GetTrackStorageFileAsync(t);
        t = co_await std::move(opening);
    }
    co_return t;
}

TrackRef Playlist::GetRandomTrack(const CustomPlaylistRef& playlist)
{
    if (!playlist || !playlist->Tracks || playlist->Tracks->isEmpty()) return nullptr;
    // Shuffles a copy, so the playlist's order is kept. The emptiness check above is required, as
    // first() on an empty list is undefined. Each call draws afresh and may repeat the previous
    // track.
    return ListManager::RandomizeList(*playlist->Tracks).first();
}

QCoro::Task<> Playlist::SavePlaylistToFileAsync(CustomPlaylistRef playlist, QString rootFolder, QString subFolder)
{
    if (!playlist) co_return;
    // The records are read here, on the calling thread; the worker only writes the bytes.
    const QString name = playlist->PlaylistName;
    const QByteArray bytes = SerializePlaylistToJson(playlist);
    // The name check and the write both happen in the job; a rejected name, a case twin or a disk
    // error is thrown to the awaiter.
    auto job = [=] { writeFile(name, bytes, rootFolder, subFolder); };
    auto task = onWorker(std::move(job));
    co_await std::move(task);
}

QCoro::Task<CustomPlaylistRef> Playlist::DeserializeStorageFileToPlaylist(std::optional<StorageFile> file)
{
    if (!file) co_return CustomPlaylistRef();
    // Gives the record as stored: tracks are not checked or refreshed, the name is the one in the
    // JSON, and the file is not rewritten.
    auto job = [f = *file] { return readPlaylist(f); };
    auto task = onWorker(std::move(job));
    co_return co_await std::move(task);
}

QCoro::Task<CustomPlaylistRef> Playlist::MapStorgeFileToPlaylistAsync(StorageFile file, bool loadTrackStorageFiles,
                                                                      QString rootFolder, QString subFolder)
{
    auto job = [=]() -> CustomPlaylistRef {
        try {
            // Unlike DeserializeStorageFileToPlaylist, this refreshes the tracks and may write the
            // playlist back; errors are logged and give null.
            return loadPlaylist(file, loadTrackStorageFiles, rootFolder, subFolder);
        } catch (const std::exception& e) {
            qCWarning(Media(), "The music playlist %s cannot be loaded: %s", qPrintable(file.Name()), e.what());
            return nullptr;
        }
    };
    auto task = onWorker(std::move(job));
    co_return co_await std::move(task);
}

QCoro::Task<TrackRef> Playlist::MapStorageFileToTrackAsync(StorageFile storageFile)
{
    // Has no catch, so the IoError for a path that is not a file reaches the awaiter.
    auto job = [=] { return MapStorageFileToTrack(storageFile); };
    auto task = onWorker(std::move(job));
    co_return co_await std::move(task);
}

} // namespace Helpers
