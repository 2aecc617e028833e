/*
 * Loads the menu bar from QML and checks the texts it shows, the button styles it sets and the
 * signals it raises. Each test that needs a bar builds its own with create(), which depends on the
 * import path set in initTestCase. The expected next-alarm messages come from the same resource
 * loader, so the checks do not hang on one wording. Preferences, the next alarm and the weather
 * source are process-wide state: a test sets them before the call that reads them and clears them
 * at its end, so that the next test starts without them.
 */
#include "Velmora/Views/MainMenuBar.h"

#include "AlarmOps/AlarmClockOps.h"
#include "AlarmOps/G.h"
#include "AlarmOps/Models/C.h"
#include "AlarmOps/Models/Preferences.h"
#include "AlarmOps/PreferenceOps.h"
#include "AlarmOps/ViewModels/MenuBarViewModel.h"


#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

using AlarmOps::Models::C;

class TestMenuBar : public QObject {
    Q_OBJECT
    QQmlEngine engine;

    // The caller owns the bar, since an object made by a component without a parent belongs to
    // whoever called create(). The result is null when the markup does not compile or its root is
    // not a MainMenuBar, so each caller checks it with QVERIFY before use. The component itself
    // may go out of scope here; the bar does not need it afterwards.
    std::unique_ptr<MainMenuBar> create()
    {
        QQmlComponent c(&engine);
        // The URL only gives the inline text a name for error messages and a base for relative
        // paths; nothing is read from it.
        c.setData("import Velmora\nMainMenuBar { width: 1280 }", QUrl(QStringLiteral("qrc:/bar.qml")));
        auto* bar = qobject_cast<MainMenuBar*>(c.create());
        if (!bar) qWarning() << c.errors();
        return std::unique_ptr<MainMenuBar>(bar);
    }
    // Searches the whole tree below the bar by objectName. The name must exist there, because the
    // found object is used at once.
    static QString style(QObject* bar, const char* button)
    {
        return bar->findChild<QObject*>(QLatin1String(button))->property("styleName").toString();
    }

private slots:
    // Qt Test runs this once before the other functions, and without the path the line "import
    // Velmora" in create() could not be resolved.
    void initTestCase() { engine.addImportPath(QStringLiteral("qrc:/")); }

    // The rows fix the order of precedence: the disabled state comes first, then the absence of an
    // alarm, then the kind of alarm.
    void nextAlarmText_data()
    {
        QTest::addColumn<bool>("allDisabled");
        QTest::addColumn<bool>("hasAlarm");
        QTest::addColumn<bool>("oneTime");
        QTest::addColumn<QString>("expected");
        const QString disabled = G::ResLoader().GetString(QStringLiteral("LblAllAlarmsDisabled"));
        const QString none = G::ResLoader().GetString(QStringLiteral("LblNoAlarms"));
        QTest::newRow("all disabled wins over an alarm") << true << true << false << disabled;
        QTest::newRow("all disabled, no alarm") << true << false << false << disabled;
        QTest::newRow("no alarm") << false << false << false << none;
        // The text is joined from "7:30 AM", one space and "Mon, Tue". Qt Test turns the plain
        // literal into a QString, which is the type the column expects.
        QTest::newRow("repeating: time, space, schedule") << false << true << false << "7:30 AM Mon, Tue";
        QTest::newRow("one-time: display text alone") << false << true << true << "7:30 AM";
    }
    void nextAlarmText()
    {
        QFETCH(bool, allDisabled);
        QFETCH(bool, hasAlarm);
        QFETCH(bool, oneTime);
        QFETCH(QString, expected);
        // A missing resource could give an empty text on both sides, and the comparison below
        // would then pass without proving anything.
        QVERIFY(!expected.isEmpty());
        // An empty optional stands for "no alarm". The schedule is passed in every row, so the
        // one-time row also proves that it is left out.
        const auto display = hasAlarm ? std::optional<QString>(QStringLiteral("7:30 AM")) : std::nullopt;
        QCOMPARE(MainMenuBar::NextAlarmText(allDisabled, display, oneTime, QStringLiteral("Mon, Tue")), expected);
    }

