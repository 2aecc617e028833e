/*
 * Checks process-wide values and constants, change notification on bindable objects, and the way
 * preferences travel between a view model and the settings store. Preferences are kept as one
 * composite value under a single key; when that is absent or unreadable, the view model hands out
 * defaults. Each test that touches the store creates its TempDataDir first and expects to begin
 * with an empty store. QtTest runs the slots in the order of their declaration, and the check of
 * the untouched G values relies on being first.
 */
#include "AlarmOps/BaseViewModel.h"
#include "AlarmOps/G.h"
#include "AlarmOps/Models/C.h"
#include "AlarmOps/PreferenceOps.h"
#include "Helpers/BindableBase.h"
#include "Platform/LocalSettings.h"
#include "TestSupport.h"

#include <QSignalSpy>
#include <QtTest>

using namespace AlarmOps;
using namespace AlarmOps::Models;
using Platform::LocalSettings;
using Platform::PropertyValue;

namespace {
// Gives SetProperty a string, a shared pointer and an integer to work on. Each setter passes on
// its result, true when the value changed, and the public fields let a test look at what was
// stored.
class Bindable : public Helpers::BindableBase {
public:
    QString name;
    std::shared_ptr<int> ref;
    int count = 0;
    bool SetName(const QString& v) { return SetProperty(name, v, QStringLiteral("Name")); }
    bool SetRef(const std::shared_ptr<int>& v) { return SetProperty(ref, v, QStringLiteral("Ref")); }
    bool SetCount(int v) { return SetProperty(count, v, QStringLiteral("Count")); }
};

// Adds nothing to BaseViewModel, so the tests of Prefs() and SetPrefs() see the behaviour of the
// base class itself.
class ViewModel : public BaseViewModel {
public:
    ViewModel() = default;
};
} // namespace

class TestSharedState : public QObject {
    Q_OBJECT
private slots:
    void sharedStateStartsEmpty()
    {
        QVERIFY(!G::Prefs);
        QVERIFY(!G::NextAlarm);
        QVERIFY(!G::CurrentHomeWeather);
        // isNull() is stricter than isEmpty(): an empty string that had been assigned would fail
        // here.
        QVERIFY(G::HomeCountryCode.isNull());
        QVERIFY(!G::IsInSleepMode);
    }

    void buttonTexts()
    {
        QCOMPARE(G::Yes(), QStringLiteral("Yes"));
        QCOMPARE(G::No(), QStringLiteral("No"));
        QCOMPARE(G::Ok(), QStringLiteral("OK"));
        QCOMPARE(G::Cancel(), QStringLiteral("Cancel"));
        // Comparing addresses shows that both calls give the very same loader and not an equal
        // copy.
        QCOMPARE(&G::ResLoader(), &Platform::ResourceLoader::GetForCurrentView());
    }

    void constants()
    {
        QCOMPARE(C::LocalPreferencesStorageKey, QStringLiteral("LocalPrefs"));
        QCOMPARE(C::FullDateFormat, QString::fromUtf8("{dayofweek.full}, \u200E{month.full} {day.integer}, \u200E{year.full}"));
        // U+200E is an invisible left-to-right mark. The count of two and the two checks below
        // together fix where the marks stand: one before the month and one before the year.
        QCOMPARE(C::OneTimeAlarmDateDisplayFormat.count(QChar(0x200E)), 2);
        QVERIFY(C::OneTimeAlarmDateDisplayFormat.contains(QString(QChar(0x200E)) + "{month.abbreviated}"));
        QVERIFY(C::OneTimeAlarmDateDisplayFormat.contains(QString(QChar(0x200E)) + "{year.full}"));
        QCOMPARE(C::PlayIcon, QString(QChar(0xE102)));
        QCOMPARE(C::PauseIcon, QString(QChar(0xE103)));
        QCOMPARE(C::LightSensorDifferenceThreshold, 5.0f);
        QCOMPARE(int(C::WProvider), 0);
        QCOMPARE(C::AlarmMuteOnDetectingLightKey, QStringLiteral("AlarmMuteOnLight"));
        QCOMPARE(C::CitNameKey, QStringLiteral("CityName"));
        QCOMPARE(C::BuiltInAlarmsMusicFolder, QStringLiteral("Assets\\AlarmMusic\\"));
    }

