// The one-second timers of the page and the faces: whole wall-clock seconds, one shared wake-up,
// re-phased after the wall clock is set.
#include "Helpers/ClockTimer.h"
#include "Platform/Clock.h"
#include "TestSupport.h"
#include "TickLog.h"
#include "Velmora/Views/Clocks/DigitalClockViewLed.h"
#include "Velmora/Views/MainPage.h"

#include "AlarmOps/G.h"
#include "AlarmOps/Models/Preferences.h"
#include "AlarmOps/PreferenceOps.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>
#include <memory>

using Helpers::ClockTimer;
using TestSupport::TickLog;

namespace {
// 437 ms past the second, so a timer in step with the wall clock first ticks after 563 ms, while
// one counting from its own start would tick at .437.
const QDateTime kStart(QDate(2026, 3, 10), QTime(12, 0, 0, 437));
} // namespace

// Each test installs a ScopedManualClock before it makes timers or views, then moves time by hand,
// so results can be checked to the millisecond without real waiting. The clock is declared ahead
// of what uses it and is therefore destroyed after it.
class TestWallClockSeconds : public QObject {
    Q_OBJECT
private slots:
    // G::Prefs is global. Qt Test calls this after a failed test too, so the preferences one test
    // sets do not reach the next.
    void cleanup() { G::Prefs.reset(); }

    void alignedTimerTicksOnWholeSeconds()
    {
        TestSupport::ScopedManualClock clock(kStart);
        ClockTimer timer(1000, ClockTimer::Phase::WallClock);
        TickLog log(timer);
        timer.Start();
        QVERIFY(timer.IsRunning());
        // 437 + 3562 = 3999: the clock stops at 12:00:03.999, one millisecond short of a fourth
        // tick, which leaves the ticks at :01, :02 and :03.
        clock->Advance(3562);
        const QDateTime first(kStart.date(), QTime(12, 0, 1));
        QCOMPARE(log.times, (QList<QDateTime>{first, first.addSecs(1), first.addSecs(2)}));
        // Stopped and started again: still on whole seconds.
        timer.Stop();
        QVERIFY(!timer.IsRunning());
        clock->Advance(1250);
        timer.Start();
        clock->Advance(1000);
        QCOMPARE(log.times.size(), 4);
        QCOMPARE(log.times.last().time().msec(), 0);
        // Elapsed adds the interval once per tick, 4 x 1000, and carries on over Stop and Start.
        // The 1250 ms spent stopped and the shortened first second do not show in it.
        QCOMPARE(timer.Elapsed(), 4000);
    }

    // Timers started at different moments tick in the same wake-up.
    void alignedTimersShareOneWakeUpPerSecond()
    {
        TestSupport::ScopedManualClock clock(kStart);
        ClockTimer page(1000, ClockTimer::Phase::WallClock), face(1000, ClockTimer::Phase::WallClock);
        TickLog pageLog(page), faceLog(face);
        page.Start();
        clock->Advance(300);
        face.Start();
        // The counter is static and keeps what earlier timers added, so only differences from this
        // reading mean anything. Page started at .437 and face at .737; separate phases would give
        // 20 wake-ups in the ten seconds below instead of 10.
        const qint64 wakeUps = ClockTimer::SharedWakeUpsForTesting();
        clock->Advance(10000);
        QCOMPARE(ClockTimer::SharedWakeUpsForTesting() - wakeUps, 10);
        QCOMPARE(pageLog.times.size(), 10);
        QCOMPARE(pageLog.times, faceLog.times);
        for (const QDateTime& t : pageLog.times) QCOMPARE(t.time().msec(), 0);
        face.Stop();
        clock->Advance(2000);
        QCOMPARE(ClockTimer::SharedWakeUpsForTesting() - wakeUps, 12);
        QCOMPARE(faceLog.times.size(), 10);
        page.Stop();
        clock->Advance(5000);
        QCOMPARE(ClockTimer::SharedWakeUpsForTesting() - wakeUps, 12);   // nothing running, no wake-up
    }

