/*
 * Checks FileManager on real files below the app's local folder. Calls name a file by root folder,
 * subfolder and file name, where a blank folder part means that level is left out. Each test sets
 * up a TempDataDir first, prepares folders and files, makes its calls and then looks at the result
 * through FileManager or directly on disk. Listings are compared in full, so a test relies on
 * starting with an empty local folder. Failures are expected as typed exceptions: NotFoundError
 * for missing items, AlreadyExistsError for taken names and AccessDeniedError for names or links
 * that lead outside.
 */
#include "Helpers/FileManager.h"
#include "Platform/AppData.h"
#include "Platform/Errors.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using Helpers::FileManager;
using Helpers::StorageFile;

namespace {
QString local() { return Platform::AppData::LocalFolder(); }

// Works through QDir and not FileManager, whose CreateFileAsync expects the folder to exist.
// mkpath also makes missing parents and accepts a folder that is already there.
void makeDir(const QString& rel) { QVERIFY(QDir(local()).mkpath(rel)); }

// Returns empty bytes if the file cannot be opened, so a missing file fails a comparison with
// non-empty content.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// Takes a full path, which lets tests put files outside the local folder, where FileManager does
// not write.
void writeRaw(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

class TestFileManager : public QObject {
    Q_OBJECT
private slots:
    void fileExistsNeverFails()
    {
        TestSupport::TempDataDir dir;
        // The Alarms folder does not exist yet. A missing folder, an empty file name and a missing
        // file all answer false and do not throw.
        QVERIFY(!FileManager::FileExists("Alarms", "", "abc.png"));
        QVERIFY(!FileManager::FileExists("Alarms", "", ""));
        makeDir("Alarms");
        QVERIFY(!FileManager::FileExists("Alarms", "", "abc.png"));
        FileManager::CreateFileAsync("Alarms", "", "abc.png", "x");
        QVERIFY(FileManager::FileExists("Alarms", "", "abc.png"));
        // A subfolder made only of spaces counts as none, just like an empty or null one.
        QVERIFY(FileManager::FileExists("Alarms", "  ", "abc.png"));
        QVERIFY(FileManager::FileExists("alarms", QString(), "ABC.png"));   // names match ignoring case
        QVERIFY(!FileManager::FileExists("Alarms", "Missing", "abc.png"));
    }

    void createFileNeverCreatesFolders()
    {
        TestSupport::TempDataDir dir;
        makeDir("Themes");
        // The root exists and the subfolder does not; the second case lacks the root itself. Both
        // must throw and leave no folder behind.
        QVERIFY_THROWS_EXCEPTION(Platform::NotFoundError, FileManager::CreateFileAsync("Themes", "Sea", "1.jpg", "x"));
        QVERIFY(!QFileInfo::exists(local() + "/Themes/Sea"));
        QVERIFY_THROWS_EXCEPTION(Platform::NotFoundError, FileManager::CreateFileAsync("Nope", "", "1.jpg", "x"));
        QVERIFY(!QFileInfo::exists(local() + "/Nope"));
    }

    void createFileReplacesWholeContent()
    {
        TestSupport::TempDataDir dir;
        makeDir("Themes/Sea");
        FileManager::CreateFileAsync("Themes", "Sea", "list.plst", QByteArray(1000, 'a'));
        // Five bytes over a thousand: if the file were overwritten without being cut, the old tail
        // would show up in the comparison.
        FileManager::CreateFileAsync("Themes", "Sea", "list.plst", "short");
        QCOMPARE(readAll(local() + "/Themes/Sea/list.plst"), QByteArray("short"));
        // With both folder parts empty the file lands directly in the local folder, and empty
        // content still creates a file.
        FileManager::CreateFileAsync("", "", "top.bin", QByteArray());
        QCOMPARE(QFileInfo(local() + "/top.bin").size(), 0);
    }

    void createFolderReplaceOrFail()
    {
        TestSupport::TempDataDir dir;
        FileManager::CreateFolderAsync("", "Alarms", false);
        FileManager::CreateFileAsync("Alarms", "", "keep.png", "k");
        // With false an existing folder is an error and its files stay. With true, as used below,
        // the folder is replaced by an empty one, so keep.png is gone.
        QVERIFY_THROWS_EXCEPTION(Platform::AlreadyExistsError, FileManager::CreateFolderAsync("", "Alarms", false));
        QCOMPARE(FileManager::GetFileNamesListAsync("Alarms", ""), QStringList{"keep.png"});
        FileManager::CreateFolderAsync("", "Alarms", true);
        QCOMPARE(FileManager::GetFileNamesListAsync("Alarms", ""), QStringList());
        FileManager::CreateFolderAsync("", "Themes", false);
        const auto folder = FileManager::CreateAndGetFolderAsync("Themes", "Sea", true);
        QCOMPARE(folder.Name(), QStringLiteral("Sea"));
        QVERIFY(QFileInfo(folder.Path).isDir());
        // The comparison depends on order, so the names must come back as Alarms, then Themes. Sea
        // is not listed because only direct children count.
        QCOMPARE(FileManager::GetFolderNamesListAsync("", ""), (QStringList{"Alarms", "Themes"}));
        QCOMPARE(FileManager::GetFolderNamesListAsync("Themes", ""), QStringList{"Sea"});
    }

    void saveStorageFileKeepsSourceNameWhenBlank_data()
    {
        QTest::addColumn<QString>("filename");
        QTest::addColumn<QString>("expected");
        QTest::newRow("null") << QString() << "wake up.mp3";
        QTest::newRow("empty") << "" << "wake up.mp3";
        QTest::newRow("blank") << "  " << "wake up.mp3";
        QTest::newRow("given") << "abc.mp3" << "abc.mp3";
    }
    void saveStorageFileKeepsSourceNameWhenBlank()
    {
        QFETCH(QString, filename);
        QFETCH(QString, expected);
        TestSupport::TempDataDir dir;
        QTemporaryDir outside;
        const QString src = outside.filePath("wake up.mp3");
        writeRaw(src, "ID3-bytes");
        makeDir("Alarms");
        // The target name is already taken by longer content, so each row also checks that saving
        // replaces the file completely.
        FileManager::CreateFileAsync("Alarms", "", expected, "old, longer content");
        FileManager::SaveStorageFileAsync("Alarms", "", filename, StorageFile{src});
        QCOMPARE(FileManager::GetFileNamesListAsync("Alarms", ""), QStringList{expected});
        QCOMPARE(readAll(local() + "/Alarms/" + expected), QByteArray("ID3-bytes"));
        // The source must survive: saving copies the file and does not move it.
        QVERIFY(QFileInfo::exists(src));
    }

    void deleteByExtensionIsExactAndCaseSensitive()
    {
        TestSupport::TempDataDir dir;
        for (const char* n : {"a.plst", "b.PLST", "c.plst.bak", "d.txt"}) FileManager::CreateFileAsync("", "", n, "x");
        // The extension has to include its dot. "plst" equals no file's extension, so all four
        // files stay.
        FileManager::DeleteFilesByExtension("", "", "plst");
        QCOMPARE(FileManager::GetFileNamesListAsync("", "").size(), 4);
        // Only a.plst goes. b.PLST differs in case, although FileExists ignores case, and
        // c.plst.bak ends in another extension.
        FileManager::DeleteFilesByExtension("", "", ".plst");
        QCOMPARE(FileManager::GetFileNamesListAsync("", ""), (QStringList{"b.PLST", "c.plst.bak", "d.txt"}));
    }

    void deleteByPatternMatchesAnywhere()
    {
        TestSupport::TempDataDir dir;
        makeDir("Alarms");
        for (const char* n : {"abc.png", "x-abc-y.mp3", "song.abc", "ABC.png", "other.png"})
            FileManager::CreateFileAsync("Alarms", "", n, "x");
        // The pattern is looked for in the whole name, extension included, so song.abc is deleted
        // as well. Case counts, which is why ABC.png stays.
        FileManager::DeleteFilesByNamePatternAsync("Alarms", "", "abc");
        QCOMPARE(FileManager::GetFileNamesListAsync("Alarms", ""), (QStringList{"ABC.png", "other.png"}));
    }

    void listsOfEmptyFolderAreEmpty()
    {
        TestSupport::TempDataDir dir;
        makeDir("Themes/Empty");
        QVERIFY(FileManager::GetFileNamesListAsync("Themes", "Empty").isEmpty());
        QVERIFY(FileManager::GetStorageFilesListAsync("Themes", "Empty").isEmpty());
        QVERIFY(FileManager::GetFolderNamesListAsync("Themes", "Empty").isEmpty());
        // An empty folder gives empty lists, but a missing one is an error, so callers can tell
        // the two apart.
        QVERIFY_THROWS_EXCEPTION(Platform::NotFoundError, FileManager::GetFileNamesListAsync("Themes", "Gone"));
    }

    void filesAndTypes()
    {
        TestSupport::TempDataDir dir;
        FileManager::CreateFileAsync("", "", "Morning.plst", "x");
        const StorageFile f = FileManager::GetFileAsync("", "", "Morning.plst");
        QCOMPARE(f.Name(), QStringLiteral("Morning.plst"));
        // DisplayName is the name without its extension, and FileType is the extension with its
        // dot, the same form DeleteFilesByExtension expects.
        QCOMPARE(f.DisplayName(), QStringLiteral("Morning"));
        QCOMPARE(f.FileType(), QStringLiteral(".plst"));
        // Looking a file up by its full path must give a value equal to the one found by folder
        // and name.
        QCOMPARE(FileManager::GetFileAtPathAsync(f.Path), f);
        QVERIFY_THROWS_EXCEPTION(Platform::NotFoundError, FileManager::GetFileAtPathAsync(f.Path + ".gone"));
        QVERIFY_THROWS_EXCEPTION(Platform::NotFoundError, FileManager::GetFileAsync("", "", "gone.plst"));
        auto stream = FileManager::GetFileStreamReferenceAsync("", "", "Morning.plst").OpenRead();
        QCOMPARE(stream->readAll(), QByteArray("x"));
    }

    void renameFile()
    {
        TestSupport::TempDataDir dir;
        FileManager::CreateFileAsync("", "", "a.txt", "a");
        FileManager::CreateFileAsync("", "", "b.txt", "b");
        // Renaming a file onto a taken name is refused and b.txt keeps its content. RenameFolder,
        // tested next, replaces its target instead.
        QVERIFY_THROWS_EXCEPTION(Platform::AlreadyExistsError, FileManager::RenameFileAsync("", "", "a.txt", "b.txt"));
        QCOMPARE(readAll(local() + "/b.txt"), QByteArray("b"));
        FileManager::RenameFileAsync("", "", "a.txt", "c.txt");
        QCOMPARE(FileManager::GetFileNamesListAsync("", ""), (QStringList{"b.txt", "c.txt"}));
        // a.txt became c.txt on the line before last, so the source no longer exists.
        QVERIFY_THROWS_EXCEPTION(Platform::NotFoundError, FileManager::RenameFileAsync("", "", "a.txt", "d.txt"));
    }

    void renameFolderReplacesTarget()
    {
        TestSupport::TempDataDir dir;
        makeDir("Themes/Old");
        makeDir("Themes/New");
        FileManager::CreateFileAsync("Themes", "Old", "1.jpg", "old");
        FileManager::CreateFileAsync("Themes", "New", "2.jpg", "new");
        // The target is replaced, not merged: New ends up with 1.jpg from Old, and its own 2.jpg
        // is gone.
        FileManager::RenameFolder("Themes", "Old", "New");
        QCOMPARE(FileManager::GetFolderNamesListAsync("Themes", ""), QStringList{"New"});
        QCOMPARE(FileManager::GetFileNamesListAsync("Themes", "New"), QStringList{"1.jpg"});
        // Source and target are the same folder here, so clearing the target first would destroy
        // the files to be moved.
        FileManager::RenameFolder("Themes", "New", "New");   // same name: nothing lost
        QCOMPARE(FileManager::GetFileNamesListAsync("Themes", "New"), QStringList{"1.jpg"});
        QVERIFY_THROWS_EXCEPTION(Platform::NotFoundError, FileManager::RenameFolder("Themes", "Gone", "X"));
    }

    void deleteFileAndFolder()
    {
        TestSupport::TempDataDir dir;
        makeDir("Themes/Sea");
        FileManager::CreateFileAsync("Themes", "Sea", "1.jpg", "x");
        FileManager::CreateFileAsync("Themes", "", "t.txt", "x");
        FileManager::DeleteFileAsync("Themes", "", "t.txt");
        QVERIFY(!FileManager::FileExists("Themes", "", "t.txt"));
        QVERIFY_THROWS_EXCEPTION(Platform::NotFoundError, FileManager::DeleteFileAsync("Themes", "", "t.txt"));
        FileManager::DeleteFolderAsync("Themes", "Sea");
        QVERIFY(!QFileInfo::exists(local() + "/Themes/Sea"));
        QVERIFY(QFileInfo::exists(local() + "/Themes"));
        // With an empty subfolder the root folder itself is deleted.
        FileManager::DeleteFolderAsync("Themes", "");
        QVERIFY(!QFileInfo::exists(local() + "/Themes"));
        // With both parts empty the call would name the local folder itself, which must be
        // refused.
        QVERIFY_THROWS_EXCEPTION(Platform::AccessDeniedError, FileManager::DeleteFolderAsync("", ""));
        QVERIFY(QFileInfo::exists(local()));
    }

    void deleteByAppUri_data()
    {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("outcome");   // deleted, denied, notfound
        // The file is created in Alarms, so the lower-case folder in this URI has to be matched
        // ignoring case.
        QTest::newRow("local file, folder case differs") << "ms-appdata:///local/alarms/a1.png" << "deleted";
        QTest::newRow("local file") << "ms-appdata:///local/Alarms/a1.png" << "deleted";
        QTest::newRow("missing local file") << "ms-appdata:///local/Alarms/zz.png" << "notfound";
        QTest::newRow("installed file") << "ms-appx:///Assets/Strings/en-US/Resources.json" << "denied";
        // The scheme and the start of the path are accepted ones, and only the ".." step leads
        // out, so checking the prefix alone would let this row through.
        QTest::newRow("leaves the local folder") << "ms-appdata:///local/../settings.sqlite" << "denied";
        QTest::newRow("plain path") << "/etc/hostname" << "denied";
        QTest::newRow("file scheme") << "file:///etc/hostname" << "denied";
        QTest::newRow("empty") << "" << "denied";
    }
    void deleteByAppUri()
    {
        QFETCH(QString, uri);
        QFETCH(QString, outcome);
        TestSupport::TempDataDir dir;
        makeDir("Alarms");
        FileManager::CreateFileAsync("Alarms", "", "a1.png", "x");
        if (outcome == "deleted") {
            FileManager::DeleteFileByFullPathAsync(uri);
            QVERIFY(!FileManager::FileExists("Alarms", "", "a1.png"));
        } else if (outcome == "notfound") {
            QVERIFY_THROWS_EXCEPTION(Platform::NotFoundError, FileManager::DeleteFileByFullPathAsync(uri));
        } else {
            QVERIFY_THROWS_EXCEPTION(Platform::AccessDeniedError, FileManager::DeleteFileByFullPathAsync(uri));
        }
        // Runs for every row, so no outcome may cost the installed file, least of all the row that
        // names it.
        QVERIFY(QFileInfo::exists(Platform::AppData::AssetsFolder() + "/Strings/en-US/Resources.json"));
    }

    // Names from outside never reach a path unchecked.
    void unsafeNamesAreRefused_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<QString>("file");
        QTest::newRow("root ..") << ".." << "" << "x.txt";
        QTest::newRow("root with slash") << "Themes/Sea" << "" << "x.txt";
        QTest::newRow("root absolute") << "/tmp" << "" << "x.txt";
        QTest::newRow("sub ..") << "Themes" << ".." << "x.txt";
        QTest::newRow("sub with backslash") << "Themes" << "a\\b" << "x.txt";
        QTest::newRow("file climbs") << "Themes" << "" << "../x.txt";
        QTest::newRow("file absolute") << "" << "" << "/tmp/x.txt";
        // Built by appending QChar(0), because a QString made from a plain string literal would
        // end at the NUL.
        QTest::newRow("file with NUL") << "" << "" << QString("x") + QChar(0) + "y";
        QTest::newRow("file with newline") << "" << "" << "x\ny";
        QTest::newRow("file empty") << "" << "" << "";
        QTest::newRow("file dot") << "" << "" << ".";
    }
    void unsafeNamesAreRefused()
    {
        QFETCH(QString, root);
        QFETCH(QString, sub);
        QFETCH(QString, file);
        TestSupport::TempDataDir dir;
        // Themes/Sea really exists, so the row with "Themes/Sea" as root is refused for the slash
        // in the name and not for a missing folder.
        makeDir("Themes/Sea");
        QVERIFY_THROWS_EXCEPTION(Platform::AccessDeniedError, FileManager::CreateFileAsync(root, sub, file, "x"));
        QVERIFY_THROWS_EXCEPTION(Platform::AccessDeniedError, FileManager::GetFileAsync(root, sub, file));
        QVERIFY_THROWS_EXCEPTION(Platform::AccessDeniedError, FileManager::DeleteFileAsync(root, sub, file));
        // FileExists answers false for the same names that make the other three calls throw.
        QVERIFY(!FileManager::FileExists(root, sub, file));
        QVERIFY(!QFileInfo::exists(Platform::AppData::RootFolder() + "/x.txt"));
    }

    void unsafeFolderNamesAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("..") << "..";
        QTest::newRow("slash") << "a/b";
        QTest::newRow("empty") << "";
    }
    void unsafeFolderNamesAreRefused()
    {
        QFETCH(QString, name);
        TestSupport::TempDataDir dir;
        makeDir("Themes/Sea");
        // The bad name is tried in three roles: as a new folder, as a rename target and as the
        // name of the file to rename. An empty name is refused here, although an empty folder part
        // elsewhere means no folder.
        QVERIFY_THROWS_EXCEPTION(Platform::AccessDeniedError, FileManager::CreateFolderAsync("Themes", name, true));
        QVERIFY_THROWS_EXCEPTION(Platform::AccessDeniedError, FileManager::RenameFolder("Themes", "Sea", name));
        QVERIFY_THROWS_EXCEPTION(Platform::AccessDeniedError, FileManager::RenameFileAsync("", "", name, "x"));
        QVERIFY(QFileInfo::exists(local() + "/Themes/Sea"));
    }

