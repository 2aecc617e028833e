// An occurrence rung in the window stays ringing there in the ledger until its ringing ends
// (snooze, dismiss, replacement); what a process that went away left ringing is taken over by
// the agent once, as a delivered toast.
#include "AlarmCore/Toasts.h"
#include "AlarmOps/AlarmClockOps.h"
#include "AlarmOps/G.h"
#include "AlarmOps/Models/Preferences.h"
#include "Platform/AgentClient.h"
#include "Platform/Clock.h"
#include "Platform/LightSensor.h"
#include "Platform/LocalSettings.h"
#include "Platform/OccurrenceLedger.h"
#include "Platform/ToastNotifier.h"
#include "MainPageHost.h"
#include "PrivateSessionBus.h"
#include "TestSupport.h"
#include "Velmora/Views/AlarmPopup.h"
#include "Velmora/Views/MainPage.h"

#include <QtTest>

using AlarmOps::AlarmClockOps;
using AlarmOps::Models::Alarm;
using namespace AlarmOps::Models::Enums;
using Platform::Occurrence;
using Platform::OccurrenceLedger;

namespace {
const QDate kMonday(2026, 5, 4);

Alarm makeAlarm(const QString& title, QTime t) { return TestSupport::StoreDailyAlarm(title, QDateTime(kMonday, t)); }

Occurrence occurrenceOf(const Alarm& a, QTime t) { return Occurrence{"RK" + a.AlarmId, kMonday, t}; }

qint64 at(QTime t) { return QDateTime(kMonday, t).toMSecsSinceEpoch(); }

QStringList ringingTitles()
{
    QStringList out;
    for (const auto& r : OccurrenceLedger::RingingNow()) {
        const auto a = AlarmClockOps::GetAlarmById(r.Occurrence.Key.mid(2));
        out << (a ? a->Title : r.Occurrence.Key) + "@" + r.RingingIn;
    }
    return out;
}

void runFor(Platform::ManualClock& clock, int seconds)
{
    for (int i = 0; i < seconds; ++i) {
        clock.Advance(1000);
        QCoreApplication::processEvents();
    }
}
} // namespace

class TestRingingLedger : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::PrivateSessionBus> m_bus;

