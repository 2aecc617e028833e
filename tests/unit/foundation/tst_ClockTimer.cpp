/*
 * Checks ClockTimer and MinuteTimer on a manually driven clock, so tick times can be compared to
 * the millisecond without real waiting. A test installs the clock, builds a timer on it, starts
 * the timer and moves time on, then compares the recorded tick times with the expected ones.
 * Advance and AdvanceTo deliver the ticks that fall due on the way. Block lets time pass without
 * delivering any until ProcessDue is called, and SetNow moves the wall clock alone.
 */
#include "Helpers/ClockTimer.h"
#include "Platform/Clock.h"
#include "Platform/Errors.h"
#include "TestSupport.h"
#include "TickLog.h"

#include <QtTest>

using Helpers::ClockTimer;
using Helpers::MinuteTimer;
using TestSupport::TickLog;

namespace {
// The odd 437 ms show that ticks count from the start moment and are not aligned to whole seconds.
const QDateTime kStart(QDate(2026, 3, 10), QTime(12, 0, 0, 437));
} // namespace

class TestClockTimer : public QObject {
    Q_OBJECT
private slots:
    void firstTickOneStepAfterStartThenEveryStep()
    {
        TestSupport::ScopedManualClock clock(kStart);
        ClockTimer timer(1000);
        TickLog log(timer);
        timer.Start();
        // Stops 1 ms short of the fourth tick, so exactly three are expected.
        clock->Advance(3999);
        QCOMPARE(log.times, (QList<QDateTime>{kStart.addMSecs(1000), kStart.addMSecs(2000), kStart.addMSecs(3000)}));
    }

    void blockedThreadGetsMissedTicksOneByOneThenKeepsPhase()
    {
        TestSupport::ScopedManualClock clock(kStart);
        ClockTimer timer(1000);
        TickLog log(timer);
        timer.Start();
        clock->Advance(1000);
        QCOMPARE(log.times.size(), 1);
        // Time is now +4.5 s with three ticks overdue. ProcessDue raises them one by one, all
        // stamped +4.5 s, and the next one still comes at +5 s, because the schedule counts from
        // the start and not from the late delivery.
        clock->Block(3500);   // busy through the ticks due at +2, +3 and +4 s
        QCOMPARE(log.times.size(), 1);
        clock->ProcessDue();
        const QDateTime free = kStart.addMSecs(4500);
        QCOMPARE(log.times, (QList<QDateTime>{kStart.addMSecs(1000), free, free, free}));
        // Elapsed counts raised ticks times the step: 4 x 1000, not the 4500 ms that have passed.
        QCOMPARE(timer.Elapsed(), 4000);
        clock->Advance(500);
        QCOMPARE(log.times.size(), 5);
        QCOMPARE(log.times.last(), kStart.addMSecs(5000));
    }

    void earlyWakeRaisesNothingAndRearmsForTheRest()
    {
        TestSupport::ScopedManualClock clock(kStart);
        ClockTimer timer(1000);
        TickLog log(timer);
        timer.Start();
        // The dispatcher comes back 10 ms before the wall-clock due time.
        clock->SetNow(kStart.addMSecs(-10));
        // After the 10 ms setback this ends at wall time +990 ms. The wake that comes here must
        // raise nothing, and the tick follows at +1000 ms, after the further 9 + 1 ms.
        clock->Advance(1000);
        QVERIFY(log.times.isEmpty());
        clock->Advance(9);
        QVERIFY(log.times.isEmpty());
        clock->Advance(1);
        QCOMPARE(log.times, QList<QDateTime>{kStart.addMSecs(1000)});
    }

    void restartKeepsStopPhase()
    {
        const QDateTime t0(QDate(2026, 3, 10), QTime(11, 59, 58, 0));
        TestSupport::ScopedManualClock clock(t0);
        ClockTimer timer(1000);
        TickLog log(timer);
        timer.Start();
        // Ticks fell at 11:59:59 and 12:00:00, so the stop comes 300 ms into a step. The remaining
        // 700 ms are kept and run from the restart at 12:00:05, which puts the next tick at
        // 12:00:05.700.
        clock->AdvanceTo(QDateTime(t0.date(), QTime(12, 0, 0, 300)));
        timer.Stop();
        const int before = log.times.size();
        clock->AdvanceTo(QDateTime(t0.date(), QTime(12, 0, 5, 0)));
        QCOMPARE(log.times.size(), before);   // nothing while stopped
        timer.Start();
        clock->Advance(1000);
        QCOMPARE(log.times.size(), before + 1);
        QCOMPARE(log.times.last(), QDateTime(t0.date(), QTime(12, 0, 5, 700)));
    }

