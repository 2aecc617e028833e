// The settings view: load and save of every control, the feed-type order, the unit change and
// its caches, reset, close without save, Ctrl+S, the home location and the custom-feed check.
#include "../alarmviews/AlarmViewsTestUtil.h"
#include "AlarmOps/LocalSettingsOps.h"
#include "AlarmOps/MusicOps.h"
#include "AlarmOps/Ops/CurrencyOps.h"
#include "AlarmOps/Ops/WorldClockOps.h"
#include "AlarmOps/RadioOps.h"
#include "AlarmOps/ViewModels/WorldClockViewModel.h"
#include "ClockFaceHost.h"
#include "FakeHttpServer.h"
#include "Helpers/ColorUtil.h"
#include "Platform/Database.h"
#include "Platform/LocalSettings.h"
#include "Platform/ServiceSettings.h"
#include "RSS/RSSApi.h"
#include "Velmora/Views/Clocks/ClockFaceBase.h"
#include "SubViewHost.h"
#include "Velmora/Views/MainPage.h"
#include "Velmora/Views/SubViews/AppSettings.h"

#include <QColor>
#include <QSignalSpy>
#include <QTcpServer>
#include <sqlite3.h>

using namespace AlarmViewsTest;
using AlarmOps::LocalSettingsOps;
using AlarmOps::Models::FeedType;
using AlarmOps::Models::Preferences;
using Velmora::Views::SubViews::AppSettings;

namespace {

// Handed to each World made here, so the results do not depend on the day the tests run.
const QDateTime kNow(QDate(2026, 3, 10), QTime(8, 0, 0));

// Reads the record back from the settings store, not from G::Prefs, so tests can check the two
// copies separately. With no LocalPrefs entry it gives an empty composite, which then differs from
// any real record.
Platform::CompositeValue storedPrefs()
{
    const auto v = Platform::LocalSettings::Current().Lookup(QStringLiteral("LocalPrefs"));
    return v ? v->GetComposite() : Platform::CompositeValue();
}

// True when the entry exists, whatever its value; the cache tests only need to know whether a key
// was removed.
bool hasKey(const char* key) { return Platform::LocalSettings::Current().Lookup(QLatin1String(key)).has_value(); }

// The defaults with a home location.
Preferences withHome(const char* city, const char* country, const char* zone)
{
    Preferences p = AlarmOps::PreferenceOps::CreateDefaultPreferences();
    p.HomeCity = QLatin1String(city);
    p.HomeCountryCode = QLatin1String(country);
    p.HomeTimeZoneId = QLatin1String(zone);
    return p;
}

// Stores `p` as the live and stored record.
void usePrefs(const Preferences& p)
{
    *G::Prefs = p;
    // The live record and the stored one are set together, so a later difference between them, or
    // from a snapshot taken now, is the work of the view under test.
    AlarmOps::PreferenceOps::SavePreferences(p);
}

// Loads the view and returns it once its controls are filled, or null if it cannot be made or is
// not loaded within 10 s, so callers check the pointer first. The preferences have to be in place
// before this call, because the view fills its controls from them while loading.
AppSettings* open(World& w)
{
    auto* view = w.load<AppSettings>("qrc:/Velmora/Views/SubViews/AppSettings.qml");
    // The view exists before it is filled: saveDuringLoadKeepsTheFeedSettings() finds IsLoaded
    // still false right after the load. A test that read or set controls at that point would be
    // racing with the view.
    if (view && !QTest::qWaitFor([&] { return view->IsLoaded(); }, 10000)) return nullptr;
    return view;
}

// Turns a colour name into its row in the colour boxes. A name that is not listed gives -1, which
// stands for no selection.
int colorIndex(const char* name) { return int(AppSettings::ColorsPropertyInfo().indexOf(QLatin1String(name))); }

// A record in which every preference the view edits differs from the defaults.
Preferences edited(bool radio)
{
    // Starts from the defaults and changes field after field, so a control that the view fails to
    // fill or to read back shows up as a default value in the comparison.
    Preferences p = AlarmOps::PreferenceOps::CreateDefaultPreferences();
    p.Use12HourFormat = false;
    p.ShowSeconds = false;
    p.ShowFullDate = false;
    p.ForegroundColor = QStringLiteral("DarkOrange");
    p.ForegroundOpacity = 0.55;
    p.BackgroundOpacity = 0.35;
    p.ImageChangeDelay = 42;
    p.Unit = AlarmOps::Models::Enums::Units::Metric;
    p.ShowWeather = false;
    p.WeatherIconColor = QStringLiteral("Gold");
    p.FadeInAlarmVolume = false;
    p.AlarmFadeInDuration = 25;
    p.IsAutoDismissEnabled = true;
    p.AutoDismissAlarmAfterSecs = 120;
    p.SleepInTime = 45;
    p.PlaySleepMusic = false;
    p.ShuffleSleepMusic = true;
    p.SleepTo = radio ? AlarmOps::Models::SleepTo::Radio : AlarmOps::Models::SleepTo::Music;
    p.ShowFeeds = true;
    // Both the custom address and the built-in category are set, although only one of them belongs
    // to the chosen feed type: the one for the hidden panel has to survive a save as well.
    p.FeedType = FeedType::CustomRSS;
    p.RSSFeedCategoryId = 4;
    p.CustomRSSFeedUrl = QStringLiteral("https://feeds.example.test/rss.xml");
    p.FeedChangeDelay = 17;
    p.OnlineFeedRefreshInterval = 90;
    p.HomeCity = QStringLiteral("LISBON");
    p.HomeCountryCode = QStringLiteral("PT");
    p.HomeTimeZoneId = QStringLiteral("Europe/Lisbon");
    return p;
}

// One edit of a control: {"name", "property", "value"}.
QVariantMap edit(const char* name, const char* property, const QVariant& value)
{
    return {{QStringLiteral("name"), QLatin1String(name)}, {QStringLiteral("property"), QLatin1String(property)},
            {QStringLiteral("value"), value}};
}

// Gives a missing key a text of its own, so that absence can be compared and reported like a value
// and is not mistaken for an empty one.
QString storedText(const Platform::CompositeValue& c, const QString& key)
{
    const auto v = c.Lookup(key);
    return v ? v->ToString() : QStringLiteral("<absent>");
}

// Fills the four cache keys.
void fillCaches()
{
    // Each call leaves two entries, the data and the time of its update: WeatherData with
    // WeatherLastUpdated here, WorldClocksData with WorldClocksLastUpdated below.
    LocalSettingsOps::CacheHomeWeatherData(QStringLiteral("{}"));
    LocalSettingsOps::CacheWorldClocksData(QStringLiteral("[]"));
}

// While it lives, every write of "LocalPrefs" fails in the database.
struct RefusePrefsWrites {
    static void exec(const char* sql)
    {
        Platform::Database::Write([sql](sqlite3* db) { QCOMPARE(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK); });
    }
    RefusePrefsWrites()
    {
        // A TEMP trigger belongs to one connection and is seen by that connection only, so it acts
        // on saves made through the connection exec() uses. It fires for the LocalPrefs row alone,
        // leaving the other settings writable, and RAISE(ABORT) makes the statement fail and takes
        // back its changes.
        exec("CREATE TEMP TRIGGER refuse_ins BEFORE INSERT ON settings WHEN NEW.key = 'LocalPrefs' BEGIN SELECT RAISE(ABORT, 'refused'); END;");
        // A save may replace an existing row instead of adding one, so updates have to be refused
        // too.
        exec("CREATE TEMP TRIGGER refuse_upd BEFORE UPDATE ON settings WHEN NEW.key = 'LocalPrefs' BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    }
    // Lifts the refusal at the end of the scope, so a test can show that the same save succeeds
    // afterwards.
    ~RefusePrefsWrites()
    {
        exec("DROP TRIGGER IF EXISTS refuse_ins;");
        exec("DROP TRIGGER IF EXISTS refuse_upd;");
    }
};

// The user's hand on the view: mouse clicks and keys sent to its window, which is shown.
class Hand {
public:
    // Shows the window and waits until it is exposed, since the clicks and keys are delivered
    // through it. World and view are only borrowed and must outlive the Hand.
    Hand(World& w, AppSettings* view) : m_w(w), m_view(view)
    {
        m_w.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_w.window));
    }
    QQuickItem* item(const char* name) const { return qobject_cast<QQuickItem*>(find(m_view, QLatin1String(name))); }
    // Scrolls the form until the control is in sight, then clicks its centre.
    void click(const char* name) const
    {
        click(item(name), name);
    }
    // Takes the control itself, for one looked up elsewhere, such as the button inside the header;
    // the name only labels a failure.
    void click(QQuickItem* control, const char* name) const
    {
        QVERIFY2(control && control->isVisible(), name);
        settle();   // a control just shown is laid out on the next frame
        bringIntoView(control);
        // Scrolling has moved the control, so the layout is brought up to date before its centre
        // is worked out in window coordinates.
        settle();
        const QPointF centre = control->mapToScene(QPointF(control->width() / 2, control->height() / 2));
        // A click outside the window would reach nothing and surface later as a puzzling failure,
        // so it is caught here under the control's name.
        QVERIFY2(m_w.window.contentItem()->contains(centre), name);
        QTest::mouseClick(&m_w.window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

private:
    // Polishes and renders the window once, so that every item has its place.
    void settle() const { (void)m_w.window.grabWindow(); }
    void bringIntoView(QQuickItem* control) const
    {
        QQuickItem* scroller = item("SettingsScroller");
        if (!scroller || !scroller->isAncestorOf(control)) return;
        auto* content = scroller->property("contentItem").value<QQuickItem*>();
        // Measured against the content and not the viewport, so the result does not depend on how
        // far the form is scrolled already.
        const qreal y = control->mapToItem(content, QPointF(0, 0)).y();
        const qreal most = std::max<qreal>(0, scroller->property("contentHeight").toReal() - scroller->height());
        // Puts the control a third of the way down, within the scroll range. With a viewport of
        // 600 and content of 1000 the range is 0 to 400: a control at 500 gives 300, one at 100
        // gives -100 and so 0, one at 900 gives 700 and so 400.
        scroller->setProperty("contentY", std::clamp<qreal>(y - scroller->height() / 3, 0, most));
    }
    World& m_w;
    AppSettings* m_view;
};

// In the order of the CmbFeedType rows, so a box index doubles as an index into this list.
const QStringList kFeedPanels{"BuiltInRSSFeedGrid", "CustomRSSFeedGrid", "FacebookFeedGrid"};

// Joins the visible panels with commas. Comparing the result with a single name therefore checks
// both that this panel shows and that the other two do not.
QString shownPanels(AppSettings* view)
{
    QStringList shown;
    for (const QString& name : kFeedPanels)
        if (get(view, name, "visible").toBool()) shown << name;
    return shown.join(u',');
}

} // namespace

// The usual path is World, usePrefs(), open(), an edit through set() or a Hand, then Save(), after
// which the stored record and G::Prefs are both checked. set() writes a property directly; a Hand
// goes through the mouse and the keyboard, and serves where the control's own reaction to the user
// is under test.
class TestSettingsView : public QObject {
    Q_OBJECT
private slots:
    // Loading a record and saving it unchanged stores the same record (both sleep targets).
    void loadThenSaveKeepsEveryPreference_data()
    {
        QTest::addColumn<bool>("radio");
        QTest::newRow("sleep to music") << false;
        QTest::newRow("sleep to radio") << true;
    }
    void loadThenSaveKeepsEveryPreference()
    {
        QFETCH(bool, radio);
        World w(kNow);
        Preferences p = edited(radio);
        // The third station of the list, so that the view has to find it by its id; row 0 would
        // prove little, as an unknown id falls back to it. The index checked below is 2 for this
        // reason.
        if (radio) p.SleepRadioStationId = QString::number(AppSettings::RadioStations().value(2).StationId);
        usePrefs(p);
        const Platform::CompositeValue before = storedPrefs();
        AppSettings* view = open(w);
        QVERIFY(view);
        // The controls are checked before saving, because a view that ignored its record and
        // stored it back unread would also pass the comparison at the end.
        QVERIFY(get(view, "RbTwentyFour", "checked").toBool());
        QVERIFY(get(view, "RbMetricUnits", "checked").toBool());
        QCOMPARE(get(view, "CmbForegroundColor", "currentText").toString(), QStringLiteral("DarkOrange"));
        QCOMPARE(get(view, "CmbWeatherIconColor", "currentText").toString(), QStringLiteral("Gold"));
        QCOMPARE(get(view, "TxtHomeCity", "text").toString(), QStringLiteral("LISBON"));
        QCOMPARE(get(view, "CmbCountries", "currentText").toString(), QStringLiteral("Portugal"));
        // The entries of this box carry other text in front of the zone id, so only the end is
        // compared.
        QVERIFY(get(view, "CmbTimeZones", "currentText").toString().endsWith(QStringLiteral("Europe/Lisbon")));
        QCOMPARE(get(view, "CmbSleepRadioStation", "visible").toBool(), radio);
        QCOMPARE(get(view, "CmbSleepMusicPlaylist", "visible").toBool(), !radio);
        if (radio) QCOMPARE(get(view, "CmbSleepRadioStation", "currentIndex").toInt(), 2);
        QVERIFY(get(view, "NudDismissAlarmAfterDuration", "enabled").toBool());

        QSignalSpy closed(view, &AppSettings::CloseViewEvent);
        QVERIFY(TestSupport::Await(view->Save()));
        QCOMPARE(closed.count(), 1);
        QCOMPARE(storedPrefs(), before);
        QCOMPARE(*G::Prefs, p);
    }

