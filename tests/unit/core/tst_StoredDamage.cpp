// Damaged stored values hide only the record or setting they belong to: beside a damaged alarm
// record the agent's renewal and the app's lists, minute check and look-up by id still find both
// good alarms, and the real main page rings them; a damaged preferences record reads as the
// defaults and is kept until the next save. Every number the preferences can hold reads back.
#include "AlarmCore/Toasts.h"
#include "AlarmOps/AlarmClockOps.h"
#include "AlarmOps/G.h"
#include "AlarmOps/Models/Preferences.h"
#include "AlarmOps/PreferenceOps.h"
#include "BgndNotifications/AlarmBackgroundTask.h"
#include "BgndNotifications/Ops.h"
#include "Platform/Clock.h"
#include "Platform/Errors.h"
#include "Platform/LocalSettings.h"
#include "Platform/ToastNotifier.h"
#include "Velmora/App.h"
#include "Velmora/Views/AlarmPopup.h"
#include "Velmora/Views/MainPage.h"
#include "MainPageHost.h"
#include "StoredValues.h"
#include "TestSupport.h"

#include <QGuiApplication>
#include <QtTest>
#include <cmath>
#include <ctime>

using AlarmOps::AlarmClockOps;
using AlarmOps::PreferenceOps;
using AlarmOps::Models::Preferences;
using TestSupport::DamagedValue;
using namespace Platform;

Q_DECLARE_METATYPE(TestSupport::DamagedValue)

namespace {
const QDate kDay(2026, 3, 7);

QStringList scheduled()
{
    QStringList out;
    for (const auto& t : ToastNotificationManager::CreateToastNotifier().GetScheduledToastNotifications())
        out << t.Id() + "@" + t.DeliveryTime().toString("HH:mm");
    out.sort();
    return out;
}

QStringList ids(const QList<AlarmOps::Models::Alarm>& alarms)
{
    QStringList out;
    for (const auto& a : alarms) out << a.AlarmId;
    return out;
}

QStringList messages;
void capture(QtMsgType, const QMessageLogContext& ctx, const QString& msg)
{
    if (QByteArray(ctx.category) == "velmora.alarm" || QByteArray(ctx.category) == "velmora.store") messages << msg;
}

struct CaptureLog {
    QtMessageHandler old;
    CaptureLog() { messages.clear(); old = qInstallMessageHandler(capture); }
    ~CaptureLog() { qInstallMessageHandler(old); }
};

// Good alarms "1" at 06:30 and "3" at 06:31; the damaged value under `key`.
void storeBesideTwoGood(const QString& key, const DamagedValue& d)
{
    LocalSettings::Current().Insert("RK1", PropertyValue::FromComposite(TestSupport::AlarmRecord("1", "03/07/2026 06:30:00")));
    LocalSettings::Current().Insert("RK3", PropertyValue::FromComposite(TestSupport::AlarmRecord("3", "03/07/2026 06:31:00")));
    TestSupport::StoreRaw(key, d.Type, d.Text);
}

void damagedAlarmTable()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<DamagedValue>("damage");
    const auto table = TestSupport::DamagedComposites(TestSupport::AlarmRecord("2", "03/07/2026 06:40:00"),
                                                      TestSupport::AlarmRecordTargets());
    for (const DamagedValue& d : table) QTest::newRow(qPrintable("RK2 " + d.Name)) << "RK2" << d;
    for (const DamagedValue& d : table) QTest::newRow(qPrintable("SZ1 " + d.Name)) << "SZ1" << d;
}

// Which numbers the preferences write and read back; -0 and NaN compared by their bits' meaning.
bool same(double a, double b)
{
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

const TestSupport::DamageTargets kPrefTargets{"RSSFeedCategoryId", "ShowWeather", "BackgroundOpacity", "Theme", "FeedType"};
} // namespace

class TestStoredDamage : public QObject {
    Q_OBJECT
private slots:
    void init() { G::Prefs = std::make_shared<Preferences>(); }

    void damagedRecordHidesItselfOnly_data() { damagedAlarmTable(); }
    void damagedRecordHidesItselfOnly()
    {
        QFETCH(QString, key);
        QFETCH(DamagedValue, damage);
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(kDay, QTime(5, 0)));
        storeBesideTwoGood(key, damage);
        CaptureLog log;

