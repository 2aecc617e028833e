// The world-clocks view: default clocks, weather and rates from the services, the one-hour
// cache and what makes it fetch again, the limit of 15 clocks, the minute change at second 0,
// a late reply after the view closed, an unknown zone and a damaged record.
#include "AlarmOps/G.h"
#include "AlarmOps/LocalSettingsOps.h"
#include "AlarmOps/Models/Preferences.h"
#include "AlarmOps/Ops/CurrencyOps.h"
#include "AlarmOps/Ops/WorldClockOps.h"
#include "AlarmOps/PreferenceOps.h"
#include "AlarmOps/ViewModels/WorldClockViewModel.h"
#include "Velmora/AppDialogs.h"
#include "Velmora/Views/SubViews/Modals/AddEditClockContentDialog.h"
#include "Velmora/Views/SubViews/WorldClocks.h"
#include "Weather/WeatherApi.h"

#include "FakeHttpServer.h"
#include "Platform/Clock.h"
#include "Platform/LocalSettings.h"
#include "Platform/PropertyValue.h"
#include "Platform/ServiceSettings.h"
#include "TestSupport.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtTest>
#include <ctime>

using AlarmOps::LocalSettingsOps;
using AlarmOps::Models::WorldClock;
using AlarmOps::Ops::WorldClockOps;
using AlarmOps::ViewModels::WorldClockViewModel;
using Velmora::Views::SubViews::WorldClocks;

namespace {
// These paths serve both as routes on the fake server and as prefixes when its requests are
// counted.
const QByteArray kWeatherPath = "/premium/v1/weather.ashx";
const QByteArray kRatePath = "/finance/converter";
// A Saturday in London's winter time: New York is 5 hours behind, Tokyo 9 ahead.
const QDateTime kStart(QDate(2026, 3, 7), QTime(10, 0, 58));

// A fixture that can't be opened gives an empty array, not an error.
QByteArray fixture(const QString& name)
{
    QFile f(TestSupport::FixturePath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Names come in the order the view model holds them. Tests sort them or look up an index instead
// of assuming an order.
QStringList cities(const WorldClockViewModel* vm)
{
    QStringList names;
    for (const WorldClock* c : vm->Clocks()) names << c->CityName;
    return names;
}

// Gives null when no clock has this exact name. Several tests dereference the result directly, so
// they ask only for cities they expect to be listed.
const WorldClock* clockOf(const WorldClockViewModel* vm, const QString& city)
{
    for (const WorldClock* c : vm->Clocks())
        if (c->CityName == city) return c;
    return nullptr;
}

// The list's rows are items of the list's content, not children of the view.
QQuickItem* findItem(QQuickItem* root, const QString& name)
{
    // Searches depth first through the visual tree, testing each child before its descendants. The
    // root itself isn't tested.
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name) return child;
        if (QQuickItem* found = findItem(child, name)) return found;
    }
    return nullptr;
}

QQuickItem* rowOf(QQuickItem* view, int row)
{
    QQuickItem* item = nullptr;
    // List rows may appear only once the list has been laid out, so this runs the event loop for
    // up to five seconds. The result is null if the row doesn't turn up.
    QTest::qWaitFor([&] { return (item = findItem(view, QStringLiteral("ClockRow%1").arg(row))) != nullptr; }, 5000);
    return item;
}

// Stores a clock directly, without the dialog or the view model. Called before the view opens, it
// also keeps the default clocks away: the view then lists only what was stored.
void addClock(const QString& city, const QString& zone, const QString& country, const QString& currency)
{
    WorldClock c;
    c.CityName = city;
    c.TimeZoneId = zone;
    c.CountryCode = country;
    c.CurrencyCode = currency;
    WorldClockOps::CreateClock(c);
}
} // namespace

// The engine lives for the whole run. The data folder, clock, server, view and window belong to
// one test: init and open make them, and cleanup takes them down.
class TestWorldClocksView : public QObject {
    Q_OBJECT
    QQmlEngine* engine = nullptr;
    std::unique_ptr<TestSupport::TempDataDir> dir;
    std::unique_ptr<TestSupport::ScopedManualClock> clock;
    std::unique_ptr<TestSupport::FakeHttpServer> server;
    std::unique_ptr<QQuickWindow> window;
    // Owns the view. The window's content item is only its visual parent and wouldn't delete it.
    std::unique_ptr<QObject> root;