    // One control changed: exactly its preferences change, in storage and in G::Prefs.
    void eachControlSavesItsPreference_data()
    {
        // A row can take more than one edit, as the custom address row does by choosing its feed
        // type first. The edits are applied in the order given.
        QTest::addColumn<QVariantList>("edits");
        // Holds only what should change; the other keys are compared with their text from before
        // the edit. Booleans are stored as 1 and 0, the metric unit as M and the feed type by its
        // member name.
        QTest::addColumn<QVariantMap>("expected");   // stored key -> text of the stored value
        using M = QVariantMap;
        QTest::newRow("RbTwentyFour") << QVariantList{edit("RbTwentyFour", "checked", true)} << M{{"Use12HourFormat", "0"}};
        QTest::newRow("TsShowSeconds") << QVariantList{edit("TsShowSeconds", "checked", false)} << M{{"ShowSeconds", "0"}};
        QTest::newRow("TsShowFullDate") << QVariantList{edit("TsShowFullDate", "checked", false)} << M{{"ShowFullDate", "0"}};
        QTest::newRow("CmbForegroundColor") << QVariantList{edit("CmbForegroundColor", "currentIndex", colorIndex("Crimson"))}
                                            << M{{"ForegroundColor", "Crimson"}};
        QTest::newRow("SliderForegroundOpacity") << QVariantList{edit("SliderForegroundOpacity", "value", 0.5)}
                                                 << M{{"ForegroundOpacity", "0.5"}};
        QTest::newRow("SliderBackgroundOpacity") << QVariantList{edit("SliderBackgroundOpacity", "value", 0.25)}
                                                 << M{{"BackgroundOpacity", "0.25"}};
        QTest::newRow("NudImageChangeDelay") << QVariantList{edit("NudImageChangeDelay", "numValue", 30)} << M{{"ImageChangeDelay", "30"}};
        QTest::newRow("RbMetricUnits") << QVariantList{edit("RbMetricUnits", "checked", true)} << M{{"Unit", "M"}};
        QTest::newRow("TsShowWeather") << QVariantList{edit("TsShowWeather", "checked", false)} << M{{"ShowWeather", "0"}};
        QTest::newRow("CmbWeatherIconColor") << QVariantList{edit("CmbWeatherIconColor", "currentIndex", colorIndex("SkyBlue"))}
                                             << M{{"WeatherIconColor", "SkyBlue"}};
        QTest::newRow("TsFadeInVolume") << QVariantList{edit("TsFadeInVolume", "checked", false)} << M{{"FadeInAlarmVolume", "0"}};
        QTest::newRow("NudAlarmVolumeFadeInDuration") << QVariantList{edit("NudAlarmVolumeFadeInDuration", "numValue", 25)}
                                                      << M{{"AlarmFadeInDuration", "25"}};
        QTest::newRow("TsIsAutoDismissEnabled") << QVariantList{edit("TsIsAutoDismissEnabled", "checked", true)}
                                                << M{{"IsAutoDismissEnabled", "1"}};
        // The duration is stored although auto-dismiss is off in the defaults, so the switch does
        // not decide whether the number is kept.
        QTest::newRow("NudDismissAlarmAfterDuration") << QVariantList{edit("NudDismissAlarmAfterDuration", "numValue", 300)}
                                                      << M{{"AutoDismissAlarmAfterSecs", "300"}};
        QTest::newRow("NudSleepInDuration") << QVariantList{edit("NudSleepInDuration", "numValue", 45)} << M{{"SleepInTime", "45"}};
        QTest::newRow("TsPlaySleepMusic") << QVariantList{edit("TsPlaySleepMusic", "checked", false)} << M{{"PlaySleepMusic", "0"}};
        QTest::newRow("TsShuffleSleepMusic") << QVariantList{edit("TsShuffleSleepMusic", "checked", true)} << M{{"ShuffleSleepMusic", "1"}};
        QTest::newRow("TsShowFeeds") << QVariantList{edit("TsShowFeeds", "checked", false)} << M{{"ShowFeeds", "0"}};
        QTest::newRow("CmbFeedType social") << QVariantList{edit("CmbFeedType", "currentIndex", 2)} << M{{"FeedType", "Facebook"}};
        // Row and id differ: the fourth row, index 3, stores category 4.
        QTest::newRow("CmbRSSFeedCategories") << QVariantList{edit("CmbRSSFeedCategories", "currentIndex", 3)}
                                              << M{{"RSSFeedCategoryId", "4"}};
        // The blanks around the address, the tab included, are dropped on saving.
        QTest::newRow("TxtCustomFeedUrl, trimmed")
            << QVariantList{edit("CmbFeedType", "currentIndex", 1), edit("TxtCustomFeedUrl", "text", "  https://feeds.example.test/a.xml \t")}
            << M{{"FeedType", "CustomRSS"}, {"CustomFeedUrl", "https://feeds.example.test/a.xml"}};
        QTest::newRow("NudFeedChangeDelay") << QVariantList{edit("NudFeedChangeDelay", "numValue", 20)} << M{{"FeedChangeDelay", "20"}};
        QTest::newRow("NudFeedRefreshInterval") << QVariantList{edit("NudFeedRefreshInterval", "numValue", 60)}
                                                << M{{"OnlineFeedRefreshInterval", "60"}};
        // Feeds off: the feed type, category, address and both numbers stay as they were.
        QTest::newRow("feed edits with feeds off")
            << QVariantList{edit("TsShowFeeds", "checked", false), edit("CmbFeedType", "currentIndex", 1),
                            edit("TxtCustomFeedUrl", "text", "https://x.example.test/"), edit("CmbRSSFeedCategories", "currentIndex", 5),
                            edit("NudFeedChangeDelay", "numValue", 99), edit("NudFeedRefreshInterval", "numValue", 99)}
            << M{{"ShowFeeds", "0"}};
    }
    void eachControlSavesItsPreference()
    {
        QFETCH(QVariantList, edits);
        QFETCH(QVariantMap, expected);
        World w(kNow);
        usePrefs(AlarmOps::PreferenceOps::CreateDefaultPreferences());
        const Platform::CompositeValue before = storedPrefs();
        AppSettings* view = open(w);
        QVERIFY(view);
        for (const QVariant& e : edits) {
            const QVariantMap m = e.toMap();
            QObject* control = find(view, m["name"].toString());
            QVERIFY(control);
            // setProperty() returns false for a name the control does not declare, so a misspelt
            // or renamed property fails here instead of leaving the control unedited.
            QVERIFY(control->setProperty(m["property"].toByteArray().constData(), m["value"]));
        }
        QVERIFY(TestSupport::Await(view->Save()));
        const Platform::CompositeValue after = storedPrefs();
        // Saving may neither add a key nor drop one; this also makes it enough to walk the keys of
        // one of the two records below.
        QCOMPARE(after.Keys(), before.Keys());
        for (const QString& key : after.Keys()) {
            const QString want = expected.contains(key) ? expected[key].toString() : storedText(before, key);
            // The key is appended to both sides so that a failure names the preference; it does
            // not affect the outcome.
            QCOMPARE(storedText(after, key) + " (" + key + ")", want + " (" + key + ")");
        }
        // Ties the live record to the stored one: written out the same way, G::Prefs must give
        // exactly what the store holds.
        QCOMPARE(AlarmOps::PreferenceOps::MapPreferencesToCompositeValue(*G::Prefs), after);
    }

