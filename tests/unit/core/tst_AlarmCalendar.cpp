// Calendar edges (daylight-saving days, clock changes, midnight), one table run against the
// window's minute check and against the agent's plan and delivery, with the manual clock.
// TZ=Europe/Berlin is set in main before Qt reads the zone: on 2026-03-29 clocks go from 02:00
// to 03:00, on 2026-10-25 from 03:00 back to 02:00.
#include "../alarmviews/AlarmViewsTestUtil.h"
#include "Agent/ToastContent.h"
#include "AlarmCore/AlarmTime.h"
#include "AlarmCore/C.h"
#include "AlarmOps/AlarmClockOps.h"
#include "AlarmOps/G.h"
#include "AlarmOps/Models/Preferences.h"
#include "BgndNotifications/Ops.h"
#include "Platform/Clock.h"
#include "Platform/LightSensor.h"
#include "Platform/LocalSettings.h"
#include "Platform/OccurrenceLedger.h"
#include "Platform/ToastNotifier.h"
#include "MainPageHost.h"
#include "TestSupport.h"
#include "Velmora/Views/AlarmPopup.h"
#include "Velmora/Views/MainPage.h"
#include "Velmora/Views/SubViews/Modals/AddEditAlarm.h"

#include <QGuiApplication>
#include <QtTest>
#include <ctime>

using AlarmOps::AlarmClockOps;
using AlarmOps::Models::Alarm;
using namespace AlarmOps::Models::Enums;
using BgndNotifications::Ops;
using Platform::ToastDeliveryStore;