        // The agent: its renewal (twice, as every hour) plans both good alarms.
        BackgroundTaskInstance instance("t");
        BgndNotifications::AlarmBackgroundTask().Run(instance);
        BgndNotifications::AlarmBackgroundTask().Run(instance);
        QCOMPARE(scheduled(), (QStringList{"1@06:30", "3@06:31"}));
        QCOMPARE(BgndNotifications::Ops::GetActiveRegularAlarms().size(), 2);
        QCOMPARE(AlarmCore::PlanStoredToasts(clock->Now().toMSecsSinceEpoch(), false).size(), 2);

        // The app: lists, look-up by id and the minute check.
        QCOMPARE(ids(AlarmClockOps::GetAllAlarms()), (QStringList{"1", "3"}));
        QCOMPARE(ids(AlarmClockOps::GetAllRegularAlarms()), (QStringList{"1", "3"}));
        QVERIFY(AlarmClockOps::GetSnoozedAlarms().isEmpty());
        QVERIFY(AlarmClockOps::GetAlarmById("1"));
        QVERIFY(AlarmClockOps::GetAlarmById("3"));
        if (key == "RK2") QVERIFY(!AlarmClockOps::GetAlarmById("2"));
        for (const QString& minute : {"06:30", "06:31"}) {
            clock->SetNow(QDateTime(kDay, QTime::fromString(minute, "HH:mm")));
            const auto due = AlarmClockOps::GetAlarmsThisMinute();
            QCOMPARE(due.size(), 1);
            QCOMPARE(due.first().TimeOfDay.time().toString("HH:mm"), QString(minute));
            AlarmClockOps::DeleteStaleSnoozedAlarms();
            const auto next = AlarmClockOps::GetNextAlarmForDisplay(true);
            QVERIFY(next);
            QCOMPARE(next->TimeOfDay.time().toString("HH:mm"), QString(minute));
        }
        // A stale damaged copy is left alone (it reads as nothing); the damaged row is still there.
        QVERIFY(TestSupport::ReadRaw(key));
        QCOMPARE(messages.filter(key).size(), 1);
    }

    // The real main page's start and minute check beside the damaged record: both good alarms ring.
    void mainPageRingsBothGoodAlarms_data() { damagedAlarmTable(); }
    void mainPageRingsBothGoodAlarms()
    {
        QFETCH(QString, key);
        QFETCH(DamagedValue, damage);
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(kDay, QTime(6, 29, 50)));
        TestSupport::ResetMainPageState([](Preferences& p) { p.Use12HourFormat = false; });
        storeBesideTwoGood(key, damage);
        CaptureLog log;
        TestSupport::MainPageHost p;
        QVERIFY(p.page);
        QStringList rang;
        while (clock->Now() < QDateTime(kDay, QTime(6, 31, 5))) {
            clock->Advance(1000);
            QCoreApplication::processEvents();
            if (AlarmPopup* popup = p.popup()) {
                rang << popup->CurrentAlarm().AlarmId + "@" + clock->Now().toString("HH:mm");
                QMetaObject::invokeMethod(popup->findChild<QObject*>("DismissButton"), "clicked");
                QCoreApplication::processEvents();
            }
        }
        QCOMPARE(rang, (QStringList{"1@06:30", "3@06:31"}));
        QCOMPARE(messages.filter(key).size(), 1);
    }

    // A damaged preferences record: the defaults are used, the record stays until the next save and
    // its text is kept beside it after that save; alarms are still planned.
    void damagedPreferencesReadAsDefaults_data()
    {
        QTest::addColumn<DamagedValue>("damage");
        const auto good = PreferenceOps::MapPreferencesToCompositeValue(PreferenceOps::CreateDefaultPreferences());
        for (const DamagedValue& d : TestSupport::DamagedComposites(good, kPrefTargets)) QTest::newRow(qPrintable(d.Name)) << d;
    }
    void damagedPreferencesReadAsDefaults()
    {
        QFETCH(DamagedValue, damage);
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(kDay, QTime(5, 0)));
        storeBesideTwoGood("RK2", TestSupport::DamagedComposites(TestSupport::AlarmRecord("2", "03/07/2026 06:40:00"),
                                                                 TestSupport::AlarmRecordTargets())
                                      .first());
        TestSupport::StoreRaw("LocalPrefs", damage.Type, damage.Text);
        CaptureLog log;

        App::LoadPreferences();
        QVERIFY(G::Prefs);
        QCOMPARE(*G::Prefs, PreferenceOps::CreateDefaultPreferences());
        // Not overwritten by the start; the damaged text is kept beside it.
        QVERIFY(TestSupport::ReadRaw("LocalPrefs") == std::make_optional(std::make_pair(damage.Type, damage.Text)));
        const auto copy = LocalSettings::Current().Lookup("LocalPrefs.damaged");
        QVERIFY(copy);
        QCOMPARE(copy->GetString(), damage.Text);
        App::LoadPreferences();   // a later load (a view's) reads the same
        QCOMPARE(*G::Prefs, PreferenceOps::CreateDefaultPreferences());
        QVERIFY(TestSupport::ReadRaw("LocalPrefs") == std::make_optional(std::make_pair(damage.Type, damage.Text)));

        // The agent still plans the good alarms.
        BackgroundTaskInstance instance("t");
        BgndNotifications::AlarmBackgroundTask().Run(instance);
        QCOMPARE(scheduled(), (QStringList{"1@06:30", "3@06:31"}));

        // The user's save replaces the record; the damaged text outlives it.
        G::Prefs->Theme = "Cities";
        PreferenceOps::SavePreferences(*G::Prefs);
        QCOMPARE(PreferenceOps::GetPreferences().Theme, QString("Cities"));
        QCOMPARE(LocalSettings::Current().Lookup("LocalPrefs.damaged")->GetString(), damage.Text);
    }

    // Every number a preference holds is written and read back as it was, through the stored form.
    void numbersReadBack_data()
    {
        QTest::addColumn<double>("value");
        QTest::newRow("0") << 0.0;
        QTest::newRow("-0") << -0.0;
        QTest::newRow("1e308") << 1e308;
        QTest::newRow("-1e308") << -1e308;
        QTest::newRow("5e-324") << 5e-324;
        QTest::newRow("inf") << std::numeric_limits<double>::infinity();
        QTest::newRow("-inf") << -std::numeric_limits<double>::infinity();
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN();
    }
    void numbersReadBack()
    {
        QFETCH(double, value);
        TestSupport::TempDataDir dir;
        Preferences p = PreferenceOps::CreateDefaultPreferences();
        p.BackgroundOpacity = p.ForegroundOpacity = value;
        p.ClockBrightness = p.ClockSize = p.SleepClockBrightness = p.SleepClockSize = value;
        PreferenceOps::SavePreferences(p);
        LocalSettings::CloseForTesting();   // read from the database, as at the next start
        const Preferences back = PreferenceOps::GetPreferences();
        for (const double d : {back.BackgroundOpacity, back.ForegroundOpacity, back.ClockBrightness, back.ClockSize,
                               back.SleepClockBrightness, back.SleepClockSize})
            QVERIFY2(same(d, value), qPrintable(QString::number(d)));
        // And saved again from what was read, it still reads back.
        PreferenceOps::SavePreferences(back);
        QVERIFY(same(PreferenceOps::GetPreferences().ClockSize, value));
    }

    // A preference stored as the text "inf" reads, is written back, and reads again at the next start.
    void infiniteTextSurvivesTwoStarts()
    {
        TestSupport::TempDataDir dir;
        auto c = PreferenceOps::MapPreferencesToCompositeValue(PreferenceOps::CreateDefaultPreferences());
        c.Insert("ClockBrightness", PropertyValue::FromString("inf"));
        LocalSettings::Current().Insert("LocalPrefs", PropertyValue::FromComposite(c));
        for (int start = 0; start < 2; ++start) {
            App::LoadPreferences();
            QVERIFY(std::isinf(G::Prefs->ClockBrightness));
            G::Prefs->Theme = "Cities";
            PreferenceOps::SavePreferences(*G::Prefs);
            QCOMPARE(PreferenceOps::GetPreferences().Theme, QString("Cities"));
        }
        QVERIFY(!LocalSettings::Current().HasKey("LocalPrefs.damaged"));
    }
};

int main(int argc, char** argv)
{
    qputenv("TZ", "Europe/Berlin");
    tzset();
    QGuiApplication app(argc, argv);
    TestStoredDamage t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_StoredDamage.moc"