    // CmbFeedType lists news, custom, social network; FeedType declares Facebook, RSS, CustomRSS.
    void feedTypeIndexMapping_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("panel");
        QTest::newRow("RSS") << int(FeedType::RSS) << 0 << "BuiltInRSSFeedGrid";
        QTest::newRow("CustomRSS") << int(FeedType::CustomRSS) << 1 << "CustomRSSFeedGrid";
        QTest::newRow("Facebook") << int(FeedType::Facebook) << 2 << "FacebookFeedGrid";
    }
    void feedTypeIndexMapping()
    {
        QFETCH(int, type);
        QFETCH(int, index);
        QFETCH(QString, panel);
        // The enum and the box number the types differently, so a plain cast would pick the wrong
        // one: RSS is declared second but listed first. The mapping is checked in both directions.
        QCOMPARE(AppSettings::FeedTypeToIndex(FeedType(type)), index);
        QCOMPARE(int(AppSettings::IndexToFeedType(index)), type);

        World w(kNow);
        Preferences p = AlarmOps::PreferenceOps::CreateDefaultPreferences();
        p.FeedType = FeedType(type);
        usePrefs(p);
        AppSettings* view = open(w);
        QVERIFY(view);
        QCOMPARE(get(view, "CmbFeedType", "currentIndex").toInt(), index);
        QCOMPARE(shownPanels(view), panel);
        QVERIFY(!get(view, "TbValidationMsg", "visible").toBool());

        // The next type chosen in the box (from the last row, back up to the first) shows its panel only.
        Hand hand(w, view);
        // Steps to the next row and wraps at the end: 0 to 1, 1 to 2, 2 to 0.
        const int other = (index + 1) % 3;
        hand.click("CmbFeedType");
        // The keys act on the list opened by the click. One Down reaches the next row; from the
        // last row, index 2, two Ups lead back to row 0.
        if (other > index) QTest::keyClick(&w.window, Qt::Key_Down);
        else for (int i = 0; i < index; ++i) QTest::keyClick(&w.window, Qt::Key_Up);
        QTest::keyClick(&w.window, Qt::Key_Return);
        QTRY_COMPARE(get(view, "CmbFeedType", "currentIndex").toInt(), other);
        QCOMPARE(shownPanels(view), kFeedPanels[other]);

        // Feeds off hides the options; switched on again, the chosen type's panel shows.
        hand.click("TsShowFeeds");
        QVERIFY(!get(view, "TsShowFeeds", "checked").toBool());
        QVERIFY(!get(view, "OptionsGrid", "visible").toBool());
        hand.click("TsShowFeeds");
        QVERIFY(get(view, "OptionsGrid", "visible").toBool());
        // The choice made in the box survives the options being hidden, although nothing has been
        // saved yet.
        QCOMPARE(shownPanels(view), kFeedPanels[other]);

        // Saved with the header's button: the type chosen in the box is stored.
        QSignalSpy closed(view, &AppSettings::CloseViewEvent);
        QObject* header = find(view, "Header");
        QVERIFY(header);
        hand.click(qobject_cast<QQuickItem*>(find(header, "BtnAction")), "BtnAction");
        // A click hands back no task to await, so the close signal is what tells that the save has
        // finished.
        QTRY_COMPARE(closed.count(), 1);
        QCOMPARE(int(G::Prefs->FeedType), int(AppSettings::IndexToFeedType(other)));
    }