    void showNextAlarmFillsBothLayouts()
    {
        auto p = std::make_shared<AlarmOps::Models::Preferences>(AlarmOps::PreferenceOps::CreateDefaultPreferences());
        // This state outranks any alarm, so the test needs no alarm to get a fixed, predictable
        // text.
        p->AllAlarmsDisabled = true;
        G::Prefs = p;
        auto bar = create();
        QVERIFY(bar);
        bar->ShowNextAlarm();
        const QString expected = G::ResLoader().GetString(QStringLiteral("LblAllAlarmsDisabled"));
        // Both layouts exist in the bar at the same time, so both text elements must be filled
        // whichever one fits the width.
        QCOMPARE(bar->findChild<QObject*>("TbFullViewNextAlarm")->property("text").toString(), expected);
        QCOMPARE(bar->findChild<QObject*>("TbSmallViewNextAlarm")->property("text").toString(), expected);
        G::Prefs.reset();
    }

    void showNextAlarmFromTheNextAlarm_data()
    {
        QTest::addColumn<bool>("oneTime");
        QTest::newRow("repeating: time and schedule") << false;
        QTest::newRow("one-time: its display text") << true;
    }
    // Goes through the global state rather than the static NextAlarmText, and so covers how
    // ShowNextAlarm picks its arguments.
    void showNextAlarmFromTheNextAlarm()
    {
        QFETCH(bool, oneTime);
        using AlarmOps::Models::Alarm;
        using AlarmOps::Models::Enums::AlarmRecurrenceType;
        G::Prefs = std::make_shared<AlarmOps::Models::Preferences>(AlarmOps::PreferenceOps::CreateDefaultPreferences());
        Alarm a;
        a.IsOn = true;
        a.TimeOfDay = QDateTime(QDate(2026, 3, 7), QTime(7, 30));
        a.RecurrenceType = oneTime ? AlarmRecurrenceType::OneTime : AlarmRecurrenceType::Repeating;
        a.DisplaySchedule = QStringLiteral("Mon, Tue");
        // The global gets its own copy, which leaves the local alarm free for computing the
        // expected text below.
        G::NextAlarm = std::make_shared<Alarm>(a);
        auto bar = create();
        QVERIFY(bar);
        bar->ShowNextAlarm();
        // The time is formatted by the production helper, so the test holds whatever time format
        // that helper yields for 7:30.
        const auto display = AlarmOps::AlarmClockOps::GetAlarmDateTimeInDisplayFormat(std::optional<Alarm>(a));
        QVERIFY(display.has_value());
        QCOMPARE(bar->NextAlarmTextShown(), oneTime ? *display : *display + QStringLiteral(" Mon, Tue"));
        G::NextAlarm.reset();
        // With the alarm gone, a second call has to replace the earlier text and not leave the old
        // time standing.
        bar->ShowNextAlarm();
        QCOMPARE(bar->NextAlarmTextShown(), G::ResLoader().GetString(QStringLiteral("LblNoAlarms")));
        G::Prefs.reset();
    }

