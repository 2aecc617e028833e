// The name dialog: the name it opens with, and that only its Save command reports.
#include "../alarmviews/AlarmViewsTestUtil.h"
#include "Velmora/Views/Modals/AddEditNameContentDialog.h"

using Velmora::Views::Modals::AddEditNameContentDialog;

namespace {

// One emission of SaveButtonClicked, with its arguments in signal order.
struct Report {
    QString oldName, newName;
    bool adding = false;
};

} // namespace

// Each test opens the dialog through open(), acts on its QML items by name and then looks at the
// reports gathered from SaveButtonClicked. An empty list therefore means that the dialog closed,
// or stayed open, without saving.
class TestNameDialog : public QObject {
    Q_OBJECT
    std::unique_ptr<AlarmViewsTest::World> world;
    // A QPointer turns null if the dialog is destroyed elsewhere, so the delete in cleanup then
    // does nothing.
    QPointer<AddEditNameContentDialog> dialog;
    QList<Report> reports;

    void open(const QString& name)
    {
        dialog = AddEditNameContentDialog::Create(world->host.get(), "Theme name", name);
        QVERIFY(dialog);
        // Connected before the dialog is shown, so no report can be missed.
        connect(dialog, &AddEditNameContentDialog::SaveButtonClicked, this,
                [this](const QString& o, const QString& n, bool a) { reports.append({o, n, a}); });
        dialog->ShowAsync();
        QTRY_VERIFY(dialog->IsOpen());
    }
    QObject* textBox() const { return dialog->findChild<QObject*>("TxtName"); }

private slots:
    void init()
    {
        world = std::make_unique<AlarmViewsTest::World>(QDateTime(QDate(2026, 5, 4), QTime(9, 0)), QSize(800, 600));
        // The window has to be shown for the text box to get active focus, which two of the tests
        // wait for.
        world->window.show();
        reports.clear();
    }
    void cleanup()
    {
        // The dialog goes before the world that owns the host it was created with.
        delete dialog;
        world.reset();
    }

    void opensWithName_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("adding");
        QTest::newRow("a name") << "Beach" << "Beach" << false;
        QTest::newRow("empty") << "" << "" << true;
        // Three spaces count as no name: the box opens empty and the dialog is in adding mode.
        QTest::newRow("blank") << "   " << "" << true;
    }
    void opensWithName()
    {
        QFETCH(QString, given);
        QFETCH(QString, shown);
        QFETCH(bool, adding);
        open(given);
        QCOMPARE(textBox()->property("text").toString(), shown);
        QTRY_VERIFY(textBox()->property("activeFocus").toBool());
        QCOMPARE(dialog->IsAddNewName(), adding);
        QCOMPARE(dialog->findChild<QObject*>("AddEditNameContentDialog")->property("title").toString(), QString("Theme name"));
    }

    // Save reports the old name, the text exactly as typed and the adding flag, once.
    void saveReports()
    {
        open("Beach");
        // The outer spaces must come through unchanged; blank handling applies to the name given
        // at opening, not to typed text.
        textBox()->setProperty("text", " Sea side ");
        AlarmViewsTest::click(dialog, "BtnSave");
        QTRY_VERIFY(!dialog->IsOpen());
        // Polled, as the report may arrive after the dialog has closed.
        QTRY_COMPARE(reports.size(), 1);
        QCOMPARE(reports[0].oldName, QString("Beach"));
        QCOMPARE(reports[0].newName, QString(" Sea side "));
        QCOMPARE(reports[0].adding, false);
    }

    // Cancel, or the dialog closed any other way (Escape), reports nothing.
    void otherClosesReportNothing_data()
    {
        QTest::addColumn<bool>("viaCancel");
        QTest::newRow("cancel") << true;
        QTest::newRow("closed") << false;
    }
    void otherClosesReportNothing()
    {
        QFETCH(bool, viaCancel);
        // A null name opens the dialog in adding mode; the text set next gives it something it
        // could wrongly report.
        open(QString());
        textBox()->setProperty("text", "Mountains");
        // The second row calls the QML dialog's own close(), which passes by both buttons.
        if (viaCancel)
            AlarmViewsTest::click(dialog, "BtnCancel");
        else
            QMetaObject::invokeMethod(dialog->findChild<QObject*>("AddEditNameContentDialog"), "close");
        QTRY_VERIFY(!dialog->IsOpen());
        // Leaves time for a late report before the list is checked.
        QTest::qWait(50);
        QVERIFY(reports.isEmpty());
    }

    // Enter in the box neither saves nor closes.
    void enterDoesNothing()
    {
        open("Beach");
        auto* box = qobject_cast<QQuickItem*>(textBox());
        // Without focus in the box the key would go elsewhere, and the test would pass without
        // checking anything.
        QTRY_VERIFY(box->hasActiveFocus());
        QTest::keyClick(&world->window, Qt::Key_Return);
        QTest::qWait(50);
        QVERIFY(dialog->IsOpen());
        QVERIFY(reports.isEmpty());
    }
};

QTEST_MAIN(TestNameDialog)
#include "tst_NameDialog.moc"