    // Feeds off when the view opens: switching them on shows the stored type's panel, and the
    // type box, the switch and the unit buttons store what the user chose through them.
    void feedsSwitchedOnShowTheChosenPanel_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("news headlines") << int(FeedType::RSS);
        QTest::newRow("custom feed") << int(FeedType::CustomRSS);
        QTest::newRow("social network") << int(FeedType::Facebook);
    }
    void feedsSwitchedOnShowTheChosenPanel()
    {
        QFETCH(int, type);
        World w(kNow);
        Preferences p = AlarmOps::PreferenceOps::CreateDefaultPreferences();
        // Stored as off, so the view opens with its options hidden and has to show the right panel
        // when they first appear.
        p.ShowFeeds = false;
        p.FeedType = FeedType(type);
        usePrefs(p);
        AppSettings* view = open(w);
        QVERIFY(view);
        QVERIFY(!get(view, "OptionsGrid", "visible").toBool());
        Hand hand(w, view);
        hand.click("TsShowFeeds");
        QVERIFY(get(view, "TsShowFeeds", "checked").toBool());
        QVERIFY(get(view, "OptionsGrid", "visible").toBool());
        QCOMPARE(shownPanels(view), kFeedPanels[AppSettings::FeedTypeToIndex(FeedType(type))]);

        // Another type from the box (one row down, or up from the last), then metric units.
        const int index = AppSettings::FeedTypeToIndex(FeedType(type));
        // One key press away in each case: 0 to 1, 1 to 2, and 2 back to 1.
        const int chosen = index == 2 ? 1 : index + 1;
        hand.click("CmbFeedType");
        QTest::keyClick(&w.window, index == 2 ? Qt::Key_Up : Qt::Key_Down);
        QTest::keyClick(&w.window, Qt::Key_Return);
        QTRY_COMPARE(get(view, "CmbFeedType", "currentIndex").toInt(), chosen);
        QCOMPARE(shownPanels(view), kFeedPanels[chosen]);
        hand.click("RbMetricUnits");
        QVERIFY(get(view, "RbMetricUnits", "checked").toBool());
        QVERIFY(TestSupport::Await(view->Save()));
        const Platform::CompositeValue stored = storedPrefs();
        QCOMPARE(storedText(stored, "ShowFeeds"), QStringLiteral("1"));
        QCOMPARE(int(G::Prefs->FeedType), int(AppSettings::IndexToFeedType(chosen)));
        QCOMPARE(storedText(stored, "Unit"), QStringLiteral("M"));
    }

    // Save pressed while the view still fills its controls (the playlist listing runs): what
    // is stored is the record as it was, the feed settings included.
    void saveDuringLoadKeepsTheFeedSettings()
    {
        World w(kNow);
        const Preferences p = edited(false);
        usePrefs(p);
        const Platform::CompositeValue before = storedPrefs();
        // Loaded directly, because open() would wait until the view is filled, and this test needs
        // it before that point.
        auto* view = w.load<AppSettings>("qrc:/Velmora/Views/SubViews/AppSettings.qml");
        QVERIFY(view);
        // Makes sure that the save below really falls into the loading phase; with the view
        // already filled, the test would prove nothing.
        QVERIFY(!view->IsLoaded());
        QSignalSpy closed(view, &AppSettings::CloseViewEvent);
        QVERIFY(TestSupport::Await(view->Save()));
        QCOMPARE(closed.count(), 1);
        QVERIFY(G::Prefs->ShowFeeds);
        // The record was set to differ from the defaults, so values taken from controls that are
        // not filled yet would stand out here.
        QCOMPARE(storedPrefs(), before);
        QCOMPARE(*G::Prefs, p);
    }

    // A unit change removes exactly "WeatherData" and "WorldClocksLastUpdated".
    void unitChangeClearsTwoCacheKeys_data()
    {
        QTest::addColumn<bool>("startMetric");
        QTest::addColumn<bool>("chooseMetric");
        QTest::newRow("US to metric") << false << true;
        QTest::newRow("metric to US") << true << false;
        QTest::newRow("US kept") << false << false;
        QTest::newRow("metric kept") << true << true;
    }
    void unitChangeClearsTwoCacheKeys()
    {
        QFETCH(bool, startMetric);
        QFETCH(bool, chooseMetric);
        World w(kNow);
        Preferences p = AlarmOps::PreferenceOps::CreateDefaultPreferences();
        p.Unit = startMetric ? AlarmOps::Models::Enums::Units::Metric : AlarmOps::Models::Enums::Units::US;
        usePrefs(p);
        fillCaches();
        AppSettings* view = open(w);
        QVERIFY(view);
        set(view, chooseMetric ? "RbMetricUnits" : "RbUSUnits", "checked", true);
        QVERIFY(TestSupport::Await(view->Save()));
        // The kept rows set the button that is checked already: that is no change, and only a real
        // change of unit may cost the caches.
        const bool changed = startMetric != chooseMetric;
        QCOMPARE(hasKey("WeatherData"), !changed);
        QCOMPARE(hasKey("WorldClocksLastUpdated"), !changed);
        // What stays is the weather's time stamp and the clocks' data, so each of the two caches
        // loses one half only.
        QVERIFY(hasKey("WeatherLastUpdated"));
        QVERIFY(hasKey("WorldClocksData"));
        QCOMPARE(G::Prefs->Unit == AlarmOps::Models::Enums::Units::Metric, chooseMetric);
    }