namespace {

// The main page in an offscreen window: its one-second timer runs the minute check.
using Page = TestSupport::MainPageHost;

// The shared state is fixed to the 24-hour format. The runners call this once the data directory
// and manual clock are in place and before any alarm is stored.
void resetShared()
{
    TestSupport::ResetMainPageState([](AlarmOps::Models::Preferences& p) { p.Use12HourFormat = false; });
}

// "2026-10-25T02:30+2": a wall time with its offset (hours), as a local date-time.
QDateTime at(const QString& s)
{
    // The parts are cut out by position: ten characters of date, one separator, five of time, then
    // the signed hours, so "+2" becomes 7200 seconds. A time of another width would be cut in the
    // wrong places.
    const QDate d = QDate::fromString(s.left(10), Qt::ISODate);
    const QTime t = QTime::fromString(s.mid(11, 5), "HH:mm");
    // The offset tells the two 02:30s of 25 October apart: 02:30+2 is 00:30 UTC and 02:30+1 is
    // 01:30 UTC. A plain local date-time could not say which one is meant.
    return QDateTime(d, t, Qt::OffsetFromUTC, s.mid(16).toInt() * 3600).toLocalTime();
}

// "A@02:30+2": what rang and the minute it rang in.
QString label(const QString& title, const QDateTime& when)
{
    // Whole hours are enough here, because Berlin has only 3600 and 7200 seconds on the dates
    // used. The offset is part of the label, so a second ring in the repeated hour reads "+1" and
    // cannot pass for the first.
    return title + "@" + when.toString("HH:mm") + QString("+%1").arg(when.offsetFromUtc() / 3600);
}

// Daily alarms "A=02:30;B=07:00" stored for the day of `day`.
void storeAlarms(const QString& spec, const QDate& day)
{
    // Titles end at the first '=' and must differ within one spec, since the expected labels tell
    // alarms apart by title alone.
    for (const QString& one : spec.split(';')) {
        Alarm a;
        a.IsOn = true;
        a.Title = one.section('=', 0, 0);
        a.Content = "";
        // The day is the script's start day even when the time has already passed on it. "A=00:00"
        // with a start at 23:55 is stored for a midnight nearly a day ago, and the daily schedule
        // has to bring it round five minutes later.
        a.TimeOfDay = AlarmCore::WallDateTime(day, QTime::fromString(one.section('=', 1), "HH:mm"));
        a.SnoozeIntervalInMinutes = 5;
        a.AlarmSchedule = "Daily";
        a.AlarmSoundFileName = "Gentle Bells.ogg";
        a.ToastSoundId = 1;
        AlarmClockOps::CreateAlarm(a, std::nullopt, AlarmType::Regular, false);
    }
}

// The signal is invoked by name through the meta-object, so the offscreen window needs no pointer
// events and no laid-out button.
void clickButton(QObject* popup, const char* name) { QMetaObject::invokeMethod(popup->findChild<QObject*>(name), "clicked"); }

// The script: "run>T" lets time pass up to T, "set>T" sets the wall clock to T, "renew" renews the
// schedule (the agent's hourly task; for the window: hidden and shown again).
struct Script {
    // Serves twice: as the first reading of the manual clock and as the day the alarms are stored
    // for.
    QDateTime start;
    QString alarms;
    // Carried out in order. The times use the format of at(), and because the table separates
    // steps by spaces, a step cannot contain one.
    QStringList steps;
    QString mode;   // "keep" (notifications and screens go on ringing), "dismiss" or "snooze"
};

// Plays the script against a real page and returns one label for each new popup, in ringing order.
// Time moves only through the manual clock, and after each move observe() looks for a popup.
QStringList runWindow(const Script& s)
{
    // The order matters: the directory and clock come first, then the shared state and alarms, and
    // the page last, so that it starts on finished data. Destruction runs backwards, so the page
    // goes while its clock and store still exist.
    TestSupport::TempDataDir dir;
    TestSupport::ScopedManualClock clock(s.start);
    resetShared();
    storeAlarms(s.alarms, s.start.date());
    Page p;
    // No row expects this text, so a page that fails to load shows up as a readable mismatch
    // instead of a null access further down.
    if (!p.page) return {"no page"};
    QStringList rings;
    // A QPointer turns null when the popup is deleted. A later popup that happens to get the same
    // address is therefore still counted as a new ring.
    QPointer<AlarmPopup> seen;
    // Events are processed first, so that a popup raised by the last clock move exists before it
    // is looked for.
    auto observe = [&] {
        QCoreApplication::processEvents();
        AlarmPopup* popup = p.popup();
        // In "keep" mode the popup stays up over many five-second steps; comparing it with the
        // last one seen makes that a single ring.
        if (!popup || popup == seen) return;
        seen = popup;
        const Alarm a = popup->CurrentAlarm();
        const QDateTime n = clock->Now();
        // Rebuilt with the fixed offset of the reading, without seconds: 02:30:05 in the second
        // pass becomes 02:30+1. Building it as local time would leave the choice between the two
        // passes open.
        rings << label(a.Title, QDateTime(n.date(), QTime(n.time().hour(), n.time().minute()), Qt::OffsetFromUTC, n.offsetFromUtc()));
        // In "snooze" mode the first popup is snoozed and its copy dismissed, which ends the
        // chain. In "snooze over midnight" the copy of 23:58 rings at 00:03; snoozing that too
        // would add a ring at 00:08, before the script ends at 00:10.
        if (s.mode == "dismiss" || (s.mode == "snooze" && a.Type == AlarmType::Snoozed)) clickButton(popup, "DismissButton");
        else if (s.mode == "snooze") clickButton(popup, "SnoozeButton");
        // Lets the click take effect before the clock moves again.
        QCoreApplication::processEvents();
    };
    for (const QString& step : s.steps) {
        if (step.startsWith("run>")) {
            const QDateTime end = at(step.mid(4));
            // The comparison is between instants, not wall times. From 02:20+2 to 02:40+1 the loop
            // covers 80 minutes, although the wall clock seems to move by only 20.
            while (clock->Now() < end) {
                clock->Advance(5000);
                observe();
            }
        } else if (step.startsWith("set>")) {
            // Setting the clock is a jump, so one further second passes to give the page's
            // one-second timer a tick at the new time. The label still falls in the minute that
            // was set.
            clock->SetNow(at(step.mid(4)));
            clock->Advance(1000);
            observe();
        } else if (step == "renew") {
            // The same page object, rings and last seen popup carry on across the pair, so an
            // occurrence rung a second time after the return would appear as an extra label.
            p.page->StopApp();
            p.page->StartApp(true);
            observe();
        }
    }
    return rings;
}

// The agent's work, in process: the renewal at its start and every hour, the delivery of due
// toasts (late ones dropped, rung occurrences skipped) and the notification's snooze/dismiss.
QStringList runAgent(const Script& s)
{
    // The same set-up order as in runWindow, without a page: the alarms must be stored before the
    // first renewal, which plans from them.
    TestSupport::TempDataDir dir;
    TestSupport::ScopedManualClock clock(s.start);
    resetShared();
    storeAlarms(s.alarms, s.start.date());
    Ops::RenewToastNotifications(true);
    // The hour is counted on the monotonic reading and not on the wall clock, which the "set>"
    // steps move.
    qint64 lastRenewal = clock->MonotonicMs();
    QStringList rings;
    auto check = [&] {
        // Renewal comes before delivery within one check, so a toast planned by it can already be
        // taken in the same pass.
        if (clock->MonotonicMs() - lastRenewal >= 3600 * 1000) {
            Ops::RenewToastNotifications();
            lastRenewal = clock->MonotonicMs();
        }
        const QDateTime n = clock->Now();
        // Due times are compared as milliseconds since the epoch, which do not repeat when the
        // wall clock goes back. The lateness limit decides the row where the clock jumps to 09:00:
        // 08:55 is five minutes late and delivered, 07:30 is ninety minutes late and not.
        for (const Platform::ActiveToast& t : ToastDeliveryStore::TakeDue(n.toMSecsSinceEpoch(), AlarmCore::C::MaxLateMs, "agent")) {
            const QString title = Agent::ToastContent::Parse(t.Xml).Title;
            rings << label(title, QDateTime(n.date(), QTime(n.time().hour(), n.time().minute()), Qt::OffsetFromUTC, n.offsetFromUtc()));
            // The ring was added to the list just above, so a count over one means this title has
            // rung before. In "snooze" mode the first A gives 1 and is snoozed, the second gives 2
            // and is dismissed as the copy.
            const bool snoozedCopy = rings.filter(title + "@").size() > 1 && s.mode == "snooze";
            if (s.mode == "dismiss" || snoozedCopy) {
                Ops::DismissFromNotification(t.Id);
                // A delivered toast stays among the active ones until it is removed, which is why
                // "keep" mode leaves it alone and both answers remove it.
                ToastDeliveryStore::RemoveActive(t.RowId);
            } else if (s.mode == "snooze") {
                // The snooze counts from the reading of this check: 23:58 plus 5 minutes gives the
                // expected 00:03.
                Ops::SnoozeFromNotification(t.Id, 5, n);
                ToastDeliveryStore::RemoveActive(t.RowId);
            }
        }
    };
    check();
    for (const QString& step : s.steps) {
        if (step.startsWith("run>")) {
            const QDateTime end = at(step.mid(4));
            // The scripts start on whole minutes, so steps of 15 seconds land exactly on each
            // minute and a due toast is taken at its own time.
            while (clock->Now() < end) {
                clock->Advance(15000);
                check();
            }
        } else if (step.startsWith("set>")) {
            // The check follows without any time passing; unlike the window, this runner has no
            // timer that needs a tick.
            clock->SetNow(at(step.mid(4)));
            check();
        } else if (step == "renew") {
            // The hourly count is not restarted here, so this renewal comes in addition to the
            // regular ones.
            Ops::RenewToastNotifications();
            check();
        }
    }
    return rings;
}

} // namespace

