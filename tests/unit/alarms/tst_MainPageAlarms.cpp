// The road of one alarm through the main page: the minute check finds it, the ringing screen
// plays it with fade-in, snooze stores the copy that rings again, dismiss removes the copy.
#include "AlarmOps/AlarmClockOps.h"
#include "AlarmOps/G.h"
#include "AlarmOps/Models/Preferences.h"
#include "Platform/Clock.h"
#include "Platform/LightSensor.h"
#include "Platform/LocalSettings.h"
#include "Platform/MediaElement.h"
#include "MainPageHost.h"
#include "TestSupport.h"
#include "Velmora/Views/AlarmPopup.h"
#include "Velmora/Views/MainPage.h"

#include <QtTest>

using namespace AlarmOps::Interfaces;
using AlarmOps::AlarmClockOps;
using AlarmOps::Models::Alarm;
using namespace AlarmOps::Models::Enums;
using Platform::LocalSettings;

namespace {
const QDate kMonday(2026, 5, 4);

// Built before its loaded handler runs: each test runs it when its store is ready.
struct Page : TestSupport::MainPageHost {
    Page() : MainPageHost(NotLoaded) {}
};

// Runs before each test, since preferences are shared through G and some tests change them. The 10
// second fade-in is what the volume steps in roadOfOneAlarm are worked out from.
void resetShared()
{
    TestSupport::ResetMainPageState([](AlarmOps::Models::Preferences& p) {
        p.FadeInAlarmVolume = true;
        p.AlarmFadeInDuration = 10;
    });
}

// Moves the clock in whole seconds and handles pending events after each, so timers and the page
// react as they would in real time. Only the time of day is compared, so a run cannot cross
// midnight, and an end already reached does nothing. From a fractional start it overshoots:
// 07:30:01.5 run to 07:30:30 stops at 07:30:30.5.
void runUntil(Platform::ManualClock& clock, const QTime& end)
{
    while (clock.Now().time() < end) {
        clock.Advance(1000);
        QCoreApplication::processEvents();
    }
}

Alarm makeAlarm(const QString& title, QTime t, AlarmRecurrenceType rec = AlarmRecurrenceType::Repeating)
{
    return TestSupport::StoreDailyAlarm(title, QDateTime(kMonday, t), rec);
}

// Answers an empty string when there is no popup or no title element, so a comparison fails with a
// message instead of crashing.
QString title(AlarmPopup* p)
{
    QObject* t = p ? p->findChild<QObject*>("TbAlarmTitle") : nullptr;
    return t ? t->property("text").toString() : QString();
}

// Emits the button's clicked signal by name, without mouse events or a laid-out window. The popup
// must exist, so check it or its title first.
void click(AlarmPopup* p, const char* button) { QMetaObject::invokeMethod(p->findChild<QObject*>(button), "clicked"); }
} // namespace