    void resetStoresDefaultsAndCloses()
    {
        World w(kNow);
        // Starts from a record far from the defaults, so that a reset that did nothing could not
        // pass.
        usePrefs(edited(false));
        AppSettings* view = open(w);
        QVERIFY(view);
        QSignalSpy closed(view, &AppSettings::CloseViewEvent);
        TestSupport::Await(view->ResetSettings());
        // The World collects the titles of the messages shown in messages and their texts in
        // contents; one entry in each means one message.
        QCOMPARE(w.messages, QStringList{"Done"});
        QCOMPARE(w.contents, QStringList{"All settings have been reset to default values."});
        QCOMPARE(closed.count(), 1);
        const Preferences defaults = AlarmOps::PreferenceOps::CreateDefaultPreferences();
        QCOMPARE(storedPrefs(), AlarmOps::PreferenceOps::MapPreferencesToCompositeValue(defaults));
        QCOMPARE(*G::Prefs, defaults);
        // The first view is gone before the second is loaded, so what the second shows comes from
        // the record and not from old controls.
        delete view;

        // Opened again, the view shows every default and no home location.
        view = open(w);
        QVERIFY(view);
        QVERIFY(get(view, "RbTwelveHour", "checked").toBool());
        QVERIFY(get(view, "TsShowSeconds", "checked").toBool());
        QVERIFY(get(view, "TsShowFullDate", "checked").toBool());
        QCOMPARE(get(view, "CmbForegroundColor", "currentText").toString(), QStringLiteral("White"));
        QCOMPARE(get(view, "NudImageChangeDelay", "numValue").toInt(), 10);
        QCOMPARE(get(view, "NudFeedChangeDelay", "numValue").toInt(), 10);
        QCOMPARE(get(view, "NudFeedRefreshInterval", "numValue").toInt(), 30);
        QCOMPARE(get(view, "TxtHomeCity", "text").toString(), QString());
        // No home country means that no row is selected, which is -1 and not the first country.
        QCOMPARE(get(view, "CmbCountries", "currentIndex").toInt(), -1);
        QCOMPARE(get(view, "CmbTimeZones", "currentIndex").toInt(), -1);
    }

    void closeWithoutSaveChangesNothing()
    {
        World w(kNow);
        usePrefs(AlarmOps::PreferenceOps::CreateDefaultPreferences());
        fillCaches();
        const Platform::CompositeValue before = storedPrefs();
        // A copy, not a reference: the comparison at the end needs the record as it was before the
        // edits.
        const Preferences live = *G::Prefs;
        AppSettings* view = open(w);
        QVERIFY(view);
        QSignalSpy closed(view, &AppSettings::CloseViewEvent);
        set(view, "RbTwentyFour", "checked", true);
        set(view, "RbMetricUnits", "checked", true);
        set(view, "TsShowFeeds", "checked", false);
        set(view, "NudImageChangeDelay", "numValue", 99);
        QObject* header = find(view, "Header");
        QVERIFY(header);
        click(header, "BtnClose");
        QCOMPARE(closed.count(), 1);
        QCOMPARE(storedPrefs(), before);
        QCOMPARE(*G::Prefs, live);
        // The unit button was switched above, but the caches go only with a unit change that is
        // saved.
        QVERIFY(hasKey("WeatherData"));
        QVERIFY(hasKey("WorldClocksLastUpdated"));
    }

    // A store that fails is reported; the view stays open and nothing changes.
    void failedSaveKeepsTheViewAndThePreferences()
    {
        World w(kNow);
        usePrefs(AlarmOps::PreferenceOps::CreateDefaultPreferences());
        fillCaches();
        const Platform::CompositeValue before = storedPrefs();
        const Preferences live = *G::Prefs;
        AppSettings* view = open(w);
        QVERIFY(view);
        QSignalSpy closed(view, &AppSettings::CloseViewEvent);
        set(view, "RbMetricUnits", "checked", true);
        {
            // Confined to this block, so that writes work again for the second save below.
            RefusePrefsWrites refuse;
            QVERIFY(!TestSupport::Await(view->Save()));
        }
        QCOMPARE(closed.count(), 0);
        // Polled, since the message may appear after Save() has already returned false.
        QTRY_COMPARE(w.messages, QStringList{res("MsgSettingsNotSavedTitle")});
        QCOMPARE(storedPrefs(), before);
        // G::Prefs may take the new values only once the store has accepted them; otherwise the
        // running program would show settings that are gone at the next start.
        QCOMPARE(*G::Prefs, live);
        // The same order holds for the caches: they are cleared for metric units only when that
        // choice has been stored.
        QVERIFY(hasKey("WeatherData"));
        QVERIFY(hasKey("WorldClocksLastUpdated"));
        // The edits are still there: the next save stores them.
        QVERIFY(TestSupport::Await(view->Save()));
        QCOMPARE(closed.count(), 1);
        QCOMPARE(storedPrefs().At("Unit").ToString(), QStringLiteral("M"));
    }

    // The header's action button saves and closes like Save.
    void headerActionSaves()
    {
        World w(kNow);
        usePrefs(AlarmOps::PreferenceOps::CreateDefaultPreferences());
        AppSettings* view = open(w);
        QVERIFY(view);
        QSignalSpy closed(view, &AppSettings::CloseViewEvent);
        set(view, "TsShowSeconds", "checked", false);
        QObject* header = find(view, "Header");
        click(header, "BtnAction");
        QTRY_COMPARE(closed.count(), 1);
        QVERIFY(!G::Prefs->ShowSeconds);
        QCOMPARE(storedPrefs().At("ShowSeconds").ToString(), QStringLiteral("0"));
    }

    // Hosted by the main page: Ctrl+S saves the view, which then closes back to the clock face,
    // also while the user types in one of its fields.
    void ctrlSSavesHostedView_data()
    {
        QTest::addColumn<bool>("keyInField");
        QTest::newRow("page handler") << false;
        QTest::newRow("key typed in the feed address field") << true;
    }
    void ctrlSSavesHostedView()
    {
        QFETCH(bool, keyInField);
        // This test needs the page around the view, because the page's key handler and the return
        // to the clock face are part of what it checks.
        TestSupport::SubViewHost host;
        const QString error = host.Start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        MainPage* page = host.Page();
        page->LoadMainClock(false);
        QVERIFY(host.Settled(MainPage::SubViewType::ClockView));
        page->SettingsButton_OnClick();   // the clock menu's command
        QVERIFY(host.Settled(MainPage::SubViewType::Settings));
        // The cast gives null if another kind of view is hosted, which the next check reports.
        auto* view = qobject_cast<AppSettings*>(host.Children().first());
        QVERIFY(view);
        QVERIFY(QTest::qWaitFor([&] { return view->IsLoaded(); }, 10000));
        // The checks at the end look for false, so the record must start out true for the save to
        // be noticeable.
        QVERIFY(G::Prefs->Use12HourFormat);
        set(view, "RbTwentyFour", "checked", true);
        if (keyInField) {
            // A key reaches the field only while it has active focus, and an item gets that only
            // in an active window.
            host.Window()->requestActivate();
            auto* field = qobject_cast<QQuickItem*>(find(view, "TxtCustomFeedUrl"));
            QVERIFY(field);
            field->forceActiveFocus();
            QTRY_VERIFY(field->hasActiveFocus());
            QTest::keyClick(host.Window(), Qt::Key_S);   // S alone is typed, nothing saved
            QCOMPARE(field->property("text").toString(), QStringLiteral("s"));
            QVERIFY(G::Prefs->Use12HourFormat);
            QTest::keyClick(host.Window(), Qt::Key_S, Qt::ControlModifier);
        } else {
            page->CoreWindow_KeyDown(Qt::Key_S, Qt::NoModifier);   // S alone does nothing
            QVERIFY(G::Prefs->Use12HourFormat);
            page->CoreWindow_KeyDown(Qt::Key_S, Qt::ControlModifier);
        }
        // Not polled: the live record is expected to have changed by the time the key handler
        // returns.
        QVERIFY(!G::Prefs->Use12HourFormat);
        QCOMPARE(storedPrefs().At("Use12HourFormat").ToString(), QStringLiteral("0"));
        QVERIFY(host.Settled(MainPage::SubViewType::ClockView));
    }

