// Names from outside: which file and folder names the local folder takes, a picked music file
// with control characters in its name, and folders that differ only in case.
#include "../alarmviews/AlarmViewsTestUtil.h"
#include "Helpers/FileManager.h"
#include "Platform/AppData.h"
#include "Platform/Errors.h"
#include "Velmora/Views/SubViews/Modals/AddEditAlarm.h"

#include <QFile>
#include <QTemporaryDir>

using namespace AlarmViewsTest;
using Helpers::FileManager;
using Velmora::Views::SubViews::Modals::AddEditAlarm;

namespace {

// Runs the file layer against real folders on disk and checks both its answer and what is left
// there afterwards. The name rule is tested alone and then through create, exists and list, and a
// link shows that an allowed name can still be refused for where it leads. The editor test follows
// a picked file through choosing and saving to the stored alarm and its copy. The folder tests
// cover names equal except for case, where creating is refused but renaming replaces. Paths come
// from local(), which is called after a test's TempDataDir or World exists.
QString local() { return Platform::AppData::LocalFolder(); }

// Writes without going through FileManager, so a test's starting files do not depend on the code
// it checks. A file that cannot be opened ends the whole run, as the checks after it would mean
// nothing; the data is flushed when f closes on return.
void writeRaw(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    f.write(bytes);
}

} // namespace

