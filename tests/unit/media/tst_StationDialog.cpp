// The station dialog (name, genre, the test stream that stops whenever the dialog closes), the
// built-in station chooser and the add-stations question.
#include "../alarmviews/AlarmViewsTestUtil.h"
#include "AlarmOps/Converters/AlarmListConverters.h"
#include "FakeMediaElement.h"
#include "NetRadio/RadioManager.h"
#include "Velmora/Views/Modals/AddBuiltInStationsContentDialog.h"
#include "Velmora/Views/Modals/AddEditRadioStationContentDialog.h"
#include "Velmora/Views/Modals/AddStationsMessageContentDialog.h"

using AlarmViewsTest::click;
using AlarmViewsTest::get;
using AlarmViewsTest::res;
using AlarmViewsTest::set;
using NetRadio::RadioStation;
using State = Platform::MediaElementState;
using namespace Velmora::Views::Modals;

namespace {
// A station as the dialog receives it before the user has named it: custom kind, empty name, no
// genre, and an id left at its default, which save() expects to come back as 0. The default
// address is on the loopback interface, and the tests that play it do so on a fake element.
RadioStation parsedStation(const QString& url = QStringLiteral("http://127.0.0.1:9/live"))
{
    RadioStation s;
    s.StationType = NetRadio::StationType::Custom;
    s.StationName = QStringLiteral("");
    s.StationUrl = url;
    return s;
}
} // namespace

// init() gives each test and each data row its own World, open() creates the dialog in it and
// collects what SaveButtonClicked reports in saved, and finish() waits for the close and then for
// the end of the ShowAsync task. cleanup() also closes a dialog that a test leaves open, which the
// refused rows of save() do.
class TestStationDialog : public QObject {
    Q_OBJECT
    std::unique_ptr<AlarmViewsTest::World> world;
    // Deleted by cleanup(); a test that deletes it earlier must set it to null, as the delete row
    // of testStreamStopsOnClose() does.
    AddEditRadioStationContentDialog* dialog = nullptr;
    // Holds the running ShowAsync task from an awaited open() until finish(). It stays empty when
    // the dialog was only opened, and cleanup() uses that to tell whether there is a task to end.
    std::optional<QCoro::Task<>> showing;
    QList<RadioStation> saved;

    // Shown as the views show it (awaited), or only opened when the test deletes it open.
    void open(const RadioStation& station, bool awaited = true)
    {
        dialog = AddEditRadioStationContentDialog::Create(world->host.get(), station);
        QVERIFY(dialog);
        // Connected before the dialog is shown, so no report can be missed.
        connect(dialog, &AddEditRadioStationContentDialog::SaveButtonClicked, this,
                [this](const RadioStation& s) { saved << s; });
        // The task is stored and not awaited here, because it ends only when the dialog closes and
        // the test has yet to act on it.
        if (awaited) showing.emplace(dialog->ShowAsync());
        else QMetaObject::invokeMethod(AlarmViewsTest::find(dialog, "AddEditRadioStationContentDialog"), "open");
        QTRY_VERIFY(dialog->IsOpen());
    }
    // To be called after something has asked the dialog to close, and only after an awaited
    // open(): it takes the task out of showing, which must hold one.
    void finish()
    {
        QTRY_VERIFY(!dialog->IsOpen());
        TestSupport::Await(std::move(*showing), 5000);
        // Emptied so that cleanup() does not take the moved-from task for a running one.
        showing.reset();
    }
    void type(const QString& name, const QString& genre)
    {
        set(dialog, "TxtStationName", "text", name);
        set(dialog, "TxtStationGenre", "editText", genre);
    }

private slots:
    void init()
    {
        world = std::make_unique<AlarmViewsTest::World>(QDateTime(QDate(2026, 5, 4), QTime(9, 0)), QSize(1000, 700));
        world->window.show();
        saved.clear();
    }
    // Runs after a failed test as well. The dialog is cancelled first to let its task end, then
    // deleted, and the World that hosts it goes last.
    void cleanup()
    {
        if (showing && dialog && dialog->IsOpen()) {
            click(dialog, "BtnCancel");
            finish();
        }
        delete dialog;
        dialog = nullptr;
        world.reset();
    }

    void showsTheAddressAndName()
    {
        RadioStation s = parsedStation("http://radio.invalid/stream");
        open(s);
        QCOMPARE(get(dialog, "TbStationUrl", "text").toString(), QString("Station Url: http://radio.invalid/stream"));
        QCOMPARE(get(dialog, "TxtStationName", "text").toString(), QString());
        // The name is empty already at this point, yet the error appears only once a save has been
        // refused.
        QCOMPARE(get(dialog, "TbStationNameErrorMsg", "visible").toBool(), false);
    }