    void linkOutOfTheLocalFolderIsRefused()
    {
        TestSupport::TempDataDir dir;
        QTemporaryDir outside;
        writeRaw(outside.filePath("secret.txt"), "s");
        // "Evil" and "leak.txt" are harmless as names, so checking names alone cannot catch them;
        // the place a link leads to has to be looked at.
        QVERIFY(QFile::link(outside.path(), local() + "/Evil"));
        QVERIFY(QFile::link(outside.filePath("secret.txt"), local() + "/leak.txt"));
        QVERIFY_THROWS_EXCEPTION(Platform::AccessDeniedError, FileManager::CreateFileAsync("Evil", "", "x.txt", "x"));
        QVERIFY_THROWS_EXCEPTION(Platform::AccessDeniedError, FileManager::GetFileAsync("", "", "leak.txt"));
        QVERIFY_THROWS_EXCEPTION(Platform::AccessDeniedError, FileManager::DeleteFolderAsync("Evil", ""));
        // Queries hide the link instead of throwing: FileExists says false and the listing leaves
        // leak.txt out.
        QVERIFY(!FileManager::FileExists("Evil", "", "secret.txt"));
        QVERIFY(!FileManager::GetFileNamesListAsync("", "").contains("leak.txt"));
        QVERIFY(!QFileInfo::exists(outside.filePath("x.txt")));
        // The refused folder deletion must not have reached through the link to the files behind
        // it.
        QVERIFY(QFileInfo::exists(outside.filePath("secret.txt")));
    }