    // Elapsed grows by whole steps and stands still while stopped. Five ticks in 5.5 s give 5000.
    // After the restart the half step left over brings ticks at +0.5 s and +1.5 s, so 2 s add
    // 2000.
    void elapsedCountsAcrossStopAndStart()
    {
        TestSupport::ScopedManualClock clock(kStart);
        ClockTimer timer(1000);
        QVERIFY(!timer.IsRunning());
        timer.Start();
        QVERIFY(timer.IsRunning());
        clock->Advance(5500);
        QCOMPARE(timer.Elapsed(), 5000);
        timer.Stop();
        QVERIFY(!timer.IsRunning());
        clock->Advance(3000);
        QCOMPARE(timer.Elapsed(), 5000);
        timer.Start();
        clock->Advance(2000);
        QCOMPARE(timer.Elapsed(), 7000);
        timer.Stop();
        timer.Reset();
        QCOMPARE(timer.Elapsed(), 0);
    }

    void handlerSwitchingToShortStepTicksTwoNewStepsLater()
    {
        TestSupport::ScopedManualClock clock(kStart);
        ClockTimer timer(60000);
        TickLog log(timer);
        bool switched = false;
        connect(&timer, &ClockTimer::Tick, &timer, [&] {
            // The handler also runs for the new short ticks; without this guard it would restart
            // the timer on each of them.
            if (switched) return;
            switched = true;
            timer.StopAndResetInterval(100);
            timer.Start();
        });
        timer.Start();
        // The switch happens inside the tick at 60000 ms. The first 100 ms tick comes 200 ms after
        // it, not 100, then one per step; the last 50 ms hold no further tick.
        clock->Advance(60000 + 450);
        const QDateTime first = kStart.addMSecs(60000);
        QCOMPARE(log.times, (QList<QDateTime>{first, first.addMSecs(200), first.addMSecs(300), first.addMSecs(400)}));
        QCOMPARE(timer.Interval(), 100);
    }

    void handlerStoppingTimerLeavesItStopped()
    {
        TestSupport::ScopedManualClock clock(kStart);
        ClockTimer timer(1000);
        TickLog log(timer);
        connect(&timer, &ClockTimer::Tick, &timer, [&] { timer.Stop(); });
        timer.Start();
        // Time enough for five ticks, but the stop made inside the first handler must hold after
        // that handler returns.
        clock->Advance(5000);
        QCOMPARE(log.times.size(), 1);
        QVERIFY(!timer.IsRunning());
    }

    void refusesStepsNotAboveZero_data()
    {
        QTest::addColumn<qint64>("interval");
        QTest::newRow("zero") << qint64(0);
        QTest::newRow("minus one ms") << qint64(-1);
        QTest::newRow("minus one s") << qint64(-1000);
    }
    void refusesStepsNotAboveZero()
    {
        QFETCH(qint64, interval);
        // Written as try and catch because the exception's parameter name is checked too, which
        // QVERIFY_THROWS_EXCEPTION does not allow.
        try {
            ClockTimer t(interval);
            QFAIL("constructor accepted the step");
        } catch (const Platform::ArgumentOutOfRangeError& e) {
            QCOMPARE(e.ParamName(), QStringLiteral("interval"));
        }
        ClockTimer ok(1000);
        QVERIFY_THROWS_EXCEPTION(Platform::ArgumentOutOfRangeError, ok.StopAndResetInterval(interval));
        // A refused interval leaves the old one in place.
        QCOMPARE(ok.Interval(), 1000);
    }

    // The wall clock is set while the timer runs; the monotonic clock keeps going.
    void wallClockJumpRephasesWithoutStallOrBurst_data()
    {
        QTest::addColumn<qint64>("jumpMs");
        QTest::addColumn<int>("ticks");   // within the 2.9 s after the jump
        QTest::newRow("DST end, back one hour") << qint64(-3600000) << 3;
        QTest::newRow("DST start, forward one hour") << qint64(3600000) << 3;
        QTest::newRow("back three steps") << qint64(-3000) << 3;
        QTest::newRow("forward three steps") << qint64(3000) << 3;
        QTest::newRow("new time zone, forward 5.5 h") << qint64(19800000) << 3;
        // Off the step grid: the late tick, then the old sub-second phase 250 ms later.
        QTest::newRow("user sets clock back 2.25 s") << qint64(-2250) << 4;
        QTest::newRow("user sets clock forward 2.75 s") << qint64(2750) << 4;
    }
    void wallClockJumpRephasesWithoutStallOrBurst()
    {
        QFETCH(qint64, jumpMs);
        QFETCH(int, ticks);
        TestSupport::ScopedManualClock clock(kStart);
        ClockTimer timer(1000);
        TickLog log(timer);
        timer.Start();
        clock->Advance(1500);
        QCOMPARE(log.times.size(), 1);
        // One tick has been raised and the next wake is 500 ms away. For the -2250 row the wall
        // clock now reads kStart - 750 ms: the wake ticks at -250, then the old phase gives 0,
        // +1000 and +2000, and the run ends at +2150. That makes four ticks.
        clock->SetNow(clock->Now().addMSecs(jumpMs));
        const QDateTime jumped = clock->Now();
        clock->Advance(2900);
        // One tick at the wake that was due (+0.5 s), then one per step on the old phase.
        QCOMPARE(log.times.size(), 1 + ticks);
        QCOMPARE(log.times[1], jumped.addMSecs(500));
        const qint64 gap = log.times[1].msecsTo(log.times[2]);
        // The first gap may be shorter than a step, 250 ms in the two off-grid rows, but never
        // zero or longer than a step.
        QVERIFY2(gap > 0 && gap <= 1000, qPrintable(QString::number(gap)));
        for (int i = 2; i < log.times.size(); ++i) {
            QCOMPARE(log.times[i].time().msec(), kStart.time().msec());
            // The gap that ends at index 2 is the re-phasing one checked above, so full steps are
            // required only from index 3 on.
            if (i > 2) QCOMPARE(log.times[i - 1].msecsTo(log.times[i]), 1000);
        }
        QCOMPARE(timer.Elapsed(), 1000LL * (1 + ticks));
    }