class TestFileNames : public QObject {
    Q_OBJECT
private slots:
    void fileNameRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("two dots inside") << "a..b.mp3" << true;
        QTest::newRow("an ellipsis") << "Wake up... now.mp3" << true;
        // Starts with two dots but is not the parent entry itself, so the rule cannot be a mere
        // search for "..".
        QTest::newRow("leading dots") << "..hidden.mp3" << true;
        QTest::newRow("plain") << "song.mp3" << true;
        QTest::newRow("..") << ".." << false;
        QTest::newRow(".") << "." << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("climbs") << "../x.mp3" << false;
        // Joined from a QChar because a C string literal would end at the NUL and test just "x".
        QTest::newRow("NUL") << QString("x") + QChar(0) + "y.mp3" << false;
        QTest::newRow("control character") << QString(QChar(1)) + "x.mp3" << false;
        QTest::newRow("empty") << "" << false;
    }
    void fileNameRule()
    {
        QFETCH(QString, name);
        QFETCH(bool, allowed);
        TestSupport::TempDataDir dir;
        // The folder exists in advance, so a refusal comes from the name and an empty list means
        // that nothing was created.
        QDir().mkpath(local() + "/Alarms");
        QCOMPARE(Platform::IsSafeFileName(name), allowed);
        if (allowed) {
            // Nothing waits on the call: despite its name, the file must be there when it returns,
            // under exactly the given name.
            FileManager::CreateFileAsync("Alarms", "", name, "bytes");
            QVERIFY(FileManager::FileExists("Alarms", "", name));
            QCOMPARE(FileManager::GetFileNamesListAsync("Alarms", ""), QStringList{name});
            QVERIFY(QFileInfo::exists(local() + "/Alarms/" + name));
        } else {
            QVERIFY_THROWS_EXCEPTION(Platform::AccessDeniedError, FileManager::CreateFileAsync("Alarms", "", name, "x"));
            QVERIFY(!FileManager::FileExists("Alarms", "", name));
            QVERIFY(FileManager::GetFileNamesListAsync("Alarms", "").isEmpty());
        }
    }

    // A plain name that is a link out of the local folder resolves outside it: refused.
    void nameResolvingOutsideIsRefused()
    {
        TestSupport::TempDataDir dir;
        QDir().mkpath(local() + "/Alarms");
        QTemporaryDir outside;
        writeRaw(outside.filePath("song.mp3"), "theirs");
        // The link's own name passes the name rule above, so just the place it resolves to can
        // cause the refusal.
        QVERIFY(QFile::link(outside.filePath("song.mp3"), local() + "/Alarms/a..b.mp3"));
        QVERIFY_THROWS_EXCEPTION(Platform::AccessDeniedError, FileManager::GetFileAsync("Alarms", "", "a..b.mp3"));
        QVERIFY_THROWS_EXCEPTION(Platform::AccessDeniedError, FileManager::CreateFileAsync("Alarms", "", "a..b.mp3", "x"));
        // Creating through the link must not have touched its target: the other file still holds
        // its first bytes.
        QFile theirs(outside.filePath("song.mp3"));
        QVERIFY(theirs.open(QIODevice::ReadOnly));
        QCOMPARE(theirs.readAll(), QByteArray("theirs"));
    }

    // A picked music file whose name holds a control character is stored as "_x.mp3" and the
    // alarm names that copy.
    void controlCharactersBecomeUnderscores()
    {
        World w(QDateTime(QDate(2026, 3, 10), QTime(8, 0, 30)));
        QTemporaryDir picked;
        // The name is the character U+0001 followed by x.mp3, which the disk accepts but the name
        // rule above refuses.
        const QString source = picked.filePath(QString(QChar(1)) + "x.mp3");
        writeRaw(source, "song bytes");
        Platform::ScopedFileOpenPickerDouble picker(source);
        auto* e = AddEditAlarm::Create(w.host.get(), QString(), false, QDateTime());
        QVERIFY(QTest::qWaitFor([&] { return e->IsSetupDone(); }, 10000));
        set(e, "RbCustom", "checked", true);
        QCoro::waitFor(e->ChooseSoundFileAsync());
        QVERIFY(QCoro::waitFor(e->SaveAsync()));
        QVERIFY2(w.messages.isEmpty(), qPrintable(w.messages.join(", ")));
        const auto stored = AlarmClockOps::GetAlarmById(e->WorkingAlarm().AlarmId);
        QVERIFY(stored.has_value());
        QCOMPARE(stored->SoundType, AlarmSoundType::CustomMusic);
        QCOMPARE(stored->AlarmSoundFileName, QStringLiteral("_x.mp3"));
        QFile copy(local() + "/Alarms/_x.mp3");
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), QByteArray("song bytes"));

        // Copied without a name of its own, the file takes the same name.
        QDir(local() + "/Alarms").remove("_x.mp3");
        // The third argument, the target name, is empty here, so the name has to come from the
        // source file and get the same replacement.
        FileManager::SaveStorageFileAsync("Alarms", "", "", Helpers::StorageFile{source});
        QVERIFY(FileManager::FileExists("Alarms", "", "_x.mp3"));
    }

    // Look-ups match folder names ignoring case: a case twin is never created, neither beside
    // the existing folder nor over it.
    void caseTwinFolderIsRefused_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("twin");
        QTest::addColumn<bool>("replace");
        QTest::newRow("alarms, keep") << "" << "Alarms" << "alarms" << false;
        QTest::newRow("alarms, replace") << "" << "Alarms" << "ALARMS" << true;
        QTest::newRow("theme, replace") << "Themes" << "Sea" << "sea" << true;
    }
    void caseTwinFolderIsRefused()
    {
        QFETCH(QString, root);
        QFETCH(QString, existing);
        QFETCH(QString, twin);
        QFETCH(bool, replace);
        TestSupport::TempDataDir dir;
        const QString parent = root.isEmpty() ? local() : local() + "/" + root;
        QDir().mkpath(parent + "/" + existing);
        writeRaw(parent + "/" + existing + "/pic.png", "picture");
        QVERIFY_THROWS_EXCEPTION(Platform::AlreadyExistsError, FileManager::CreateFolderAsync(root, twin, replace));
        // One entry with the old spelling: no second folder appeared and the existing one was not
        // renamed.
        QCOMPARE(QDir(parent).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{existing});
        // With an empty root the twin is itself the first argument; under Themes it is the second.
        // Finding pic.png through the twin's spelling shows that look-ups ignore case and that
        // replace did not empty the folder.
        QCOMPARE(FileManager::GetFileNamesListAsync(root.isEmpty() ? twin : root, root.isEmpty() ? QString() : twin),
                 QStringList{"pic.png"});
        // The exact name still follows the replace flag.
        if (replace) {
            FileManager::CreateFolderAsync(root, existing, true);
            QVERIFY(FileManager::GetFileNamesListAsync(root.isEmpty() ? existing : root, root.isEmpty() ? QString() : existing).isEmpty());
        } else {
            QVERIFY_THROWS_EXCEPTION(Platform::AlreadyExistsError, FileManager::CreateFolderAsync(root, existing, false));
        }
    }

    // Renaming onto a name that differs only in case from another folder replaces that folder.
    void renameOntoCaseTwinReplacesIt()
    {
        TestSupport::TempDataDir dir;
        QDir().mkpath(local() + "/Themes/Sea");
        QDir().mkpath(local() + "/Themes/Bar");
        writeRaw(local() + "/Themes/Sea/sea.png", "sea");
        FileManager::RenameFolder("Themes", "Sea", "bar");
        QCOMPARE(FileManager::GetFolderNamesListAsync("Themes", ""), QStringList{"bar"});
        // Asked for as Bar, found as bar, and holding the file that came from Sea.
        QCOMPARE(FileManager::GetFileNamesListAsync("Themes", "Bar"), QStringList{"sea.png"});
    }
};

QTEST_MAIN(TestFileNames)
#include "tst_FileNames.moc"
