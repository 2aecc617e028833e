// The minute check over stores of 500 and 5000 alarms (target: under 5 ms per check for 500, and a
// cost that grows no faster than the number of alarms), and the in-app ring latency after the
// minute boundary (target: under 50 ms).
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
// The mix comes from the index alone, so each run builds the same store. Alarms 0, 7, 14 and so on
// are off, and 0, 25, 50 and so on are also snoozed: 20 of 500, 200 of 5000.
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
        // Dates run from three days before to six days after the given day. Times repeat every 120
        // alarms, so a bigger store puts more alarms on the same minutes, not on new ones. In the
        // hour that is measured only 07:01, 07:13, 07:25, 07:37 and 07:49 occur; alarm 1, for
        // instance, gets 07:13.
        a.TimeOfDay = QDateTime(day.addDays(i % 10 - 3), QTime((i * 7) % 24, (i * 13) % 60));
        a.AlarmSchedule = QString::fromLatin1(schedules[i % 5]);
        AlarmClockOps::CreateAlarm(a, std::nullopt, AlarmType::Regular, false);
        if (i % 25 == 0) {
            // The date goes back to the given day before the five minutes are added: alarm 25
            // gives 07:25, so 07:30 is passed to the snooze.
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
    if (!page) return;
    for (int i = 0; i < 10; ++i) {
        Alarm a;
        a.IsOn = true;
        a.Title = QStringLiteral("Latency %1").arg(i);
        // Always lands two seconds into the next minute: 08:00:58 plus 4 s is 08:01:02, and on the
        // next pass 08:01:00 plus 62 s is 08:02:02. Each pass thus has an alarm of its own, one
        // minute after the last.
        a.TimeOfDay = QDateTime(day, clock->Now().time().addSecs(62 - clock->Now().time().second()));
        a.AlarmSchedule = QStringLiteral("Daily");
        a.SnoozeIntervalInMinutes = 5;
        a.AlarmSoundFileName = QStringLiteral("Soft Pulse.ogg");
        AlarmClockOps::CreateAlarm(a, std::nullopt, AlarmType::Regular, false);
        // Stops one second short of the boundary, so that the timed step below is the single tick
        // that crosses it. The first pass needs one step, later ones 59.
        while (clock->Now().time().second() != 59) {
            clock->Advance(1000);
            QCoreApplication::processEvents();
        }
        QElapsedTimer t;
        double addedAt = -1;
        auto* grid = qobject_cast<QQuickItem*>(page->Element(QStringLiteral("AlarmPopupGrid")));
        // Only the first child to appear is timed, and -1 stays if none does. The lambda holds
        // references to locals of this pass, so it has to be disconnected before they go out of
        // scope.
        const auto conn = QObject::connect(grid, &QQuickItem::childrenChanged, grid, [&] {
            if (addedAt < 0 && !grid->childItems().isEmpty()) addedAt = t.nsecsElapsed() / 1e6;
        });
        t.start();
        clock->Advance(1000);   // the tick at second 0
        QObject::disconnect(conn);
        added << addedAt;
        AlarmPopup* popup = page->CurrentAlarmPopup();
        // Leaves shown and playing without an entry for this pass. If it happens on the first one,
        // shown is empty and measure() keeps its -1 figures.
        if (!popup) break;
        shown << t.nsecsElapsed() / 1e6;
        while (!popup->AlarmPlayer()->IsPlaying() && t.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        // The wait above gives up after 10 s, so a sound that never starts is recorded as about
        // 10000 ms.
        playing << t.nsecsElapsed() / 1e6;
        popup->BtnDismiss_OnClick();
        QCoreApplication::processEvents();
    }
    page->StopApp();
}

// Sorts its own copy and needs at least one value. For an even count it takes the upper of the two
// middle values: index 30 of 60, index 5 of 10.
double medianOf(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Times are in milliseconds. The ring figures start at -1, which main() reads as "the screen never
// showed".
struct Figures {
    int alarms = 0;
    double due = 0, stale = 0, next = 0, check = 0, checkMax = 0, cold = 0;
    double added = -1, addedMax = -1, shown = -1, shownMax = -1, playing = -1, playingMax = -1;
};

Figures measure(int count)
{
    Figures f;
    f.alarms = count;
    TestSupport::TempDataDir dir;
    G::Prefs = std::make_shared<AlarmOps::Models::Preferences>();
    const QDate day(2026, 5, 4);
    TestSupport::ScopedManualClock clock(QDateTime(day, QTime(7, 0, 0)));
    fillStore(count, day);

    // Timed apart from the loop below, so that the cost of the first pass over a fresh store does
    // not enter the medians.
    QElapsedTimer cold;
    cold.start();
    AlarmClockOps::GetAlarmsThisMinute();
    AlarmClockOps::DeleteStaleSnoozedAlarms();
    AlarmClockOps::GetNextAlarmForDisplay(true);
    f.cold = cold.nsecsElapsed() / 1e6;

    QList<double> check, due, stale, next;
    for (int i = 0; i < 60; ++i) {
        clock->SetNow(QDateTime(day, QTime(7, 0, 0)).addSecs(60 * i));
        QElapsedTimer t;
        t.start();
        const auto d = AlarmClockOps::GetAlarmsThisMinute();
        // The three readings are cumulative: 0.4, 0.5 and 0.9 ms mean 0.4 for the due alarms, 0.1
        // for the stale ones, 0.4 for the next alarm and 0.9 for the whole check.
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
    f.due = medianOf(due);
    f.stale = medianOf(stale);
    f.next = medianOf(next);
    // Each median is taken on its own, so the three parts need not add up to this one.
    f.check = medianOf(check);
    f.checkMax = *std::max_element(check.begin(), check.end());
    clock->SetNow(QDateTime(day.addDays(1), QTime(8, 0, 0)));

    QList<double> added, shown, playing;
    ringLatency(added, shown, playing);
    if (!shown.isEmpty()) {
        f.added = medianOf(added);
        f.addedMax = *std::max_element(added.begin(), added.end());
        f.shown = medianOf(shown);
        f.shownMax = *std::max_element(shown.begin(), shown.end());
        f.playing = medianOf(playing);
        f.playingMax = *std::max_element(playing.begin(), playing.end());
    }
    return f;
}
} // namespace

int main(int argc, char* argv[])
{
    // Has to be set before the QGuiApplication is constructed, which is when Qt picks its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Platform::LightSensor::SetBackendFactoryForTesting([] { return nullptr; });
    QList<Figures> all;
    // The growth line at the end relies on this order and on the factor of ten between the counts.
    for (const int count : {500, 5000}) all << measure(count);

    for (const Figures& f : all) {
        std::printf("minute check with %d alarms (median of 60 checks):\n", f.alarms);
        std::printf("  GetAlarmsThisMinute      %.3f ms\n", f.due);
        std::printf("  DeleteStaleSnoozedAlarms %.3f ms\n", f.stale);
        std::printf("  GetNextAlarmForDisplay   %.3f ms\n", f.next);
        std::printf("  whole check              %.3f ms (max %.3f ms; target < 5 ms for 500 alarms)\n", f.check, f.checkMax);
        std::printf("  first check after start  %.3f ms (records parsed once, then reused while unchanged)\n", f.cold);
        if (f.shown < 0) {
            std::printf("  ring latency: the ringing screen did not show\n");
            return 1;
        }
        std::printf("  in-app ring after the minute boundary (median of 10):\n");
        std::printf("    ringing screen on page %.3f ms (max %.3f ms; target < 50 ms)\n", f.added, f.addedMax);
        std::printf("    whole tick returned    %.3f ms (max %.3f ms; includes the per-minute toast withdrawal)\n", f.shown, f.shownMax);
        std::printf("    sound playing          %.3f ms (max %.3f ms)\n", f.playing, f.playingMax);
    }
    // About x10 means the cost follows the number of alarms: 0.2 ms growing to 1.8 ms prints x9.0.
    std::printf("growth: whole check x%.1f, ring x%.1f for x10 alarms\n", all[1].check / all[0].check, all[1].added / all[0].added);
    return 0;
}
