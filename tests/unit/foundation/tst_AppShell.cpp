// The application object: message dialogs through the QML dialog host, and the one clean way
// out (window closed, termination signal).
#include "AlarmOps/G.h"
#include "AlarmOps/PreferenceOps.h"
#include "Platform/LocalSettings.h"
#include "TestSupport.h"
#include "Velmora/App.h"
#include "Velmora/AppDialogs.h"
#include "Velmora/Views/MainPage.h"

#include <QCoroTask>
#include <QColor>
#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <csignal>

using Platform::LocalSettings;

namespace {

// DialogHost.qml in an offscreen window.
struct Host {
    // Members are destroyed in reverse order, so the engine, declared first, outlives the window
    // and the QML object made with it.
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QObject> object;
    QQuickItem* item = nullptr;
    Host()
    {
        engine.addImportPath("qrc:/");
        QQmlComponent component(&engine, QUrl("qrc:/Velmora/Views/DialogHost.qml"));
        object.reset(component.create());
        if (!object) qWarning() << component.errors();
        item = qobject_cast<QQuickItem*>(object.get());
        // clickingACommandAndEscape checks its click point against this same 400 by 700 area.
        window.resize(400, 700);
        // This sets the visual parent only. The object still belongs to the unique_ptr, not to the
        // window.
        item->setParentItem(window.contentItem());
        item->setSize(QSizeF(400, 700));
        window.show();
    }
    // The dialog host is deleted while the window it is shown in still exists.
    ~Host()
    {
        window.hide();
        object.reset();
    }
    // Searches the visual tree (repeated items are not QObject children of the host).
    static QQuickItem* findItem(QQuickItem* root, const QString& name)
    {
        // Depth first, starting with the root itself; the first match wins.
        if (root->objectName() == name) return root;
        for (QQuickItem* child : root->childItems())
            if (QQuickItem* found = findItem(child, name)) return found;
        return nullptr;
    }
    QQuickItem* find(const QString& name) const { return findItem(item, name); }
    QStringList buttonTexts() const
    {
        QStringList texts;
        // Counts up from DialogCommand0 and stops at the first index that is not found, so the
        // texts come in command order: No at 0 and Yes at 1 give the list No, Yes.
        for (int i = 0; auto* b = find(QStringLiteral("DialogCommand%1").arg(i)); ++i) texts << b->property("text").toString();
        return texts;
    }
};

template <class T> struct Started {
    QCoro::Task<T> task;
    std::optional<T> result;
};

} // namespace

