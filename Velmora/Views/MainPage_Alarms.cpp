// Alarm hosting of the main page: the minute check, the queue of alarms due, the ringing
// screen (AlarmPopup) with snooze and dismiss, stale snoozes and the next alarm.
#include "Velmora/Views/MainPage.h"
#include "AlarmOps/AlarmClockOps.h"
#include "AlarmOps/G.h"
#include "AlarmOps/Interfaces/Animations.h"
#include "AlarmOps/Models/Preferences.h"
#include "Platform/Clock.h"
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
qint64 wallMinute(const QDateTime& t) { return t.date().toJulianDay() * 1440 + t.time().hour() * 60 + t.time().minute(); }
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
    const QDateTime now = Platform::Clock::Current().Now();
    const qint64 minute = instantMinute(now);
    if (minute == _lastAlarmCheckMinute) return;
    _lastAlarmCheckMinute = minute;
    const QDateTime since = _lastAlarmCheck;
    if (!_lastAlarmCheck.isValid() || wallMinute(now) > wallMinute(_lastAlarmCheck)) _lastAlarmCheck = now;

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
    AlarmsStopToasts();
}

void MainPage::AlarmsDeleteStaleSnoozed() { AlarmClockOps::DeleteStaleSnoozedAlarms(); }

// The hand-over to scheduled notifications (AlarmClockOps::StopToastNotifications /
// StartToastNotifications) comes with the notifications work.
void MainPage::AlarmsStopToasts()
{
#ifdef VELMORA_ALARM_TOASTS
    AlarmClockOps::StopToastNotifications();
#endif
}

void MainPage::AlarmsStartToasts()
{
#ifdef VELMORA_ALARM_TOASTS
    AlarmClockOps::StartToastNotifications();
#endif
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
    const Alarm alarm = _alarmsThisMinute->takeFirst();
    QQmlEngine* engine = qmlEngine(this);
    if (!engine) return;
    AlarmPopup* popup = AlarmPopup::Create(engine, alarm);
    if (!popup) return;
    connect(popup, &AlarmPopup::SnoozeClickedEvent, this, &MainPage::onAlarmPopupSnoozed);
    connect(popup, &AlarmPopup::DismissClickedEvent, this, &MainPage::onAlarmPopupDismissed);
    ShowAlarmPopup(popup);
}

void MainPage::ShowAlarmPopup(AlarmPopup* alarmPopup)
{
    QQuickItem* grid = alarmPopupGrid();
    if (!grid || !alarmPopup) return;
    QPropertyAnimation* fade = AlarmOps::Interfaces::Animations::FadeElement(alarmPopup, 500, 0.0, 1.0);
    alarmPopup->setOpacity(0.0);
    // A screen still ringing is replaced, neither snoozed nor dismissed.
    for (QQuickItem* child : grid->childItems()) {
        if (auto* old = qobject_cast<AlarmPopup*>(child)) old->StopAlarmMusic();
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
    SnoozeAlarm(alarm);
}

void MainPage::onAlarmPopupDismissed(const Alarm& alarm)
{
    HideAlarmPopup();
    DismissAlarm(alarm);
}

QCoro::Task<> MainPage::SnoozeAlarm(Alarm alarm)
{
    // The editor never stores 0; a record that holds it still snoozes for the editor's 5 minutes
    // instead of ringing again in the same minute.
    const int minutes = alarm.SnoozeIntervalInMinutes > 0 ? alarm.SnoozeIntervalInMinutes : 5;
    alarm.TimeOfDay = Platform::Clock::Current().Now().addSecs(qint64(minutes) * 60);
    AlarmClockOps::SnoozeAlarm(alarm);
    LoadNextAlarmForDisplay();
    ShowAlarmsThisMinute();
    co_return;
}

void MainPage::DismissAlarm(Alarm alarm)
{
    if (alarm.Type == AlarmType::Snoozed) AlarmClockOps::DeleteAlarm(alarm, AlarmType::Snoozed);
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
