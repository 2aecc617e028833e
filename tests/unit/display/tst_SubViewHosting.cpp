// Sub-view switching of the main page: direct first show, 400 ms fades, same class not reloaded
// unless forced, latest request wins during a fade, close and back rules, Ctrl+S.
#include "AlarmOps/G.h"
#include "AlarmOps/Interfaces/SubViewBase.h"
#include "AlarmOps/Models/C.h"
#include "AlarmOps/Models/Preferences.h"
#include "SubViewHost.h"
#include "Velmora/Views/Clocks/DigitalClockViewLed.h"
#include "Velmora/Views/MainMenuBar.h"
#include "Velmora/Views/MainPage.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QtTest>

using namespace AlarmOps::Interfaces;

// A hosted view that counts saves and may hold an open pop-up.
class FakeView : public SubViewBase {
    Q_OBJECT
public:
    int Saves = 0;
    bool PopupOpen = false;
    // The result tells the caller whether a pop-up was open. With one open the first call returns
    // true and a second call returns false, which lets a back request stop at the pop-up once and
    // then move on to the view.
    bool CloseSubPopup() override
    {
        const bool was = PopupOpen;
        PopupOpen = false;
        return was;
    }
    // A QCoro task starts running when it is called, and nothing is awaited here. The count has
    // therefore gone up before the call returns, and a test may read it directly after the key
    // press.
    QCoro::Task<bool> Save() override
    {
        ++Saves;
        co_return true;
    }
};
// The page is given view kinds by class name, so each fake needs its own Q_OBJECT. Without it the
// meta-object would report FakeView for all of them, and qobject_cast could not tell them apart.
class FakeSettingsView : public FakeView { Q_OBJECT };
class FakeCalendarView : public FakeView { Q_OBJECT };
class FakeAlarmsView : public FakeView { Q_OBJECT };
// Named as the real view: the page stops the slideshow while it is shown.
class ManageThemes : public FakeView { Q_OBJECT };

namespace {
// Stands in for the bar's weather part and notes the force flag of each reload, so a test can
// check both how often it was asked and with what value.
class FakeMenuBar final : public IMainMenuBar {
public:
    QList<bool> Reloads;
    QCoro::Task<> ReloadWeather(bool force) override
    {
        Reloads.append(force);
        co_return;
    }
    void ShowNextAlarm() override {}
};

// Answers without touching any files: every theme exists and has two images, which is enough for
// the slideshow to start.
class FakeThemes final : public IThemeSource {
public:
    QCoro::Task<bool> ThemeExists(const QString&) override { co_return true; }
    QCoro::Task<std::optional<QStringList>> GetThemeImageNames(const QString&) override
    {
        co_return QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")};
    }
    QCoro::Task<ThemeImageRef> GetNextThemeImage(const QString&, const QStringList& names, const QString&) override
    {
        // Takes the first name of the list it is given, so that list must not be empty.
        co_return ThemeImageRef{names.first(), QUrl()};
    }
};
} // namespace

class TestSubViewHosting : public QObject {
    Q_OBJECT
    TestSupport::SubViewHost host;
    // Borrowed from the host and fetched anew in init(), so it must not be carried from one test
    // to the next.
    MainPage* page = nullptr;
    FakeMenuBar fakeBar;
    FakeThemes fakeThemes;

