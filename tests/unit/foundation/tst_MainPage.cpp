// Main page: life cycle, main-timer rules, theme slideshow and the rating prompt,
// driven by the injectable clock with fake theme catalogue and menu bar.
#include "AlarmOps/G.h"
#include "AlarmOps/Models/C.h"
#include "AlarmOps/PreferenceOps.h"
#include "Helpers/ClockTimer.h"
#include "Platform/Clock.h"
#include "Platform/LocalSettings.h"
#include "TestSupport.h"
#include "Velmora/App.h"
#include "Velmora/AppDialogs.h"
#include "Velmora/Views/MainPage.h"

#include <QCoroSignal>
#include <QColor>
#include <QDesktopServices>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtTest>

using namespace AlarmOps::Interfaces;
using AlarmOps::PreferenceOps;
using Platform::LocalSettings;

// Holds a fake's answer until opened.
class Gate : public QObject {
    Q_OBJECT
signals:
    // A test emits this to resume whatever waits on the gate. An emission that nobody awaits is
    // lost, so the code under test has to reach the wait first.
    void Opened();
};

namespace {

// Reads the platform clock, not the system time, so that times recorded by the fakes can be
// compared exactly while a test holds a manual clock.
QTime now() { return Platform::Clock::Current().Now().time(); }

// Theme catalogue kept in memory that also records how it is asked. Its coroutines finish without
// suspending unless NamesGate is set, which lets a test check results right after
// MainPage_Loaded() returns.
class FakeThemes final : public IThemeSource {
public:
    // Theme name to picture names; the list order is the order of the slideshow.
    QMap<QString, QStringList> Themes;
    int NamesCalls = 0;
    Gate* NamesGate = nullptr;    // when set, the name list waits for it
    QList<QTime> NextAt;          // when a picture was fetched
    QStringList NextCurrent;      // the current name it was asked after

    QCoro::Task<bool> ThemeExists(const QString& theme) override { co_return Themes.contains(theme); }
    // Counts the call before any wait, so a request held at the gate is included. An unknown theme
    // gives nullopt, which differs from a known theme with an empty list.
    QCoro::Task<std::optional<QStringList>> GetThemeImageNames(const QString& theme) override
    {
        ++NamesCalls;
        // The pointer is looked at once, on entry. Clearing NamesGate later frees only new calls;
        // one already waiting still needs Opened().
        if (NamesGate) co_await qCoro(NamesGate, &Gate::Opened);
        if (!Themes.contains(theme)) co_return std::nullopt;
        co_return Themes.value(theme);
    }
    QCoro::Task<ThemeImageRef> GetNextThemeImage(const QString& theme, const QStringList& names, const QString& current) override
    {
        NextAt.append(now());
        NextCurrent.append(current);
        // A null current name gives -1, and so does a name that is not in the list, so both lead
        // to the first picture. With a, b, c: after b the index is 1 and c follows; after c, 3 < 3
        // fails and the order wraps to a. An empty list yields an empty name, since value()
        // tolerates a bad index.
        const qsizetype i = current.isNull() ? -1 : names.indexOf(current);
        const QString next = names.value(i + 1 < names.size() ? i + 1 : 0);
        co_return ThemeImageRef{next, Url(theme, next)};
    }
    // Tests build their expected addresses with this same function and compare only the source
    // property, so the pictures need not exist on disk.
    static QUrl Url(const QString& theme, const QString& name) { return QUrl("file:///themes/" + theme + "/" + name); }
};

// Records weather reloads with their clock time. Log is public because minuteAndHourTicks() adds
// its own entries to it, which puts alarm checks and reloads into one sequence whose order can be
// compared.
class FakeMenuBar final : public IMainMenuBar {
public:
    QList<QTime> Reloads;
    QStringList Log;
    int ShowNextAlarmCalls = 0;
    QCoro::Task<> ReloadWeather(bool force) override
    {
        Reloads.append(now());
        // The suffix makes a forced reload differ from a plain one, so an expected entry without
        // it also states that the reload was not forced.
        Log.append(QStringLiteral("weather ") + now().toString("HH:mm:ss") + (force ? " forced" : ""));
        co_return;
    }
    void ShowNextAlarm() override { ++ShowNextAlarmCalls; }
};

// One page from MainPage.qml in an offscreen window, with the fakes plugged in.
struct Page {
    // Members are destroyed in reverse order: the page object goes before the window whose content
    // item it sits in, and the engine that created it goes last.
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QObject> object;
    MainPage* page = nullptr;

