// The clock dialog and the home-location dialog: what they open with, their validation, what a
// save hands over; and the home-location prompt of the start.
#include "AlarmOps/G.h"
#include "AlarmOps/LocalSettingsOps.h"
#include "AlarmOps/Models/Preferences.h"
#include "AlarmOps/PreferenceOps.h"
#include "Helpers/CsvOps.h"
#include "MainPageHost.h"
#include "Velmora/Views/MainPage.h"
#include "Velmora/Views/SubViews/Modals/AddEditClockContentDialog.h"
#include "Velmora/Views/SubViews/Modals/SetHomeLocationContentDialog.h"

#include "TestSupport.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>
#include <functional>

using AlarmOps::Models::HomeLocation;
using AlarmOps::Models::WorldClock;
using Velmora::Views::SubViews::Modals::AddEditClockContentDialog;
using Velmora::Views::SubViews::Modals::SetHomeLocationContentDialog;

namespace {
// A label that isn't found counts as not shown, so a check that an error is hidden only means
// something while the name matches the objectName in the QML. For an item, "visible" is the
// effective value: it is false as well while a parent is hidden.
bool shown(QObject* dialog, const char* label)
{
    QObject* o = dialog->findChild<QObject*>(QLatin1String(label));
    return o && o->property("visible").toBool();
}

// Writes the text property directly, with no key events. The field must exist, since the result of
// the search is dereferenced unchecked.
void setCity(QObject* dialog, const QString& city)
{
    dialog->findChild<QObject*>(QStringLiteral("TxtCityName"))->setProperty("text", city);
}

// -1 stands for "nothing chosen"; rows count from 0 in the order of the dialog's own list.
int index(QObject* dialog, const char* box)
{
    return dialog->findChild<QObject*>(QLatin1String(box))->property("currentIndex").toInt();
}

// Sets currentIndex from code, and -1 clears the choice. A combo box emits "activated" only for a
// user's pick, so what the dialogs do here has to follow from the index change itself.
void choose(QObject* dialog, const char* box, int i)
{
    dialog->findChild<QObject*>(QLatin1String(box))->setProperty("currentIndex", i);
}

// The text a text item lays out: QQuickText's own, which a label that reads mnemonics keeps
// apart from the text it was given.
QString laidOutText(QQuickItem* item)
{
    // Climbs from the item's real class to the QQuickText level. Looking up "text" on the real
    // class would find a subclass's redeclared property first, which is the text as given and not
    // the one laid out.
    const QMetaObject* m = item->metaObject();
    while (m && qstrcmp(m->className(), "QQuickText") != 0) m = m->superClass();
    if (!m) return {};
    return m->property(m->indexOfProperty("text")).read(item).toString();
}

// The texts a combo box's open list shows around `row`: every text item of its rows.
QStringList rowTexts(QQuickItem* box, int row)
{
    // The list lives in the combo box's popup, not among the box's own child items. Each early
    // return below gives an empty list, which makes the callers' contains() checks fail instead of
    // crashing.
    QObject* popup = box->property("popup").value<QObject*>();
    if (!popup) return {};
    QMetaObject::invokeMethod(popup, "open");
    // "opened" turns true only once the popup has finished opening, so calling open alone is not
    // enough.
    if (!QTest::qWaitFor([popup] { return popup->property("opened").toBool(); }, 5000)) return {};
    auto* list = qobject_cast<QQuickItem*>(popup->property("contentItem").value<QObject*>());
    if (!list) return {};
    // A list view creates items just for the rows in and near its visible part. Without this
    // scroll a row far down, such as a country in the middle of 200, would have no text item to
    // read.
    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 1));   // ListView.Center
    QStringList texts;
    // Recurses through the visual children, which may have other QObject parents. A std::function
    // is used because the lambda has to call itself by name. Hidden text items are left out.
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        if (item->inherits("QQuickText") && item->isVisible()) texts << laidOutText(item);
        for (QQuickItem* child : item->childItems()) walk(child);
    };
    // The rows may appear on a later pass of the event loop, so the walk repeats until it finds a
    // text. Clearing first keeps a repeated poll from adding the same rows twice. After 5 seconds
    // the list is returned empty.
    QTest::qWaitFor([&] {
        texts.clear();
        walk(list);
        return !texts.isEmpty();
    }, 5000);
    QMetaObject::invokeMethod(popup, "close");
    return texts;
}