    // The module name must be the one used in qmlRegisterType below, or the written markup would
    // not find the type.
    QUrl writeView(const QString& type) { return host.WriteView(QStringLiteral("TestViews"), type); }
    QList<QQuickItem*> children() const { return host.Children(); }
    // Null means no child, more than one child, or a single child of another class. One QVERIFY on
    // it thus checks the number of views and their type together.
    template <class T> T* only() const
    {
        const auto c = children();
        return c.size() == 1 ? qobject_cast<T*>(c.first()) : nullptr;
    }
    bool settled(MainPage::SubViewType type) { return host.Settled(type); }

private slots:
    // Type and view registration is global and done once. The types come first, followed by the
    // markup that uses them.
    void initTestCase()
    {
        qmlRegisterType<FakeSettingsView>("TestViews", 1, 0, "FakeSettingsView");
        qmlRegisterType<FakeCalendarView>("TestViews", 1, 0, "FakeCalendarView");
        qmlRegisterType<FakeAlarmsView>("TestViews", 1, 0, "FakeAlarmsView");
        qmlRegisterType<ManageThemes>("TestViews", 1, 0, "ManageThemes");
        MainPage::RegisterSubView(QStringLiteral("ManageThemes"), MainPage::SubViewType::Themes, writeView("ManageThemes"));
        MainPage::RegisterSubView(QStringLiteral("FakeSettingsView"), MainPage::SubViewType::Settings, writeView("FakeSettingsView"));
        MainPage::RegisterSubView(QStringLiteral("FakeCalendarView"), MainPage::SubViewType::Calendar, writeView("FakeCalendarView"));
        MainPage::RegisterSubView(QStringLiteral("FakeAlarmsView"), MainPage::SubViewType::Alarms, writeView("FakeAlarmsView"));
        TestSupport::HideRealAlarmAndSettingsViews();
        // A view kind with no markup: the world clocks take that part here.
        MainPage::RegisterSubView(QStringLiteral("Velmora::Views::SubViews::WorldClocks"), MainPage::SubViewType::WorldClocks,
                                  QUrl(QStringLiteral("qrc:/none/WorldClocks.qml")));
    }

    void init()
    {
        // The fake bar lives as long as the test object, so reloads noted by an earlier test would
        // otherwise be counted again.
        fakeBar.Reloads.clear();
        // An empty text means success; anything else is the reason and is printed with the
        // failure.
        const QString error = host.Start(&fakeBar, &fakeThemes);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        page = host.Page();
        page->LoadMainClock(false);
        // Tests start only after the clock is fully in place, so a fade they observe is the one
        // they asked for.
        QVERIFY(settled(MainPage::SubViewType::ClockView));
    }
    // Qt Test calls this after a failed test too, so the host is stopped in either case.
    void cleanup()
    {
        host.Stop();
    }

    void firstClockShownDirectly()
    {
        QVERIFY(only<DigitalClockViewLed>());
        QCOMPARE(MainPage::GetViewType(children().first()), MainPage::SubViewType::ClockView);
    }

    void sameClassNotReloadedUnlessForced()
    {
        auto* face = only<DigitalClockViewLed>();
        page->LoadMainClock(false);
        // Longer than one 400 ms fade, so a reload started by mistake would have removed the old
        // face by now.
        QTest::qWait(600);
        QCOMPARE(only<DigitalClockViewLed>(), face);
        page->LoadMainClock(true);
        // While the views are being exchanged there may be no single clock child, so the pointer
        // is tested first. A different address then shows that a new object was built.
        QTRY_VERIFY_WITH_TIMEOUT(only<DigitalClockViewLed>() && only<DigitalClockViewLed>() != face, 10000);
        QVERIFY(settled(MainPage::SubViewType::ClockView));
    }

    void switchFadesOutThenIn()
    {
        auto* face = only<DigitalClockViewLed>();
        // Started before the request, so the measured time covers both fades completely.
        QElapsedTimer t;
        t.start();
        page->LoadView(MainPage::SubViewType::Alarms);
        // Mid-fade: the old view is still the child and the current type is unchanged.
        QTRY_VERIFY(face->opacity() < 1.0);   // polled every 50 ms, well within the fade
        QCOMPARE(children().first(), static_cast<QQuickItem*>(face));
        QVERIFY(face->opacity() > 0.0);
        QCOMPARE(page->CurrentSubViewType(), MainPage::SubViewType::ClockView);
        QVERIFY(settled(MainPage::SubViewType::Alarms));
        // Fading out and fading in take 400 ms each, 800 ms together. The 50 ms taken off leave
        // room for timer inaccuracy, so at least 750 ms must have passed.
        QVERIFY(t.elapsed() >= 2 * SubViewBase::FadeDurationMs - 50);
        QVERIFY(only<FakeAlarmsView>());
        // The same view again: nothing happens.
        auto* alarms = only<FakeAlarmsView>();
        page->LoadView(MainPage::SubViewType::Alarms);
        QTest::qWait(600);
        QCOMPARE(only<FakeAlarmsView>(), alarms);
    }