class TestAlarmCalendar : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Checks that the zone set in main is in effect, with one hour on either side of the skip.
        // Otherwise each expected offset would be meaningless; a failure here makes Qt Test skip
        // the remaining tests.
        QCOMPARE(QDateTime(QDate(2026, 3, 29), QTime(1, 0)).offsetFromUtc(), 3600);
        QCOMPARE(QDateTime(QDate(2026, 3, 29), QTime(4, 0)).offsetFromUtc(), 7200);
        // A factory that yields no backend keeps the results independent of the machine's light
        // sensor.
        Platform::LightSensor::SetBackendFactoryForTesting([] { return nullptr; });
    }
    void cleanupTestCase() { Platform::LightSensor::SetBackendFactoryForTesting(nullptr); }

    void edges_data()
    {
        QTest::addColumn<QString>("process");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("alarms");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("expected");
        struct Row {
            const char* name;
            const char* start;
            const char* alarms;
            const char* steps;
            const char* mode;
            QStringList expected;
        };
        // Each script runs past the point where a wrong second ring would come. On 25 October
        // 02:30 occurs at +2 and again at +1; the run ends at 02:40+1, so a second ring would add
        // "A@02:30+1". The dismissed variants matter because a ring still up could hide it. On 29
        // March 02:30 does not exist, and the alarm rings at 03:00+2, the instant that would have
        // been 02:00+1.
        const QList<Row> rows{
            {"29 March 01:59", "2026-03-29T01:50+1", "A=01:59", "run>2026-03-29T03:10+2", "keep", {"A@01:59+1"}},
            {"29 March 02:30 rings at 03:00", "2026-03-29T01:50+1", "A=02:30", "run>2026-03-29T03:10+2", "keep", {"A@03:00+2"}},
            {"29 March 03:00", "2026-03-29T01:50+1", "A=03:00", "run>2026-03-29T03:10+2", "keep", {"A@03:00+2"}},
            {"25 October 02:30", "2026-10-25T02:20+2", "A=02:30", "run>2026-10-25T02:40+1", "keep", {"A@02:30+2"}},
            {"25 October 02:30 dismissed", "2026-10-25T02:20+2", "A=02:30", "run>2026-10-25T02:40+1", "dismiss", {"A@02:30+2"}},
            {"25 October 02:59", "2026-10-25T02:50+2", "A=02:59", "run>2026-10-25T03:05+1", "keep", {"A@02:59+2"}},
            {"25 October 02:59 dismissed", "2026-10-25T02:50+2", "A=02:59", "run>2026-10-25T03:05+1", "dismiss", {"A@02:59+2"}},
            {"renewal inside the repeated hour", "2026-10-25T02:10+2", "A=02:20;B=02:30",
             "run>2026-10-25T02:15+1 renew run>2026-10-25T02:40+1", "dismiss", {"A@02:20+2", "B@02:30+2"}},
            {"clock set back an hour after ringing", "2026-05-04T10:58+2", "A=11:00",
             "run>2026-05-04T11:02+2 set>2026-05-04T10:02+2 run>2026-05-04T11:05+2", "dismiss", {"A@11:00+2"}},
            {"clock forward 2 hours: 5 minutes back rings, 90 minutes back not", "2026-05-04T07:00+2", "A=08:55;B=07:30",
             "run>2026-05-04T07:01+2 set>2026-05-04T09:00+2 run>2026-05-04T09:10+2", "keep", {"A@09:00+2"}},
            {"midnight", "2026-05-04T23:55+2", "A=00:00", "run>2026-05-05T00:05+2", "keep", {"A@00:00+2"}},
            {"snooze over midnight", "2026-05-04T23:55+2", "A=23:58", "run>2026-05-05T00:10+2", "snooze", {"A@23:58+2", "A@00:03+2"}},
        };
        // The twelve rows give 24 tests, and both processes must meet the same expected list.
        for (const char* process : {"window", "agent"}) {
            for (const Row& r : rows)
                QTest::newRow(qPrintable(QString("%1: %2").arg(process, r.name)))
                    << process << r.start << r.alarms << r.steps << r.mode << r.expected;
        }
    }
    // Each occurrence rings exactly once, from either process.
    void edges()
    {
        QFETCH(QString, process);
        QFETCH(QString, start);
        QFETCH(QString, alarms);
        QFETCH(QString, steps);
        QFETCH(QString, mode);
        QFETCH(QStringList, expected);
        const Script s{at(start), alarms, steps.split(' '), mode};
        // The whole list is compared, so a missing ring, an extra one, a wrong order or a wrong
        // offset fails alike.
        QCOMPARE(process == "window" ? runWindow(s) : runAgent(s), expected);
    }

    // An occurrence found overdue when the agent starts.
    void overdueAtAgentStart_data()
    {
        QTest::addColumn<int>("minutesLate");
        QTest::addColumn<bool>("rungByApp");
        QTest::addColumn<bool>("rings");
        QTest::newRow("5 minutes late") << 5 << false << true;
        QTest::newRow("3 hours late") << 180 << false << false;
        // Has the same lateness as the first row, so only the mark in the ledger can account for
        // the different result.
        QTest::newRow("5 minutes late, rung by the app") << 5 << true << false;
    }
    void overdueAtAgentStart()
    {
        QFETCH(int, minutesLate);
        QFETCH(bool, rungByApp);
        QFETCH(bool, rings);
        TestSupport::TempDataDir dir;
        const QDateTime due(QDate(2026, 5, 4), QTime(10, 0));
        // The clock starts after the due time, at 10:05:20 or 13:00:20, so the occurrence has
        // already passed when the first renewal runs.
        TestSupport::ScopedManualClock clock(due.addSecs(minutesLate * 60 + 20));
        resetShared();
        storeAlarms("A=10:00", due.date());
        if (rungByApp) {
            const Alarm a = AlarmClockOps::GetAllAlarms().first();
            // Claims the occurrence under "app" before the agent starts. The claim itself must
            // succeed, or the row would prove nothing.
            QVERIFY(Platform::OccurrenceLedger::TryMarkRung(*AlarmClockOps::GetRingingOccurrence(a), due.toMSecsSinceEpoch(), "app"));
        }
        Ops::RenewToastNotifications(true);   // the agent starts
        const auto delivered = ToastDeliveryStore::TakeDue(clock->Now().toMSecsSinceEpoch(), AlarmCore::C::MaxLateMs, "agent");
        QCOMPARE(delivered.size(), rings ? 1 : 0);
    }

    // The window comes back while the agent's notification rings: it goes on ringing and the
    // window does not ring the same occurrence again.
    void reShownWindowDoesNotRingAgain()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 5, 4), QTime(6, 58)));
        resetShared();
        storeAlarms("A=07:00", QDate(2026, 5, 4));
        AlarmClockOps::StartToastNotifications();   // the window was hidden
        clock->AdvanceTo(QDateTime(QDate(2026, 5, 4), QTime(7, 0)));
        // Taking the toast at 07:00 stands for the agent's delivery, and it has to happen before
        // the page exists.
        QCOMPARE(ToastDeliveryStore::TakeDue(clock->Now().toMSecsSinceEpoch(), AlarmCore::C::MaxLateMs, "agent").size(), 1);
        clock->Advance(20000);
        Page p;   // shown again at 07:00:20
        QVERIFY(p.page);
        // Ninety seconds, to 07:01:50, cover the rest of the alarm's own minute and most of the
        // next, checked second by second.
        for (int i = 0; i < 90; ++i) {
            clock->Advance(1000);
            QCoreApplication::processEvents();
            QVERIFY(!p.popup());
        }
        // The toast is still active, so the returning window has not silenced it.
        QCOMPARE(ToastDeliveryStore::Active().size(), 1);
    }

    // The editor saves 02:30 on the day clocks skip it: the stored wall time is 02:30 and the
    // alarm rings at 03:00, from the window and from the agent.
    void editorSavesAGapTimeThatRingsAtThree()
    {
        using Velmora::Views::SubViews::Modals::AddEditAlarm;
        QString stored;
        {
            AlarmViewsTest::World w(at("2026-03-29T01:50+1"));
            auto* e = AddEditAlarm::Create(w.host.get(), QString(), false, w.clock->Now());
            QVERIFY(e);
            // Setup finishes asynchronously; values set before that could be overwritten, so the
            // test waits up to ten seconds of real time.
            QVERIFY(QTest::qWaitFor([&] { return e->IsSetupDone(); }, 10000));
            AlarmViewsTest::set(e, "AnTimePicker", "hour", 2);
            AlarmViewsTest::set(e, "AnTimePicker", "minute", 30);
            AlarmViewsTest::set(e, "TxtTitle", "text", "Gap");
            QVERIFY(QCoro::waitFor(e->SaveAsync()));
            const auto keys = Platform::LocalSettings::Current().KeysWithPrefix("RK");
            QCOMPARE(keys.size(), 1);
            // Read as stored text, because a conversion through local time could move 02:30 out of
            // the gap and hide the difference.
            stored = Platform::LocalSettings::Current().At(keys.first()).GetComposite().At("AlarmTime").ToString();
            QCOMPARE(stored, QStringLiteral("03/29/2026 02:30:00"));
            // Copied now, since the agent's half works in a new data directory and puts the record
            // in there.
            const Platform::CompositeValue record = Platform::LocalSettings::Current().At(keys.first()).GetComposite();

            // From the window.
            {
                resetShared();
                Page p;
                QVERIFY(p.page);
                QStringList rings;
                // From 01:50+1 to 03:02+2 is twelve minutes of real time, not seventy-two. Only
                // the first popup is recorded.
                while (w.clock->Now() < at("2026-03-29T03:02+2")) {
                    w.clock->Advance(5000);
                    QCoreApplication::processEvents();
                    if (p.popup() && rings.isEmpty()) rings << label(p.popup()->CurrentAlarm().Title, w.clock->Now());
                }
                QCOMPARE(rings, QStringList{"Gap@03:00+2"});
            }
            // From the agent (the same record, a fresh ledger).
            TestSupport::TempDataDir other;
            Platform::LocalSettings::Current().Insert(keys.first(), Platform::PropertyValue::FromComposite(record));
            // The window's half has moved the clock past the alarm, so it goes back to ten minutes
            // before the change and the agent plans from there.
            w.clock->SetNow(at("2026-03-29T01:50+1"));
            Ops::RenewToastNotifications(true);
            QVERIFY(ToastDeliveryStore::TakeDue(at("2026-03-29T01:59+1").toMSecsSinceEpoch(), AlarmCore::C::MaxLateMs, "agent").isEmpty());
            // 01:59+1 and 03:00+2 are one minute apart, so the two calls pin the delivery to the
            // first minute after the skip.
            const auto due = ToastDeliveryStore::TakeDue(at("2026-03-29T03:00+2").toMSecsSinceEpoch(), AlarmCore::C::MaxLateMs, "agent");
            QCOMPARE(due.size(), 1);
            QCOMPARE(Agent::ToastContent::Parse(due.first().Xml).Title, QStringLiteral("Gap"));
        }
    }
};

int main(int argc, char** argv)
{
    qputenv("TZ", "Europe/Berlin");
    tzset();
    // The page and the editor need a GUI application, not just a core one.
    QGuiApplication app(argc, argv);
    TestAlarmCalendar t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_AlarmCalendar.moc"
