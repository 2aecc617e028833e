/*
 * Checks music playlists from the tags of an audio file, through the track record made from them,
 * to the JSON file on disk and back. The audio files are made once and shared, so a test that
 * deletes one works on copies. The tests that store playlists each open a TempDataDir first, and
 * their exact name lists count on starting with none. Many checks read the playlist file itself,
 * its bytes or its modification time, because a load can also rewrite it.
 */
#include "AlarmOps/MusicOps.h"
#include "Helpers/Playlist.h"
#include "Platform/AppData.h"
#include "Platform/Errors.h"
#include "Platform/MusicProperties.h"
#include "MediaTestUtil.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using AlarmOps::MusicOps;
using Helpers::CustomPlaylistRef;
using Helpers::Playlist;
using Helpers::StorageFile;
using Helpers::TrackRef;
using TestSupport::Await;

namespace {
QString local(const QString& name) { return Platform::AppData::LocalFolder() + "/" + name; }

using MediaTest::ReadFile;

// A playlist without a track list and one with an empty list both give an empty result, so tests
// that care about the difference look at Tracks itself.
QStringList trackNames(const CustomPlaylistRef& p)
{
    QStringList out;
    if (p && p->Tracks)
        for (const TrackRef& t : *p->Tracks) out << t->TrackName;
    return out;
}

// Goes through the file on disk, so the result shows what was stored and not the record a test
// still holds. Null when the file is refused.
CustomPlaylistRef load(const QString& name) { return Await(Playlist::GetPlaylistAsync(name, false)); }
} // namespace

// The generated files live in m_audio for the whole run. Their tags and lengths are expected
// values in several tests, so a change in initTestCase() has to be carried over to those.
class TestMusicPlaylists : public QObject {
    Q_OBJECT
    QTemporaryDir m_audio;
    QString m_wav, m_ogg, m_flac, m_mp3, m_m4a;

private slots:
    void initTestCase()
    {
        m_wav = m_audio.filePath("Plain Tone.wav");
        m_ogg = m_audio.filePath("tone.ogg");
        m_flac = m_audio.filePath("tone.flac");
        // The capitals are deliberate: they check that the type is recognised in any case.
        // MakeAudio lowers the suffix before it picks a tool.
        m_mp3 = m_audio.filePath("tone.MP3");
        m_m4a = m_audio.filePath("tone.m4a");
        // The WAV gets no tags, which gives the tests their untagged file. The empty FLAC album is
        // not written at all, so that file has a title and an artist only. A skip here skips the
        // whole class, since nearly every test needs these three.
        if (!MediaTest::MakeAudio(m_wav, 1.0) || !MediaTest::MakeAudio(m_ogg, 2.0, {"Ogg Song", "Ogg Band", "Ogg Disc"})
            || !MediaTest::MakeAudio(m_flac, 1.0, {"Flac Song", "Flac Band", ""}))
            QSKIP("sox cannot make the audio files");
        // The results are ignored on purpose: MP3 and M4A need GStreamer, and only their own rows
        // in musicProperties() depend on them. Those rows skip themselves when the file does not
        // exist.
        MediaTest::MakeAudio(m_mp3, 3.0, {"Mp3 Song", "Mp3 Band", "Mp3 Disc"});
        MediaTest::MakeAudio(m_m4a, 1.0, {"M4a Song", "M4a Band", "M4a Disc"});
    }

