// Alarm hosting of the main page: the minute check, the queue of alarms due, the ringing
// screen (AlarmPopup) with snooze and dismiss, stale snoozes and the next alarm.
#include "Velmora/Views/MainPage.h"
#include "AlarmOps/AlarmClockOps.h"
#include "AlarmOps/G.h"
#include "AlarmOps/Interfaces/Animations.h"
#include "AlarmOps/Models/Preferences.h"
#include "Platform/AgentClient.h"
#include "Platform/Database.h"
#include "Platform/Clock.h"
#include "Platform/Log.h"
#include "Platform/OccurrenceLedger.h"
#include "Velmora/Views/AlarmPopup.h"

#include <QPropertyAnimation>
#include <QQmlEngine>

using AlarmOps::AlarmClockOps;
using AlarmOps::Models::Alarm;
using AlarmOps::Models::Enums::AlarmType;

namespace {
qint64 instantMinute(const QDateTime& t)
{
    const qint64 ms = t.toMSecsSinceEpoch();
    return ms >= 0 ? ms / 60000 : (ms - 59999) / 60000;
}
} // namespace

QQuickItem* MainPage::alarmPopupGrid() const { return qobject_cast<QQuickItem*>(Element(QStringLiteral("AlarmPopupGrid"))); }

AlarmPopup* MainPage::CurrentAlarmPopup() const
{
    QQuickItem* grid = alarmPopupGrid();
    if (!grid) return nullptr;
    const QList<QQuickItem*> children = grid->childItems();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (auto* p = qobject_cast<AlarmPopup*>(*it)) return p;
    return nullptr;
}

void MainPage::AlarmsMainTimerTick()
{
    if (instantMinute(Platform::Clock::Current().Now()) != _lastAlarmCheckMinute) MinuteElapsed_CheckAlarms();
}

void MainPage::MinuteElapsed_CheckAlarms()
{
    // A timer callback: a storage error is logged here and the next minute tries again.
    Platform::Log::Guard(Platform::Log::Alarm(), "Minute check", [this] {
        const QDateTime now = Platform::Clock::Current().Now();
        const qint64 minute = instantMinute(now);
        if (minute == _lastAlarmCheckMinute) return;
        _lastAlarmCheckMinute = minute;
        // At the start, on a restart and after the window was away, the check looks back as far
        // as the late limit: an occurrence that neither process rang still rings (the query
        // stops at that limit and leaves out what the ledger holds).
        const QDateTime since = _lastAlarmCheck.isValid() ? _lastAlarmCheck : now.addSecs(-qint64(AlarmClockOps::MaxCatchUpMinutes + 1) * 60);
        // By the instant: a clock set back leaves the mark ahead, so only the current minute is
        // looked at until time passes it (the ledger keeps rung occurrences from ringing again).
        if (!_lastAlarmCheck.isValid() || now > _lastAlarmCheck) _lastAlarmCheck = now;

        if (G::Prefs && !G::Prefs->AllAlarmsDisabled) {
            const QList<Alarm> due = AlarmClockOps::GetAlarmsDueSince(since);
            if (_alarmsThisMinute && !_alarmsThisMinute->isEmpty())
                _alarmsThisMinute->append(due);
            else
                _alarmsThisMinute = due;
            if (!_alarmsThisMinute->isEmpty()) InitializeAndShowAlarm();
            AlarmClockOps::DeleteStaleSnoozedAlarms();
            G::NextAlarm = AlarmsNextForDisplay();
            menuBar().ShowNextAlarm();
            if (G::IsInSleepMode) SleepClockShowNextAlarm();
        }
        // Withdrawing the scheduled toasts walks every alarm: it runs right after this tick, so a
        // ringing screen is drawn and heard first.
        QPointer<MainPage> self(this);
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (self) Platform::Log::Guard(Platform::Log::Alarm(), "Withdrawing alarm toasts", [&] { self->AlarmsStopToasts(); });
            },
            Qt::QueuedConnection);
    });
}

void MainPage::AlarmsDeleteStaleSnoozed() { AlarmClockOps::DeleteStaleSnoozedAlarms(); }

void MainPage::AlarmsStopToasts() { AlarmClockOps::StopToastNotifications(); }

void MainPage::AlarmsStartToasts()
{
    AlarmClockOps::StartToastNotifications();
    // The window goes away: notifications ring from now on, so a later start does not catch up
    // on the minutes in between.
    _lastAlarmCheck = QDateTime();
    _lastAlarmCheckMinute = std::numeric_limits<qint64>::min();
}

std::shared_ptr<Alarm> MainPage::AlarmsNextForDisplay()
{
    const auto next = AlarmClockOps::GetNextAlarmForDisplay(true);
    return next ? std::make_shared<Alarm>(*next) : nullptr;
}