    void homeLocationSave_data()
    {
        QTest::addColumn<QString>("storedZone");   // empty: no home location stored
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("country");       // country code to choose
        QTest::addColumn<QString>("zone");          // zone to choose
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("storedCity");
        // The blanks are trimmed as well: two before and one after lisbon leave LISBON.
        QTest::newRow("lower-case city stored in upper case") << "" << "  lisbon " << "PT" << "Europe/Lisbon" << true << "LISBON";
        // Compared in its stored form: Lisbon becomes LISBON, equals what is there, and
        // SaveHomeLocation() returns false without writing.
        QTest::newRow("nothing changed: nothing stored") << "Europe/Lisbon" << "Lisbon" << "PT" << "Europe/Lisbon" << false << "LISBON";
        QTest::newRow("time zone alone changed: stored") << "Europe/Lisbon" << "lisbon" << "PT" << "Atlantic/Madeira" << true << "LISBON";
        QTest::newRow("another city") << "Europe/Lisbon" << "Porto" << "PT" << "Europe/Lisbon" << true << "PORTO";
    }
    void homeLocationSave()
    {
        QFETCH(QString, storedZone);
        QFETCH(QString, city);
        QFETCH(QString, country);
        QFETCH(QString, zone);
        QFETCH(bool, saved);
        QFETCH(QString, storedCity);
        World w(kNow);
        Preferences p = AlarmOps::PreferenceOps::CreateDefaultPreferences();
        if (!storedZone.isEmpty()) {
            p.HomeCity = QStringLiteral("LISBON");
            p.HomeCountryCode = QStringLiteral("PT");
            p.HomeTimeZoneId = storedZone;
        }
        usePrefs(p);
        fillCaches();
        AppSettings* view = open(w);
        QVERIFY(view);
        QSignalSpy closed(view, &AppSettings::CloseViewEvent);
        set(view, "TsShowSeconds", "checked", false);   // an unsaved edit elsewhere stays unsaved

        const auto& countries = AppSettings::Countries();
        // The rows of the country box follow Countries(), so the position found here serves as its
        // currentIndex.
        const auto c = std::find_if(countries.begin(), countries.end(), [&](const auto& m) { return m.CountryCode == country; });
        QVERIFY(c != countries.end());
        set(view, "TxtHomeCity", "text", city);
        set(view, "CmbCountries", "currentIndex", int(c - countries.begin()));
        // Refills the zone list for the chosen country. It has to come before a zone is picked,
        // because it also puts the zone box on its first row and would undo the choice.
        view->CmbCountries_OnSelectionChanged();
        QCOMPARE(get(view, "CmbTimeZones", "currentIndex").toInt(), 0);   // a country's first zone
        const QStringList zones = get(view, "CmbTimeZones", "model").toStringList();
        // The zone id ends each entry after a space; asking for the space too keeps an id from
        // matching the tail of a longer one.
        const auto z = std::find_if(zones.begin(), zones.end(), [&](const QString& s) { return s.endsWith(" " + zone); });
        QVERIFY2(z != zones.end(), qPrintable(zones.join(", ")));
        set(view, "CmbTimeZones", "currentIndex", int(z - zones.begin()));

        const Platform::CompositeValue before = storedPrefs();
        QCOMPARE(view->SaveHomeLocation(), saved);
        for (const char* e : {"TbCityNameErrorMsg", "TbCountryErrorMsg", "TbTimeZoneErrorMsg"}) QVERIFY(!get(view, e, "visible").toBool());
        // Saving the home location is a step within the view: unlike Save(), it does not close it.
        QCOMPARE(closed.count(), 0);
        if (!saved) {
            QCOMPARE(storedPrefs(), before);
            QVERIFY(hasKey("WorldClocksData"));
            return;
        }
        const Preferences stored = AlarmOps::PreferenceOps::GetPreferences();
        QCOMPARE(stored.HomeCity, storedCity);
        QCOMPARE(stored.HomeCountryCode, country);
        QCOMPARE(stored.HomeTimeZoneId, zone);
        // Only the home fields go into the stored record. Seconds were switched off in the view
        // but not saved, so the store still says true.
        QVERIFY(stored.ShowSeconds);
        QCOMPARE(G::Prefs->HomeTimeZoneId, zone);
        // A new home empties the world clock cache, both data and time, and leaves the weather
        // data in place. In the row that changes nothing the clock data stayed too.
        QVERIFY(!hasKey("WorldClocksData"));
        QVERIFY(!hasKey("WorldClocksLastUpdated"));
        QVERIFY(hasKey("WeatherData"));
    }

    // A home location saved in the view moves the home country (G::HomeCountryCode, which the
    // news ticker and the world clocks read) at once: the clocks price against the new home
    // currency without a restart.
    void homeLocationSaveMovesTheHomeCountry()
    {
        World w(kNow);
        usePrefs(withHome("LISBON", "PT", "Europe/Lisbon"));
        // Given the old country by hand, so that the JP checked below can only come from the save.
        G::HomeCountryCode = QStringLiteral("PT");
        AppSettings* view = open(w);
        QVERIFY(view);
        const auto& countries = AppSettings::Countries();
        const auto japan = std::find_if(countries.begin(), countries.end(), [](const auto& c) { return c.CountryCode == "JP"; });
        QVERIFY(japan != countries.end());
        set(view, "TxtHomeCity", "text", "osaka");
        set(view, "CmbCountries", "currentIndex", int(japan - countries.begin()));
        view->CmbCountries_OnSelectionChanged();
        Hand hand(w, view);
        hand.click("BtnSaveHomeLocation");
        QCOMPARE(G::Prefs->HomeCountryCode, QStringLiteral("JP"));
        QCOMPARE(G::HomeCountryCode, QStringLiteral("JP"));

        TestSupport::FakeHttpServer server;
        // The page that the currency request gets back, with a rate of 0.0067 USD for one unit of
        // the home currency.
        server.Route("/finance/converter", 200, "<div><span class=bld>0.0067 USD</span></div>", "text/html");
        Platform::ServiceSettings::SetForTesting(AlarmOps::Ops::CurrencyOps::ConverterBaseUrlKey, server.Url().toString());
        AlarmOps::Models::WorldClock newYork;
        newYork.CityName = QStringLiteral("NEW YORK");
        newYork.TimeZoneId = QStringLiteral("America/New_York");
        newYork.CountryCode = QStringLiteral("US");
        newYork.CurrencyCode = QStringLiteral("USD");
        AlarmOps::Ops::WorldClockOps::CreateClock(newYork);
        {
            AlarmOps::ViewModels::WorldClockViewModel clocks;
            TestSupport::Await(clocks.LoadDataForView());
            QCOMPARE(clocks.Clocks().size(), 1);
            // The text starts with the home side of the rate. A home country read only once at the
            // start would still give the currency of PT here.
            QVERIFY2(clocks.Clocks().first()->CurrencyExchange().startsWith(QStringLiteral("1 JPY = ")),
                     qPrintable(clocks.Clocks().first()->CurrencyExchange()));
        }
        QCOMPARE(int(server.Requests().size()), 1);
        // The request itself carries the pair, from the home currency to the clock's own.
        QVERIFY2(server.Requests().first().Target.contains("from=JPY&to=USD"), server.Requests().first().Target.constData());

        // The clock face's news ticker asks for the news of the new country.
        server.ClearRequests();
        Platform::ServiceSettings::SetForTesting(RSS::RSSApi::NewsBaseUrlSetting, server.Url().toString());
        G::Prefs->ShowFeeds = true;
        G::Prefs->FeedType = FeedType::RSS;
        auto face = TestSupport::CreateFace<ClockFaceBase>(w.engine, QStringLiteral("DigitalClockViewLed"));
        QVERIFY(face);
        // Creating the face is enough to start the ticker's request; the test only waits for it to
        // arrive.
        QTRY_COMPARE(int(server.Requests().size()), 1);
        const QByteArray news = server.Requests().first().Target;
        // The country appears in two spellings, in lower case after ned and in upper case after
        // gl.
        QVERIFY2(news.startsWith("/news/rss/headlines/section/topic/") && news.contains("ned=jp&") && news.endsWith("gl=JP"),
                 news.constData());
        // The face goes first, while the test address is still set. The overrides and the global
        // country are cleared after it, so that they do not carry over into later tests.
        face.reset();
        Platform::ServiceSettings::ClearForTesting();
        G::HomeCountryCode.clear();
    }