private slots:
    void initTestCase() { m_bus = std::make_unique<TestSupport::PrivateSessionBus>(); }
    void init()
    {
        TestSupport::ResetMainPageState();
        Platform::LightSensor::SetBackendFactoryForTesting([] { return nullptr; });
    }
    void cleanup() { Platform::LightSensor::SetBackendFactoryForTesting(nullptr); }

    void ringingIsHeldUntilItEnds()
    {
        TestSupport::TempDataDir dir;
        const Occurrence o{"RK1", kMonday, QTime(7, 30)};
        QVERIFY(OccurrenceLedger::TryMarkRung(o, at(QTime(7, 30)), "app", ":1.7"));
        QCOMPARE(OccurrenceLedger::RingingNow().size(), 1);
        QCOMPARE(OccurrenceLedger::RingingNow().first().RingingIn, QString(":1.7"));
        QVERIFY(!OccurrenceLedger::EndRinging(o, ":1.8"));
        QVERIFY(OccurrenceLedger::EndRinging(o, ":1.7"));
        QVERIFY(!OccurrenceLedger::EndRinging(o, ":1.7"));
        QVERIFY(OccurrenceLedger::RingingNow().isEmpty());
        QVERIFY(OccurrenceLedger::WasRung(o));
        // An ended ringing is never taken over.
        QVERIFY(AlarmCore::TakeOverRinging(":1.7", at(QTime(7, 31)), false).isEmpty());
        QVERIFY(Platform::ToastDeliveryStore::Active().isEmpty());
    }

    void takenOverOnceAsADeliveredToast()
    {
        TestSupport::TempDataDir dir;
        const Alarm a = makeAlarm("Left ringing", QTime(7, 30));
        const Alarm b = makeAlarm("Other process", QTime(7, 30));
        const Occurrence o = occurrenceOf(a, QTime(7, 30));
        QVERIFY(OccurrenceLedger::TryMarkRung(o, at(QTime(7, 30)), "app", ":1.7"));
        QVERIFY(OccurrenceLedger::TryMarkRung(occurrenceOf(b, QTime(7, 30)), at(QTime(7, 30)), "app", ":1.9"));

        const auto taken = AlarmCore::TakeOverRinging(":1.7", at(QTime(7, 45)), false);
        QCOMPARE(taken.size(), 1);
        QCOMPARE(taken.first().Id, a.AlarmId);
        QVERIFY(taken.first().Xml.contains("Left ringing"));
        const auto active = Platform::ToastDeliveryStore::Active();
        QCOMPARE(active.size(), 1);
        QCOMPARE(active.first().RowId, taken.first().RowId);
        // Once: a second look finds nothing; the other process's ringing stays its own.
        QVERIFY(AlarmCore::TakeOverRinging(":1.7", at(QTime(7, 46)), false).isEmpty());
        QCOMPARE(ringingTitles(), QStringList{"Other process@:1.9"});
        QVERIFY(!OccurrenceLedger::TryMarkRung(o, at(QTime(7, 46)), "agent"));
    }

    // A process found gone at the first look (the agent was not running when it went): only a
    // ringing that began within the late limit is taken over; the older one only ends.
    void firstLookTakesOverWithinTheLateLimit()
    {
        TestSupport::TempDataDir dir;
        const Alarm early = makeAlarm("Began long ago", QTime(7, 0));
        const Alarm late = makeAlarm("Began just now", QTime(7, 25));
        QVERIFY(OccurrenceLedger::TryMarkRung(occurrenceOf(early, QTime(7, 0)), at(QTime(7, 0)), "app", ":1.7"));
        QVERIFY(OccurrenceLedger::TryMarkRung(occurrenceOf(late, QTime(7, 25)), at(QTime(7, 25)), "app", ":1.7"));
        const auto taken = AlarmCore::TakeOverRinging(":1.7", at(QTime(7, 30)), true);
        QCOMPARE(taken.size(), 1);
        QCOMPARE(taken.first().Id, late.AlarmId);
        QVERIFY(OccurrenceLedger::RingingNow().isEmpty());
    }

    // The window's side: the screen's occurrence rings in this process until snooze, dismiss or
    // the next minute's screen ends it; hiding the window leaves it ringing.
    void theWindowHoldsItsRingingUntilItEnds()
    {
        if (!m_bus->IsRunning()) QSKIP("no dbus-daemon");
        const QString me = Platform::AgentClient::ProcessBusName();
        QVERIFY(!me.isEmpty());
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(kMonday, QTime(7, 29, 58)));
        const Alarm first = makeAlarm("First", QTime(7, 30));
        const Alarm second = makeAlarm("Second", QTime(7, 31));
        makeAlarm("Third", QTime(7, 32));
        TestSupport::MainPageHost p;
        QVERIFY(p.page);
        runFor(*clock, 3);
        QVERIFY(p.popup());
        QCOMPARE(ringingTitles(), QStringList{"First@" + me});

        // Hidden and shown again: the same screen rings on, nothing else rings it.
        p.page->StopApp();
        QCOMPARE(ringingTitles(), QStringList{"First@" + me});
        for (const auto& planned : AlarmCore::PlanStoredToasts(clock->Now().toMSecsSinceEpoch(), true))
            QVERIFY(planned.Source.Alarm.Title != "First");
        p.page->StartApp(true);

        // Replaced by the next minute's screen: the first one's ringing ends.
        runFor(*clock, 60);
        QCOMPARE(p.popup()->CurrentAlarm().Title, QString("Second"));
        QCOMPARE(ringingTitles(), QStringList{"Second@" + me});

        // Snooze: the copy is stored and the ringing ends.
        p.popup()->BtnSnooze_OnClick();
        QCoreApplication::processEvents();
        QVERIFY(Platform::LocalSettings::Current().HasKey("SZ" + second.AlarmId));
        QVERIFY(ringingTitles().isEmpty());

        // Dismiss ends it too.
        runFor(*clock, 60);
        QCOMPARE(p.popup()->CurrentAlarm().Title, QString("Third"));
        QCOMPARE(ringingTitles(), QStringList{"Third@" + me});
        p.popup()->BtnDismiss_OnClick();
        QCoreApplication::processEvents();
        QVERIFY(ringingTitles().isEmpty());
        QVERIFY(OccurrenceLedger::WasRung(occurrenceOf(first, QTime(7, 30))));
    }
};

QTEST_MAIN(TestRingingLedger)
#include "tst_RingingLedger.moc"