    // Opens a new view (as the page does each time) and waits until its load has finished.
    WorldClocks* open(bool wait = true)
    {
        // Removes the previous view before its window is replaced, so two views are never alive
        // together.
        root.reset();
        window = std::make_unique<QQuickWindow>();
        window->resize(800, 600);
        QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/Velmora/Views/SubViews/WorldClocks.qml")));
        // beginCreate hands over the object before its creation is complete. That leaves room to
        // give the view its parent and size first, so that its completion code already runs inside
        // a window of 800 by 600.
        QObject* obj = component.beginCreate(engine->rootContext());
        auto* view = qobject_cast<WorldClocks*>(obj);
        // Catches both a component that failed to load, where obj is null, and a root of another
        // type. Deleting a null pointer does nothing.
        if (!view) {
            qWarning() << component.errors();
            delete obj;
            return nullptr;
        }
        view->setParentItem(window->contentItem());
        view->setSize(window->size());
        component.completeCreate();
        root.reset(obj);
        window->show();
        // With wait false the view is returned while its load is still running, which the tests
        // for interrupted loads need. A load that takes longer than ten seconds gives null, so
        // callers check the result.
        if (wait && !QTest::qWaitFor([view] { return !view->ViewModel()->IsBusy(); }, 10000)) return nullptr;
        return view;
    }
    // Counts requests since the server started or was last cleared. The prefix match ignores the
    // query that follows the path.
    int requests(const QByteArray& path) const
    {
        int n = 0;
        for (const auto& r : server->Requests())
            if (r.Target.startsWith(path)) ++n;
        return n;
    }
    static QString rowText(QQuickItem* view, int row, const char* name)
    {
        QQuickItem* item = rowOf(view, row);
        QObject* o = item ? findItem(item, QLatin1String(name)) : nullptr;
        // "<missing>" keeps an absent item apart from one that is there but shows no text.
        return o ? o->property("text").toString() : QStringLiteral("<missing>");
    }
    static QString text(QQuickItem* view, const char* name)
    {
        // findChild walks object ownership, which reaches the fixed parts of the view. Texts
        // inside list rows need rowText.
        QObject* o = view->findChild<QObject*>(QLatin1String(name));
        return o ? o->property("text").toString() : QStringLiteral("<missing>");
    }

private slots:
    void initTestCase()
    {
        // Pins the language and the region, so the expected date and time texts don't depend on
        // the machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // As a child of the test object the engine is deleted after the members above, so the view
        // goes before the engine that runs it.
        engine = new QQmlEngine(this);
        engine->addImportPath(QStringLiteral("qrc:/"));
    }
    void init()
    {
        dir = std::make_unique<TestSupport::TempDataDir>();
        clock = std::make_unique<TestSupport::ScopedManualClock>(kStart);
        // The server has to exist before the settings below, because they take their base
        // addresses from it.
        server = std::make_unique<TestSupport::FakeHttpServer>();
        // One fixed answer per service, whatever the city or currency. That is why 75 °F and 0.852
        // turn up for each foreign clock in these tests.
        server->RouteFixture(kWeatherPath, QStringLiteral("world/wwo-sunny.json"), "application/json");
        server->RouteFixture(kRatePath, QStringLiteral("world/converter-rate.html"), "text/html");
        Platform::ServiceSettings::SetForTesting(Weather::WeatherApi::ApiKeySetting, QStringLiteral("k3h9603350639ryfvte"));
        Platform::ServiceSettings::SetForTesting(Weather::WeatherApi::WWOUrlSetting, server->Url(QStringLiteral("/")).toString());
        Platform::ServiceSettings::SetForTesting(AlarmOps::Ops::CurrencyOps::ConverterBaseUrlKey, server->Url(QStringLiteral("/")).toString());
        G::Prefs = std::make_shared<AlarmOps::Models::Preferences>(AlarmOps::PreferenceOps::CreateDefaultPreferences());
        // Gives the world clocks 24-hour times such as "05:00". The home time still reads "10:00
        // AM" in the tests.
        G::Prefs->Use12HourFormat = false;
        // Sets the currency on the left of each rate. It is independent of the home time, which
        // follows the process's time zone, London.
        G::HomeCountryCode = QStringLiteral("US");
    }
    void cleanup()
    {
        // Goes first because the answer functions capture local variables of the finished slot by
        // reference; calling one now would touch variables that no longer exist.
        DialogQueue::SetAutoAnswerForTesting({});
        // The view is taken down before the settings, preferences, server and clock that it works
        // with.
        root.reset();
        window.reset();
        Platform::ServiceSettings::ClearForTesting();
        G::Prefs.reset();
        G::HomeCountryCode.clear();
        server.reset();
        clock.reset();
        dir.reset();
    }

