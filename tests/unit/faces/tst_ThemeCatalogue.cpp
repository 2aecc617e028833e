// The theme catalogue over real folders: the order of the themes, exact and case-twin names, the
// built-in pictures and their credits, the next picture with its wrap, refusals that keep pictures.
#include "AlarmOps/ThemeOps.h"
#include "Platform/Errors.h"
#include "TestSupport.h"
#include "ThemesTestUtil.h"

#include <QImageReader>
#include <QtTest>

using AlarmOps::ThemeOps;
using AlarmOps::Models::C;
using namespace ThemesTest;

// Each test that touches themes first opens its own temporary data folder, so the exact lists it
// expects hold only what it created plus the built-in themes. The class keeps no state between
// tests: everything goes through static ThemeOps calls and the files on disk.
class TestThemeCatalogue : public QObject {
    Q_OBJECT
private slots:
    void allThemesInOrder()
    {
        TestSupport::TempDataDir dir;
        // Created in reverse alphabetical order, so the expected "Beach", "Mountains" shows
        // sorting and not the order of creation. The built-in themes come first, in a fixed order
        // of their own.
        makeUserTheme("Mountains");
        makeUserTheme("Beach");
        QCOMPARE(ThemeOps::GetAllThemes(), (QStringList{"Cities", "Flowers", "Nature", "Animals", "Single Color Background",
                                                        "Beach", "Mountains"}));
        QCOMPARE(ThemeOps::GetBuiltInThemes().size(), 5);
    }

    void namesAreExact()
    {
        TestSupport::TempDataDir dir;
        makeUserTheme("Beach");
        // Two different rules are checked: a theme exists only under its exact spelling, while a
        // name counts as taken in any mix of upper and lower case.
        QVERIFY(!ThemeOps::IsBuiltInTheme("nature"));
        QVERIFY(!ThemeOps::ThemeExists("nature"));
        QVERIFY(ThemeOps::ThemeExists("Nature"));
        QVERIFY(!ThemeOps::ThemeExists("beach"));
        QVERIFY(ThemeOps::ThemeNameTaken("beach"));
        QVERIFY(ThemeOps::ThemeNameTaken("NATURE"));
        QVERIFY(!ThemeOps::ThemeNameTaken("Beaches"));
        // The helper gets round the check in CreateTheme, which refuses case twins of built-in
        // names. Such a folder is then a user theme in its own right.
        makeUserTheme("nature");
        QVERIFY(ThemeOps::ThemeExists("nature"));
        QVERIFY(!ThemeOps::IsBuiltInTheme("nature"));
    }

    void plainColourThemeHasNoPictures()
    {
        TestSupport::TempDataDir dir;
        // nullopt means there is no list of pictures at all, for the plain colour as for an
        // unknown theme. A new theme without pictures gives an empty list instead, as
        // createRenameDelete shows.
        QCOMPARE(ThemeOps::GetThemeImageNames(C::SingleColorThemeName), std::nullopt);
        QCOMPARE(ThemeOps::GetThemeImages(C::SingleColorThemeName), std::nullopt);
        QCOMPARE(ThemeOps::GetThemeImageNames("Nowhere"), std::nullopt);
    }

    // Every file of a built-in folder is a picture of 1920 px on its long side, named in CREDITS.
    void builtInPictures_data()
    {
        QTest::addColumn<QString>("theme");
        // The plain colour theme is left out, since it has no picture list to check.
        for (const char* t : {"Cities", "Flowers", "Nature", "Animals"}) QTest::newRow(t) << QString(t);
    }
    void builtInPictures()
    {
        QFETCH(QString, theme);
        TestSupport::TempDataDir dir;
        const auto names = ThemeOps::GetThemeImageNames(theme);
        QVERIFY(names);
        QVERIFY2(names->size() >= 4, qPrintable(names->join(", ")));
        QFile creditsFile(Platform::AppData::AssetsFolder() + "/Themes/CREDITS");
        QVERIFY(creditsFile.open(QIODevice::ReadOnly));
        const QString credits = QString::fromUtf8(creditsFile.readAll());
        for (const QString& name : *names) {
            QImageReader reader(ThemeOps::BuiltInThemeFolder(theme) + "/" + name);
            QVERIFY2(reader.canRead(), qPrintable(name));
            // QImageReader can usually tell the size without decoding the whole picture. The
            // larger side is taken, so landscape and portrait pictures both pass.
            QCOMPARE(qMax(reader.size().width(), reader.size().height()), 1920);
            // The line feed is part of the search, so a name can't pass by being merely the start
            // of a longer entry.
            QVERIFY2(credits.contains(theme + "/" + name + "\n"), qPrintable(name));
        }
        const auto images = ThemeOps::GetThemeImages(theme);
        QVERIFY(images);
        QCOMPARE(images->size(), names->size());
        for (const auto& image : *images) QVERIFY(image.Image.isLocalFile());
    }