    // The fakes are borrowed, not owned. Tests declare them before the Page so that they outlive
    // it, including the StopApp() call in the destructor. The window stays hidden here; a test
    // that depends on visibility shows it itself.
    Page(FakeThemes* themes, FakeMenuBar* menuBar)
    {
        engine.addImportPath("qrc:/");
        QQmlComponent component(&engine, QUrl("qrc:/Velmora/Views/MainPage.qml"));
        object.reset(component.create());
        if (!object) qWarning() << component.errors();
        // Stays null when the QML fails to load or its root is not a MainPage; the constructor
        // then leaves the fakes and the window untouched.
        page = qobject_cast<MainPage*>(object.get());
        if (!page) return;
        page->SetThemeSourceForTesting(themes);
        page->SetMenuBarForTesting(menuBar);
        window.resize(400, 700);
        // Sets the visual parent only, so the page belongs to the window's scene while the
        // unique_ptr keeps ownership.
        page->setParentItem(window.contentItem());
    }
    // Stops a page that is still running while its members and the borrowed fakes exist. A page
    // that a test has already stopped is not stopped twice.
    ~Page()
    {
        if (page && !page->IsStopped()) page->StopApp();
    }
    QObject* el(const char* name) const { return page->Element(QLatin1String(name)); }
};

// Puts the process-wide state back to that of a fresh launch. It has to run before a Page is
// built, and ratingPrompt() calls it again for each simulated launch. Saved settings are not
// touched, so what an earlier launch stored remains.
void resetShared()
{
    G::Prefs = std::make_shared<AlarmOps::Models::Preferences>(PreferenceOps::CreateDefaultPreferences());
    // A home location is set, so the start does not wait for its dialog.
    G::Prefs->HomeCity = QStringLiteral("LISBON");
    G::Prefs->HomeCountryCode = QStringLiteral("PT");
    G::Prefs->HomeTimeZoneId = QStringLiteral("Europe/Lisbon");
    G::IsInSleepMode = false;
    G::HomeCountryCode.clear();
    App::ClockStarted = false;
}

// Lets wall-clock time pass second by second, running queued work after each tick.
void runUntil(Platform::ManualClock& clock, const QTime& end)
{
    // Compares the time of day only, so the end must lie later on the same day: from 23:59:30 to
    // 00:00:10 the loop would not run at all. The clock moves before work is processed, so the
    // starting second itself gets no tick. A start off the full second overshoots: from
    // 9:59:59.500 to 10:01:00 it stops at 10:01:00.500.
    while (clock.Now().time() < end) {
        clock.Advance(1000);
        QCoreApplication::processEvents();
    }
}

} // namespace

// Receives the web addresses the launcher opens.
class UrlSink : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Opened;
public slots:
    // QDesktopServices calls this slot by its name, "open", so a rename must also be made in the
    // setUrlHandler() calls.
    void open(const QUrl& url) { Opened.append(url); }
};