    void latestRequestWinsDuringFade()
    {
        // The old face may be deleted while the test is polling. A QPointer turns null then, where
        // a plain pointer would dangle.
        QPointer<DigitalClockViewLed> face = only<DigitalClockViewLed>();
        page->LoadView(MainPage::SubViewType::Alarms);
        QTRY_VERIFY(!face || face->opacity() < 1.0);   // the fade-out has begun
        page->LoadView(MainPage::SubViewType::Calendar);
        // Both requests arrive during the fade-out that the Alarms request began. Only the last
        // one counts, so neither Alarms nor Calendar may remain at the end.
        page->LoadView(MainPage::SubViewType::Settings);
        QVERIFY(settled(MainPage::SubViewType::Settings));
        // Gives a superseded view time to turn up late; the child count would then be 2.
        QTest::qWait(600);
        QCOMPARE(children().size(), 1);
        QVERIFY(only<FakeSettingsView>());
    }

    void viewNotBuiltYetDoesNothing()
    {
        auto* face = only<DigitalClockViewLed>();
        page->LoadView(MainPage::SubViewType::WorldClocks);
        QTest::qWait(600);
        QCOMPARE(only<DigitalClockViewLed>(), face);
        // Full opacity shows that the failed request did not leave the clock partly faded.
        QCOMPARE(face->opacity(), 1.0);
    }

    void closeReturnsToClock_data()
    {
        // The view type travels through the table as an int and is cast back when the row is run.
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("weatherReloaded");
        QTest::newRow("settings reloads the weather") << int(MainPage::SubViewType::Settings) << true;
        QTest::newRow("alarms does not") << int(MainPage::SubViewType::Alarms) << false;
    }
    void closeReturnsToClock()
    {
        QFETCH(int, type);
        QFETCH(bool, weatherReloaded);
        page->LoadView(MainPage::SubViewType(type));
        QVERIFY(settled(MainPage::SubViewType(type)));
        // Moves the highlight away from Home first, so the check at the end proves that closing
        // the view brought it back.
        page->MenuBarControl()->SetActiveButtonStyle(QStringLiteral("Alarms"), false);
        qobject_cast<SubViewBase*>(children().first())->CloseView();
        QVERIFY(settled(MainPage::SubViewType::ClockView));
        QVERIFY(only<DigitalClockViewLed>());
        // The list is compared as a whole: settings must cause exactly one reload with force set
        // to true, and alarms none at all.
        QCOMPARE(fakeBar.Reloads, weatherReloaded ? QList<bool>{true} : QList<bool>{});
        QCOMPARE(page->MenuBarControl()->findChild<QObject*>("BtnFullViewHome")->property("styleName").toString(),
                 AlarmOps::Models::C::FullViewMenuBarActiveButtonStyle);
    }

    // The return value says whether the page used the back request. False leaves it to the system,
    // true means that a pop-up or a view was closed.
    void backRules()
    {
        QVERIFY(!page->MainPage_BackRequested()); // on the clock: left to the system
        page->LoadView(MainPage::SubViewType::Calendar);
        QVERIFY(settled(MainPage::SubViewType::Calendar));
        auto* calendar = only<FakeCalendarView>();
        calendar->PopupOpen = true;
        QVERIFY(page->MainPage_BackRequested()); // closes only the pop-up
        // Waits past a full fade to make sure that closing the pop-up did not also start a switch
        // to the clock.
        QTest::qWait(600);
        QCOMPARE(only<FakeCalendarView>(), calendar);
        QVERIFY(!calendar->PopupOpen);
        QVERIFY(page->MainPage_BackRequested()); // then back to the clock
        QVERIFY(settled(MainPage::SubViewType::ClockView));

        page->LoadView(MainPage::SubViewType::Settings);
        QVERIFY(settled(MainPage::SubViewType::Settings));
        page->CoreWindow_KeyDown(Qt::Key_Left, Qt::AltModifier); // Alt+Left is back
        QVERIFY(settled(MainPage::SubViewType::ClockView));
    }