    void musicProperties_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("album");
        QTest::addColumn<int>("seconds");
        QTest::newRow("WAV") << "Plain Tone.wav" << "" << "" << "" << 1;
        QTest::newRow("Ogg") << "tone.ogg" << "Ogg Song" << "Ogg Band" << "Ogg Disc" << 2;
        QTest::newRow("FLAC") << "tone.flac" << "Flac Song" << "Flac Band" << "" << 1;
        QTest::newRow("MP3, type in capitals") << "tone.MP3" << "Mp3 Song" << "Mp3 Band" << "Mp3 Disc" << 3;
        QTest::newRow("M4A") << "tone.m4a" << "M4a Song" << "M4a Band" << "M4a Disc" << 1;
    }
    void musicProperties()
    {
        QFETCH(QString, file);
        QFETCH(QString, title);
        QFETCH(QString, artist);
        QFETCH(QString, album);
        QFETCH(int, seconds);
        const QString path = m_audio.filePath(file);
        if (!QFileInfo::exists(path)) QSKIP("GStreamer cannot make this file here");
        const auto p = Platform::MusicProperties::Read(path);
        QVERIFY(p);
        QCOMPARE(p->Title, title);
        QCOMPARE(p->Artist, artist);
        QCOMPARE(p->Album, album);
        // Encoders pad or trim the tone a little, so the length may be off by less than 300 ms:
        // the 3 second MP3 passes from 2701 to 3299 ms.
        QVERIFY2(qAbs(p->Duration.count() - seconds * 1000) < 300, qPrintable(QString::number(p->Duration.count())));
    }

    void trackFromAFile()
    {
        TestSupport::TempDataDir dir;
        const TrackRef ogg = Await(Playlist::MapStorageFileToTrackAsync(StorageFile{m_ogg}));
        QCOMPARE(ogg->FileNameWithPath, m_ogg);
        QCOMPARE(ogg->FileName, QString("tone.ogg"));
        QCOMPARE(ogg->TrackName, QString("Ogg Song"));
        QCOMPARE(ogg->TrackArtist, QString("Ogg Band"));
        QCOMPARE(ogg->AlbumName, QString("Ogg Disc"));
        QCOMPARE(ogg->AlbumArtist, QString("tone.ogg"));   // no album-artist tag
        QCOMPARE(ogg->TrackLength, QString("00:00:02"));
        // No tags: the file name stands in.
        const TrackRef wav = Await(Playlist::MapStorageFileToTrackAsync(StorageFile{m_wav}));
        QCOMPARE(wav->TrackName, QString("Plain Tone.wav"));
        QCOMPARE(wav->AlbumName, QString("Plain Tone.wav"));
        QCOMPARE(wav->TrackLength, QString("00:00:01"));
        // A file TagLib cannot read still becomes a track, named after its file.
        const QString junk = m_audio.filePath("noise.mp3");
        // The suffix says MP3 but the bytes hold no audio, so there are neither tags nor a length
        // to read.
        QVERIFY(MediaTest::WriteFile(junk, QByteArray(2000, 'z')));
        const TrackRef j = Await(Playlist::MapStorageFileToTrackAsync(StorageFile{junk}));
        QCOMPARE(j->TrackName, QString("noise.mp3"));
        QCOMPARE(j->TrackArtist, QString("noise.mp3"));
        // An unreadable length has its own text, so it cannot be taken for a track of zero
        // seconds.
        QCOMPARE(j->TrackLength, QString("-NA-"));
        // A missing file is a failure for the caller.
        QVERIFY_THROWS_EXCEPTION(Platform::PlatformError,
                                 Await(Playlist::MapStorageFileToTrackAsync(StorageFile{m_audio.filePath("none.ogg")})));
    }

    void newPlaylistRoundTrip()
    {
        TestSupport::TempDataDir dir;
        const CustomPlaylistRef p = Await(MusicOps::CreatePlaylist("Morning Mix"));
        QVERIFY(p);
        // Compared byte for byte: a new playlist stores null for its tracks, not an empty list,
        // and the load below keeps that difference.
        QCOMPARE(ReadFile(local("Morning Mix.plst")), QByteArray(R"({"PlaylistName":"Morning Mix","Tracks":null})"));
        QCOMPARE(Await(MusicOps::GetAllPlaylistNames()), QStringList{"Morning Mix"});
        QVERIFY(Await(MusicOps::PlaylistExists("Morning Mix")));
        QVERIFY(Await(MusicOps::PlaylistExists("morning mix")));   // one playlist per name, any case
        QVERIFY(!Await(MusicOps::PlaylistExists("Evening")));
        const CustomPlaylistRef back = load("Morning Mix");
        QVERIFY(back);
        QVERIFY(!back->Tracks);
    }

    void tracksRoundTripInDeclarationOrder()
    {
        TestSupport::TempDataDir dir;
        CustomPlaylistRef p = Await(MusicOps::CreatePlaylist("Mix"));
        // The same file is given twice: duplicates are kept, each as its own entry and in the
        // order given.
        p = Await(MusicOps::SaveTracksToPlaylist(p, {StorageFile{m_ogg}, StorageFile{m_wav}, StorageFile{m_ogg}}));
        QCOMPARE(trackNames(p), (QStringList{"Ogg Song", "Plain Tone.wav", "Ogg Song"}));
        const QByteArray bytes = ReadFile(local("Mix.plst"));
        // The file is compact JSON on one line, without a byte order mark.
        QVERIFY(!bytes.startsWith("\xef\xbb\xbf"));
        QVERIFY(!bytes.contains('\n'));
        // Starts at the brace of the first track. The slice runs on to the end of the file, but a
        // search from its start meets the first track's members first.
        const QByteArray first = bytes.mid(bytes.indexOf("[{") + 1);
        const QStringList order{"FileNameWithPath", "FileName", "AlbumName", "AlbumArtist", "TrackName", "TrackArtist",
                                "TrackLength", "ParentPlaylistName"};
        // Each member must be found after the one before it. A missing member gives -1, which is
        // not above the starting -1 either, so it fails as well.
        qsizetype at = -1;
        for (const QString& m : order) {
            // The closing quote and colon belong to the search, so "FileName" does not match
            // inside "FileNameWithPath".
            const qsizetype i = first.indexOf("\"" + m.toUtf8() + "\":");
            QVERIFY2(i > at, qPrintable(m));
            at = i;
        }
        // These two belong to a running player and are left out of the file.
        QVERIFY(!bytes.contains("IsCurrentPlayingTrack"));
        QVERIFY(!bytes.contains("\"File\""));
        const CustomPlaylistRef back = load("Mix");
        QCOMPARE(trackNames(back), trackNames(p));
        QCOMPARE(back->Tracks->at(0)->ParentPlaylistName, QString("Mix"));

        // Removing one of two entries of the same file leaves the other.
        const TrackRef third = back->Tracks->at(2);
        // The first and third entries share a path, so removal by path would take both. The order
        // left, Ogg before WAV, also shows that the third went and not the first.
        Await(MusicOps::DeleteTracksFromPlaylist(back, {third}));
        QCOMPARE(trackNames(load("Mix")), (QStringList{"Ogg Song", "Plain Tone.wav"}));
    }

    // A load re-reads the tags of each track, but writes the playlist file back only when it had
    // to drop a track. The test tells the two apart by setting the file's time back an hour: any
    // rewrite would move it to the present.
    void refreshDropsMissingFilesAndRewritesOnce()
    {
        TestSupport::TempDataDir dir;
        QTemporaryDir audio;
        const QString a = audio.filePath("a.ogg"), b = audio.filePath("b.wav"), c = audio.filePath("c.flac");
        QVERIFY(QFile::copy(m_ogg, a) && QFile::copy(m_wav, b) && QFile::copy(m_flac, c));
        CustomPlaylistRef p = Await(MusicOps::CreatePlaylist("Three"));
        Await(MusicOps::SaveTracksToPlaylist(p, {StorageFile{a}, StorageFile{b}, StorageFile{c}}));
        const QString file = local("Three.plst");

        // All files present, stored tags stale: tags re-read, file not rewritten.
        QByteArray stale = ReadFile(file).replace("Flac Song", "Old Title");
        // Only the stored title changes; the FLAC file keeps its real tag. A load that trusted the
        // stored text would return "Old Title".
        QVERIFY(MediaTest::WriteFile(file, stale));
        const QDateTime stamp = QDateTime::currentDateTimeUtc().addSecs(-3600);
        {
            // setFileTime needs an open file, and ReadWrite opens it without emptying it. The
            // block closes it before the load.
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(stamp, QFileDevice::FileModificationTime));
        }
        QCOMPARE(trackNames(load("Three")), (QStringList{"Ogg Song", "b.wav", "Flac Song"}));
        QCOMPARE(ReadFile(file), stale);
        // Whole seconds are enough, as a rewrite would be about 3600 seconds off.
        QCOMPARE(QFileInfo(file).lastModified().toUTC().toSecsSinceEpoch(), stamp.toSecsSinceEpoch());

        // The second file is deleted: two tracks load, and the file is rewritten with two.
        QVERIFY(QFile::remove(b));
        // Listing all playlists drops missing files just as loading a single one does.
        const auto all = Await(MusicOps::GetAllPlaylists());
        QVERIFY(all);
        QCOMPARE(all->size(), 1);
        QCOMPARE(trackNames(all->first()), (QStringList{"Ogg Song", "Flac Song"}));
        const QJsonObject o = QJsonDocument::fromJson(ReadFile(file)).object();
        QCOMPARE(o.value("Tracks").toArray().size(), 2);
        // The rewrite stores the tags just read, so the stale title is now gone from the file too.
        QCOMPARE(o.value("Tracks").toArray().at(1).toObject().value("TrackName").toString(), QString("Flac Song"));
        // The next load finds nothing to drop and leaves the file alone.
        {
            // The rewrite above gave the file a new time, so it is set back again before the next
            // check.
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(stamp, QFileDevice::FileModificationTime));
        }
        QCOMPARE(trackNames(load("Three")).size(), 2);
        QCOMPARE(QFileInfo(file).lastModified().toUTC().toSecsSinceEpoch(), stamp.toSecsSinceEpoch());
    }

    void listingLeavesOutWhatIsNotAPlaylist()
    {
        TestSupport::TempDataDir dir;
        Await(MusicOps::CreatePlaylist("Good"));
        // Valid content, yet it is not listed: the suffix is matched in lower case only.
        QVERIFY(MediaTest::WriteFile(local("Capitals.PLST"), R"({"PlaylistName":"Capitals","Tracks":null})"));
        QVERIFY(MediaTest::WriteFile(local("Broken.plst"), "{not json"));
        // Valid JSON, but its top level is an array and not an object, so it cannot be a playlist.
        QVERIFY(MediaTest::WriteFile(local("Array.plst"), "[1,2]"));
        // Names come from the files' names without a look inside, so the two bad files are listed
        // here and drop out only when the playlists are loaded below.
        QCOMPARE(Await(MusicOps::GetAllPlaylistNames()), (QStringList{"Array", "Broken", "Good"}));
        const auto all = Await(MusicOps::GetAllPlaylists());
        QVERIFY(all);
        QCOMPARE(all->size(), 1);
        QCOMPARE(all->first()->PlaylistName, QString("Good"));
    }

    // A playlist file over 64 MiB is not read and stays as it is; a playlist of thousands of
    // tracks as the app writes it (3 MiB) is read, and so are the other playlists.
    void aHugePlaylistFileIsLeftAlone()
    {
        TestSupport::TempDataDir dir;
        QTemporaryDir audio;
        // Long folder and file names make each track record large, so fewer tracks are needed to
        // reach 3 MiB. Each part stays under the usual limit of 255 bytes for a name.
        const QString deep = audio.path() + "/" + QString(200, 'd') + "/" + QString(200, 'e');
        QVERIFY(QDir().mkpath(deep));
        const QString song = deep + "/" + QString(150, 's') + ".wav";
        QVERIFY(QFile::copy(m_wav, song));
        CustomPlaylistRef many = Await(MusicOps::CreatePlaylist("Many"));
        QVERIFY(many);
        const TrackRef track = Playlist::MapStorageFileToTrack(StorageFile{song});
        track->ParentPlaylistName = "Many";
        many->Tracks = QList<TrackRef>{track};
        const qsizetype perTrack = Playlist::SerializePlaylistToJson(many).size();
        // perTrack is the size of a playlist with one track. Its own part is well under 100 bytes,
        // so the divisor is a little too small and the count errs upwards. With a perTrack of
        // 1300: 3145728 / 1200 + 1 = 2622 tracks.
        const qsizetype count = 3 * 1024 * 1024 / (perTrack - 100) + 1;   // less the playlist's own bytes
        // Starts at 1 because the list already holds the first track. Each entry is a copy, so no
        // two share a record.
        for (qsizetype i = 1; i < count; ++i) many->Tracks->append(std::make_shared<Helpers::Track>(*track));
        Await(Playlist::SavePlaylistToFileAsync(many));
        const QString manyFile = local("Many.plst");
        QVERIFY(QFileInfo(manyFile).size() >= 3 * 1024 * 1024);
        Await(MusicOps::CreatePlaylist("Good"));

        // Valid JSON, blown up with white space between its members.
        const QString hugeFile = local("Huge.plst");
        {
            QFile f(hugeFile);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(R"({"PlaylistName":"Huge",)");
            const QByteArray blanks(1024 * 1024, ' ');
            // 65 MiB of blanks puts the file just over the limit. JSON allows white space there,
            // so only the size can be the reason for refusing it.
            for (int i = 0; i < 65; ++i) f.write(blanks);
            f.write(R"("Tracks":null})");
        }
        const qint64 hugeSize = QFileInfo(hugeFile).size();
        QVERIFY(hugeSize > 64 * 1024 * 1024);
        const QDateTime stamp = QDateTime::currentDateTimeUtc().addSecs(-3600);
        {
            QFile f(hugeFile);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(stamp, QFileDevice::FileModificationTime));
        }

        const auto all = Await(MusicOps::GetAllPlaylists(), 60000);
        QVERIFY(all);
        QStringList names;
        for (const auto& p : *all) names << p->PlaylistName;
        // One refused file neither ends the listing nor turns it into a failure.
        QCOMPARE(names, (QStringList{"Good", "Many"}));
        QCOMPARE(all->at(1)->Tracks->size(), count);
        // Asking for it by name gives null too. The size and time below show that neither attempt
        // wrote to the file.
        QVERIFY(!load("Huge"));
        QCOMPARE(QFileInfo(hugeFile).size(), hugeSize);
        QCOMPARE(QFileInfo(hugeFile).lastModified().toUTC().toSecsSinceEpoch(), stamp.toSecsSinceEpoch());
        // The limit also holds when a file is handed over directly, and the 3 MiB playlist stays
        // below it.
        QVERIFY(!Await(Playlist::DeserializeStorageFileToPlaylist(StorageFile{hugeFile})));
        QVERIFY(Await(Playlist::DeserializeStorageFileToPlaylist(StorageFile{manyFile})));
    }

    void theFileNameIsThePlaylistName()
    {
        TestSupport::TempDataDir dir;
        // The folder must exist: without it a write to "../outside/evil" would fail by itself, and
        // the check for evil.plst would prove nothing.
        QDir(Platform::AppData::RootFolder()).mkdir("outside");
        // The track's missing file forces the load to rewrite the playlist, which is the moment
        // when a name taken from the JSON would decide where the bytes go.
        QVERIFY(MediaTest::WriteFile(local("Safe.plst"), R"({"PlaylistName":"../outside/evil","Tracks":[{"FileNameWithPath":"/nonexistent/x.mp3"}]})"));
        const CustomPlaylistRef p = load("Safe");
        QVERIFY(p);
        QCOMPARE(p->PlaylistName, QString("Safe"));
        QVERIFY(p->Tracks->isEmpty());   // its one track's file is gone: rewritten under its own name
        QVERIFY(!QFileInfo::exists(Platform::AppData::RootFolder() + "/outside/evil.plst"));
        // The rewrite also replaces the name inside the file with the one from the file name.
        QCOMPARE(QJsonDocument::fromJson(ReadFile(local("Safe.plst"))).object().value("PlaylistName").toString(), QString("Safe"));
    }

    // Each row breaks the naming rule in one way. The test tries it both for a new playlist and
    // for a rename.
    void namesThatBreakTheRuleAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("path") << "../escape";
        QTest::newRow("slash") << "a/b";
        QTest::newRow("colon") << "a:b";
        QTest::newRow("leading full stop") << ".hidden";
        QTest::newRow("trailing full stop") << "name.";
        QTest::newRow("blank") << "   ";
        QTest::newRow("control character") << "a\nb";
    }
    void namesThatBreakTheRuleAreRefused()
    {
        QFETCH(QString, name);
        TestSupport::TempDataDir dir;
        QVERIFY(!Await(MusicOps::CreatePlaylist(name)));
        QVERIFY(Await(MusicOps::GetAllPlaylistNames()).isEmpty());
        const CustomPlaylistRef p = Await(MusicOps::CreatePlaylist("Fine"));
        // A refused rename must leave both the record in memory and the stored file under the old
        // name.
        QVERIFY(!Await(MusicOps::RenamePlaylist(p, name)));
        QCOMPARE(p->PlaylistName, QString("Fine"));
        QCOMPARE(Await(MusicOps::GetAllPlaylistNames()), QStringList{"Fine"});
    }

    void caseTwinsAreRefused()
    {
        TestSupport::TempDataDir dir;
        CustomPlaylistRef rock = Await(MusicOps::CreatePlaylist("Rock"));
        // The one track marks this playlist: had a twin replaced it, the count further down would
        // no longer be 1.
        Await(MusicOps::SaveTracksToPlaylist(rock, {StorageFile{m_wav}}));
        QVERIFY(!Await(MusicOps::CreatePlaylist("ROCK")));
        const CustomPlaylistRef jazz = Await(MusicOps::CreatePlaylist("Jazz"));
        QVERIFY(!Await(MusicOps::RenamePlaylist(jazz, "rock")));
        QVERIFY(!Await(MusicOps::RenamePlaylist(jazz, "Rock")));   // never over another playlist
        QCOMPARE(Await(MusicOps::GetAllPlaylistNames()), (QStringList{"Jazz", "Rock"}));
        QCOMPARE(trackNames(load("Rock")).size(), 1);
        QCOMPARE(load("rock")->PlaylistName, QString("Rock"));   // look-ups ignore case

        // A playlist whose name changes only in case keeps its file and tracks.
        rock = load("Rock");
        // The name check must not count the playlist as its own twin, or a change of case alone
        // would be refused.
        QVERIFY(Await(MusicOps::RenamePlaylist(rock, "rock")));
        QCOMPARE(Await(MusicOps::GetAllPlaylistNames()), (QStringList{"Jazz", "rock"}));
        QCOMPARE(trackNames(load("rock")).size(), 1);
    }

    void renameAndDelete()
    {
        TestSupport::TempDataDir dir;
        CustomPlaylistRef p = Await(MusicOps::CreatePlaylist("Old"));
        Await(MusicOps::SaveTracksToPlaylist(p, {StorageFile{m_flac}}));
        p = Await(MusicOps::RenamePlaylist(p, "New Name"));
        QVERIFY(p);
        QCOMPARE(Await(MusicOps::GetAllPlaylistNames()), QStringList{"New Name"});
        // The tracks move along with the new name.
        QCOMPARE(trackNames(load("New Name")), QStringList{"Flac Song"});
        // A null playlist is refused with an empty result, not an exception.
        QVERIFY(!Await(Playlist::RenamePlaylistAsync(nullptr, "x")));
        QVERIFY(Await(MusicOps::DeletePlaylist(p)));
        // The second call finds no file left to delete and reports false.
        QVERIFY(!Await(MusicOps::DeletePlaylist(p)));
        QVERIFY(Await(MusicOps::GetAllPlaylistNames()).isEmpty());
    }

    // Tracks are found by record, not by value, because one file can stand in a playlist several
    // times. A search by value would always stop at the first copy, and playing on from a later
    // one would jump back.
    void navigationByIdentity()
    {
        auto p = std::make_shared<Helpers::CustomPlaylist>();
        // Neither an absent track list nor an empty one has a track to pick.
        QVERIFY(!Playlist::GetRandomTrack(p));
        p->Tracks = QList<TrackRef>();
        QVERIFY(!Playlist::GetRandomTrack(p));
        auto a = std::make_shared<Helpers::Track>(), b = std::make_shared<Helpers::Track>();
        auto a2 = std::make_shared<Helpers::Track>(*a);   // equal values, another record
        p->Tracks = QList<TrackRef>{a, b, a2};
        // The last track wraps round to the first. By value, a2 would be found at index 0, where a
        // is, and the answer would be b.
        QCOMPARE(MusicOps::GetNextPlaylistTrack(p, a2), a);
        QCOMPARE(MusicOps::GetNextPlaylistTrack(p, b), a2);
        // Going back wraps too, from the first track to the last.
        QCOMPARE(MusicOps::GetPreviousPlaylistTrack(p, a), a2);
        QVERIFY(!MusicOps::GetNextPlaylistTrack(p, nullptr));
        QVERIFY(!MusicOps::GetPreviousPlaylistTrack(p, nullptr));
        QVERIFY(MusicOps::IsLastTrackInPlaylist(*p->Tracks, a2));
        // a equals a2 in every value, yet only the record at the end counts as last.
        QVERIFY(!MusicOps::IsLastTrackInPlaylist(*p->Tracks, a));
        QVERIFY(p->Tracks->contains(MusicOps::GetRandomTrack(p)));
    }

    void openingATrackForPlaying()
    {
        TestSupport::TempDataDir dir;
        const TrackRef t = Await(Playlist::MapStorageFileToTrackAsync(StorageFile{m_wav}));
        // The same record comes back, with its File filled in, not a copy.
        QCOMPARE(Await(MusicOps::GetPlaylistTrackStorageFile(t)), t);
        QCOMPARE(t->File->Path, m_wav);
        t->FileNameWithPath = m_audio.filePath("moved.wav");
        // The path now leads nowhere. The call does not throw; it clears the File set before and
        // puts a placeholder in the length, so a caller has to check File before playing.
        Await(MusicOps::GetPlaylistTrackStorageFile(t));
        QVERIFY(!t->File);
        QCOMPARE(t->TrackLength, QString("--:--:--"));
        QVERIFY(!Await(Playlist::GetTrackStorageFileAsync(nullptr)));
    }
};

// No window is needed, so the tests run on a core application without a display; it still provides
// the event loop.
QTEST_GUILESS_MAIN(TestMusicPlaylists)
#include "tst_MusicPlaylists.moc"