    void homeLocationErrors_data()
    {
        QTest::addColumn<QString>("city");
        QTest::addColumn<bool>("chooseCountry");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("no city") << "  " << true << QStringList{"TbCityNameErrorMsg"};
        // Zones are listed per country, so with no country chosen there is no zone either and both
        // messages appear. The city is filled in and gets none.
        QTest::newRow("no country, so no zone") << "Lisbon" << false << QStringList{"TbCountryErrorMsg", "TbTimeZoneErrorMsg"};
        QTest::newRow("nothing") << "" << false << QStringList{"TbCityNameErrorMsg", "TbCountryErrorMsg", "TbTimeZoneErrorMsg"};
    }
    void homeLocationErrors()
    {
        QFETCH(QString, city);
        QFETCH(bool, chooseCountry);
        QFETCH(QStringList, shown);
        World w(kNow);
        usePrefs(AlarmOps::PreferenceOps::CreateDefaultPreferences());
        const Platform::CompositeValue before = storedPrefs();
        AppSettings* view = open(w);
        QVERIFY(view);
        set(view, "TxtHomeCity", "text", city);
        if (chooseCountry) {
            set(view, "CmbCountries", "currentIndex", 0);
            // Fills the zones and selects the first one, which leaves the city as the only thing
            // missing in that row.
            view->CmbCountries_OnSelectionChanged();
        }
        QVERIFY(!view->SaveHomeLocation());
        // Each of the three labels is checked either way: the ones named in the row must show and
        // the rest must stay hidden. All problems are reported at once, not just the first.
        for (const QString e : {"TbCityNameErrorMsg", "TbCountryErrorMsg", "TbTimeZoneErrorMsg"})
            QCOMPARE(get(view, e, "visible").toBool(), shown.contains(e));
        QCOMPARE(storedPrefs(), before);
    }

    // A stored country code that is not in the list leaves both lists unselected.
    void unknownStoredCountryLeavesListsUnselected()
    {
        World w(kNow);
        // QQ lies in the range that ISO 3166 leaves to private use, so it is no country's code.
        // The zone is a real one, but without a country there is no list to find it in.
        usePrefs(withHome("NOWHERE", "QQ", "Etc/UTC"));
        AppSettings* view = open(w);
        QVERIFY(view);
        // The city is shown as stored; only the two lists depend on a known country.
        QCOMPARE(get(view, "TxtHomeCity", "text").toString(), QStringLiteral("NOWHERE"));
        QCOMPARE(get(view, "CmbCountries", "currentIndex").toInt(), -1);
        QCOMPARE(get(view, "CmbTimeZones", "currentIndex").toInt(), -1);
    }

    // A sleep station that no longer exists (or is no number) selects the first station; saving stores it.
    void missingSleepStationSelectsFirst_data()
    {
        QTest::addColumn<QString>("stationId");
        QTest::newRow("deleted custom station") << "5123";
        QTest::newRow("not a number") << "abc";
        QTest::newRow("empty") << "";
    }
    void missingSleepStationSelectsFirst()
    {
        QFETCH(QString, stationId);
        World w(kNow);
        Preferences p = AlarmOps::PreferenceOps::CreateDefaultPreferences();
        p.SleepTo = AlarmOps::Models::SleepTo::Radio;
        p.SleepRadioStationId = stationId;
        usePrefs(p);
        // An empty list would have no first row to fall back to, and first() further down needs
        // one.
        QVERIFY(!AppSettings::RadioStations().isEmpty());
        AppSettings* view = open(w);
        QVERIFY(view);
        QVERIFY(get(view, "RbRadio", "checked").toBool());
        QCOMPARE(get(view, "CmbSleepRadioStation", "currentIndex").toInt(), 0);
        QVERIFY(TestSupport::Await(view->Save()));
        // Saving replaces the unusable id by the id of the row shown, so the next load finds it.
        QCOMPARE(G::Prefs->SleepRadioStationId, QString::number(AppSettings::RadioStations().first().StationId));
    }