    // The wall clock is set while the timers run; the monotonic clock keeps going.
    void rephasesToWholeSecondsAfterAJump_data()
    {
        QTest::addColumn<qint64>("jumpMs");
        QTest::newRow("DST end, back one hour") << qint64(-3600000);
        QTest::newRow("DST start, forward one hour") << qint64(3600000);
        QTest::newRow("new time zone, forward 5.5 h") << qint64(19800000);
        QTest::newRow("user sets clock back 2.25 s") << qint64(-2250);
        QTest::newRow("user sets clock forward 2.75 s") << qint64(2750);
        QTest::newRow("back 0.6 s") << qint64(-600);
        QTest::newRow("forward 0.7 s") << qint64(700);
    }
    void rephasesToWholeSecondsAfterAJump()
    {
        QFETCH(qint64, jumpMs);
        TestSupport::ScopedManualClock clock(kStart);
        ClockTimer timer(1000, ClockTimer::Phase::WallClock);
        TickLog log(timer);
        timer.Start();
        clock->Advance(1063);   // 12:00:01.500, one tick raised
        QCOMPARE(log.times.size(), 1);
        // Only the wall clock moves; the wake-up already armed stays 500 ms away. With the jump of
        // -2250 the time becomes 11:59:59.250, the armed wake-up ticks at 11:59:59.750, and the
        // timer then finds the whole seconds again at 12:00:00, :01, :02 and :03.
        clock->SetNow(clock->Now().addMSecs(jumpMs));
        const QDateTime jumped = clock->Now();
        const qint64 wakeUps = ClockTimer::SharedWakeUpsForTesting();
        clock->Advance(4000);
        // One late tick at the first wake, then one at every whole second: no stall, no burst,
        // one tick per wake-up.
        QVERIFY2(log.times.size() >= 5, qPrintable(QString::number(log.times.size())));
        // The first logged tick came before the counter was read, hence the minus one.
        QCOMPARE(ClockTimer::SharedWakeUpsForTesting() - wakeUps, qint64(log.times.size() - 1));
        QCOMPARE(log.times[1], jumped.addMSecs(500));
        for (int i = 2; i < log.times.size(); ++i) {
            QCOMPARE(log.times[i].time().msec(), 0);
            QVERIFY(log.times[i - 1] < log.times[i]);
            // The step from the late tick to the first whole second may be short, 250 ms for the
            // jump of -2250, so full seconds are required only from the third entry on.
            if (i > 2) QCOMPARE(log.times[i - 1].msecsTo(log.times[i]), 1000);
        }
        // The shown second follows the wall clock: the last tick is the last whole second.
        const QDateTime now = clock->Now();
        QCOMPARE(log.times.last(), QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second())));
    }

    // The LED face changes its seconds at the whole wall-clock second, not a step after it loaded.
    void faceShowsTheNewSecondOnTheWholeSecond()
    {
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 3, 6), QTime(8, 30, 0, 437)));
        auto prefs = std::make_shared<AlarmOps::Models::Preferences>(AlarmOps::PreferenceOps::CreateDefaultPreferences());
        prefs->ShowSeconds = true;
        G::Prefs = prefs;
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent c(&engine);
        // The face is loaded through QML, as an instance in a scene would be; the import path set
        // above lets the engine resolve the Velmora module from the resources. If creation fails
        // the pointer is null and the check below prints the QML error.
        c.setData("import Velmora\nDigitalClockViewLed {}", QUrl(QStringLiteral("qrc:/led.qml")));
        std::unique_ptr<QObject> face(c.create());
        QVERIFY2(face, qPrintable(c.errorString()));
        auto second = [&] { return face->findChild<QObject*>(QStringLiteral("TbSecond"))->property("text").toString(); };
        QCOMPARE(second(), QStringLiteral("00"));
        // 437 + 562 = 999, the last millisecond of the old second. One more must change the text,
        // whereas a step counted from loading would change it only at .437 of the next second.
        clock->Advance(562);
        QCOMPARE(second(), QStringLiteral("00"));
        clock->Advance(1);
        QCOMPARE(second(), QStringLiteral("01"));
        clock->Advance(999);
        QCOMPARE(second(), QStringLiteral("01"));
        clock->Advance(1);
        QCOMPARE(second(), QStringLiteral("02"));
    }

    // The page's main timer and a face tick in one wake-up a second.
    void pageAndFaceWakeTogether()
    {
        TestSupport::TempDataDir data;
        TestSupport::ScopedManualClock clock(kStart);
        G::Prefs = std::make_shared<AlarmOps::Models::Preferences>(AlarmOps::PreferenceOps::CreateDefaultPreferences());
        G::Prefs->ShowSeconds = true;
        MainPage page;
        QVERIFY(page.MainTimer().IsWallClockAligned());
        page.MainTimer().Start();
        // The face starts 200 ms after the page, at .637, so a common tick cannot come from a
        // common start.
        clock->Advance(200);
        DigitalClockViewLed face;
        face.StartClock();
        QVERIFY(face.IsClockRunning());
        QList<QDateTime> pageTicks;
        // Both lists take the time from the manual clock inside the slot. Equal lists therefore
        // mean that the face changed its text exactly once per page tick, at the same instant.
        connect(&page.MainTimer(), &ClockTimer::Tick, this, [&] { pageTicks.append(Platform::Clock::Current().Now()); });
        QList<QDateTime> faceTexts;
        connect(&face, &DigitalClockViewLed::textChanged, this, [&] { faceTexts.append(Platform::Clock::Current().Now()); });
        const qint64 wakeUps = ClockTimer::SharedWakeUpsForTesting();
        clock->Advance(5000);
        QCOMPARE(ClockTimer::SharedWakeUpsForTesting() - wakeUps, 5);
        QCOMPARE(pageTicks.size(), 5);
        QCOMPARE(faceTexts, pageTicks);
        for (const QDateTime& t : pageTicks) QCOMPARE(t.time().msec(), 0);
        face.StopClock();
        page.MainTimer().Stop();
    }
};

QTEST_MAIN(TestWallClockSeconds)
#include "tst_WallClockSeconds.moc"