// The tests share process-wide state: the dialog queue, G::Prefs, App::ClockStarted and the quit
// function. cleanup() puts it back after every test and data row, also when a check failed
// halfway. The dialog tests start a task, operate the dialog through Host and wait for the task's
// continuation to store the answer. Tests that touch settings or folders make a TempDataDir first,
// so that they begin with an empty store.
class TestAppShell : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        // The quit functions set below capture a local counter by reference, so they must not
        // outlive their test.
        App::SetQuitFunctionForTesting({});
        // The automatic answer is dropped first. Then each dialog that a failed test left waiting
        // is answered with -1, until the queue is empty; otherwise it would be shown ahead of the
        // next test's own dialog.
        DialogQueue::SetAutoAnswerForTesting({});
        while (DialogQueue::Instance().Current()) DialogQueue::Instance().Answer(-1);
        // otherLaunchStatesSkipTheColdStart expects to find no preferences loaded.
        G::Prefs.reset();
        // The shutdown tests wait for this to become true; a value left over from an earlier test
        // would end that wait before the page has started.
        App::ClockStarted = false;
    }

    // Negative command first, affirmative second; Enter chooses the default one.
    void confirmDialogEnterChoosesDefault_data()
    {
        QTest::addColumn<bool>("affirmativeIsDefault");
        QTest::addColumn<bool>("expected");
        QTest::newRow("affirmative default") << true << true;
        QTest::newRow("negative default") << false << false;
    }
    void confirmDialogEnterChoosesDefault()
    {
        QFETCH(bool, affirmativeIsDefault);
        QFETCH(bool, expected);
        Host host;
        // Shared with the continuation because a failed check returns from this function at once,
        // while the dialog may only be answered later, in cleanup().
        auto result = std::make_shared<std::optional<bool>>();
        auto task = App::ShowYesNoConfirmDialog("Delete theme", "Really?", "Yes", "No", affirmativeIsDefault)
                        .then([result](bool r) { *result = r; });
        QTRY_VERIFY(host.item->property("isOpen").toBool());
        QCOMPARE(host.find("DialogTitle")->property("text").toString(), QString("Delete theme"));
        QCOMPARE(host.find("DialogContent")->property("text").toString(), QString("Really?"));
        QCOMPARE(host.buttonTexts(), (QStringList{"No", "Yes"}));
        // The key press goes to the item with focus, so sending it before there is one would lose
        // it.
        QTRY_VERIFY(host.window.activeFocusItem());
        QTest::keyClick(&host.window, Qt::Key_Return);
        QTRY_VERIFY(result->has_value());
        // The first star reaches the optional, the second the bool in it.
        QCOMPARE(**result, expected);
        QVERIFY(!host.item->property("isOpen").toBool());
    }

    void clickingACommandAndEscape_data()
    {
        QTest::addColumn<int>("action");   // 0, 1: click that command; -1: Escape
        QTest::addColumn<bool>("expected");
        QTest::newRow("cancel clicked") << 0 << false;
        QTest::newRow("ok clicked") << 1 << true;
        QTest::newRow("escape") << -1 << false;
    }
    // OK is the default in every row, yet Escape must give false: it cancels and does not choose
    // the default.
    void clickingACommandAndEscape()
    {
        QFETCH(int, action);
        QFETCH(bool, expected);
        Host host;
        auto result = std::make_shared<std::optional<bool>>();
        auto task = App::ShowOkCancelConfirmDialog("T", "C", "OK", "Cancel", true).then([result](bool r) { *result = r; });
        QTRY_VERIFY(host.item->property("isOpen").toBool());
        if (action < 0) {
            QTRY_VERIFY(host.window.activeFocusItem());
            QTest::keyClick(&host.window, Qt::Key_Escape);
        } else {
            QQuickItem* button = host.find(QStringLiteral("DialogCommand%1").arg(action));
            QVERIFY(button);
            // Worked out afresh on each call, since the layout may still be moving the button.
            auto centre = [button] { return button->mapToScene(QPointF(button->width() / 2, button->height() / 2)); };
            // Until the button has a width and its centre lies inside the window, a click there
            // would miss it.
            QTRY_VERIFY(button->width() > 0 && QRectF(0, 0, 400, 700).contains(centre()));
            QTest::mouseClick(&host.window, Qt::LeftButton, {}, centre().toPoint());
        }
        QTRY_VERIFY(result->has_value());
        QCOMPARE(**result, expected);
    }

    // One dialog at a time: the second waits until the first is answered.
    void dialogsAreQueued()
    {
        Host host;
        auto messageDone = std::make_shared<bool>(false);
        auto confirmed = std::make_shared<std::optional<bool>>();
        auto first = App::ShowMessage("First", "one").then([messageDone] { *messageDone = true; });
        auto second = App::ShowYesNoConfirmDialog("Second", "two", "Yes", "No", true).then([confirmed](bool r) { *confirmed = r; });
        QTRY_VERIFY(host.item->property("isOpen").toBool());
        QCOMPARE(host.item->property("title").toString(), QString("First"));
        // A plain message has a single command, the close button, labelled from the resources.
        QCOMPARE(host.buttonTexts(), QStringList{G::ResLoader().GetString("BtnClose")});
        // The dialog on show counts as pending too: First is open and Second waits, which makes 2.
        QCOMPARE(DialogQueue::Instance().PendingCount(), 2);
        QTest::keyClick(&host.window, Qt::Key_Return);
        QTRY_VERIFY(*messageDone);
        // The Enter that closed the first dialog must not answer the second as well.
        QVERIFY(!confirmed->has_value());
        QTRY_COMPARE(host.item->property("title").toString(), QString("Second"));
        QTest::keyClick(&host.window, Qt::Key_Return);
        QTRY_VERIFY(confirmed->has_value());
        QCOMPARE(**confirmed, true);
        QCOMPARE(DialogQueue::Instance().PendingCount(), 0);
    }

    void messageAndWaitAnswersTrue()
    {
        // No Host exists here, so the queue answers by itself. Even with -1, where no command was
        // chosen, the result is true: it says that the message is gone, not how it was closed.
        DialogQueue::SetAutoAnswerForTesting([](const DialogRequest&) { return -1; });
        QCOMPARE(QCoro::waitFor(App::ShowMessageAndWaitTillDismissed("T", "C")), true);
    }

    // Load failures fall back to the defaults, not stored: the unreadable record stays (and a copy
    // of it beside it) until the preferences are saved; an empty store gives unsaved defaults.
    void loadPreferences()
    {
        TestSupport::TempDataDir dir;
        // With an empty store the defaults exist in memory only; the checks below make sure that
        // loading wrote no record.
        App::LoadPreferences();
        QVERIFY(G::Prefs);
        QCOMPARE(*G::Prefs, AlarmOps::PreferenceOps::CreateDefaultPreferences());
        QVERIFY(!LocalSettings::Current().HasKey("LocalPrefs"));

        // Holds Theme and nothing else, which is too little to be read as preferences.
        Platform::CompositeValue damaged;
        damaged.Insert("Theme", Platform::PropertyValue::FromString("Cities"));
        LocalSettings::Current().Insert("LocalPrefs", Platform::PropertyValue::FromComposite(damaged));
        App::LoadPreferences();
        QCOMPARE(*G::Prefs, AlarmOps::PreferenceOps::CreateDefaultPreferences());
        // The record itself stays a composite, while the copy under LocalPrefs.damaged is its
        // serialized text.
        QCOMPARE(LocalSettings::Current().At("LocalPrefs").GetComposite(), damaged);
        QCOMPARE(LocalSettings::Current().At("LocalPrefs.damaged").GetString(),
                 Platform::PropertyValue::FromComposite(damaged).Serialize());
        // Only this explicit save replaces the damaged record, after which reading works again.
        AlarmOps::PreferenceOps::SavePreferences(*G::Prefs);
        QCOMPARE(AlarmOps::PreferenceOps::GetPreferences(), AlarmOps::PreferenceOps::CreateDefaultPreferences());
    }

    // Each local folder is created when missing, whatever the state of the other.
    void coldStartCreatesMissingFolders_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::newRow("none") << QStringList{};
        QTest::newRow("Alarms exists") << QStringList{"Alarms"};
        QTest::newRow("Themes exists") << QStringList{"Themes"};
    }
    void coldStartCreatesMissingFolders()
    {
        QFETCH(QStringList, existing);
        TestSupport::TempDataDir dir;
        for (const QString& f : existing) QVERIFY(QDir().mkpath(dir.Path() + "/LocalState/" + f));
        // The marker is created only in the row where Alarms already exists. Finding it after the
        // launch shows that the folder was kept and not made anew.
        QFile marker(dir.Path() + "/LocalState/Alarms/keep.txt");
        if (existing.contains("Alarms")) QVERIFY(marker.open(QIODevice::WriteOnly));
        // A leftover from an earlier run, which the cold start has to remove.
        LocalSettings::Current().Insert("TrackManualStop", Platform::PropertyValue::FromBoolean(true));
        App app;
        app.OnLaunched(App::ApplicationExecutionState::NotRunning, false);
        QVERIFY(QDir(dir.Path() + "/LocalState/Alarms").exists());
        QVERIFY(QDir(dir.Path() + "/LocalState/Themes").exists());
        QCOMPARE(QFile::exists(marker.fileName()), existing.contains("Alarms"));
        QVERIFY(!LocalSettings::Current().HasKey("TrackManualStop"));
    }

    // Counterpart of the test above: with Suspended, neither the preferences are loaded nor the
    // leftover TrackManualStop removed.
    void otherLaunchStatesSkipTheColdStart()
    {
        TestSupport::TempDataDir dir;
        LocalSettings::Current().Insert("TrackManualStop", Platform::PropertyValue::FromBoolean(true));
        App app;
        app.OnLaunched(App::ApplicationExecutionState::Suspended, false);
        QVERIFY(!G::Prefs);
        QVERIFY(LocalSettings::Current().HasKey("TrackManualStop"));
    }

    // Closing the window stops the page once (saved, handed over) and then quits.
    void closingTheWindowStopsOnceThenQuits()
    {
        TestSupport::TempDataDir dir;
        int quits = 0;
        // Counts the quit requests in place of ending the test process.
        App::SetQuitFunctionForTesting([&] { ++quits; });
        App app;
        app.OnLaunched();
        QVERIFY(app.Engine() && !app.Engine()->rootObjects().isEmpty());
        auto* window = qobject_cast<QQuickWindow*>(app.Engine()->rootObjects().first());
        QVERIFY(window);
        QCOMPARE(window->minimumSize(), QSize(320, 640));
        // Whether the window is active depends on the platform, so the expected colour follows the
        // window's own state.
        QCOMPARE(window->color(), QColor(window->isActive() ? App::TitlebarActiveColor() : App::TitlebarInActiveColor()));
        // A second activation reuses the window.
        QQmlApplicationEngine* engine = app.Engine();
        // Launching again while running must neither build a second engine nor load a second root
        // window.
        app.OnLaunched(App::ApplicationExecutionState::Running);
        QCOMPARE(app.Engine(), engine);
        QCOMPARE(engine->rootObjects().size(), 1);
        auto* page = window->findChild<MainPage*>();
        QVERIFY(page);
        // The page starts from the event loop, after OnLaunched has returned. Closing before that
        // would not show that a running clock is stopped.
        QTRY_VERIFY(App::ClockStarted);
        QSignalSpy stopped(page, &MainPage::AppStopped);
        // Changed in memory only, so reading 0.5 back from the store further down proves that
        // closing saved the preferences.
        G::Prefs->ClockSize = 0.5;
        window->close();
        // Quitting follows from the event loop, so it is waited for; the stop must have happened
        // exactly once by then.
        QTRY_COMPARE(quits, 1);
        QCOMPARE(stopped.size(), 1);
        QVERIFY(!App::ClockStarted);
        QCOMPARE(AlarmOps::PreferenceOps::GetPreferences().ClockSize, 0.5);
        app.Shutdown();   // later requests (e.g. aboutToQuit) change nothing
        QCOMPARE(quits, 1);
        QCOMPARE(stopped.size(), 1);
    }

    void terminationSignalTakesTheSamePath()
    {
        TestSupport::TempDataDir dir;
        int quits = 0;
        App::SetQuitFunctionForTesting([&] { ++quits; });
        App app;
        // Must come before the signal is raised, since the default action of SIGTERM would end the
        // test process itself.
        app.InstallSignalHandlers();
        app.OnLaunched();
        auto* page = app.Engine()->rootObjects().first()->findChild<MainPage*>();
        QVERIFY(page);
        QTRY_VERIFY(App::ClockStarted);
        QSignalSpy stopped(page, &MainPage::AppStopped);
        ::raise(SIGTERM);
        QTRY_COMPARE(quits, 1);
        QCOMPARE(stopped.size(), 1);
        // The store began empty and loading does not write this record, as loadPreferences()
        // shows, so its presence means that the preferences were saved.
        QVERIFY(LocalSettings::Current().HasKey("LocalPrefs"));
    }
};

// Unlike the guiless tests this one opens windows, so it needs a GUI application object.
QTEST_MAIN(TestAppShell)
#include "tst_AppShell.moc"