    void activeButtonAndEvents_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("small");
        QTest::newRow("Home") << "Home" << "BtnFullViewHome" << "BtnSmallViewHome";
        QTest::newRow("Alarms") << "Alarms" << "BtnFullViewAlarms" << "BtnSmallViewAlarms";
        QTest::newRow("Calendar") << "Calendar" << "BtnFullViewCalendar" << "BtnSmallViewCalendar";
        QTest::newRow("WorldClocks") << "WorldClocks" << "BtnFullViewWorldClocks" << "BtnSmallViewWorldClocks";
    }
    // One click must change the style in both layouts but raise just the signal that belongs to
    // the tag.
    void activeButtonAndEvents()
    {
        QFETCH(QString, tag);
        QFETCH(QString, full);
        QFETCH(QString, small);
        auto bar = create();
        QVERIFY(bar);
        // The spies are connected before the click, since a QSignalSpy records only what is
        // emitted during its lifetime.
        QSignalSpy home(bar.get(), &MainMenuBar::HomeButtonClicked);
        QSignalSpy alarms(bar.get(), &MainMenuBar::AlarmsButtonClicked);
        QSignalSpy calendar(bar.get(), &MainMenuBar::CalendarButtonClicked);
        QSignalSpy world(bar.get(), &MainMenuBar::WorldClocksButtonClicked);
        // A click on the full-view button of the tag.
        QMetaObject::invokeMethod(bar->findChild<QObject*>(full), "clicked");
        // All four buttons are checked, so a second button left active fails too. For the tag
        // "Calendar", BtnFullViewCalendar must have the active style and the other three the
        // inactive one.
        for (const char* b : {"BtnFullViewHome", "BtnFullViewAlarms", "BtnFullViewCalendar", "BtnFullViewWorldClocks"})
            QCOMPARE(style(bar.get(), b), QLatin1String(b) == full ? C::FullViewMenuBarActiveButtonStyle : C::FullViewMenuBarInActiveButtonStyle);
        for (const char* b : {"BtnSmallViewHome", "BtnSmallViewAlarms", "BtnSmallViewCalendar", "BtnSmallViewWorldClocks"})
            QCOMPARE(style(bar.get(), b), QLatin1String(b) == small ? C::SmallViewMenuBarActiveButtonStyle : C::SmallViewMenuBarInActiveButtonStyle);
        QCOMPARE(home.count(), tag == "Home" ? 1 : 0);
        QCOMPARE(alarms.count(), tag == "Alarms" ? 1 : 0);
        QCOMPARE(calendar.count(), tag == "Calendar" ? 1 : 0);
        QCOMPARE(world.count(), tag == "WorldClocks" ? 1 : 0);
        // Without the flag the style changes and nothing is raised.
        bar->SetActiveButtonStyle(tag, false);
        // The sum is still the 1 from the click above. For "Alarms" it is 0 + 1 + 0 + 0, and a
        // signal raised by the last call would make it 2.
        QCOMPARE(home.count() + alarms.count() + calendar.count() + world.count(), 1);
    }

    void menuButtonKeepsActiveButton()
    {
        auto bar = create();
        QVERIFY(bar);
        // Gives the bar a known active button without raising a signal, so the checks at the end
        // can tell whether the menu clicks disturbed it.
        bar->SetActiveButtonStyle(QStringLiteral("Alarms"), false);
        QSignalSpy menu(bar.get(), &MainMenuBar::MenuButtonClicked);
        QMetaObject::invokeMethod(bar->findChild<QObject*>("FullViewDropDownMenuButton"), "clicked");
        QMetaObject::invokeMethod(bar->findChild<QObject*>("SmallViewDropDownMenuButton"), "clicked");
        // The menu buttons of both layouts lead to the same signal, hence one count for each of
        // the two clicks.
        QCOMPARE(menu.count(), 2);
        QCOMPARE(style(bar.get(), "BtnFullViewAlarms"), C::FullViewMenuBarActiveButtonStyle);
        QCOMPARE(style(bar.get(), "BtnSmallViewAlarms"), C::SmallViewMenuBarActiveButtonStyle);
    }

    // A tag that matches no button is accepted and clears the highlight; Home serves as the sample
    // button in each layout.
    void unknownTagMakesAllInactive()
    {
        auto bar = create();
        QVERIFY(bar);
        bar->SetActiveButtonStyle(QStringLiteral("Settings"), true);
        QCOMPARE(style(bar.get(), "BtnFullViewHome"), C::FullViewMenuBarInActiveButtonStyle);
        QCOMPARE(style(bar.get(), "BtnSmallViewHome"), C::SmallViewMenuBarInActiveButtonStyle);
    }

    void nextAlarmTapOpensAlarms()
    {
        auto bar = create();
        QVERIFY(bar);
        QSignalSpy alarms(bar.get(), &MainMenuBar::AlarmsButtonClicked);
        bar->NextAlarm_Tapped();
        // Alarms is already active by now, yet the second tap must raise the signal again; being
        // active does not suppress it.
        bar->NextAlarm_Tapped();
        QCOMPARE(alarms.count(), 2);
        QCOMPARE(style(bar.get(), "BtnFullViewAlarms"), C::FullViewMenuBarActiveButtonStyle);
    }

    void torchToggle()
    {
        auto bar = create();
        QVERIFY(bar);
        QSignalSpy on(bar.get(), &MainMenuBar::TorchSwitchedOn);
        QSignalSpy off(bar.get(), &MainMenuBar::TorchSwitchedOff);
        QObject* torch = bar->findChild<QObject*>("TorchButton");
        // Changing the property is enough to raise the signal, so the test needs no real mouse
        // click.
        torch->setProperty("checked", true);
        QCOMPARE(on.count(), 1);
        bar->SwitchOffTorchButton();
        QCOMPARE(off.count(), 1);
        QVERIFY(!torch->property("checked").toBool());
        bar->SwitchOffTorchButton(); // already off: nothing more
        QCOMPARE(off.count(), 1);
    }

    // Each reload asks the weather source once, passes the force flag on and puts a new view model
    // in place of the old one.
    void reloadWeatherReplacesViewModel()
    {
        auto bar = create();
        QVERIFY(bar);
        G::Prefs = std::make_shared<AlarmOps::Models::Preferences>(AlarmOps::PreferenceOps::CreateDefaultPreferences());
        int calls = 0;
        bool lastForce = false;
        // The source is static and the lambda captures two locals by reference. It must therefore
        // be removed before this function returns, or a later reload would write to variables that
        // no longer exist.
        AlarmOps::ViewModels::MenuBarViewModel::SetHomeWeatherSource(
            [&](AlarmOps::ViewModels::MenuBarViewModel::PrefsPtr prefs, bool force)
                -> QCoro::Task<AlarmOps::ViewModels::MenuBarViewModel::WeatherPtr> {
                ++calls;
                lastForce = force;
                Q_UNUSED(prefs);
                // A null result means there is no weather to show, which is why the weather
                // element is expected to be hidden further down.
                co_return AlarmOps::ViewModels::MenuBarViewModel::WeatherPtr();
            });
        QSignalSpy changed(bar.get(), &MainMenuBar::viewModelChanged);
        // Runs the event loop until the coroutine has finished, so the counts can be checked
        // straight afterwards.
        QCoro::waitFor(bar->ReloadWeather(true));
        QCOMPARE(calls, 1);
        QVERIFY(lastForce);
        QCOMPARE(changed.count(), 1);
        QVERIFY(bar->ViewModel());
        QCOMPARE(bar->ViewModel()->Prefs(), G::Prefs);
        // Kept for comparing addresses only; it is not dereferenced once the next reload has
        // replaced the view model.
        auto* first = bar->ViewModel();
        QCoro::waitFor(bar->ReloadWeather(false));
        QVERIFY(bar->ViewModel() != first);
        QVERIFY(!bar->findChild<QObject*>("FullViewWeather")->property("visible").toBool());
        AlarmOps::ViewModels::MenuBarViewModel::SetHomeWeatherSource({});
        G::Prefs.reset();
    }
};

// The moc output has to be included after this, because the Q_OBJECT class is declared in a source
// file and not in a header.
QTEST_MAIN(TestMenuBar)
#include "tst_MenuBar.moc"
