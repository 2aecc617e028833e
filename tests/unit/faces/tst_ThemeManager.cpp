// The theme manager view: the theme shown at load, the colours of the plain theme, the name rules
// and their messages, refusals that keep pictures, pictures added and deleted, a theme deleted.
#include "../alarmviews/AlarmViewsTestUtil.h"
#include "AlarmOps/ThemeOps.h"
#include "AlarmOps/ViewModels/ManageThemesViewModel.h"
#include "ThemesTestUtil.h"
#include "Velmora/Views/Modals/AddEditNameContentDialog.h"
#include "Velmora/Views/SubViews/ManageThemes.h"

using AlarmOps::ThemeOps;
using AlarmViewsTest::res;
using Velmora::Views::SubViews::ManageThemes;
using namespace ThemesTest;

// Drives the ManageThemes view, loaded from its QML, and compares what it shows with what ThemeOps
// finds in the theme folders. A test first puts themes, pictures and preferences in place, then
// calls load(), then the view's own handlers, and waits for IsIdle() before it looks at results.
// The titles and texts of the messages shown gather in world->messages and world->contents, and
// world->answerYes decides how questions are answered. Refusals are checked twice over: by the
// message and by the themes or pictures left as they were.
class TestThemeManager : public QObject {
    Q_OBJECT
    std::unique_ptr<AlarmViewsTest::World> world;
    // Owned here: load() sets it and cleanup() deletes it. It is null between tests, so a test
    // that ends before load() leaves nothing to delete.
    ManageThemes* view = nullptr;

    void load()
    {
        view = world->load<ManageThemes>("qrc:/Velmora/Views/SubViews/ManageThemes.qml");
        QVERIFY(view);
        // The view model need not be there as soon as the view is, so this polls while events run.
        QTRY_VERIFY(view->ViewModel());
    }
    // Passes the handler the index the list would give, then makes sure the selection took, so
    // that the steps after it do not act on another theme.
    void select(const QString& theme)
    {
        view->CmbThemesList_OnSelectionChanged(int(view->ThemeNames().indexOf(theme)));
        QCOMPARE(view->SelectedTheme(), theme);
    }
    // Keeps the order of the view's rows, so comparing the result with a list checks the order as
    // well as the names.
    QStringList imageNames() const
    {
        QStringList out;
        for (const QVariant& row : view->ImageRows()) out << row.toMap().value("fileName").toString();
        return out;
    }
    // The command is a member pointer because creating and renaming share the same name dialog.
    // With save false the dialog is cancelled. Waiting for idle before returning lets callers
    // check messages and folders at once.
    void nameDialog(void (ManageThemes::*command)(), const QString& text, bool save = true)
    {
        AlarmViewsTest::EnterName(view, command, text, save);
        QTRY_VERIFY(view->IsIdle());
    }

private slots:
    // Runs before every test and every data row. The lists start empty so that tests can compare
    // them whole, and questions get a no unless the test sets answerYes itself.
    void init()
    {
        world = std::make_unique<AlarmViewsTest::World>(QDateTime(QDate(2026, 5, 4), QTime(9, 0)), QSize(1000, 700));
        world->window.show();
        world->messages.clear();
        world->contents.clear();
        world->answerYes = false;
    }
    // The view was loaded through the world, so it goes first.
    void cleanup()
    {
        delete view;
        view = nullptr;
        world.reset();
    }

    // Flowers is not the first theme in the list (Cities is), so the selection can only come from
    // the saved preference, which must be written before load().
    void loadSelectsTheActiveTheme()
    {
        G::Prefs->Theme = "Flowers";
        AlarmOps::PreferenceOps::SavePreferences(*G::Prefs);
        makeUserTheme("Beach");
        load();
        QCOMPARE(view->ThemeNames(), ThemeOps::GetAllThemes());
        // Beach would sort before Cities, so its last place shows that the user's theme follows
        // the built-in ones instead of being sorted in among them.
        QCOMPARE(view->ThemeNames().last(), QString("Beach"));
        QCOMPARE(view->SelectedTheme(), QString("Flowers"));
        QCOMPARE(imageNames(), *ThemeOps::GetThemeImageNames("Flowers"));
        QCOMPARE(AlarmViewsTest::get(view, "TbThemeImagesLabel", "text").toString(), QString("Theme Images"));
        QCOMPARE(AlarmViewsTest::get(view, "CmbThemesList", "currentText").toString(), QString("Flowers"));
        QVERIFY(!view->IsBusy());
    }