    // The rows cover a start without a current picture, a plain step, the wrap after the last one,
    // and a current picture that is no longer listed.
    void nextImageWraps_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("next");
        QTest::newRow("none gives the first") << QString() << "a.png";
        QTest::newRow("a") << "a.png" << "b.png";
        QTest::newRow("last wraps") << "c.png" << "a.png";
        QTest::newRow("unknown gives the first") << "gone.png" << "a.png";
    }
    void nextImageWraps()
    {
        QFETCH(QString, current);
        QFETCH(QString, next);
        TestSupport::TempDataDir dir;
        const QString folder = makeUserTheme("Trip");
        for (const char* n : {"a.png", "b.png", "c.png"}) QVERIFY(writePicture(folder + "/" + n));
        const QStringList names = *ThemeOps::GetThemeImageNames("Trip");
        QCOMPARE(names, (QStringList{"a.png", "b.png", "c.png"}));
        // The list comes from the caller. After "c.png", the last of three, the result is "a.png"
        // again, with its local file URL.
        const auto image = ThemeOps::GetNextThemeImage("Trip", names, current);
        QCOMPARE(image.FileName, next);
        QCOMPARE(image.Image, QUrl::fromLocalFile(folder + "/" + next));
    }

    void nextImageOfUnknownThemeIsEmpty()
    {
        TestSupport::TempDataDir dir;
        // An unknown theme doesn't throw: the file name is still returned, but with an empty URL.
        // Callers must look at Image, not FileName, to know whether there is something to show.
        const auto image = ThemeOps::GetNextThemeImage("Gone", {"x.jpg"}, QString());
        QCOMPARE(image.FileName, QString("x.jpg"));
        QVERIFY(image.Image.isEmpty());
    }

    // A file that is no picture is listed without one; a missing file fails to the caller.
    void unreadablePictures()
    {
        TestSupport::TempDataDir dir;
        const QString folder = makeUserTheme("Trip");
        QVERIFY(writePicture(folder + "/a.png"));
        QVERIFY(writeBroken(folder + "/b.jpg"));
        const auto images = ThemeOps::GetThemeImages("Trip");
        QVERIFY(images);
        QCOMPARE(images->size(), 2);
        QVERIFY(!images->at(0).Image.isEmpty());
        QCOMPARE(images->at(1).FileName, QString("b.jpg"));
        QVERIFY(images->at(1).Image.isEmpty());
        // The step after "a.png" lands on the broken file and reports it with an empty URL;
        // skipping it is left to the caller.
        QVERIFY(ThemeOps::GetNextThemeImage("Trip", {"a.png", "b.jpg"}, "a.png").Image.isEmpty());
        // A listed file that isn't on disk throws, unlike a file that exists but can't be read as
        // a picture.
        QVERIFY_THROWS_EXCEPTION(Platform::NotFoundError, ThemeOps::GetNextThemeImage("Trip", {"gone.png"}, QString()));
    }

    // Creating or renaming onto a theme, its case twin or a built-in name is refused; nothing is lost.
    void takenNamesRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("same") << "Beach";
        QTest::newRow("case twin") << "beach";
        QTest::newRow("built-in") << "Nature";
        QTest::newRow("built-in twin") << "cities";
    }
    void takenNamesRefused()
    {
        QFETCH(QString, name);
        TestSupport::TempDataDir dir;
        // Both themes hold a differently named picture, so the final comparisons would reveal a
        // folder that was replaced, merged or moved by a refused call.
        QVERIFY(writePicture(makeUserTheme("Beach") + "/sand.png"));
        QVERIFY(writePicture(makeUserTheme("Hills") + "/grass.png"));
        QVERIFY_THROWS_EXCEPTION(Platform::AlreadyExistsError, ThemeOps::CreateTheme(name));
        QVERIFY_THROWS_EXCEPTION(Platform::AlreadyExistsError, ThemeOps::EditTheme("Hills", name));
        QCOMPARE(*ThemeOps::GetThemeImageNames("Beach"), QStringList{"sand.png"});
        QCOMPARE(*ThemeOps::GetThemeImageNames("Hills"), QStringList{"grass.png"});
    }

    void invalidNamesNeverBecomeFolders_data()
    {
        QTest::addColumn<QString>("name");
        // Names such as "..", "a/b" and "a\b" matter most, because as part of a path they could
        // point to a different folder.
        for (const char* n : {"", "   ", ".hidden", "end.", "a:b", "a/b", "..", "a\\b", "tab\there"}) QTest::newRow(n) << QString(n);
    }
    void invalidNamesNeverBecomeFolders()
    {
        QFETCH(QString, name);
        TestSupport::TempDataDir dir;
        makeUserTheme("Hills");
        // Invalid names raise AccessDeniedError, whereas valid names already in use raise
        // AlreadyExistsError.
        QVERIFY_THROWS_EXCEPTION(Platform::AccessDeniedError, ThemeOps::CreateTheme(name));
        QVERIFY_THROWS_EXCEPTION(Platform::AccessDeniedError, ThemeOps::EditTheme("Hills", name));
        // "Hills" alone remains, so neither the refused creation nor the refused rename left a
        // trace.
        QCOMPARE(ThemeOps::GetUserThemes(), QStringList{"Hills"});
    }

    void nameRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "Beach" << true;
        QTest::newRow("inner spaces and full stops") << "My trip v2.0 pics" << true;
        // Spaces around a name are accepted by the rule, but a name of nothing but spaces is not,
        // as the "blank" row shows.
        QTest::newRow("outer spaces") << " Beach " << true;
        QTest::newRow("one letter") << "a" << true;
        QTest::newRow("leading full stop") << ".Beach" << false;
        QTest::newRow("trailing full stop") << "Beach." << false;
        QTest::newRow("full stop alone") << "." << false;
        // These nine characters are reserved in Windows file names; each is placed between two
        // letters, so position plays no part.
        for (const char* c : {"\\", "/", ":", "*", "?", "\"", "<", ">", "|"})
            QTest::newRow(qPrintable(QString("holds %1").arg(c))) << QString("a%1b").arg(c) << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blank") << "  " << false;
        // Joined from pieces because in a single literal "\x1fb" the b would be read as another
        // hex digit.
        QTest::newRow("C0 control") << QString("a") + QChar(0x1f) + "b" << false;
        QTest::newRow("DEL") << QString("a") + QChar(0x7f) + "b" << false;
        // 0x80 and 0x9f are the two ends of the C1 range. The code is padded to four hex digits,
        // so 0x9f is shown as U+009F.
        for (ushort c : {0x80, 0x85, 0x9f})
            QTest::newRow(qPrintable(QString("C1 control U+%1").arg(c, 4, 16, QChar('0')).toUpper())) << QString("a") + QChar(c) + "b" << false;
        // 0xa0 directly follows the last C1 control, so this row fails if the forbidden range
        // reaches one character too far.
        QTest::newRow("no-break space U+00A0") << QString("a") + QChar(0xa0) + "b" << true;
    }
    void nameRule()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        // Only the rule itself is called, with no theme created, so this test needs no data
        // folder.
        QCOMPARE(ThemeOps::IsValidThemeName(name), valid);
    }

    void createRenameDelete()
    {
        TestSupport::TempDataDir dir;
        ThemeOps::CreateTheme("Trip");
        QCOMPARE(ThemeOps::GetThemeImageNames("Trip"), std::optional<QStringList>(QStringList()));
        // The single byte is no picture, yet the file is listed afterwards: names are listed
        // without checking that the content can be decoded.
        ThemeOps::SaveThemeImage("Trip", "a.png", QByteArray("x"));
        ThemeOps::EditTheme("Trip", "Holiday");
        QVERIFY(!ThemeOps::ThemeExists("Trip"));
        // The rename carries the pictures along, and the old name stops existing.
        QCOMPARE(*ThemeOps::GetThemeImageNames("Holiday"), QStringList{"a.png"});
        ThemeOps::DeleteThemeImage("Holiday", "a.png");
        // Deleting the last picture leaves an empty theme; the theme itself goes only with
        // DeleteTheme.
        QCOMPARE(*ThemeOps::GetThemeImageNames("Holiday"), QStringList());
        ThemeOps::DeleteTheme("Holiday");
        QVERIFY(!ThemeOps::ThemeExists("Holiday"));
        ThemeOps::DeleteTheme("Nature");   // built-in: nothing happens
        QVERIFY(!ThemeOps::GetThemeImageNames("Nature")->isEmpty());
        // Renaming a built-in theme or saving a picture into it throws, while deleting one is
        // silently ignored, so a caller of DeleteTheme gets no error to react to.
        QVERIFY_THROWS_EXCEPTION(Platform::AccessDeniedError, ThemeOps::EditTheme("Nature", "Mine"));
        QVERIFY_THROWS_EXCEPTION(Platform::AccessDeniedError, ThemeOps::SaveThemeImage("Nature", "x.png", "x"));
    }
};

// No test relies on what another left behind, so a single one can be run by giving its name on the
// command line.
QTEST_MAIN(TestThemeCatalogue)
#include "tst_ThemeCatalogue.moc"