    void firstOpeningShowsDefaultClocksWithWeatherAndRates()
    {
        WorldClocks* view = open();
        QVERIFY(view);
        const WorldClockViewModel* vm = view->ViewModel();
        QStringList names = cities(vm);
        names.sort();
        QCOMPARE(names, (QStringList{"LONDON", "NEW YORK", "TOKYO"}));
        QCOMPARE(text(view, "TbHomeTime"), QStringLiteral("10:00 AM"));
        // Both sides include the invisible left-to-right marks (U+200E) before the month and the
        // year; without them the texts would differ although they look the same.
        QCOMPARE(text(view, "TbHomeDate"), QString::fromUtf8("Saturday, \u200EMarch 7, \u200E2026"));
        QCOMPARE(clockOf(vm, "NEW YORK")->CurrentTime(), QStringLiteral("05:00"));
        QCOMPARE(clockOf(vm, "TOKYO")->CurrentTime(), QStringLiteral("19:00"));
        QCOMPARE(clockOf(vm, "LONDON")->DisplayTemperature(), QString::fromUtf8("75 °F"));
        QCOMPARE(clockOf(vm, "LONDON")->CurrencyExchange(), QStringLiteral("1 USD = 0.852 GBP"));
        QCOMPARE(clockOf(vm, "NEW YORK")->CurrencyExchange(), QStringLiteral("1 USD = 1 USD"));
        // Weather for each clock, a rate for each other currency; then all of it cached.
        QCOMPARE(requests(kWeatherPath), 3);
        // Three clocks but two requests: New York's currency is the home currency, so its rate of
        // 1 needs no question to the service.
        QCOMPARE(requests(kRatePath), 2);
        QVERIFY(LocalSettingsOps::GetCachedWorldClocksData());
        // The stamp holds the time of the manual clock, with the month first. Its age decides
        // whether the next opening may use the cache.
        QCOMPARE(Platform::LocalSettings::Current().At(QStringLiteral("WorldClocksLastUpdated")).GetString(),
                 QStringLiteral("03/07/2026 10:00:58"));
        // The markup shows the clocks' texts.
        const int row = int(cities(vm).indexOf("LONDON"));
        QCOMPARE(rowText(view, row, "TbCityName"), QStringLiteral("LONDON"));
        QCOMPARE(rowText(view, row, "TbCurrentTime"), QStringLiteral("10:00"));
        QCOMPARE(rowText(view, row, "TbCurrencyExchange"), QStringLiteral("1 USD = 0.852 GBP"));
        QCOMPARE(rowText(view, row, "TbDisplayTemperature"), QString::fromUtf8("75 °F"));
    }