    void jumpWithinTwoStepsIsCaughtUpStepByStep()
    {
        TestSupport::ScopedManualClock clock(kStart);
        ClockTimer timer(1000);
        TickLog log(timer);
        timer.Start();
        clock->Advance(1500);
        // The wall clock now reads +3000 ms, and the pending wake comes at +3500, when the tick
        // due at +2000 is 1500 ms late. That is caught up tick by tick, while the 2.75 s jump in
        // the test above, 2750 ms late at its wake, is re-phased.
        clock->SetNow(clock->Now().addMSecs(1500));   // schedule 2 s behind: no re-phase
        clock->Advance(1100);
        // Due ticks +2 s and +3 s are raised at the wake, then +4 s on time.
        QCOMPARE(log.times.size(), 4);
        QCOMPARE(log.times[3], kStart.addMSecs(4000));
    }

    void resetOnRunningTimerStartsFreshSchedule()
    {
        TestSupport::ScopedManualClock clock(kStart);
        ClockTimer timer(1000);
        TickLog log(timer);
        timer.Start();
        clock->Advance(2500);
        // Reset drops the current phase as well as the count: the next tick comes a full step
        // later, at +3500 ms, not at the old +3000. The log still holds the two earlier ticks,
        // hence three.
        timer.Reset();
        QCOMPARE(timer.Elapsed(), 0);
        clock->Advance(1000);
        QCOMPARE(log.times.size(), 3);
        QCOMPARE(log.times.last(), kStart.addMSecs(3500));
        QCOMPARE(timer.Elapsed(), 1000);
    }

    // The wait runs to the next whole minute, or to the one after it when the seconds field is
    // above 30. Only whole seconds decide: 30.999 s still waits 29001 ms, while 31 s waits 60000 +
    // 29000 = 89000 ms.
    void minuteTimerInterval_data()
    {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<qint64>("wait");
        QTest::newRow("20.250 s -> next minute") << QTime(10, 15, 20, 250) << qint64(39750);
        QTest::newRow("40 s -> minute after next") << QTime(10, 15, 40) << qint64(80000);
        QTest::newRow("30 s still next minute") << QTime(10, 15, 30) << qint64(30000);
        QTest::newRow("30.999 s") << QTime(10, 15, 30, 999) << qint64(29001);
        QTest::newRow("31 s") << QTime(10, 15, 31) << qint64(89000);
        QTest::newRow("whole minute") << QTime(10, 15, 0) << qint64(60000);
    }
    void minuteTimerInterval()
    {
        QFETCH(QTime, now);
        QFETCH(qint64, wait);
        QCOMPARE(MinuteTimer::GetInterval(now), wait);
        // The overload without arguments takes the time from the installed clock, so it must give
        // the same answer.
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 3, 10), now));
        QCOMPARE(MinuteTimer::GetInterval(), wait);
    }

    void minuteTimerFiresAtWholeMinutes()
    {
        const QDate d(2026, 3, 10);
        TestSupport::ScopedManualClock clock(QDateTime(d, QTime(10, 15, 20, 250)));
        QList<QDateTime> fired;
        auto c = connect(&MinuteTimer::Instance(), &MinuteTimer::MinuteElapsed, this,
                         [&] { fired.append(Platform::Clock::Current().Now()); });
        MinuteTimer::StartTimer();
        QVERIFY(MinuteTimer::IsRunning());
        // Passes 10:16 and 10:17. The later run to 10:20 happens after StopTimer and must add
        // nothing.
        clock->AdvanceTo(QDateTime(d, QTime(10, 17, 30)));
        MinuteTimer::StopTimer();
        QVERIFY(!MinuteTimer::IsRunning());
        clock->AdvanceTo(QDateTime(d, QTime(10, 20, 0)));
        // The lambda refers to locals of this test, while the shared MinuteTimer instance outlives
        // them, so the connection has to go before the function returns.
        disconnect(c);
        QCOMPARE(fired, (QList<QDateTime>{QDateTime(d, QTime(10, 16)), QDateTime(d, QTime(10, 17))}));
    }
};

QTEST_GUILESS_MAIN(TestClockTimer)
#include "tst_ClockTimer.moc"