// Qt Test runs each private slot as a test, feeds it the rows of the slot with the same name plus
// _data, and wraps every row in init() and cleanup(). State shared through G, App and the
// environment therefore starts afresh for each row.
class TestMainPage : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        resetShared();
        // Answers every dialog at once with 0, so that no test hangs on one. ratingPrompt()
        // installs its own answer over this.
        DialogQueue::SetAutoAnswerForTesting([](const DialogRequest&) { return 0; });
        // A value inherited from the developer's environment could otherwise bring up the rating
        // prompt in unrelated tests.
        qunsetenv("VELMORA_RATE_URL");
    }
    void cleanup()
    {
        // Has to replace the answer set by ratingPrompt(), whose lambda refers to locals that are
        // gone once that test returns.
        DialogQueue::SetAutoAnswerForTesting({});
        qunsetenv("VELMORA_RATE_URL");
        G::Prefs.reset();
    }

    void namedElements_data()
    {
        QTest::addColumn<QString>("name");
        // One row per element, so a name missing from the QML is reported by itself and does not
        // hide the others.
        for (const char* n : {"RootGrid", "LayoutRootGrid", "TorchGrid", "SleepClockGrid", "SleepClockContainer",
                              "AlarmPopupGrid", "Player", "BtnShowMediaPlayer", "BtnSleepSettings",
                              "SplitViewSleepClockSettingsMenu", "SleepClockBrightnessSlider", "SleepClockSizeSlider",
                              "CmbSleepClockStyle", "CmbSleepClockColor", "BtnSwitchOffScreenTorch", "ImgBgnd1", "ImgBgnd2",
                              "SingleColorCanvas", "SubViewContainer", "MenuBar", "SplitViewMenu", "BtnFullScreen",
                              "CmbClockStyle", "ClockBrightnessSlider", "ClockSizeSlider", "CmbThemes", "SbFadeInBgnd1",
                              "SbFadeOutBgnd1", "SbFadeInBgnd2", "SbFadeOutBgnd2"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }
    // The page is built but never loaded, so the names have to resolve from construction alone.
    void namedElements()
    {
        QFETCH(QString, name);
        TestSupport::TempDataDir dir;
        FakeThemes themes;
        FakeMenuBar menu;
        Page p(&themes, &menu);
        QVERIFY(p.page);
        QVERIFY2(p.page->Element(name), qPrintable(name));
    }

    // Second 0 runs the alarm check; minute 0 then also reloads the home weather, after it.
    void minuteAndHourTicks()
    {
        TestSupport::TempDataDir dir;
        // Ten seconds before the hour, so a run of little more than a minute meets both a full
        // hour and an ordinary minute.
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 5, 4), QTime(9, 59, 50)));
        FakeThemes themes;
        FakeMenuBar menu;
        Page p(&themes, &menu);
        QStringList log;
        // Sender and receiver share a thread, so the lambda runs during the emission and its entry
        // lands in the log before anything the page does afterwards.
        connect(p.page, &MainPage::MinuteElapsed, this, [&] { menu.Log.append("check " + now().toString("HH:mm:ss")); });
        p.page->MainPage_Loaded();
        QVERIFY(App::ClockStarted);
        QVERIFY(p.page->MainTimer().IsRunning());
        QCOMPARE(menu.Log, QStringList{"weather 09:59:50"});   // the cold start's reload
        runUntil(*clock, QTime(10, 1, 5));
        // The missing weather entry at 10:01:00 matters as much as the order at 10:00:00: an
        // ordinary minute runs only the check.
        QCOMPARE(menu.Log, (QStringList{"weather 09:59:50", "check 10:00:00", "weather 10:00:00", "check 10:01:00"}));
    }

    // The expected steps are multiples of the delay counted from the start of the minute, not from
    // the previous step. A delay of 7 gives 0, 7, 14 and so on to 56, and 60 or 90 leaves only
    // second 0.
    void slideshowSteps_data()
    {
        QTest::addColumn<int>("delay");
        QTest::addColumn<QList<int>>("seconds");   // seconds of the steps within 10:00
        QList<int> all;
        for (int s = 0; s < 60; ++s) all << s;
        QList<int> sevens;
        for (int s = 0; s < 60; s += 7) sevens << s;
        QTest::newRow("10") << 10 << QList<int>{0, 10, 20, 30, 40, 50};
        QTest::newRow("90") << 90 << QList<int>{0};
        QTest::newRow("60") << 60 << QList<int>{0};
        QTest::newRow("7") << 7 << sevens;
        QTest::newRow("0 is taken as 1") << 0 << all;
    }
    void slideshowSteps()
    {
        QFETCH(int, delay);
        QFETCH(QList<int>, seconds);
        TestSupport::TempDataDir dir;
        // Starting on a half second puts every tick at .500, so the rule has to work on the whole
        // second and not on an exact time.
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 5, 4), QTime(9, 59, 59, 500)));
        FakeThemes themes;
        themes.Themes["Nature"] = {"a.jpg", "b.jpg", "c.jpg"};
        FakeMenuBar menu;
        G::Prefs->ImageChangeDelay = quint32(delay);
        Page p(&themes, &menu);
        p.page->MainPage_Loaded();
        runUntil(*clock, QTime(10, 1, 0));
        QList<int> got;
        // Keeps minute 10:00 only. The run ends at 10:01:00.500, and a picture fetched on that
        // tick would otherwise add a second 0 to the list.
        for (const QTime& t : themes.NextAt)
            if (t.minute() == 0) got << t.second();
        QCOMPARE(got, seconds);
    }

    // The first picture appears at the first qualifying tick, then each step cross-fades to the
    // picture fetched one step earlier.
    void crossFadeOrder()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 5, 4), QTime(9, 59, 50)));
        FakeThemes themes;
        themes.Themes["Nature"] = {"a.jpg", "b.jpg", "c.jpg"};
        FakeMenuBar menu;
        Page p(&themes, &menu);
        p.page->MainPage_Loaded();
        // The picture names are already loaded, but no picture is fetched yet. Second 50 would
        // qualify, yet the clock moves on to 51 before the first tick, which makes 10:00:00 the
        // first step.
        QCOMPARE(p.el("ImgBgnd1")->property("source").toUrl(), QUrl());
        runUntil(*clock, QTime(9, 59, 59));
        QCOMPARE(p.el("ImgBgnd1")->property("source").toUrl(), QUrl());
        runUntil(*clock, QTime(10, 0, 0));
        QCOMPARE(p.el("ImgBgnd1")->property("source").toUrl(), FakeThemes::Url("Nature", "a.jpg"));
        QCOMPARE(p.page->CurrentBackground(), MainPage::CurrentBgnd::Image1);
        runUntil(*clock, QTime(10, 0, 10));
        // At 10:00:00 a.jpg was fetched and shown directly. This step fades to that same picture
        // on the other image and fetches b.jpg, which appears at 10:00:20 on the first image.
        QCOMPARE(p.el("ImgBgnd2")->property("source").toUrl(), FakeThemes::Url("Nature", "a.jpg"));
        QCOMPARE(p.page->CurrentBackground(), MainPage::CurrentBgnd::Image2);
        runUntil(*clock, QTime(10, 0, 20));
        QCOMPARE(p.el("ImgBgnd1")->property("source").toUrl(), FakeThemes::Url("Nature", "b.jpg"));
        QCOMPARE(p.page->CurrentBackground(), MainPage::CurrentBgnd::Image1);
        runUntil(*clock, QTime(10, 0, 40));
        // Five fetches, at seconds 0, 10, 20, 30 and 40. The null name asks for the first picture,
        // and the last request shows the wrap: after c.jpg came a.jpg.
        QCOMPARE(themes.NextCurrent, (QStringList{QString(), "a.jpg", "b.jpg", "c.jpg", "a.jpg"}));
    }

    // A theme of one picture shows it at the first qualifying tick and never cross-fades.
    void singleImageThemeShowsItsPicture()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 5, 4), QTime(9, 59, 50)));
        FakeThemes themes;
        themes.Themes["Nature"] = {"only.jpg"};
        FakeMenuBar menu;
        Page p(&themes, &menu);
        p.page->MainPage_Loaded();
        runUntil(*clock, QTime(10, 1, 0));
        // One fetch in the whole minute, although seconds 10 to 50 would each have been a step for
        // a larger theme.
        QCOMPARE(themes.NextAt, (QList<QTime>{QTime(10, 0, 0)}));
        QCOMPARE(p.el("ImgBgnd1")->property("source").toUrl(), FakeThemes::Url("Nature", "only.jpg"));
        QCOMPARE(p.el("ImgBgnd2")->property("source").toUrl(), QUrl());
    }

    // The catalogue does hold a usable theme here, so the empty fetch list and the zero name
    // requests show that the colour theme does not consult it.
    void singleColourTheme()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 5, 4), QTime(9, 59, 50)));
        FakeThemes themes;
        themes.Themes["Nature"] = {"a.jpg", "b.jpg"};
        FakeMenuBar menu;
        G::Prefs->Theme = AlarmOps::Models::C::SingleColorThemeName;
        G::Prefs->SingleBackgroundColor = "DarkOrange";
        Page p(&themes, &menu);
        p.page->MainPage_Loaded();
        runUntil(*clock, QTime(10, 0, 30));
        QVERIFY(p.page->IsSingleColorTheme());
        QCOMPARE(p.el("SingleColorCanvas")->property("visible").toBool(), true);
        // DarkOrange is the SVG colour name for 255, 140, 0.
        QCOMPARE(p.el("SingleColorCanvas")->property("color").value<QColor>(), QColor(255, 140, 0));
        for (const char* img : {"ImgBgnd1", "ImgBgnd2"}) {
            QCOMPARE(p.el(img)->property("visible").toBool(), false);
            QCOMPARE(p.el(img)->property("source").toUrl(), QUrl());
        }
        QVERIFY(themes.NextAt.isEmpty());
        QCOMPARE(themes.NamesCalls, 0);
    }

    // The theme is replaced both in the shared preferences and in those PreferenceOps returns, so
    // the next start does not look for the deleted one again. The slideshow then runs on the
    // replacement's pictures.
    void deletedThemeFallsBackToNature()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 5, 4), QTime(9, 59, 50)));
        FakeThemes themes;
        themes.Themes["Nature"] = {"n1.jpg", "n2.jpg"};
        FakeMenuBar menu;
        G::Prefs->Theme = "Beach";   // a user theme that was deleted
        Page p(&themes, &menu);
        p.page->MainPage_Loaded();
        QCOMPARE(G::Prefs->Theme, QString("Nature"));
        QCOMPARE(PreferenceOps::GetPreferences().Theme, QString("Nature"));
        QCOMPARE(p.page->ThemeImages(), std::optional<QStringList>(QStringList{"n1.jpg", "n2.jpg"}));
        runUntil(*clock, QTime(10, 0, 0));
        QCOMPARE(p.el("ImgBgnd1")->property("source").toUrl(), FakeThemes::Url("Nature", "n1.jpg"));
    }

    // Hidden: stopped and saved; shown again: resumed without reloading the theme.
    void hideAndShowResumes()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 5, 4), QTime(9, 59, 50)));
        FakeThemes themes;
        themes.Themes["Nature"] = {"a.jpg", "b.jpg", "c.jpg"};
        FakeMenuBar menu;
        Page p(&themes, &menu);
        // The window must be visible first, or the later hide() would change nothing and the page
        // would get no notice.
        p.window.show();
        p.page->MainPage_Loaded();
        runUntil(*clock, QTime(10, 0, 10));
        QCOMPARE(themes.NamesCalls, 1);
        QCOMPARE(themes.NextAt.size(), 2);
        // Changed in memory only, after loading; finding it through GetPreferences() below shows
        // that hiding saved the preferences.
        G::Prefs->ClockBrightness = 0.4;
        QSignalSpy stopped(p.page, &MainPage::AppStopped);

        p.window.hide();
        QTRY_COMPARE(stopped.size(), 1);
        QVERIFY(!App::ClockStarted);
        QVERIFY(!p.page->MainTimer().IsRunning());
        QCOMPARE(PreferenceOps::GetPreferences().ClockBrightness, 0.4);
        // Passes three seconds that would be steps (20, 30 and 40); the count must stay at the two
        // fetches made before hiding.
        runUntil(*clock, QTime(10, 0, 40));
        QCOMPARE(themes.NextAt.size(), 2);

        const int reloadsBefore = menu.Reloads.size();
        p.window.show();
        QTRY_VERIFY(App::ClockStarted);
        QVERIFY(p.page->MainTimer().IsRunning());
        QCOMPARE(menu.Reloads.size(), reloadsBefore);   // a restart does not redo the cold-start work
        runUntil(*clock, QTime(10, 1, 0));
        QCOMPARE(themes.NamesCalls, 1);
        // The two fetches before hiding asked after no name and a.jpg. Continuing with b.jpg shows
        // that the position in the theme survived the stop.
        QCOMPARE(themes.NextCurrent.mid(2), (QStringList{"b.jpg", "c.jpg"}));   // 10:00:50, 10:01:00
        QCOMPARE(stopped.size(), 1);
    }

    // A start still waiting when the window is hidden goes no further.
    void hiddenDuringStartStaysStopped()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 5, 4), QTime(9, 59, 50)));
        Gate gate;
        FakeThemes themes;
        themes.Themes["Nature"] = {"a.jpg", "b.jpg"};
        // Holds the start in the middle of loading the theme, so the window can be hidden while
        // that start is unfinished.
        themes.NamesGate = &gate;
        FakeMenuBar menu;
        Page p(&themes, &menu);
        p.window.show();
        p.page->MainPage_Loaded();   // waits for the theme's pictures
        QVERIFY(App::ClockStarted);
        p.window.hide();
        QTRY_VERIFY(!App::ClockStarted);
        // Resumes the old start after the page has stopped. It must notice this and end, without
        // starting the timer or counting a launch.
        emit gate.Opened();
        QCoreApplication::processEvents();
        // Runs past 10:00:00 so that a slideshow started by mistake would have fetched a picture.
        runUntil(*clock, QTime(10, 0, 30));
        QVERIFY(!App::ClockStarted);
        QVERIFY(!p.page->MainTimer().IsRunning());
        QVERIFY(themes.NextAt.isEmpty());
        QVERIFY(!LocalSettings::Current().HasKey("PopupCount"));   // the rest of that start did not run

        // The next start then runs through without waiting, which shows that the abandoned one
        // does not block it.
        themes.NamesGate = nullptr;
        p.window.show();
        QTRY_VERIFY(App::ClockStarted);
        QVERIFY(p.page->MainTimer().IsRunning());
        runUntil(*clock, QTime(10, 1, 0));
        QVERIFY(!themes.NextAt.isEmpty());
    }

    // "PopupCount" over five cold starts with a restart in between; the prompt needs a rating address.
    void ratingPrompt_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QList<int>>("shownOn");
        QTest::addColumn<int>("opened");
        // The prompt comes on starts 3 and 4 whatever the answer. Accepting on start 3 does not
        // suppress it on start 4, hence two opened addresses in the accepted row.
        QTest::newRow("declined") << "https://example.invalid/rate" << 0 << QList<int>{3, 4} << 0;
        QTest::newRow("accepted") << "https://example.invalid/rate" << 1 << QList<int>{3, 4} << 2;
        QTest::newRow("no address") << "" << 1 << QList<int>{} << 0;
        QTest::newRow("not a web address") << "appstore:review" << 1 << QList<int>{} << 0;
    }
    void ratingPrompt()
    {
        QFETCH(QString, url);
        QFETCH(int, answer);
        QFETCH(QList<int>, shownOn);
        QFETCH(int, opened);
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 5, 4), QTime(8, 0, 0)));
        if (!url.isEmpty()) qputenv("VELMORA_RATE_URL", url.toUtf8());
        int start = 0;
        QList<int> shown;
        QStringList titles;
        // Captures start by reference, so each dialog is recorded under the launch that is running
        // when it appears.
        DialogQueue::SetAutoAnswerForTesting([&](const DialogRequest& r) {
            shown << start;
            titles << r.Title();
            return answer;
        });
        UrlSink sink;
        // Sends the address to the sink and not to a browser. The sink is a local, so the handler
        // has to be removed before the test returns.
        QDesktopServices::setUrlHandler("https", &sink, "open");
        QList<int> counts;
        for (start = 1; start <= 5; ++start) {
            // Each round stands for a new process. Only the settings carry over, because the data
            // directory is created outside the loop.
            resetShared();
            FakeThemes themes;
            FakeMenuBar menu;
            Page p(&themes, &menu);
            p.window.show();
            p.page->MainPage_Loaded();
            p.window.hide();   // a restart in the middle of every run must not count
            p.window.show();
            QTRY_VERIFY(App::ClockStarted);
            counts << LocalSettings::Current().At("PopupCount").GetInt32();
        }
        QDesktopServices::unsetUrlHandler("https");
        // The count stops at 4, so the fifth launch and later ones no longer match a launch that
        // prompts. The list is the same in every row: launches are counted even when there is no
        // address to offer.
        QCOMPARE(counts, (QList<int>{1, 2, 3, 4, 4}));
        QCOMPARE(shown, shownOn);
        for (const QString& t : titles) QCOMPARE(t, G::ResLoader().GetString("MsgRateAppTitle"));
        QCOMPARE(sink.Opened.size(), opened);
        for (const QUrl& u : sink.Opened) QCOMPARE(u, QUrl(url));
    }

    // A code in the preferences replaces the global one; without it the global value is kept and
    // not cleared.
    void homeCountryCode_data()
    {
        QTest::addColumn<QString>("prefCode");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("from the home location") << "DE" << "FR" << "DE";
        QTest::newRow("kept when set") << "" << "FR" << "FR";
    }
    void homeCountryCode()
    {
        QFETCH(QString, prefCode);
        QFETCH(QString, before);
        QFETCH(QString, after);
        G::Prefs->HomeCountryCode = prefCode;
        G::HomeCountryCode = before;
        MainPage::UpdateHomeCountryCode();
        QCOMPARE(G::HomeCountryCode, after);
    }

    void mobileFamilyHidesTheFullScreenButton_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("buttonVisible");
        QTest::newRow("mobile") << "mobile" << false;
        QTest::newRow("desktop") << "desktop" << true;
    }
    void mobileFamilyHidesTheFullScreenButton()
    {
        QFETCH(QString, family);
        QFETCH(bool, buttonVisible);
        TestSupport::TempDataDir dir;
        qputenv("VELMORA_DEVICE_FAMILY", family.toUtf8());
        FakeThemes themes;
        FakeMenuBar menu;
        Page p(&themes, &menu);
        // An item's visible property reads false while an ancestor is hidden, so the menu has to
        // be visible for the button's own state to show.
        p.el("SplitViewMenu")->setProperty("visible", true);   // the clock menu open
        p.window.show();
        p.page->MainPage_Loaded();
        // Removed before the checks, since a failing check returns at once and would leave the
        // variable set for later tests.
        qunsetenv("VELMORA_DEVICE_FAMILY");
        QCOMPARE(p.el("BtnFullScreen")->property("visible").toBool(), buttonVisible);
        QVERIFY(App::ClockStarted);
    }

    void firstStartTasksRunOnce()
    {
        TestSupport::TempDataDir dir;
        FakeThemes themes;
        FakeMenuBar menu;
        Page p(&themes, &menu);
        // Building the page must not write the flag by itself; only DoFirstStartTasks() does so
        // here.
        QVERIFY(!LocalSettings::Current().HasKey("FirstTasks"));
        p.page->DoFirstStartTasks();
        QCOMPARE(LocalSettings::Current().At("FirstTasks").GetBoolean(), true);
    }
};

// QQuickWindow needs a GUI application object, which this macro creates.
QTEST_MAIN(TestMainPage)
#include "tst_MainPage.moc"