    // Save reports only a named station; the genre is "Generic" when left empty, else as typed.
    void save_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("genre");
        QTest::addColumn<bool>("viaEnter");
        QTest::addColumn<QString>("storedGenre");   // empty: refused
        QTest::newRow("empty name") << "" << "Jazz" << false << "";
        QTest::newRow("blank name") << "   " << "Jazz" << false << "";
        QTest::newRow("blank name, Enter") << "  " << "" << true << "";
        QTest::newRow("no genre") << "Night Jazz" << "" << false << "Generic";
        QTest::newRow("genre") << "Night Jazz" << "Jazz" << false << "Jazz";
        // The name is refused when it holds nothing but spaces, while only a truly empty genre is
        // replaced by Generic: two spaces are stored as two spaces.
        QTest::newRow("genre of spaces stays") << "Night Jazz" << "  " << false << "  ";
        QTest::newRow("Enter saves") << " Night Jazz " << "Talk" << true << "Talk";
    }
    void save()
    {
        QFETCH(QString, name);
        QFETCH(QString, genre);
        QFETCH(bool, viaEnter);
        QFETCH(QString, storedGenre);
        open(parsedStation());
        type(name, genre);
        // Calls the text boxes' Enter handler directly, in place of a key press; it has to apply
        // the same name check as the Save button.
        if (viaEnter) dialog->TextBox_OnEnter();
        else click(dialog, "BtnSave");
        if (storedGenre.isEmpty()) {
            // Gives a report or a close that arrives late 50 ms to appear before its absence is
            // checked.
            QTest::qWait(50);
            QVERIFY(saved.isEmpty());
            QVERIFY(dialog->IsOpen());   // it stays open to show the error
            QCOMPARE(get(dialog, "TbStationNameErrorMsg", "visible").toBool(), true);
            return;
        }
        finish();
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved[0].StationName, name);   // as typed
        QCOMPARE(saved[0].Genre, storedGenre);
        QCOMPARE(saved[0].StationUrl, QString("http://127.0.0.1:9/live"));
        // The dialog assigns no id; a new station leaves it with 0.
        QCOMPARE(saved[0].StationId, 0);
    }

    void cancelReportsNothing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("cancel") << false;
        QTest::newRow("closed otherwise") << true;
    }
    void cancelReportsNothing()
    {
        QFETCH(bool, escape);
        open(parsedStation());
        type("Night Jazz", "Jazz");
        // Closes the popup without any button, so neither the Save nor the Cancel handler is
        // involved.
        if (escape) QMetaObject::invokeMethod(AlarmViewsTest::find(dialog, "AddEditRadioStationContentDialog"), "close");
        else click(dialog, "BtnCancel");
        finish();
        QVERIFY(saved.isEmpty());
    }

    // A stored station shows its name and its genre, so that saving it unchanged keeps both.
    void editingKeepsTheGenre()
    {
        RadioStation s = parsedStation();
        s.StationId = 5003;
        s.StationName = "Night Jazz";
        s.Genre = "Jazz";
        open(s);
        QCOMPARE(get(dialog, "TxtStationName", "text").toString(), QString("Night Jazz"));
        QCOMPARE(get(dialog, "TxtStationGenre", "editText").toString(), QString("Jazz"));
        click(dialog, "BtnSave");
        finish();
        QCOMPARE(saved.size(), 1);
        // The id passes through the dialog unchanged, which is how a receiver can tell an edited
        // station (5003) from a new one (0).
        QCOMPARE(saved[0].StationId, 5003);
        QCOMPARE(saved[0].Genre, QString("Jazz"));
    }

    // The test plays the stream and says whether it opened; closing the dialog in any way stops it.
    void testStreamStopsOnClose_data()
    {
        QTest::addColumn<QString>("close");
        QTest::newRow("save") << "save";
        QTest::newRow("cancel") << "cancel";
        QTest::newRow("closed otherwise") << "close";
        QTest::newRow("deleted") << "delete";
    }
    void testStreamStopsOnClose()
    {
        QFETCH(QString, close);
        TestSupport::FakeMediaElement element;
        // The delete row opens the dialog without a ShowAsync task, since the dialog is destroyed
        // while open and finish() is never reached to await one.
        open(parsedStation(), close != "delete");
        dialog->SetMediaElementForTesting(&element);
        click(dialog, "BtnTestStation");
        QTRY_COMPARE(element.CurrentState(), State::Playing);
        QCOMPARE(element.Source(), QUrl("http://127.0.0.1:9/live"));
        QCOMPARE(get(dialog, "TbRadioTestMsg", "text").toString(), res("LblRadioTestSuccessMsg"));
        QVERIFY(!dialog->IsBusy());
        // Save refuses an empty name, so the save row needs one typed. The other rows type it too
        // and must still report nothing.
        type("Night Jazz", "");
        if (close == "save") click(dialog, "BtnSave");
        else if (close == "cancel") click(dialog, "BtnCancel");
        else if (close == "close") QMetaObject::invokeMethod(AlarmViewsTest::find(dialog, "AddEditRadioStationContentDialog"), "close");
        if (close == "delete") {
            delete dialog;
            dialog = nullptr;
        } else {
            finish();
        }
        // Stopping means letting go of the stream, not pausing it: the rate is 0 and the source is
        // cleared.
        QVERIFY(element.CurrentState() != State::Playing);
        QCOMPARE(element.PlaybackRate(), 0.0);
        QVERIFY(element.Source().isEmpty());
        QCOMPARE(saved.size(), close == "save" ? 1 : 0);
    }

    // The test leaves the boxes as typed, whatever its outcome; saving then reports them.
    void testKeepsTheTypedFields_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("edited");   // a stored station with a name and a genre
        QTest::newRow("stream opens") << "http://127.0.0.1:9/live" << false;
        QTest::newRow("stream fails") << "http://127.0.0.1:9/dead" << false;
        QTest::newRow("not a web address") << "file:///etc/passwd" << false;
        QTest::newRow("stored station renamed") << "http://127.0.0.1:9/live" << true;
    }
    void testKeepsTheTypedFields()
    {
        QFETCH(QString, url);
        QFETCH(bool, edited);
        TestSupport::FakeMediaElement element;
        // Scripts the fake so that /dead fails to open, while /live on the same port is not in the
        // failing set.
        element.FailingSources.insert(QUrl("http://127.0.0.1:9/dead"));
        RadioStation s = parsedStation(url);
        if (edited) {
            s.StationId = 5003;
            s.StationName = "Old name";
            s.Genre = "Jazz";
        }
        open(s);
        dialog->SetMediaElementForTesting(&element);
        // Typed before the test is run and different from the stored name and genre, so boxes
        // refilled from the station, with Old name and Jazz, would be noticed.
        type("Night Jazz", "Late Talk");
        click(dialog, "BtnTestStation");
        // A message of either kind marks the end of the test, which lets one body serve the rows
        // that succeed and the rows that fail.
        QTRY_VERIFY(!get(dialog, "TbRadioTestMsg", "text").toString().isEmpty());
        QCOMPARE(get(dialog, "TxtStationName", "text").toString(), QString("Night Jazz"));
        QCOMPARE(get(dialog, "TxtStationGenre", "editText").toString(), QString("Late Talk"));
        click(dialog, "BtnTestStation");   // a second test as well
        QTRY_VERIFY(!get(dialog, "TbRadioTestMsg", "text").toString().isEmpty());
        QCOMPARE(get(dialog, "TxtStationName", "text").toString(), QString("Night Jazz"));
        click(dialog, "BtnSave");
        finish();
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved[0].StationName, QString("Night Jazz"));
        QCOMPARE(saved[0].Genre, QString("Late Talk"));
    }

    void testFailures_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opens");   // the element is asked to open it
        QTest::newRow("stream fails") << "http://127.0.0.1:9/dead" << true;
        QTest::newRow("not a web address") << "file:///etc/passwd" << false;
        QTest::newRow("no address") << "" << false;
    }
    void testFailures()
    {
        QFETCH(QString, url);
        QFETCH(bool, opens);
        TestSupport::FakeMediaElement element;
        element.FailingSources.insert(QUrl(url));
        open(parsedStation(url));
        dialog->SetMediaElementForTesting(&element);
        click(dialog, "BtnTestStation");
        QTRY_COMPARE(get(dialog, "TbRadioTestMsg", "text").toString(), res("LblRadioTestErrorMsg"));
        QVERIFY(!dialog->IsBusy());
        // Tells the two failures apart: the dead stream was handed to the element and failed
        // there, while the file address and the empty one were turned down before reaching it.
        QCOMPARE(element.Sources.size(), opens ? 1 : 0);
        QVERIFY(element.CurrentState() != State::Playing);
    }

    // ---- The station kind's icon --------------------------------------------------------------

    void stationTypeToIcon_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("icon");   // empty: null
        QTest::newRow("built-in") << QVariant::fromValue(NetRadio::StationType::BuiltIn) << "ms-appx:///Assets/Images/builtinstation.png";
        QTest::newRow("custom") << QVariant::fromValue(NetRadio::StationType::Custom) << "ms-appx:///Assets/Images/customstation.png";
        // The kind may arrive as an enum value, as its number or as its member name; 1 stands for
        // Custom. A number outside the enum, such as 7, gives null instead of a default icon.
        QTest::newRow("value 1") << QVariant(1) << "ms-appx:///Assets/Images/customstation.png";
        QTest::newRow("member name") << QVariant(QString("BuiltIn")) << "ms-appx:///Assets/Images/builtinstation.png";
        QTest::newRow("other value") << QVariant(7) << "";
        QTest::newRow("null") << QVariant() << "";
    }
    void stationTypeToIcon()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, icon);
        const CommonFiles::Converters::StationTypeToIcon converter;
        const QVariant out = converter.Convert(value);
        if (icon.isEmpty()) QVERIFY(out.isNull());
        else QCOMPARE(out.toUrl(), QUrl(icon));
        // The conversion is one-way: ConvertBack throws for an icon and for null alike.
        QVERIFY_THROWS_EXCEPTION(CommonFiles::Converters::NotImplementedError, converter.ConvertBack(out));
    }

    // ---- The built-in chooser and the question ----------------------------------------------

    void chooserSavesTheChosenStations()
    {
        auto* chooser = AddBuiltInStationsContentDialog::Create(world->host.get());
        QVERIFY(chooser);
        QList<RadioStation> chosen;
        int reports = 0;
        connect(chooser, &AddBuiltInStationsContentDialog::SaveButtonClicked, this,
                [&](const QList<RadioStation>& s) { chosen = s; ++reports; });
        // The task is held while the test plays the user, and awaited only after the button that
        // closes the dialog.
        auto task = chooser->ShowAsync();
        QTRY_VERIFY(chooser->IsOpen());
        const auto builtIn = NetRadio::RadioManager::GetAllBuiltInRadioStations();
        QCOMPARE(chooser->StationRows().size(), builtIn.size());
        QCOMPARE(get(chooser, "BtnSave", "enabled").toBool(), false);
        chooser->RadioStationsListView_ToggleSelection(3);
        chooser->RadioStationsListView_ToggleSelection(1);
        chooser->RadioStationsListView_ToggleSelection(5);
        // A second toggle of row 5 takes it out again, which leaves rows 3 and 1.
        chooser->RadioStationsListView_ToggleSelection(5);
        QCOMPARE(get(chooser, "BtnSave", "enabled").toBool(), true);
        click(chooser, "BtnSave");
        TestSupport::Await(std::move(task), 5000);
        QCOMPARE(reports, 1);
        QCOMPARE(chosen.size(), 2);
        // Reported in the order of the list, not of the clicks: row 3 was chosen first, yet row 1
        // comes first.
        QCOMPARE(chosen[0].StationId, builtIn[1].StationId);
        QCOMPARE(chosen[1].StationId, builtIn[3].StationId);
        // Not held in the dialog member, so cleanup() would not delete it.
        delete chooser;
    }

    void chooserCancelReportsNothing()
    {
        auto* chooser = AddBuiltInStationsContentDialog::Create(world->host.get());
        int reports = 0;
        connect(chooser, &AddBuiltInStationsContentDialog::SaveButtonClicked, this, [&] { ++reports; });
        auto task = chooser->ShowAsync();
        // Something is selected, so that a count of 0 means Cancel discarded it and not that there
        // was nothing to report.
        chooser->RadioStationsListView_ToggleSelection(0);
        click(chooser, "BtnCancel");
        TestSupport::Await(std::move(task), 5000);
        QCOMPARE(reports, 0);
        delete chooser;
    }

    void question_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("reported");   // -1: nothing
        QTest::newRow("built-in") << "BtnBuiltInStation" << int(NetRadio::StationType::BuiltIn);
        QTest::newRow("playlist file") << "BtnPLSFileStation" << int(NetRadio::StationType::Custom);
        QTest::newRow("cancel") << "BtnCancel" << -1;
    }
    void question()
    {
        QFETCH(QString, button);
        QFETCH(int, reported);
        auto* q = AddStationsMessageContentDialog::Create(world->host.get());
        QVERIFY(q);
        QList<int> reports;
        connect(q, &AddStationsMessageContentDialog::StationTypeSelected, this,
                [&](NetRadio::StationType t) { reports << int(t); });
        auto task = q->ShowAsync();
        QTRY_VERIFY(q->IsOpen());
        click(q, button);
        TestSupport::Await(std::move(task), 5000);
        // Comparing the whole list also catches a choice reported twice; Cancel must leave it
        // empty.
        QCOMPARE(reports, reported < 0 ? QList<int>() : QList<int>{reported});
        delete q;
    }
};

QTEST_MAIN(TestStationDialog)
#include "tst_StationDialog.moc"