    // A second opening after `minutes`: the cache serves it within the hour.
    void reopeningUsesTheCacheForAnHour_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("weatherRequests");
        QTest::newRow("at once") << 0 << 0;
        QTest::newRow("59 minutes") << 59 * 60 << 0;
        // The limit itself is already too old: 3599 seconds is served from the cache, 3600 is
        // fetched anew.
        QTest::newRow("59:59") << 3599 << 0;
        QTest::newRow("one hour") << 3600 << 3;
    }
    void reopeningUsesTheCacheForAnHour()
    {
        QFETCH(int, seconds);
        QFETCH(int, weatherRequests);
        QVERIFY(open());
        // Forgets the requests of the first opening, so that only the second one is counted.
        server->ClearRequests();
        (*clock)->Advance(qint64(seconds) * 1000);
        WorldClocks* view = open();
        QVERIFY(view);
        QCOMPARE(requests(kWeatherPath), weatherRequests);
        // Weather and rates expire together: either three weather and two rate requests are made,
        // or none at all.
        QCOMPARE(requests(kRatePath), weatherRequests ? 2 : 0);
        QCOMPARE(clockOf(view->ViewModel(), "LONDON")->DisplayTemperature(), QString::fromUtf8("75 °F"));
        QCOMPARE(clockOf(view->ViewModel(), "TOKYO")->CurrencyExchange(), QStringLiteral("1 USD = 0.852 JPY"));
    }

    void unitChangeWithinTheHourNeedsNoRequest()
    {
        QVERIFY(open());
        server->ClearRequests();
        // Changed after the cache was filled, so the cached data must be enough for both units. 75
        // °F is 23.9 °C, shown as 24.
        G::Prefs->Unit = AlarmOps::Models::Enums::Units::Metric;
        WorldClocks* view = open();
        QVERIFY(view);
        QCOMPARE(server->Requests().size(), 0);
        QCOMPARE(clockOf(view->ViewModel(), "LONDON")->DisplayTemperature(), QString::fromUtf8("24 °C"));
    }

    void newClockWithinTheHourFetchesEveryClock()
    {
        WorldClocks* view = open();
        QVERIFY(view);
        server->ClearRequests();
        // Kept from the first load. The clock then moves on ten minutes, so a rewritten cache must
        // carry a different stamp.
        const QString stamp = Platform::LocalSettings::Current().At(QStringLiteral("WorldClocksLastUpdated")).GetString();
        (*clock)->Advance(10 * 60 * 1000);
        // The view is the parent, so the clock can't outlive it.
        auto* paris = new WorldClock(view);
        paris->CityName = QStringLiteral("PARIS");
        paris->TimeZoneId = QStringLiteral("Europe/Paris");
        paris->CountryCode = QStringLiteral("FR");
        paris->CurrencyCode = QStringLiteral("EUR");
        TestSupport::Await(view->ViewModel()->SaveClock(paris));
        QCOMPARE(cities(view->ViewModel()).size(), 4);
        // All four clocks are asked for again, not just the new one, although the cache is only
        // ten minutes old.
        QCOMPARE(requests(kWeatherPath), 4);
        // One request each for GBP, JPY and EUR; New York again needs none.
        QCOMPARE(requests(kRatePath), 3);
        // All of them answered: the cache is written anew.
        QVERIFY(Platform::LocalSettings::Current().At(QStringLiteral("WorldClocksLastUpdated")).GetString() != stamp);
        QVERIFY(LocalSettingsOps::GetCachedWorldClocksData()->contains(QStringLiteral("PARIS")));
    }

    // No weather key, only the rate service: a clock added, or one whose city changed, has no
    // rate yet and is fetched at once although the cache is fresh.
    void onlyTheRateServiceFetchesANewClockAtOnce_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::newRow("new clock") << false;
        QTest::newRow("edited clock") << true;
    }
    void onlyTheRateServiceFetchesANewClockAtOnce()
    {
        QFETCH(bool, edit);
        // An empty key switches the weather requests off. It must be set before the view opens,
        // since the load starts then.
        Platform::ServiceSettings::SetForTesting(Weather::WeatherApi::ApiKeySetting, QString());
        WorldClocks* view = open();
        QVERIFY(view);
        QCOMPARE(requests(kWeatherPath), 0);
        QCOMPARE(clockOf(view->ViewModel(), "LONDON")->CurrencyExchange(), QStringLiteral("1 USD = 0.852 GBP"));
        QVERIFY(LocalSettingsOps::GetCachedWorldClocksData());   // complete as far as a service is set up
        server->ClearRequests();
        (*clock)->Advance(10 * 60 * 1000);
        WorldClock* changed = nullptr;
        if (edit) {
            // The edited clock is the very object the view shows; it is changed in place and then
            // saved.
            for (WorldClock* c : view->ViewModel()->Clocks())
                if (c->CityName == "TOKYO") changed = c;
            changed->CityName = QStringLiteral("OSAKA");
        } else {
            changed = new WorldClock(view);
            changed->CityName = QStringLiteral("PARIS");
            changed->TimeZoneId = QStringLiteral("Europe/Paris");
            changed->CountryCode = QStringLiteral("FR");
            changed->CurrencyCode = QStringLiteral("EUR");
        }
        // Copied before saving, because the reload replaces the shown clocks and the pointer may
        // no longer be valid afterwards.
        const QString city = changed->CityName;
        TestSupport::Await(view->ViewModel()->SaveClock(changed));
        // The edited Tokyo clock keeps its currency, leaving GBP and JPY to ask for. Paris adds
        // EUR as a third.
        QCOMPARE(requests(kRatePath), edit ? 2 : 3);
        QCOMPARE(requests(kWeatherPath), 0);
        const WorldClock* shown = clockOf(view->ViewModel(), city);
        QVERIFY(shown);
        QCOMPARE(shown->CurrencyExchange(), QStringLiteral("1 USD = 0.852 %1").arg(edit ? "JPY" : "EUR"));
        QVERIFY(LocalSettingsOps::GetCachedWorldClocksData()->contains(city));
    }

    // A weather service that fails: no glyph, "-NA-", nothing cached, so the next opening asks again.
    void failedWeatherIsNotCached_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("failure status") << 503;
        QTest::newRow("unreadable reply") << 200;
    }
    void failedWeatherIsNotCached()
    {
        QFETCH(int, status);
        // Replaces only the weather route; rates keep working. The second row sends the same HTML
        // page with status 200, so a successful status alone must not count as weather.
        server->Route(kWeatherPath, status, fixture(QStringLiteral("world/wwo-error-page.html")), "text/html");
        WorldClocks* view = open();
        QVERIFY(view);
        const WorldClock* london = clockOf(view->ViewModel(), "LONDON");
        QVERIFY(london->WeatherIconCode().isEmpty());
        QCOMPARE(london->DisplayTemperature(), QStringLiteral("-NA-"));
        QCOMPARE(london->CurrencyExchange(), QStringLiteral("1 USD = 0.852 GBP"));
        // London has its rate, yet the result as a whole is incomplete, and so none of it is
        // stored.
        QVERIFY(!LocalSettingsOps::GetCachedWorldClocksData());
        server->ClearRequests();
        QVERIFY(open());
        // The clock hasn't moved since the first opening, so these requests come from the missing
        // cache and not from its age.
        QCOMPARE(requests(kWeatherPath), 3);
    }

    void limitOfFifteenClocks_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("dialogOpens");
        // With 14 clocks there is room for one more, so the dialog must open; with 15 the message
        // takes its place.
        QTest::newRow("14 clocks") << 14 << true;
        QTest::newRow("15 clocks") << 15 << false;
    }
    void limitOfFifteenClocks()
    {
        QFETCH(int, stored);
        QFETCH(bool, dialogOpens);
        for (int i = 0; i < stored; ++i)
            addClock(QStringLiteral("CITY %1").arg(i), QStringLiteral("Europe/Paris"), QStringLiteral("FR"), QStringLiteral("EUR"));
        QStringList messages;
        // Answers each message box at once and records its text, so the test doesn't wait for a
        // user.
        DialogQueue::SetAutoAnswerForTesting([&messages](const DialogRequest& r) {
            messages << r.Title() + QStringLiteral(" | ") + r.Content();
            return 0;
        });
        WorldClocks* view = open();
        QVERIFY(view);
        QCOMPARE(view->ViewModel()->Clocks().size(), stored);
        // Emits the button's signal directly, so the button's position and the mouse play no part.
        QMetaObject::invokeMethod(view->findChild<QObject*>(QStringLiteral("BtnAction")), "clicked");
        QCOMPARE(bool(view->OpenDialog()), dialogOpens);
        if (dialogOpens) {
            QVERIFY(messages.isEmpty());
            QCOMPARE(view->OpenDialog()->Title(), QStringLiteral("NEW CLOCK"));
        } else {
            QCOMPARE(messages, QStringList{QStringLiteral("No more clocks | You can keep up to 15 world clocks. Delete one to add another.")});
        }
        QCOMPARE(int(WorldClockOps::GetAllClocks().size()), stored);   // nothing stored either way
    }

    // The shown minute changes on the tick at second 0, for the home time and every clock.
    void minuteChangesAtSecondZero()
    {
        WorldClocks* view = open();
        QVERIFY(view);
        const WorldClockViewModel* vm = view->ViewModel();
        (*clock)->AdvanceTo(QDateTime(kStart.date(), QTime(10, 0, 59, 999)));
        // One millisecond before the full minute the old time must still be shown.
        QCOMPARE(vm->HomeTime(), QStringLiteral("10:00 AM"));
        QCOMPARE(clockOf(vm, "TOKYO")->CurrentTime(), QStringLiteral("19:00"));
        (*clock)->AdvanceTo(QDateTime(kStart.date(), QTime(10, 1, 0)));
        // Now the minute is full. The view model and the text on screen must both have changed,
        // without a reload.
        QCOMPARE(vm->HomeTime(), QStringLiteral("10:01 AM"));
        QCOMPARE(text(view, "TbHomeTime"), QStringLiteral("10:01 AM"));
        QCOMPARE(clockOf(vm, "TOKYO")->CurrentTime(), QStringLiteral("19:01"));
        QCOMPARE(clockOf(vm, "NEW YORK")->CurrentTime(), QStringLiteral("05:01"));
        // Midnight in Tokyo turns its date.
        (*clock)->AdvanceTo(QDateTime(kStart.date(), QTime(15, 0, 0)));
        // 15:00 in London is 00:00 of the next day in Tokyo, so the date has to follow as well as
        // the time.
        QCOMPARE(clockOf(vm, "TOKYO")->CurrentTime(), QStringLiteral("00:00"));
        QCOMPARE(clockOf(vm, "TOKYO")->CurrentDate(), QString::fromUtf8("Sunday, \u200EMarch 8, \u200E2026"));
    }

    void unknownZoneShowsNotAvailable()
    {
        addClock(QStringLiteral("OLD ZONE"), QStringLiteral("Atlantis/Lost_City"), QStringLiteral("US"), QStringLiteral("USD"));
        addClock(QStringLiteral("PARIS"), QStringLiteral("Europe/Paris"), QStringLiteral("FR"), QStringLiteral("EUR"));
        WorldClocks* view = open();
        QVERIFY(view);
        const WorldClockViewModel* vm = view->ViewModel();
        // The clock with the unknown zone stays in the list; only its time and date are
        // unavailable.
        QCOMPARE(cities(vm).size(), 2);
        QCOMPARE(clockOf(vm, "OLD ZONE")->CurrentTime(), QStringLiteral("-NA-"));
        QCOMPARE(clockOf(vm, "OLD ZONE")->CurrentDate(), QStringLiteral("-NA-"));
        QCOMPARE(rowText(view, int(cities(vm).indexOf("OLD ZONE")), "TbCurrentTime"), QStringLiteral("-NA-"));
        QCOMPARE(clockOf(vm, "PARIS")->CurrentTime(), QStringLiteral("11:00"));
        (*clock)->AdvanceTo(QDateTime(kStart.date(), QTime(10, 1, 0)));
        // The tick must get past the clock without a zone and still update the others.
        QCOMPARE(clockOf(vm, "PARIS")->CurrentTime(), QStringLiteral("11:01"));
        QCOMPARE(clockOf(vm, "OLD ZONE")->CurrentTime(), QStringLiteral("-NA-"));
    }

    void damagedRecordHidesOnlyItself()
    {
        addClock(QStringLiteral("PARIS"), QStringLiteral("Europe/Paris"), QStringLiteral("FR"), QStringLiteral("EUR"));
        // This entry sits among the settings but its value can't be read as a clock. The list then
        // shows PARIS alone, without the default clocks coming back.
        Platform::LocalSettings::Current().Insert(QStringLiteral("WC424242"), Platform::PropertyValue::FromString(QStringLiteral("junk")));
        WorldClocks* view = open();
        QVERIFY(view);
        QCOMPARE(cities(view->ViewModel()), QStringList{QStringLiteral("PARIS")});
        QCOMPARE(clockOf(view->ViewModel(), "PARIS")->CurrentTime(), QStringLiteral("11:00"));
    }

    void deleteRemovesAtOnceWithoutAQuestion()
    {
        int questions = 0;
        // Counts every dialog that asks for an answer; the count must stay at zero.
        DialogQueue::SetAutoAnswerForTesting([&questions](const DialogRequest&) {
            ++questions;
            return 0;
        });
        WorldClocks* view = open();
        QVERIFY(view);
        const int row = int(cities(view->ViewModel()).indexOf("LONDON"));
        QQuickItem* rowItem = rowOf(view, row);
        QVERIFY(rowItem);
        // The search starts at the row, because a search from the whole view would stop at the
        // first row's button.
        QMetaObject::invokeMethod(findItem(rowItem, QStringLiteral("BtnDeleteClock")), "clicked");
        QTRY_VERIFY(!view->ViewModel()->IsBusy());
        QCOMPARE(questions, 0);
        QCOMPARE(cities(view->ViewModel()).size(), 2);
        QVERIFY(!cities(view->ViewModel()).contains("LONDON"));
        // The clock must be gone from the store too, not only from the screen.
        QCOMPARE(int(WorldClockOps::GetAllClocks().size()), 2);
    }

    void editSavesThroughTheDialog()
    {
        WorldClocks* view = open();
        QVERIFY(view);
        const int row = int(cities(view->ViewModel()).indexOf("TOKYO"));
        QQuickItem* rowItem = rowOf(view, row);
        QVERIFY(rowItem);
        QMetaObject::invokeMethod(findItem(rowItem, QStringLiteral("BtnEditClock")), "clicked");
        auto* dialog = view->OpenDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->Title(), QStringLiteral("EDIT CLOCK"));
        // Typed in small letters, the name is expected back in capitals, as "OSAKA".
        dialog->findChild<QObject*>(QStringLiteral("TxtCityName"))->setProperty("text", QStringLiteral("osaka"));
        // Calls the handler of the primary button directly, which starts the save; the wait below
        // covers the reload that follows.
        dialog->ContentDialog_PrimaryButtonClick();
        QTRY_VERIFY(!view->ViewModel()->IsBusy());
        // Either outcome is accepted: the dialog is gone, or it still exists but is closed.
        QVERIFY(!view->OpenDialog() || !view->OpenDialog()->IsOpen());
        QVERIFY(cities(view->ViewModel()).contains("OSAKA"));
        // Still three clocks, so the edit replaced the record instead of adding one.
        QCOMPARE(int(WorldClockOps::GetAllClocks().size()), 3);
        // A renamed clock has no cache entry: every clock was fetched again.
        QVERIFY(LocalSettingsOps::GetCachedWorldClocksData()->contains(QStringLiteral("OSAKA")));
    }

    // The view closes while the first weather reply is on its way: the reply is dropped, no
    // further request is made and nothing is cached.
    void lateReplyAfterCloseIsDropped()
    {
        // QPointer turns null when the view is destroyed, so the test can see that it's really
        // gone.
        QPointer<WorldClocks> view = open(false);
        QVERIFY(view);
        // Makes sure the load is still under way; otherwise the rest would prove nothing.
        QVERIFY(view->ViewModel()->IsBusy());
        QPointer<WorldClock> first = view->ViewModel()->Clocks().value(0);
        root.reset();   // the page removes the view
        QVERIFY(!view);
        // The event loop may not have run since the load began, so the request can reach the
        // server after the view is already gone.
        QTRY_COMPARE(requests(kWeatherPath), 1);
        QTest::qWait(300);   // the reply arrives and would lead to the next request
        QCOMPARE(requests(kWeatherPath), 1);
        QCOMPARE(requests(kRatePath), 0);
        // The clocks go together with the view, so a late reply has no clock left to write to.
        QVERIFY(!first);
        QVERIFY(!LocalSettingsOps::GetCachedWorldClocksData());
        QVERIFY(!Platform::LocalSettings::Current().HasKey(QStringLiteral("WorldClocksLastUpdated")));
    }

    // A load replaced by a newer one (a delete while the first waits) stops; the newer one
    // shows and caches its own list.
    void supersededLoadStops()
    {
        // Returns during the first load, so that the delete below falls into the middle of it.
        QPointer<WorldClocks> view = open(false);
        QVERIFY(view);
        WorldClock* doomed = nullptr;
        for (WorldClock* c : view->ViewModel()->Clocks())
            if (c->CityName == "LONDON") doomed = c;
        // Watches a clock of the first load. value(0) would give null for an empty list instead of
        // failing.
        QPointer<WorldClock> oldClock = view->ViewModel()->Clocks().value(0);
        view->ViewModel()->DeleteClock(doomed);
        QTRY_VERIFY(!view->ViewModel()->IsBusy());
        // Gives a reply to the first load time to arrive, in case that load hadn't stopped; it
        // would then show in the request count.
        QTest::qWait(200);
        QVERIFY(!oldClock);   // the first load's clocks are gone
        QCOMPARE(cities(view->ViewModel()).size(), 2);
        // One request of the first load, then two of the second.
        QCOMPARE(requests(kWeatherPath), 3);
        const QString cached = *LocalSettingsOps::GetCachedWorldClocksData();
        QVERIFY(!cached.contains(QStringLiteral("LONDON")));
    }
};

int main(int argc, char** argv)
{
    // Makes London the home zone on any machine; tzset has the C library read the new value. A
    // ready-made test main would leave no place for this before the application starts.
    qputenv("TZ", "Europe/London");
    tzset();
    QGuiApplication app(argc, argv);
    // Declared after the application, so it is destroyed first, and its engine and windows go
    // while the application still exists.
    TestWorldClocksView t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_WorldClocksView.moc"