    // Station and playlist names in the sleep lists are shown as plain text (never as markup).
    void sleepListsShowPlainText_data()
    {
        QTest::addColumn<bool>("radio");
        QTest::newRow("stations") << true;
        QTest::newRow("playlists") << false;
    }
    void sleepListsShowPlainText()
    {
        QFETCH(bool, radio);
        World w(kNow);
        Preferences p = AlarmOps::PreferenceOps::CreateDefaultPreferences();
        p.SleepTo = radio ? AlarmOps::Models::SleepTo::Radio : AlarmOps::Models::SleepTo::Music;
        usePrefs(p);
        // Without a playlist the list would have no entries, and the wait for texts below would
        // run out.
        if (!radio) QVERIFY(TestSupport::Await(AlarmOps::MusicOps::CreatePlaylist(QStringLiteral("Calm"))));
        AppSettings* view = open(w);
        QVERIFY(view);
        auto* box = qobject_cast<QQuickItem*>(find(view, radio ? QStringLiteral("CmbSleepRadioStation") : QStringLiteral("CmbSleepMusicPlaylist")));
        QVERIFY(box);
        // The entries live in the box's popup, which has to be open before its rows can be looked
        // at.
        QObject* popup = box->property("popup").value<QObject*>();
        QVERIFY(popup);
        QMetaObject::invokeMethod(popup, "open");
        QVERIFY(QTest::qWaitFor([popup] { return popup->property("opened").toBool(); }, 5000));
        auto* list = qobject_cast<QQuickItem*>(popup->property("contentItem").value<QObject*>());
        QVERIFY(list);
        QList<QQuickItem*> texts;
        // A std::function, because the lambda calls itself to walk down the item tree.
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            // Matches the C++ class behind QML's Text, so types derived from it count too; empty
            // texts are skipped as they show nothing.
            if (item->inherits("QQuickText") && !item->property("text").toString().isEmpty()) texts << item;
            for (QQuickItem* child : item->childItems()) walk(child);
        };
        // Polled because the rows may be created after the popup has opened. The list is cleared
        // on every try, so no item is collected twice and none from an earlier try is kept.
        QVERIFY(QTest::qWaitFor([&] { texts.clear(); walk(list); return !texts.isEmpty(); }, 5000));
        // QML's Text defaults to AutoText, which renders a name that looks like markup as markup;
        // each text therefore has to set its format to plain.
        for (QQuickItem* t : texts)
            QVERIFY2(t->property("textFormat").toInt() == 0 /* Text.PlainText */, qPrintable(t->property("text").toString()));
    }

    // The playlist list: the stored name when it exists (any case), else the first one.
    void sleepPlaylistSelection_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("selected");
        QTest::newRow("stored playlist") << "Night" << "Night";
        // Matched without regard to case, and the save then stores the playlist's own spelling,
        // Night.
        QTest::newRow("stored in another case") << "night" << "Night";
        QTest::newRow("missing playlist") << "Gone" << "Calm";
    }
    void sleepPlaylistSelection()
    {
        QFETCH(QString, stored);
        QFETCH(QString, selected);
        World w(kNow);
        QVERIFY(TestSupport::Await(AlarmOps::MusicOps::CreatePlaylist(QStringLiteral("Calm"))));
        QVERIFY(TestSupport::Await(AlarmOps::MusicOps::CreatePlaylist(QStringLiteral("Night"))));
        Preferences p = AlarmOps::PreferenceOps::CreateDefaultPreferences();
        p.SleepPlaylist = stored;
        usePrefs(p);
        AppSettings* view = open(w);
        QVERIFY(view);
        QVERIFY(get(view, "CmbSleepMusicPlaylist", "visible").toBool());
        QCOMPARE(get(view, "CmbSleepMusicPlaylist", "currentText").toString(), selected);
        // Switching to radio and back refills the lists.
        set(view, "RbRadio", "checked", true);
        // set() only writes the property, so the handler that swaps the two lists is called by
        // hand.
        view->RbSleepToRadio_OnChecked();
        QVERIFY(!get(view, "CmbSleepMusicPlaylist", "visible").toBool());
        QVERIFY(get(view, "CmbSleepRadioStation", "visible").toBool());
        set(view, "RbMusic", "checked", true);
        // Awaited, because the playlists are listed asynchronously and the save below should find
        // the list filled and a row selected.
        TestSupport::Await(view->FillSleepMusicList());
        QVERIFY(TestSupport::Await(view->Save()));
        QCOMPARE(G::Prefs->SleepPlaylist, selected);
    }

    void customFeedCheck_data()
    {
        QTest::addColumn<QString>("address");   // "{server}" is the loopback server's address
        QTest::addColumn<bool>("success");
        // How many requests reach the server. An address refused before any connection counts 0,
        // and so does the closed port, where the server is not the one addressed.
        QTest::addColumn<int>("requests");
        // The blanks around the address are ignored by the check but left in the box, as the
        // comparison at the end shows.
        QTest::newRow("valid feed") << " {server}/feed.xml " << true << 1;
        QTest::newRow("not a feed") << "{server}/page.html" << false << 1;
        QTest::newRow("empty feed") << "{server}/empty.xml" << false << 1;
        QTest::newRow("unreachable") << "http://127.0.0.1:{closed}/feed.xml" << false << 0;
        QTest::newRow("not an absolute http address") << "feeds.example.test/rss" << false << 0;
        QTest::newRow("another scheme") << "file:///etc/passwd" << false << 0;
    }
    void customFeedCheck()
    {
        QFETCH(QString, address);
        QFETCH(bool, success);
        QFETCH(int, requests);
        World w(kNow);
        TestSupport::FakeHttpServer server;
        server.RouteFixture("/feed.xml", QStringLiteral("feeds/custom-rss2.xml"), "application/rss+xml");
        server.Route("/page.html", 200, "<!DOCTYPE html><html><body><p>Hello</p></body></html>", "text/html");
        // Well-formed RSS with a channel but no items, which counts as a failure just as a page
        // that is no feed does.
        server.Route("/empty.xml", 200, "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>x</title></channel></rss>",
                     "application/rss+xml");
        quint16 closedPort = 0;
        {
            // The system picks a free port, and the probe gives it up at the end of the block,
            // which leaves a number with no listener behind it.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            closedPort = probe.serverPort();
        }
        address.replace("{server}", QStringLiteral("http://127.0.0.1:%1").arg(server.Port()));
        address.replace("{closed}", QString::number(closedPort));

        Preferences p = AlarmOps::PreferenceOps::CreateDefaultPreferences();
        p.FeedType = FeedType::CustomRSS;
        usePrefs(p);
        const Platform::CompositeValue before = storedPrefs();
        AppSettings* view = open(w);
        QVERIFY(view);
        set(view, "TxtCustomFeedUrl", "text", address);
        // Set up before the click: an address that is refused without a request can finish within
        // the handler.
        QSignalSpy finished(view, &AppSettings::ValidationFinished);
        view->BtnValidateCustomFeedUrl_Click();
        // Only the rows that reach the server are sure to be still under way when the handler
        // returns, as their reply needs the event loop. Meanwhile the ring runs and the button is
        // disabled, so the user cannot start a second check with it.
        if (requests) {
            QVERIFY(view->IsValidating());
            QVERIFY(get(view, "ValidationProgressRing", "running").toBool());
            QVERIFY(!get(view, "BtnValidateCustomFeedUrl", "enabled").toBool());
        }
        // wait() sees only signals that come after it is called, so an emission that has already
        // happened is looked for first.
        QVERIFY(finished.count() == 1 || finished.wait(20000));
        QVERIFY(!get(view, "ValidationProgressRing", "running").toBool());
        QVERIFY(get(view, "BtnValidateCustomFeedUrl", "enabled").toBool());
        QVERIFY(get(view, "TbValidationMsg", "visible").toBool());
        QCOMPARE(get(view, "TbValidationMsg", "text").toString(),
                 res(success ? "LblFeedValidationSuccessMsg" : "LblFeedValidationErrorMsg"));
        // The outcome is told by colour as well: white for a valid feed, dark orange for a
        // failure.
        QCOMPARE(get(view, "TbValidationMsg", "color").value<QColor>(),
                 Helpers::ColorUtil::GetColorFromName(success ? "White" : "DarkOrange"));
        QCOMPARE(int(server.Requests().size()), requests);
        QCOMPARE(get(view, "TxtCustomFeedUrl", "text").toString(), address);   // the address stays
        QCOMPARE(storedPrefs(), before);                                        // the check stores nothing
    }

    void blankFeedAddressIsNotChecked()
    {
        World w(kNow);
        AppSettings* view = open(w);
        QVERIFY(view);
        set(view, "TxtCustomFeedUrl", "text", "   ");
        QSignalSpy finished(view, &AppSettings::ValidationFinished);
        // Blanks alone count as no address: the handler returns without a message and without
        // ValidationFinished, so there is nothing to wait for here.
        view->BtnValidateCustomFeedUrl_Click();
        QCOMPARE(finished.count(), 0);
        QVERIFY(!get(view, "TbValidationMsg", "visible").toBool());
    }

    // The login command says which action it offers; with the web view switched off it is disabled.
    void loginCommandOffState()
    {
        // Set before the view is made, so it is in place whenever the view looks for it, and
        // removed at the end because the environment is shared by the whole process.
        qputenv("VELMORA_NO_WEB_LOGIN", "1");
        World w(kNow);
        usePrefs(AlarmOps::PreferenceOps::CreateDefaultPreferences());
        AppSettings* view = open(w);
        QVERIFY(view);
        QCOMPARE(get(view, "BtnFacebook", "text").toString(), AppSettings::LoginText);
        QVERIFY(!get(view, "BtnFacebook", "enabled").toBool());
        // The notice names the variable, which tells the user what switched the login off.
        QVERIFY(get(view, "TbLoginUnavailable", "text").toString().contains("VELMORA_NO_WEB_LOGIN"));
        qunsetenv("VELMORA_NO_WEB_LOGIN");
    }
};

QTEST_MAIN(TestSettingsView)
#include "tst_SettingsView.moc"