    void mouseBackButton()
    {
        page->LoadView(MainPage::SubViewType::Settings);
        QVERIFY(settled(MainPage::SubViewType::Settings));
        // The event is sent to the window and not to a page method, so the delivery of a real
        // back-button press is covered too.
        QTest::mouseClick(host.Window(), Qt::BackButton, Qt::NoModifier, QPoint(400, 300));
        QVERIFY(settled(MainPage::SubViewType::ClockView));
    }

    void ctrlSSavesSettingsOnly()
    {
        page->LoadView(MainPage::SubViewType::Settings);
        QVERIFY(settled(MainPage::SubViewType::Settings));
        auto* settings = only<FakeSettingsView>();
        // The key alone must do nothing; it is the combination with Ctrl that saves.
        page->CoreWindow_KeyDown(Qt::Key_S, Qt::NoModifier);
        QCOMPARE(settings->Saves, 0);
        // A Ctrl press remembered without the modifier on the S event (released elsewhere) does not save.
        page->CoreWindow_KeyDown(Qt::Key_Control, Qt::ControlModifier);
        page->CoreWindow_KeyDown(Qt::Key_S, Qt::NoModifier);
        QCOMPARE(settings->Saves, 0);
        page->CoreWindow_KeyDown(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(settings->Saves, 1);
        // Ends the Ctrl press begun above, so that no remembered key state reaches the second half
        // of the test.
        page->CoreWindow_KeyUp(Qt::Key_Control, Qt::NoModifier);

        page->LoadView(MainPage::SubViewType::Alarms);
        QVERIFY(settled(MainPage::SubViewType::Alarms));
        auto* alarms = only<FakeAlarmsView>();
        // The same keys that saved the settings are ignored here, although this view has a Save()
        // that would count the call.
        page->CoreWindow_KeyDown(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(alarms->Saves, 0);
    }

    void themesViewPausesSlideshow_data()
    {
        QTest::addColumn<bool>("replacedDuringFade");
        QTest::newRow("themes shown, then closed") << false;
        QTest::newRow("themes request replaced during the fade") << true;
    }
    void themesViewPausesSlideshow()
    {
        QFETCH(bool, replacedDuringFade);
        // The theme name has to be set before StartThemes, which needs to know what to show.
        G::Prefs->Theme = QStringLiteral("Nature");
        QCoro::waitFor(page->StartThemes());
        QVERIFY(page->ThemeImages().has_value());
        page->LoadView(MainPage::SubViewType::Themes);
        QVERIFY(!page->ThemeImages().has_value()); // stopped at once
        // In this branch the themes view is replaced before it is shown, so it is not closed by
        // the user. The slideshow has to resume all the same.
        if (replacedDuringFade) {
            page->LoadView(MainPage::SubViewType::Alarms);
            QVERIFY(settled(MainPage::SubViewType::Alarms));
        } else {
            QVERIFY(settled(MainPage::SubViewType::Themes));
            QVERIFY(!page->ThemeImages().has_value());
            qobject_cast<SubViewBase*>(children().first())->CloseView();
            QVERIFY(settled(MainPage::SubViewType::ClockView));
        }
        // Resuming is not tied to the moment the view settles, so the state is polled for up to 10
        // seconds.
        QTRY_VERIFY_WITH_TIMEOUT(page->ThemeImages().has_value(), 10000);
    }

    void menuBarNavigates()
    {
        MainMenuBar* bar = page->MenuBarControl();
        QVERIFY(bar);
        // Done before the clicks, because navigation depends on the page hearing the bar's
        // signals.
        page->ConnectMenuBar();
        QMetaObject::invokeMethod(bar->findChild<QObject*>("BtnFullViewCalendar"), "clicked");
        QVERIFY(settled(MainPage::SubViewType::Calendar));
        QMetaObject::invokeMethod(bar->findChild<QObject*>("BtnFullViewHome"), "clicked");
        QVERIFY(settled(MainPage::SubViewType::ClockView));
    }
};

QTEST_MAIN(TestSubViewHosting)
#include "tst_SubViewHosting.moc"
