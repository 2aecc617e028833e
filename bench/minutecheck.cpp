// The minute check over a store of 500 alarms (target: under 5 ms per check), and the in-app
// ring latency after the minute boundary (target: under 50 ms).
#include "AlarmOps/AlarmClockOps.h"
#include "AlarmOps/G.h"
#include "AlarmOps/Models/Preferences.h"
#include "Platform/Clock.h"
#include "MainPageHost.h"
#include "TestSupport.h"

#include "Platform/LightSensor.h"
#include "Platform/MediaElement.h"
#include "Velmora/Views/AlarmPopup.h"
#include "Velmora/Views/MainPage.h"

#include <QGuiApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

using AlarmOps::AlarmClockOps;
using AlarmOps::Models::Alarm;
using namespace AlarmOps::Models::Enums;

namespace {
// Fills the store with a fixed mix that depends only on the index and `day`, so runs are
// comparable. The moduli 7, 3, 5 and 10 vary on/off, recurrence, schedule and date separately.
void fillStore(int count, const QDate& day)
{
    static const char* schedules[] = {"Daily", "Mon, Wed, Fri", "Tue, Thu", "Sat, Sun", ""};
    for (int i = 0; i < count; ++i) {
        Alarm a;
        a.IsOn = i % 7 != 0;
        a.Title = QStringLiteral("Alarm %1").arg(i);
        a.Content = QStringLiteral("Benchmark alarm");
        a.SnoozeIntervalInMinutes = 5;
        a.AlarmSoundFileName = QStringLiteral("Morning Chimes.ogg");
        a.RecurrenceType = i % 3 == 0 ? AlarmRecurrenceType::OneTime : AlarmRecurrenceType::Repeating;
        // Dates run from three days before `day` to six after, so past and future alarms both
        // occur. Alarm 10 falls three days before, at 22:10: 70 mod 24 and 130 mod 60.
        a.TimeOfDay = QDateTime(day.addDays(i % 10 - 3), QTime((i * 7) % 24, (i * 13) % 60));
        a.AlarmSchedule = QString::fromLatin1(schedules[i % 5]);
        AlarmClockOps::CreateAlarm(a, std::nullopt, AlarmType::Regular, false);
        // Every 25th alarm is also snoozed, 20 of 500, to give the stale-snooze check something to
        // look at. Alarm 25 has the time 07:25 and is snoozed to 07:30, inside the hour that main
        // steps through.
        if (i % 25 == 0) {
            a.TimeOfDay = QDateTime(day, QTime((i * 7) % 24, (i * 13) % 60)).addSecs(300);
            AlarmClockOps::SnoozeAlarm(a);
        }
    }
}

// From the tick that crosses the minute to the ringing screen shown, and to its sound playing.
void ringLatency(QList<double>& added, QList<double>& shown, QList<double>& playing)
{
    TestSupport::ResetMainPageState();
    const QDate day(2026, 5, 5);
    TestSupport::ScopedManualClock clock(QDateTime(day, QTime(8, 0, 58)));
    TestSupport::MainPageHost host;
    MainPage* page = host.page;
    // Without a page the lists stay empty, which main reports as a ringing screen that did not
    // show.
    if (!page) return;
    for (int i = 0; i < 10; ++i) {
        Alarm a;
        a.IsOn = true;
        a.Title = QStringLiteral("Latency %1").arg(i);
        // Lands on second 2 of the next minute whatever the current second is: 08:00:58 plus 4 s
        // is 08:01:02, and 08:01:00 plus 62 s is 08:02:02.
        a.TimeOfDay = QDateTime(day, clock->Now().time().addSecs(62 - clock->Now().time().second()));
        a.AlarmSchedule = QStringLiteral("Daily");
        a.SnoozeIntervalInMinutes = 5;
        a.AlarmSoundFileName = QStringLiteral("Soft Pulse.ogg");
        AlarmClockOps::CreateAlarm(a, std::nullopt, AlarmType::Regular, false);
        // Walks up to second 59 in single ticks outside the timing, so that the one timed step is
        // the tick crossing the minute.
        while (clock->Now().time().second() != 59) {
            clock->Advance(1000);
            QCoreApplication::processEvents();
        }
        QElapsedTimer t;
        double addedAt = -1;
        auto* grid = qobject_cast<QQuickItem*>(page->Element(QStringLiteral("AlarmPopupGrid")));
        // Notes the moment the grid first has a child. The check for a negative value keeps later
        // changes from overwriting it, and -1 remains if nothing was added.
        const auto conn = QObject::connect(grid, &QQuickItem::childrenChanged, grid, [&] {
            if (addedAt < 0 && !grid->childItems().isEmpty()) addedAt = t.nsecsElapsed() / 1e6;
        });
        t.start();
        clock->Advance(1000);   // the tick at second 0
        // The lambda holds references to this round's timer and variable, so it must be
        // disconnected before they go out of scope.
        QObject::disconnect(conn);
        // Stored before the popup is looked up, so a round that breaks off leaves one entry more
        // here than in the other two lists.
        added << addedAt;
        AlarmPopup* popup = page->CurrentAlarmPopup();
        if (!popup) break;
        // Taken after Advance has returned, so it covers all the work done within the tick and not
        // just the popup.
        shown << t.nsecsElapsed() / 1e6;
        while (!popup->AlarmPlayer()->IsPlaying() && t.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        // The wait gives up after 10 s, so a sound that never starts is recorded as roughly 10000
        // ms and not left out.
        playing << t.nsecsElapsed() / 1e6;
        // Ends the ringing so that the next round does not start with this alarm's popup still up.
        popup->BtnDismiss_OnClick();
        QCoreApplication::processEvents();
    }
    page->StopApp();
}

// Sorts its own copy, so the caller's list keeps its order. The list must not be empty; an even
// count gives the upper middle value, index 30 of 60.
double medianOf(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main(int argc, char* argv[])
{
    // Must precede the application object, whose constructor picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Platform::LightSensor::SetBackendFactoryForTesting([] { return nullptr; });
    TestSupport::TempDataDir dir;
    G::Prefs = std::make_shared<AlarmOps::Models::Preferences>();
    const QDate day(2026, 5, 4);
    TestSupport::ScopedManualClock clock(QDateTime(day, QTime(7, 0, 0)));
    fillStore(500, day);

    // The first pass is timed apart so that its one-time parsing does not weigh on the 60 checks
    // below.
    QElapsedTimer cold;
    cold.start();
    AlarmClockOps::GetAlarmsThisMinute();
    AlarmClockOps::DeleteStaleSnoozedAlarms();
    AlarmClockOps::GetNextAlarmForDisplay(true);
    const double coldMs = cold.nsecsElapsed() / 1e6;

    QList<double> check, due, stale, next;
    for (int i = 0; i < 60; ++i) {
        // Steps from 07:00 to 07:59, one check a minute; the clock is moved before the timer
        // starts, so that cost is not counted.
        clock->SetNow(QDateTime(day, QTime(7, 0, 0)).addSecs(60 * i));
        QElapsedTimer t;
        t.start();
        const auto d = AlarmClockOps::GetAlarmsThisMinute();
        // One timer runs through all three calls and is read after each, so the single costs are
        // differences and the last reading is the whole check.
        const qint64 a = t.nsecsElapsed();
        AlarmClockOps::DeleteStaleSnoozedAlarms();
        const qint64 b = t.nsecsElapsed();
        const auto n = AlarmClockOps::GetNextAlarmForDisplay(true);
        const qint64 c = t.nsecsElapsed();
        Q_UNUSED(d);
        Q_UNUSED(n);
        due << a / 1e6;
        stale << (b - a) / 1e6;
        next << (c - b) / 1e6;
        check << c / 1e6;
    }
    std::printf("minute check with 500 alarms (median of 60 checks):\n");
    std::printf("  GetAlarmsThisMinute      %.3f ms\n", medianOf(due));
    std::printf("  DeleteStaleSnoozedAlarms %.3f ms\n", medianOf(stale));
    std::printf("  GetNextAlarmForDisplay   %.3f ms\n", medianOf(next));
    std::printf("  whole check              %.3f ms (max %.3f ms; target < 5 ms)\n", medianOf(check),
                *std::max_element(check.begin(), check.end()));
    std::printf("  first check after start  %.3f ms (records parsed once, then reused while unchanged)\n", coldMs);
    clock->SetNow(QDateTime(day.addDays(1), QTime(8, 0, 0)));

    QList<double> added, shown, playing;
    ringLatency(added, shown, playing);
    // medianOf and max_element below need entries. When `shown` has one, `added` and `playing`
    // have one too, so this single test covers all three.
    if (shown.isEmpty()) {
        std::printf("ring latency: the ringing screen did not show\n");
        return 1;
    }
    std::printf("in-app ring latency after the minute boundary (median of %d, 500 alarms in the store):\n", int(shown.size()));
    std::printf("  ringing screen on page   %.3f ms (max %.3f ms; target < 50 ms)\n", medianOf(added),
                *std::max_element(added.begin(), added.end()));
    std::printf("  whole tick returned      %.3f ms (max %.3f ms; includes the per-minute toast withdrawal)\n",
                medianOf(shown), *std::max_element(shown.begin(), shown.end()));
    std::printf("  sound playing            %.3f ms (max %.3f ms)\n", medianOf(playing),
                *std::max_element(playing.begin(), playing.end()));
    return 0;
}