    // Selecting a theme in this view only shows it: Nature stays the active theme while the plain
    // one is selected, and a click on a colour saves the colour alone.
    void plainThemeOffersColours()
    {
        G::Prefs->Theme = "Nature";
        G::Prefs->SingleBackgroundColor = "Navy";
        AlarmOps::PreferenceOps::SavePreferences(*G::Prefs);
        load();
        select("Single Color Background");
        QVERIFY(view->ShowColors());
        QCOMPARE(AlarmViewsTest::get(view, "ColorsGridView", "visible").toBool(), true);
        QCOMPARE(AlarmViewsTest::get(view, "ImagesGridView", "visible").toBool(), false);
        QCOMPARE(AlarmViewsTest::get(view, "TbThemeImagesLabel", "text").toString(), QString("Background Colors"));
        QCOMPARE(view->SelectedColorName(), QString("Navy"));
        view->ColorsGridView_OnItemClick("Teal");
        QCOMPARE(AlarmOps::PreferenceOps::GetPreferences().SingleBackgroundColor, QString("Teal"));
        QCOMPARE(AlarmOps::PreferenceOps::GetPreferences().Theme, QString("Nature"));   // the theme stays
    }

    // Refused names show their message and create nothing; a good name creates the theme, selects
    // it and offers to add pictures.
    void newThemeNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("titleKey");   // empty: created
        QTest::newRow("built-in") << "Nature" << "MsgThemeExistsTitle";
        QTest::newRow("built-in, other case") << "nature" << "MsgThemeExistsTitle";
        QTest::newRow("user theme") << "Beach" << "MsgThemeExistsTitle";
        QTest::newRow("user theme, other case") << "BEACH" << "MsgThemeExistsTitle";
        QTest::newRow("leading full stop") << ".hidden" << "MsgInvalidNameTitle";
        QTest::newRow("trailing full stop") << "trip." << "MsgInvalidNameTitle";
        QTest::newRow("colon") << "a:b" << "MsgInvalidNameTitle";
        QTest::newRow("slash") << "a/b" << "MsgInvalidNameTitle";
        QTest::newRow("empty") << "" << "MsgInvalidNameTitle";
        QTest::newRow("blank") << "   " << "MsgInvalidNameTitle";
        // The character is added as a QChar because a char literal is read as UTF-8, where a lone
        // byte 0x85 is no valid character.
        QTest::newRow("C1 control U+0085") << QString("a") + QChar(0x85) + "b" << "MsgInvalidNameTitle";
        // Full stops are refused at the ends only: "trip." fails above, while the one inside
        // "v2.0" passes.
        QTest::newRow("inner spaces and full stops") << "My trip v2.0" << "";
    }
    // Beach exists with one picture, so the duplicate rows have something to clash with, and the
    // last check shows that neither a refusal nor a new theme touched it.
    void newThemeNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, titleKey);
        QVERIFY(writePicture(makeUserTheme("Beach") + "/sand.png"));
        load();
        const QStringList before = ThemeOps::GetAllThemes();
        nameDialog(&ManageThemes::NewTheme_OnClick, name);
        if (titleKey.isEmpty()) {
            QVERIFY(ThemeOps::ThemeExists(name));
            QCOMPARE(view->SelectedTheme(), name);
            QVERIFY(view->ImageRows().isEmpty());
            // The offer to add pictures is itself recorded as a message. It is answered no here,
            // so the command ends without a picker.
            QCOMPARE(world->messages, QStringList{res("MsgAddImagesTitle")});
        } else {
            QCOMPARE(world->messages, QStringList{res(qPrintable(titleKey))});
            QCOMPARE(ThemeOps::GetAllThemes(), before);
        }
        QCOMPARE(*ThemeOps::GetThemeImageNames("Beach"), QStringList{"sand.png"});
    }

    // A name longer than a folder name may be says just that (not that the disk is full), and
    // creates or renames nothing.
    void tooLongNameSaysSo_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::newRow("new theme") << true;
        QTest::newRow("rename") << false;
    }
    void tooLongNameSaysSo()
    {
        QFETCH(bool, adding);
        makeUserTheme("Beach");
        load();
        select("Beach");
        const QStringList before = ThemeOps::GetAllThemes();
        // 300 letters are more than the 255 that common file systems allow in one name, though
        // each letter is valid by itself.
        nameDialog(adding ? &ManageThemes::NewTheme_OnClick : &ManageThemes::BtnEditTheme_Click, QString(300, QChar('a')));
        QCOMPARE(world->messages, QStringList{res("MsgInvalidNameTitle")});
        QCOMPARE(world->contents, QStringList{res("MsgThemeNameTooLongContent")});
        // Checks the wording of the resource, since the comparison above would hold whatever that
        // text said.
        QVERIFY(!world->contents.first().contains("disk"));
        QCOMPARE(ThemeOps::GetAllThemes(), before);
        // A failed creation leaves the first theme selected, not the Beach selected before it; a
        // failed rename stays on Beach.
        QCOMPARE(view->SelectedTheme(), adding ? ThemeOps::GetAllThemes().value(0) : QString("Beach"));
    }

    // Cancelling is silent: neither a complaint about the name nor the offer to add pictures
    // appears.
    void cancelCreatesNothing()
    {
        load();
        const QStringList before = ThemeOps::GetAllThemes();
        nameDialog(&ManageThemes::NewTheme_OnClick, "Mountains", false);
        QCOMPARE(ThemeOps::GetAllThemes(), before);
        QVERIFY(world->messages.isEmpty());
    }

    // Renaming keeps the pictures; renaming onto another theme (or to its own name) is refused.
    void renameTheme()
    {
        QVERIFY(writePicture(makeUserTheme("Beach") + "/sand.png"));
        QVERIFY(writePicture(makeUserTheme("Hills") + "/grass.png"));
        load();
        select("Hills");
        // Differs from the existing Beach in case only, which is enough to clash.
        nameDialog(&ManageThemes::BtnEditTheme_Click, "beach");
        QCOMPARE(world->messages, QStringList{res("MsgThemeExistsTitle")});
        nameDialog(&ManageThemes::BtnEditTheme_Click, "Hills");
        // Messages pile up over the whole test, so the second refusal is the last entry. The count
        // of 2 further down then shows that the successful rename added none.
        QCOMPARE(world->messages.last(), res("MsgThemeExistsTitle"));
        QCOMPARE(*ThemeOps::GetThemeImageNames("Beach"), QStringList{"sand.png"});
        nameDialog(&ManageThemes::BtnEditTheme_Click, "Green hills");
        QCOMPARE(world->messages.size(), 2);
        QVERIFY(!ThemeOps::ThemeExists("Hills"));
        QCOMPARE(*ThemeOps::GetThemeImageNames("Green hills"), QStringList{"grass.png"});
        QCOMPARE(view->SelectedTheme(), QString("Green hills"));
        QCOMPARE(imageNames(), QStringList{"grass.png"});
    }

    // The command numbers are positions in the commands array of the test: 0 renames, 1 deletes
    // the theme, 2 adds pictures, 3 deletes pictures. Keep both in the same order.
    void builtInThemesRefused_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("contentKey");
        QTest::newRow("rename") << 0 << "MsgBuiltInThemeNoEditDelete";
        QTest::newRow("delete") << 1 << "MsgBuiltInThemeNoEditDelete";
        QTest::newRow("add pictures") << 2 << "MsgBuiltInThemeImagesContent";
        QTest::newRow("delete pictures") << 3 << "MsgBuiltInThemeImagesNoDelete";
    }
    void builtInThemesRefused()
    {
        QFETCH(int, command);
        QFETCH(QString, contentKey);
        load();
        select("Cities");
        // A picture is selected first, so that deleting pictures is refused because the theme is
        // built in and not because nothing is selected.
        view->ImagesGridView_ToggleSelection(0);
        const QStringList pictures = *ThemeOps::GetThemeImageNames("Cities");
        Platform::ScopedFileOpenPickerDouble picker;
        void (ManageThemes::*commands[])() = {&ManageThemes::BtnEditTheme_Click, &ManageThemes::BtnDeleteTheme_Click,
                                             &ManageThemes::BtnAddImage_Click, &ManageThemes::BtnDeleteImage_Click};
        (view->*commands[command])();
        QTRY_VERIFY(view->IsIdle());
        QCOMPARE(world->contents, QStringList{res(qPrintable(contentKey))});
        QVERIFY(!view->NameDialog());
        // The refusal comes before the picker opens, not after files were chosen.
        QCOMPARE(picker.Calls(), 0);
        QCOMPARE(*ThemeOps::GetThemeImageNames("Cities"), pictures);
    }

    // Pictures keep their names; one whose name is in the theme already is not copied again.
    void addPictures()
    {
        QTemporaryDir src;
        const QString theme = makeUserTheme("Trip");
        QVERIFY(writePicture(theme + "/a.jpg", QSize(10, 10), Qt::blue));
        // Same name as the theme's own picture but 20x20 instead of 10x10, so the size read at the
        // end tells which of the two files is in the folder.
        QVERIFY(writePicture(src.filePath("a.jpg"), QSize(20, 20), Qt::red));
        QVERIFY(writePicture(src.filePath("b.png")));
        load();
        select("Trip");
        Platform::ScopedFileOpenPickerDouble picker;
        picker.SetAnswers({src.filePath("a.jpg"), src.filePath("b.png")});
        view->BtnAddImage_Click();
        QTRY_VERIFY(view->IsIdle());
        QCOMPARE(picker.Calls(), 1);
        QCOMPARE(picker.LastLocation(), Platform::PickerLocationId::PicturesLibrary);
        QCOMPARE(picker.LastViewMode(), Platform::PickerViewMode::Thumbnail);
        // The extra brackets keep the commas of the list from splitting the macro's arguments.
        QCOMPARE(picker.LastFileTypes(), (QStringList{".jpg", ".jpeg", ".png", ".gif"}));
        QCOMPARE(imageNames(), (QStringList{"a.jpg", "b.png"}));
        QCOMPARE(QImage(theme + "/a.jpg").size(), QSize(10, 10));   // the theme's own a.jpg stays
        QVERIFY(world->messages.isEmpty());
    }

    // answerYes stays false here, yet the pictures go: unlike deleting a theme, this does not
    // depend on a yes.
    void deletePictures()
    {
        const QString theme = makeUserTheme("Trip");
        for (const char* n : {"a.png", "b.png", "c.png"}) QVERIFY(writePicture(theme + "/" + n));
        load();
        select("Trip");
        view->ImagesGridView_ToggleSelection(0);
        // A right tap adds its picture to the selection and keeps what was there: index 0 and then
        // index 2 give a.png and c.png, and only b.png is left after the delete.
        view->ThemeImage_OnRightTapped(2);
        QCOMPARE(view->SelectedImages(), (QStringList{"a.png", "c.png"}));
        QVERIFY(AlarmViewsTest::get(view, "ImageFlyout", "visible").toBool());
        view->BtnDeleteImage_Click();
        QTRY_VERIFY(view->IsIdle());
        QCOMPARE(*ThemeOps::GetThemeImageNames("Trip"), QStringList{"b.png"});
        QCOMPARE(imageNames(), QStringList{"b.png"});
        // The selection must be emptied too, or it would still name files that are gone.
        QVERIFY(view->SelectedImages().isEmpty());
    }

    // Deleting asks first (no is the default); on yes the theme goes and the first theme is selected.
    void deleteTheme()
    {
        QVERIFY(writePicture(makeUserTheme("Trip") + "/a.png"));
        load();
        select("Trip");
        view->BtnDeleteTheme_Click();
        QTRY_VERIFY(view->IsIdle());
        QCOMPARE(world->messages, QStringList{res("MsgConfirmDeleteTitle")});
        QVERIFY(ThemeOps::ThemeExists("Trip"));
        // The same command is run twice, and only the answer differs, so the theme's removal can
        // be put down to the yes.
        world->answerYes = true;
        view->BtnDeleteTheme_Click();
        QTRY_VERIFY(view->IsIdle());
        QVERIFY(!ThemeOps::ThemeExists("Trip"));
        QCOMPARE(view->SelectedTheme(), QString("Cities"));
        QCOMPARE(imageNames(), *ThemeOps::GetThemeImageNames("Cities"));
    }

    // Yes to the question after creating a theme opens the picker for it.
    void newThemeThenPictures()
    {
        QTemporaryDir src;
        QVERIFY(writePicture(src.filePath("p.png")));
        load();
        world->answerYes = true;
        Platform::ScopedFileOpenPickerDouble picker(src.filePath("p.png"));
        // The wait inside nameDialog covers the whole chain: the name, the question, the picker
        // and the copying. The picker double must therefore be in place before this call.
        nameDialog(&ManageThemes::NewTheme_OnClick, "Trip");
        QCOMPARE(picker.Calls(), 1);
        QCOMPARE(*ThemeOps::GetThemeImageNames("Trip"), QStringList{"p.png"});
        QCOMPARE(imageNames(), QStringList{"p.png"});
    }
};

// Makes the main() that creates the application object and runs the slots. The moc file is
// included below because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestThemeManager)
#include "tst_ThemeManager.moc"