class TestMainPageAlarms : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        resetShared();
        // The factory yields no backend, which keeps the tests independent of any light sensor in
        // the machine. The cleanup resets it after each test, also after a failed one.
        Platform::LightSensor::SetBackendFactoryForTesting([] { return nullptr; });
    }
    void cleanup() { Platform::LightSensor::SetBackendFactoryForTesting(nullptr); }

    void roadOfOneAlarm()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(kMonday, QTime(7, 29, 0)));
        const Alarm a = makeAlarm("Wake up", QTime(7, 30));   // one minute ahead
        // Declared after the folder and the clock, so it is destroyed before them and the page
        // never outlives the store and time it works with.
        Page p;
        QVERIFY(p.page);
        // The alarm must be stored by now: the load handler picks the next alarm, which the
        // following check reads from G.
        p.page->MainPage_Loaded();
        QCOMPARE(G::NextAlarm->Title, QString("Wake up"));
        runUntil(*clock, QTime(7, 29, 59));
        QVERIFY(!p.popup());
        runUntil(*clock, QTime(7, 30, 0));
        AlarmPopup* popup = p.popup();
        QVERIFY(popup);
        QCOMPARE(title(popup), QString("Wake up"));
        QVERIFY(p.page->Element("AlarmPopupGrid")->property("visible").toBool());
        Platform::MediaElement* player = popup->AlarmPlayer();
        // Waits in real time for the sound to start while the manual clock stands still at
        // 07:30:00. The fade-in has therefore not moved, and the volume is still at its starting
        // 0.01.
        QTRY_VERIFY_WITH_TIMEOUT(player->IsPlaying(), 20000);
        QVERIFY(player->Source().toLocalFile().endsWith("Gentle Bells.ogg"));
        QCOMPARE(player->Volume(), 0.01);
        // Over 10 seconds the volume rises by 0.1 each second from 0.01. The tenth step would
        // reach 1.01 and is capped at 1.0.
        const QList<double> ramp{0.11, 0.21, 0.31, 0.41, 0.51, 0.61, 0.71, 0.81, 0.91, 1.0};
        for (double v : ramp) {
            clock->Advance(1000);
            // The steps are sums of doubles, so they are compared with a tolerance and not for
            // equality.
            QVERIFY2(qAbs(player->Volume() - v) < 1e-9, qPrintable(QString::number(player->Volume())));
        }

        // snooze: the copy goes under "SZ" + id at now + 5 minutes
        const QDateTime snoozedAt = clock->Now();
        click(popup, "SnoozeButton");
        QCoreApplication::processEvents();
        QVERIFY(!p.popup());
        const auto copy = LocalSettings::Current().Lookup("SZ" + a.AlarmId);
        QVERIFY(copy);
        // Ten fade-in seconds have passed since 07:30:00, so the snooze is at 07:30:10 and the
        // copy is stored for 07:35:10.
        QCOMPARE(copy->GetComposite().At("AlarmTime").GetString(), AlarmClockOps::FormatAlarmTime(snoozedAt.addSecs(300)));
        QCOMPARE(G::NextAlarm->Title, QString("Wake up"));

        runUntil(*clock, QTime(7, 34, 59));
        QVERIFY(!p.popup());
        // The copy's time is 07:35:10, yet the screen opens at 07:35:00: alarms are looked up by
        // minute, and the seconds do not delay them.
        runUntil(*clock, QTime(7, 35, 0));
        popup = p.popup();
        QVERIFY(popup);
        QCOMPARE(title(popup), QString("Wake up"));
        // The copy has the same title as the regular alarm, so only the type shows which of the
        // two is ringing.
        QCOMPARE(popup->CurrentAlarm().Type, AlarmType::Snoozed);

        // dismiss: the copy goes, the regular alarm stays as it was
        click(popup, "DismissButton");
        QCoreApplication::processEvents();
        QVERIFY(!p.popup());
        QVERIFY(!LocalSettings::Current().HasKey("SZ" + a.AlarmId));
        const auto regular = AlarmClockOps::GetAlarmById(a.AlarmId);
        QVERIFY(regular);
        QVERIFY(regular->IsOn);
        QVERIFY(!p.page->Element("AlarmPopupGrid")->property("visible").toBool());
    }

    void twoAlarmsInOneMinuteRingOneAfterTheOther()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(kMonday, QTime(6, 59, 50)));
        // Stored before the earlier alarm on purpose: the ringing order must follow the alarm
        // times, not the order of storing.
        makeAlarm("second", QTime(7, 0, 30));
        makeAlarm("first", QTime(7, 0, 0));
        Page p;
        p.page->MainPage_Loaded();
        runUntil(*clock, QTime(7, 0, 0));
        QCOMPARE(title(p.popup()), QString("first"));
        // The alarm on screen is no longer in the list, which holds just the one still waiting.
        QCOMPARE(p.page->AlarmsThisMinute().size(), 1);
        click(p.popup(), "DismissButton");
        // No events are processed after the click, so the next screen must be opened within the
        // click handling itself.
        QCOMPARE(title(p.popup()), QString("second"));   // at once
        click(p.popup(), "SnoozeButton");
        QCoreApplication::processEvents();
        QVERIFY(!p.popup());
    }

    void newMinuteReplacesARingingScreen()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(kMonday, QTime(6, 59, 50)));
        const Alarm a = makeAlarm("A", QTime(7, 0));
        makeAlarm("B", QTime(7, 1));
        Page p;
        p.page->MainPage_Loaded();
        runUntil(*clock, QTime(7, 0, 0));
        // A QPointer, because the page deletes this popup when B takes over; the pointer then
        // turns null instead of dangling.
        QPointer<AlarmPopup> first = p.popup();
        QVERIFY(first);
        // The sound has to be playing first, or the later check that it was stopped would say
        // little.
        QTRY_VERIFY_WITH_TIMEOUT(first->AlarmPlayer()->IsPlaying(), 20000);
        runUntil(*clock, QTime(7, 1, 0));
        QCOMPARE(title(p.popup()), QString("B"));
        // The old popup may be gone already or still await deletion. In the second case its sound
        // must have stopped, so that two alarms are not heard together.
        QVERIFY(!first || first->IsAlarmMusicStopped());
        QTRY_VERIFY(!first);   // removed
        // A was neither snoozed nor dismissed
        QVERIFY(!LocalSettings::Current().HasKey("SZ" + a.AlarmId));
        QVERIFY(AlarmClockOps::GetAlarmById(a.AlarmId)->IsOn);
    }

    void allAlarmsDisabled()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(kMonday, QTime(6, 59, 50)));
        makeAlarm("A", QTime(7, 0));
        G::Prefs->AllAlarmsDisabled = true;
        Page p;
        p.page->MainPage_Loaded();
        // Loading the page may itself show the next alarm, so the count is taken afterwards and
        // only calls made by the minute checks would change it.
        const int shown = p.menu.ShowNextAlarmCalls;
        runUntil(*clock, QTime(7, 0, 5));
        QVERIFY(!p.popup());
        QVERIFY(p.page->AlarmsThisMinute().isEmpty());
        QCOMPARE(p.menu.ShowNextAlarmCalls, shown);
    }

    void lateTickStillRings()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(kMonday, QTime(7, 29, 58)));
        makeAlarm("late", QTime(7, 30));
        Page p;
        p.page->MainPage_Loaded();
        clock->Block(3500);   // the UI is busy across the minute: the next tick comes at 07:30:01.5
        clock->ProcessDue();
        QCoreApplication::processEvents();
        // Confirms that second 0 of the minute was really missed, so the alarm cannot have been
        // found by a tick at exactly 07:30:00.
        QVERIFY(clock->Now().time().second() != 0);
        QCOMPARE(title(p.popup()), QString("late"));
        const int before = p.menu.ShowNextAlarmCalls;
        runUntil(*clock, QTime(7, 30, 30));   // the minute is checked once
        QCOMPARE(p.menu.ShowNextAlarmCalls, before);
    }

    void dismissingAOneTimeAlarmKeepsIt()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(kMonday, QTime(6, 59, 50)));
        const Alarm a = makeAlarm("once", QTime(7, 0), AlarmRecurrenceType::OneTime);
        Page p;
        p.page->MainPage_Loaded();
        runUntil(*clock, QTime(7, 0, 0));
        QVERIFY(p.popup());
        click(p.popup(), "DismissButton");
        const auto stored = AlarmClockOps::GetAlarmById(a.AlarmId);
        QVERIFY(stored);
        // A one-time alarm is neither deleted nor switched off by dismissing; the stored record
        // still has IsOn set.
        QVERIFY(stored->IsOn);
    }

    void autoDismissActsAsDismiss()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(kMonday, QTime(6, 59, 50)));
        G::Prefs->IsAutoDismissEnabled = true;
        G::Prefs->AutoDismissAlarmAfterSecs = 60;
        // The regular alarm's 06:55 has passed when the clock starts at 06:59:50, so only the copy
        // stored below for 07:00 can ring.
        const Alarm a = makeAlarm("auto", QTime(6, 55));
        Alarm s = a;
        s.TimeOfDay = QDateTime(kMonday, QTime(7, 0, 0));
        // Stores s as the "SZ" copy with the time set above, leaving the regular record alone.
        AlarmClockOps::SnoozeAlarm(s);
        Page p;
        p.page->MainPage_Loaded();
        runUntil(*clock, QTime(7, 0, 0));
        AlarmPopup* popup = p.popup();
        QVERIFY(popup);
        QTRY_VERIFY_WITH_TIMEOUT(popup->AlarmPlayer()->IsPlaying(), 20000);
        // Jumps from 07:00:00 to 07:01:00. The new minute has no alarm of its own, so the popup
        // stays, and the 60 second limit takes effect only once it is exceeded.
        clock->Advance(60 * 1000);
        QCoreApplication::processEvents();
        QVERIFY(p.popup());   // 60 s after opening: still there
        clock->Advance(1000);
        QCoreApplication::processEvents();
        QVERIFY(!p.popup());  // 61 s: dismissed, the copy removed
        QVERIFY(!LocalSettings::Current().HasKey("SZ" + a.AlarmId));
        // Only the copy is removed; the regular record must still be found under the same id.
        QVERIFY(AlarmClockOps::GetAlarmById(a.AlarmId));
    }
};

QTEST_MAIN(TestMainPageAlarms)
#include "tst_MainPageAlarms.moc"