void MainPage::InitializeAndShowAlarm()
{
    if (!_alarmsThisMinute || _alarmsThisMinute->isEmpty()) return;
    // Each occurrence rings once, whichever process rings it: one the agent rang while the
    // window was away (its notification rings on) or that rang before the clock was set back is
    // passed over.
    std::optional<Alarm> next;
    std::optional<Platform::Occurrence> ringing;
    while (!next && !_alarmsThisMinute->isEmpty()) {
        const Alarm candidate = _alarmsThisMinute->takeFirst();
        const auto o = AlarmClockOps::GetRingingOccurrence(candidate);
        const qint64 nowMs = Platform::Clock::Current().Now().toMSecsSinceEpoch();
        bool fresh = true;
        // A ledger that cannot be written (a busy store) must not keep the alarm from ringing.
        // Until its ringing ends the ledger holds it as ringing in this process, so that the
        // agent takes it over should the process go away.
        Platform::Log::Guard(Platform::Log::Alarm(), "Marking an alarm rung", [&] {
            fresh = !o || Platform::OccurrenceLedger::TryMarkRung(*o, nowMs, QStringLiteral("app"), Platform::AgentClient::ProcessBusName());
        });
        if (fresh) {
            next = candidate;
            ringing = o;
        }
    }
    if (!next) return;
    const Alarm alarm = *next;
    QQmlEngine* engine = qmlEngine(this);
    if (!engine) return;
    AlarmPopup* popup = AlarmPopup::Create(engine, alarm);
    if (!popup) return;
    connect(popup, &AlarmPopup::SnoozeClickedEvent, this, &MainPage::onAlarmPopupSnoozed);
    connect(popup, &AlarmPopup::DismissClickedEvent, this, &MainPage::onAlarmPopupDismissed);
    ShowAlarmPopup(popup);
    _ringingOccurrence = ringing;
    // The agent learns of the ringing and watches this process.
    Platform::AgentClient::Nudge();
}

void MainPage::endRinging()
{
    const auto o = std::exchange(_ringingOccurrence, std::nullopt);
    if (!o) return;
    Platform::OccurrenceLedger::EndRinging(*o, Platform::AgentClient::ProcessBusName());
}

void MainPage::ShowAlarmPopup(AlarmPopup* alarmPopup)
{
    QQuickItem* grid = alarmPopupGrid();
    if (!grid || !alarmPopup) return;
    QPropertyAnimation* fade = AlarmOps::Interfaces::Animations::FadeElement(alarmPopup, 500, 0.0, 1.0);
    alarmPopup->setOpacity(0.0);
    // A screen still ringing is replaced, neither snoozed nor dismissed: its ringing ends.
    for (QQuickItem* child : grid->childItems()) {
        if (auto* old = qobject_cast<AlarmPopup*>(child)) {
            old->StopAlarmMusic();
            Platform::Log::Guard(Platform::Log::Alarm(), "Ending a replaced ringing", [&] { endRinging(); });
        }
        child->setParentItem(nullptr);
        child->deleteLater();
    }
    alarmPopup->setParent(grid);
    alarmPopup->setParentItem(grid);
    grid->setVisible(true);
    fade->start();
}

void MainPage::HideAlarmPopup()
{
    QQuickItem* grid = alarmPopupGrid();
    if (!grid) return;
    for (QQuickItem* child : grid->childItems()) {
        child->setParentItem(nullptr);
        child->deleteLater();
    }
    grid->setVisible(false);
}

void MainPage::onAlarmPopupSnoozed(const Alarm& alarm)
{
    HideAlarmPopup();
    Platform::Log::Guard(Platform::Log::Alarm(), "Snooze", [&] { SnoozeAlarm(alarm); });
}

void MainPage::onAlarmPopupDismissed(const Alarm& alarm)
{
    HideAlarmPopup();
    Platform::Log::Guard(Platform::Log::Alarm(), "Dismiss", [&] { DismissAlarm(alarm); });
}

QCoro::Task<> MainPage::SnoozeAlarm(Alarm alarm)
{
    // The editor never stores 0; a record that holds it still snoozes for the editor's 5 minutes
    // instead of ringing again in the same minute.
    const int minutes = alarm.SnoozeIntervalInMinutes > 0 ? alarm.SnoozeIntervalInMinutes : 5;
    alarm.TimeOfDay = Platform::Clock::Current().Now().addSecs(qint64(minutes) * 60);
    // The copy and the end of this ringing in one step: a process killed here leaves both or
    // neither (then the agent rings the occurrence again).
    Platform::Database::Write([&](sqlite3*) {
        AlarmClockOps::SnoozeAlarm(alarm);
        endRinging();
    });
    LoadNextAlarmForDisplay();
    ShowAlarmsThisMinute();
    co_return;
}

void MainPage::DismissAlarm(Alarm alarm)
{
    Platform::Database::Write([&](sqlite3*) {
        endRinging();
        if (alarm.Type == AlarmType::Snoozed) AlarmClockOps::DeleteAlarm(alarm, AlarmType::Snoozed);
    });
    AlarmClockOps::DeleteStaleSnoozedAlarms();
    G::NextAlarm = AlarmsNextForDisplay();
    menuBar().ShowNextAlarm();
    if (G::IsInSleepMode) SleepClockShowNextAlarm();
    ShowAlarmsThisMinute();
}

void MainPage::ShowAlarmsThisMinute()
{
    if (_alarmsThisMinute && !_alarmsThisMinute->isEmpty()) InitializeAndShowAlarm();
}