class MenuBar final : public AlarmOps::Interfaces::IMainMenuBar {
public:
    QList<bool> Reloads;
    QCoro::Task<> ReloadWeather(bool force) override
    {
        Reloads << force;
        // Makes the body a coroutine, which the task return type needs; nothing is awaited, so it
        // finishes in the call.
        co_return;
    }
    void ShowNextAlarm() override {}
};
} // namespace

// Every dialog is built on a new window and host item from freshHost(), while one QML engine
// serves all tests. The dialogs are driven through object names and their public methods, and
// checked through properties, signals and the clock or location they hand over.
class TestClockDialogs : public QObject {
    Q_OBJECT
    QQmlEngine* engine = nullptr;
    // Made anew by init() for every test and every data row, so what one row stores is not found
    // by the next.
    std::unique_ptr<TestSupport::TempDataDir> dir;
    // Declared before the host: members are destroyed in reverse order, so the host item goes
    // while its window still exists.
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QQuickItem> host;

    // Replaces the host and window of an earlier call. Treat a dialog created on the previous host
    // as gone once this has been called again in the same test.
    QQuickItem* freshHost()
    {
        // Drops the old item before the assignment below destroys the window it sits in.
        host.reset();
        window = std::make_unique<QQuickWindow>();
        window->resize(480, 640);
        QQmlComponent component(engine);
        // The URL only names the inline source and serves as the base of relative paths; no file
        // is read from it.
        component.setData("import QtQuick\nItem {}", QUrl(QStringLiteral("qrc:/dialog-host.qml")));
        // The created item doesn't depend on the local component, which ends with this function;
        // the unique_ptr owns the item.
        host.reset(qobject_cast<QQuickItem*>(component.create()));
        host->setParentItem(window->contentItem());
        // An item doesn't take its window's size by itself; without this the dialog would open on
        // a host of size 0 by 0.
        host->setSize(window->size());
        window->show();
        return host.get();
    }
    // The position in TimeZones() is used as the combo box row, so both must keep the same order.
    // An unknown id gives -1, which choose() would take as "no zone".
    int zoneIndex(const AddEditClockContentDialog* d, const QString& id) const
    {
        for (int i = 0; i < d->TimeZones().size(); ++i)
            if (d->TimeZones()[i].TimeZoneId == id) return i;
        return -1;
    }
    // Same contract as zoneIndex(): list position equals combo row, and -1 means the code isn't
    // listed.
    int countryIndex(const SetHomeLocationContentDialog* d, const QString& code) const
    {
        for (int i = 0; i < d->Countries().size(); ++i)
            if (d->Countries()[i].CountryCode == code) return i;
        return -1;
    }

private slots:
    void initTestCase()
    {
        // Pins the default locale, so text that depends on it is the same on every machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        engine = new QQmlEngine(this);
        // Lets QML imports find modules that are built into the program's resources.
        engine->addImportPath(QStringLiteral("qrc:/"));
    }
    void init() { dir = std::make_unique<TestSupport::TempDataDir>(); }
    void cleanup()
    {
        // The items go before their window, and the data directory last, after the objects and the
        // global preferences that may refer to it. The preferences are global, so without the
        // reset they would carry over into the next test.
        host.reset();
        window.reset();
        G::Prefs.reset();
        dir.reset();
    }

    // A default-constructed clock gives the "NEW CLOCK" title and row 0 preselected, unlike an
    // edited clock with an unknown zone, which opens on -1.
    void newClockOpensEmptyWithTheFirstZone()
    {
        WorldClock clock;
        auto* d = AddEditClockContentDialog::Create(freshHost(), &clock);
        QVERIFY(d);
        QVERIFY(d->IsOpen());
        QCOMPARE(d->Title(), QStringLiteral("NEW CLOCK"));
        QCOMPARE(d->findChild<QObject*>("TxtCityName")->property("text").toString(), QString());
        // A lower bound and not an exact count, since time zone data changes over time.
        QVERIFY(d->TimeZones().size() > 300);   // every zone of every country
        QCOMPARE(index(d, "CmbTimeZones"), 0);
        QCOMPARE(d->findChild<QObject*>("CmbTimeZones")->property("currentText").toString(), d->TimeZones().first().TimeZoneDisplayName);
        QVERIFY(!shown(d, "TbCityNameErrorMsg"));
        QVERIFY(!shown(d, "TbTimeZoneErrorMsg"));
    }