    void setPropertyNotifiesOnlyOnChange()
    {
        Bindable b;
        QSignalSpy spy(&b, &Helpers::BindableBase::PropertyChanged);
        QVERIFY(!b.SetName(QString()));   // two nulls are equal
        QVERIFY(b.SetName("a"));
        QVERIFY(!b.SetName("a"));
        QVERIFY(b.SetCount(3));
        QVERIFY(!b.SetCount(3));
        const auto p = std::make_shared<int>(1);
        QVERIFY(b.SetRef(p));
        QVERIFY(!b.SetRef(p));
        QVERIFY(b.SetRef(nullptr));
        // Four setters returned true: name, count, the pointer and its reset to null. The refused
        // calls must not have added a signal.
        QCOMPARE(spy.size(), 4);
        QCOMPARE(spy[0][0].toString(), QStringLiteral("Name"));
        QCOMPARE(spy[1][0].toString(), QStringLiteral("Count"));
        QCOMPARE(b.name, QStringLiteral("a"));
        // Raising the signal directly compares nothing, so it goes out even for a name that
        // belongs to no field.
        b.OnPropertyChanged("Other");
        QCOMPARE(spy.last()[0].toString(), QStringLiteral("Other"));
    }

    void viewModelPrefsFromEmptyStoreAreDefaultsNotStored()
    {
        TestSupport::TempDataDir dir;
        ViewModel vm;
        QCOMPARE(*vm.Prefs(), PreferenceOps::CreateDefaultPreferences());
        // Reading must not write: had the defaults been stored by Prefs(), the size would be 1.
        QCOMPARE(LocalSettings::Current().Size(), 0);
    }

    // An unreadable record reads as the defaults; it stays stored (a copy beside it) until a save.
    void viewModelPrefsDefaultsWhenUnreadable()
    {
        TestSupport::TempDataDir dir;
        Preferences p = PreferenceOps::CreateDefaultPreferences();
        p.Theme = "Cities";
        auto c = PreferenceOps::MapPreferencesToCompositeValue(p);
        // One missing key is enough to make the whole record count as unreadable.
        c.Remove("Theme");
        LocalSettings::Current().Insert(C::LocalPreferencesStorageKey, PropertyValue::FromComposite(c));
        // The raw text is taken before the view model reads, because the copy under
        // LocalPrefs.damaged must hold exactly this text.
        const QString stored = LocalSettings::Current().LookupStored(C::LocalPreferencesStorageKey)->Text;
        ViewModel vm;
        QCOMPARE(*vm.Prefs(), PreferenceOps::CreateDefaultPreferences());
        QCOMPARE(LocalSettings::Current().At(C::LocalPreferencesStorageKey).GetComposite(), c);
        QCOMPARE(LocalSettings::Current().At("LocalPrefs.damaged").GetString(), stored);
        // Saving replaces the unreadable record with a complete one, but the copy beside it must
        // survive.
        vm.SetPrefs(PreferenceOps::CreateDefaultPreferences());
        QVERIFY(LocalSettings::Current().At(C::LocalPreferencesStorageKey).GetComposite().HasKey("Theme"));
        QCOMPARE(LocalSettings::Current().At("LocalPrefs.damaged").GetString(), stored);
    }

    void viewModelPrefsWrite()
    {
        TestSupport::TempDataDir dir;
        ViewModel vm;
        // A null pointer is ignored: it neither stores defaults nor creates an empty record.
        vm.SetPrefs(std::shared_ptr<Preferences>());
        QCOMPARE(LocalSettings::Current().Size(), 0);
        auto p = std::make_shared<Preferences>(PreferenceOps::CreateDefaultPreferences());
        p->Theme = "Cities";
        vm.SetPrefs(p);
        QCOMPARE(vm.Prefs()->Theme, QStringLiteral("Cities"));
        // This compares pointers, not contents. Both temporaries live until the end of the
        // expression, so two separate objects cannot share an address by reuse.
        QVERIFY(vm.Prefs() != vm.Prefs());   // read afresh each time
    }
};

QTEST_GUILESS_MAIN(TestSharedState)
#include "tst_SharedState.moc"