    void images()
    {
        TestSupport::TempDataDir dir;
        QImage img(4, 3, QImage::Format_ARGB32);
        img.fill(Qt::red);
        QByteArray png;
        // Encodes the picture in memory, so a.png holds real PNG data while b.png has only the
        // extension.
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        QVERIFY(img.save(&buf, "PNG"));
        makeDir("Themes/Sea");
        FileManager::CreateFileAsync("Themes", "Sea", "a.png", png);
        FileManager::CreateFileAsync("Themes", "Sea", "b.png", "not an image");
        const QImage back = FileManager::GetImageFileAsync("Themes", "Sea", "a.png");
        QCOMPARE(back.size(), QSize(4, 3));
        // A file that exists but cannot be decoded gives a null image. A missing file throws, as
        // the last check shows.
        QVERIFY(FileManager::GetImageFileAsync("Themes", "Sea", "b.png").isNull());
        const QList<QImage> all = FileManager::GetImageFilesListAsync("Themes", "Sea");
        // The unreadable b.png keeps its place in the list, so the images stay in step with the
        // file names.
        QCOMPARE(all.size(), 2);
        QCOMPARE(all[0].size(), QSize(4, 3));
        // The image URL must lead to the same full path that GetFileAsync reports.
        QCOMPARE(FileManager::GetImageFileUrlAsync("Themes", "Sea", "a.png").toLocalFile(),
                 FileManager::GetFileAsync("Themes", "Sea", "a.png").Path);
        QVERIFY_THROWS_EXCEPTION(Platform::NotFoundError, FileManager::GetImageFileAsync("Themes", "Sea", "c.png"));
    }
};

QTEST_GUILESS_MAIN(TestFileManager)
#include "tst_FileManager.moc"