    void editedClockOpensWithItsCityAndZone_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<bool>("selected");
        QTest::newRow("zone in the list") << "Asia/Kolkata" << true;
        // An id that no list holds: the dialog must still open, with the city filled in and no
        // zone chosen, and not fall back to row 0.
        QTest::newRow("zone unknown here") << "Atlantis/Lost_City" << false;
    }
    void editedClockOpensWithItsCityAndZone()
    {
        QFETCH(QString, zone);
        QFETCH(bool, selected);
        WorldClock clock;
        clock.ClockId = QStringLiteral("123");
        clock.CityName = QStringLiteral("MUMBAI");
        clock.TimeZoneId = zone;
        auto* d = AddEditClockContentDialog::Create(freshHost(), &clock);
        QVERIFY(d);
        QCOMPARE(d->Title(), QStringLiteral("EDIT CLOCK"));
        QCOMPARE(d->findChild<QObject*>("TxtCityName")->property("text").toString(), QStringLiteral("MUMBAI"));
        // zoneIndex() would also give -1 if Asia/Kolkata were missing from the list, and -1 could
        // then match an empty choice. The text check on the next line rules that out.
        QCOMPARE(index(d, "CmbTimeZones"), selected ? zoneIndex(d, zone) : -1);
        // India keeps one offset all year, so the expected text doesn't change with the date of
        // the run.
        if (selected) QCOMPARE(d->findChild<QObject*>("CmbTimeZones")->property("currentText").toString(), QStringLiteral("(+05:30) Asia/Kolkata"));
    }

    // Each case: the city typed, the zone chosen; which errors show; whether it saved.
    void clockValidation_data()
    {
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("zone");   // empty: no zone chosen
        QTest::addColumn<bool>("cityError");
        QTest::addColumn<bool>("zoneError");
        QTest::newRow("empty city") << "" << "Europe/Paris" << true << false;
        // Blanks alone count as no city, so the text has to be judged after trimming.
        QTest::newRow("city of spaces") << "   " << "Europe/Paris" << true << false;
        QTest::newRow("no zone") << "paris" << "" << false << true;
        QTest::newRow("neither") << "" << "" << true << true;
        QTest::newRow("city and zone") << "paris" << "Europe/Paris" << false << false;
    }
    void clockValidation()
    {
        QFETCH(QString, city);
        QFETCH(QString, zone);
        QFETCH(bool, cityError);
        QFETCH(bool, zoneError);
        WorldClock clock;
        // A known old value shows whether a refused save has already written into the clock.
        clock.CityName = QStringLiteral("OLD");
        auto* d = AddEditClockContentDialog::Create(freshHost(), &clock);
        QVERIFY(d);
        // A spy records only from its construction on, so both are attached before the save.
        QSignalSpy saved(d, &AddEditClockContentDialog::SaveButtonClicked);
        QSignalSpy closed(d, &AddEditClockContentDialog::Closed);
        setCity(d, city);
        // The -1 is set explicitly because a dialog can open with a zone already chosen: a new
        // clock starts on row 0, and the "no zone" row would then pass validation.
        choose(d, "CmbTimeZones", zone.isEmpty() ? -1 : zoneIndex(d, zone));
        d->ContentDialog_PrimaryButtonClick();
        QCOMPARE(shown(d, "TbCityNameErrorMsg"), cityError);
        QCOMPARE(shown(d, "TbTimeZoneErrorMsg"), zoneError);
        const bool ok = !cityError && !zoneError;
        QCOMPARE(d->IsOpen(), !ok);
        QCOMPARE(saved.count(), ok ? 1 : 0);
        QCOMPARE(closed.count(), ok ? 1 : 0);
        if (!ok) {
            QCOMPARE(clock.CityName, QStringLiteral("OLD"));   // nothing changed
            // Null, and not merely empty: the field was never assigned.
            QVERIFY(clock.TimeZoneId.isNull());
            return;
        }
        // The signal carries the caller's own clock by address, so a save edits that object in
        // place.
        QCOMPARE(saved.first().first().value<WorldClock*>(), &clock);
        // "paris" is stored in capitals. The country and currency aren't typed anywhere:
        // Europe/Paris leads to FR, and FR to EUR.
        QCOMPARE(clock.CityName, QStringLiteral("PARIS"));
        QCOMPARE(clock.TimeZoneId, QStringLiteral("Europe/Paris"));
        QCOMPARE(clock.CountryCode, QStringLiteral("FR"));
        // The first check ties the dialog to the shared lookup; the second fixes the value, so a
        // lookup that returned nothing couldn't satisfy both.
        QCOMPARE(clock.CurrencyCode, Helpers::CsvOps::GetCurrencyCodeForCountry(QStringLiteral("FR")));
        QCOMPARE(clock.CurrencyCode, QStringLiteral("EUR"));
    }

    // A second, corrected save of the same dialog clears the errors of the first.
    void errorsClearOnTheNextTry()
    {
        WorldClock clock;
        auto* d = AddEditClockContentDialog::Create(freshHost(), &clock);
        // Only the city is missing here, as a new clock opens with row 0 of the zones chosen.
        d->ContentDialog_PrimaryButtonClick();
        QVERIFY(shown(d, "TbCityNameErrorMsg"));
        // The "ü" must become "Ü", which plain ASCII upper-casing would leave as it is.
        setCity(d, QStringLiteral("Zürich"));
        choose(d, "CmbTimeZones", zoneIndex(d, QStringLiteral("Europe/Zurich")));
        d->ContentDialog_PrimaryButtonClick();
        QVERIFY(!shown(d, "TbCityNameErrorMsg"));
        QVERIFY(!d->IsOpen());
        QCOMPARE(clock.CityName, QStringLiteral("ZÜRICH"));
        QCOMPARE(clock.CurrencyCode, QStringLiteral("CHF"));
    }

    void cancelChangesNothing()
    {
        WorldClock clock;
        auto* d = AddEditClockContentDialog::Create(freshHost(), &clock);
        QSignalSpy saved(d, &AddEditClockContentDialog::SaveButtonClicked);
        setCity(d, QStringLiteral("paris"));
        // Emits the button's signal by name, as a click would, so the QML connection from the
        // button to the dialog is tested too.
        QMetaObject::invokeMethod(d->findChild<QObject*>("SecondaryButton"), "clicked");
        QVERIFY(!d->IsOpen());
        QCOMPARE(saved.count(), 0);
        // The typed "paris" stays in the text field; the clock is written only by a save.
        QVERIFY(clock.CityName.isNull());
    }

    // Unlike the clock dialog, this one preselects nothing. Its zone list depends on the country,
    // so it is empty until one is chosen.
    void homeDialogOpensWithNothingChosen()
    {
        auto* d = SetHomeLocationContentDialog::Create(freshHost());
        QVERIFY(d);
        QVERIFY(d->Countries().size() > 200);
        QCOMPARE(index(d, "CmbCountries"), -1);
        QVERIFY(d->CountryTimeZones().isEmpty());
        QCOMPARE(d->findChild<QObject*>("TxtCityName")->property("text").toString(), QString());
    }

    // Australia has many zones, so the test shows both that the list is filtered by country and
    // that its first row becomes the choice.
    void choosingACountrySelectsItsFirstZone()
    {
        auto* d = SetHomeLocationContentDialog::Create(freshHost());
        choose(d, "CmbCountries", countryIndex(d, QStringLiteral("AU")));
        QCOMPARE(d->SelectedCountryCode(), QStringLiteral("AU"));
        QVERIFY(d->CountryTimeZones().size() > 5);
        for (const auto& z : d->CountryTimeZones()) QCOMPARE(z.CountryCode, QStringLiteral("AU"));
        QCOMPARE(index(d, "CmbTimeZones"), 0);
        QCOMPARE(d->findChild<QObject*>("CmbTimeZones")->property("currentText").toString(),
                 d->CountryTimeZones().first().TimeZoneDisplayName);
    }

    // Names with "&" show it as it is in the open lists, not as a mnemonic ("Antigua _Barbuda").
    void ampersandInANameShowsItself_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("AG") << "AG" << "Antigua & Barbuda";
        QTest::newRow("BA") << "BA" << "Bosnia & Herzegovina";
    }
    void ampersandInANameShowsItself()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        auto* d = SetHomeLocationContentDialog::Create(freshHost());
        QVERIFY(d);
        const int row = countryIndex(d, code);
        // Guards the indexing below, as countryIndex() gives -1 for an unlisted code.
        QVERIFY(row >= 0);
        QCOMPARE(d->Countries()[row].CountryName, name);
        auto* box = qobject_cast<QQuickItem*>(d->findChild<QObject*>(QStringLiteral("CmbCountries")));
        QVERIFY(box);
        // This local list hides the helper function shown() for the rest of the test.
        const QStringList shown = rowTexts(box, row);
        QVERIFY2(shown.contains(name), qPrintable(shown.join(" | ")));
        // remove() changes the string in place and returns it. "Antigua & Barbuda" becomes
        // "Antigua  Barbuda" with two spaces, the text left when the "&" is swallowed as a
        // mnemonic mark.
        QString stripped = name;
        QVERIFY(!shown.contains(stripped.remove(u'&')));

        // The clock dialog's zone rows show their texts as they are too.
        WorldClock clock;
        // This call to freshHost() replaces the first dialog's host, so d is not used from here
        // on.
        auto* c = AddEditClockContentDialog::Create(freshHost(), &clock);
        QVERIFY(c);
        auto* zones = qobject_cast<QQuickItem*>(c->findChild<QObject*>(QStringLiteral("CmbTimeZones")));
        QVERIFY(zones);
        const QStringList zoneTexts = rowTexts(zones, 10);
        QVERIFY(zoneTexts.contains(c->TimeZones()[10].TimeZoneDisplayName));
    }

    void homeValidation_data()
    {
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("country");   // empty: none chosen
        QTest::addColumn<bool>("cityError");
        QTest::addColumn<bool>("countryError");
        QTest::addColumn<bool>("zoneError");
        // Without a country there are no zones to choose from, so this one omission raises two
        // errors.
        QTest::newRow("no country") << "lisbon" << "" << false << true << true;
        QTest::newRow("no city") << "" << "PT" << true << false << false;
        QTest::newRow("city of spaces") << " " << "PT" << true << false << false;
        QTest::newRow("nothing") << "" << "" << true << true << true;
        QTest::newRow("all given") << "lisbon" << "PT" << false << false << false;
    }
    void homeValidation()
    {
        QFETCH(QString, city);
        QFETCH(QString, country);
        QFETCH(bool, cityError);
        QFETCH(bool, countryError);
        QFETCH(bool, zoneError);
        auto* d = SetHomeLocationContentDialog::Create(freshHost());
        QSignalSpy saved(d, &SetHomeLocationContentDialog::SaveButtonClicked);
        setCity(d, city);
        // Choosing the country also selects its first zone, which is why the rows need no zone
        // column and "no city" expects no zone error.
        if (!country.isEmpty()) choose(d, "CmbCountries", countryIndex(d, country));
        d->ContentDialog_PrimaryButtonClick();
        QCOMPARE(shown(d, "TbCityNameErrorMsg"), cityError);
        QCOMPARE(shown(d, "TbCountryErrorMsg"), countryError);
        QCOMPARE(shown(d, "TbTimeZoneErrorMsg"), zoneError);
        const bool ok = !cityError && !countryError && !zoneError;
        QCOMPARE(d->IsOpen(), !ok);
        QCOMPARE(saved.count(), ok ? 1 : 0);
        if (ok) {
            // The location travels in the signal by value, unlike the clock dialog's pointer.
            const auto location = saved.first().first().value<HomeLocation>();
            QCOMPARE(location.HomeCity, QStringLiteral("LISBON"));
            QCOMPARE(location.HomeCountryCode, QStringLiteral("PT"));
            QCOMPARE(location.HomeTimeZoneId, d->CountryTimeZones().first().TimeZoneId);
        }
    }

    // The start asks for the home location when none is set; a save stores it and reloads the
    // weather from the service, a cancel lets the start go on with nothing stored.
    void startAsksForTheHomeLocation_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("saved") << true;
        QTest::newRow("cancelled") << false;
    }
    // Runs the page's start by hand and answers its prompt. The two rows differ in what must
    // follow: a save changes the stored and global values, forces a reload and drops the cached
    // clocks, while a cancel leaves all of that alone.
    void startAsksForTheHomeLocation()
    {
        QFETCH(bool, save);
        TestSupport::ResetMainPageState([](AlarmOps::Models::Preferences& p) {
            p.HomeCity.clear();
            p.HomeCountryCode.clear();
            p.HomeTimeZoneId.clear();
        });
        // Differs from the PT chosen below, so the later check proves that the save replaced it.
        G::HomeCountryCode = QStringLiteral("US");
        // Puts an entry in the cache, even if an empty list, so that "dropped" and "kept" can be
        // told apart at the end.
        AlarmOps::LocalSettingsOps::CacheWorldClocksData(QStringLiteral("[]"));
        // Not loaded yet: the menu bar has to be in place before MainPage_Loaded() runs, or early
        // reloads would go unrecorded.
        TestSupport::MainPageHost page(TestSupport::MainPageHost::NotLoaded);
        QVERIFY(page.page);
        MenuBar bar;
        page.page->SetMenuBarForTesting(&bar);
        page.page->MainPage_Loaded();
        SetHomeLocationContentDialog* d = nullptr;
        // The prompt may come up on a later pass of the event loop, hence the polling; the
        // assignment inside the condition keeps the pointer once found.
        QTRY_VERIFY((d = page.page->findChild<SetHomeLocationContentDialog*>()) != nullptr);
        QVERIFY(d->IsOpen());
        // The start waits for the answer: no clock face yet.
        QVERIFY(page.page->SubViewContainer()->childItems().isEmpty());
        QString zone;
        if (save) {
            setCity(d, QStringLiteral("porto"));
            choose(d, "CmbCountries", countryIndex(d, QStringLiteral("PT")));
            choose(d, "CmbTimeZones", 0);
            // Copied before the save, because the dialog is destroyed afterwards and can't be
            // asked.
            zone = d->CountryTimeZones().first().TimeZoneId;
            d->ContentDialog_PrimaryButtonClick();
        } else {
            d->ContentDialog_SecondaryButtonClick();
        }
        QTRY_VERIFY(!page.page->findChild<SetHomeLocationContentDialog*>());   // closed and gone
        QTRY_VERIFY(!page.page->SubViewContainer()->childItems().isEmpty());   // the start went on
        // Read back through the store, so the checks cover both the preferences in memory and
        // those that were saved.
        const auto stored = AlarmOps::PreferenceOps::GetPreferences();
        if (save) {
            QCOMPARE(G::Prefs->HomeCity, QStringLiteral("PORTO"));
            QCOMPARE(stored.HomeCity, QStringLiteral("PORTO"));
            QCOMPARE(stored.HomeCountryCode, QStringLiteral("PT"));
            QCOMPARE(stored.HomeTimeZoneId, zone);
            QCOMPARE(G::HomeCountryCode, QStringLiteral("PT"));
            QVERIFY(!bar.Reloads.isEmpty());
            // Only the first reload has to be the forced one; later ones may be of either kind.
            QCOMPARE(bar.Reloads.first(), true);
            QVERIFY(!AlarmOps::LocalSettingsOps::GetCachedWorldClocksData());   // rates of the old home
        } else {
            QVERIFY(G::Prefs->HomeCity.isEmpty());
            QVERIFY(stored.HomeCity.isEmpty());
            // Plain reloads are allowed after a cancel, just not a forced one.
            QVERIFY(!bar.Reloads.contains(true));
            QVERIFY(AlarmOps::LocalSettingsOps::GetCachedWorldClocksData());
        }
        page.page->StopApp();
    }
};

// These tests open real QQuickWindows, so they need a GUI application object.
QTEST_MAIN(TestClockDialogs)
#include "tst_ClockDialogs.moc"
