/*
 * Builds the analog sleep face: a dial is created, styled and placed in the QML item named
 * ClockGrid, then given the time on each tick. InitializeClock loads the dial first, because
 * Timer_Tick reaches it only through _clock. Colour changes pass through SetClockColor to that
 * same pointer.
 */
#include "Velmora/Views/Clocks/AnalogSleepClock.h"
#include "Velmora/Views/Clocks/AnalogClock.h"

#include "AlarmOps/Models/Preferences.h"

#include <QQmlContext>
#include <QQmlEngine>

AnalogSleepClock::AnalogSleepClock(QQuickItem* parent) : SleepClockBase(parent) {}

QCoro::Task<> AnalogSleepClock::InitializeClock()
{
    LoadClock();
    ApplySleepPrefs();
    Timer_Tick();
    co_return;
}

void AnalogSleepClock::LoadClock()
{
    auto* grid = findChild<QQuickItem*>(QStringLiteral("ClockGrid"));
    ClearContainer(grid);
    if (!grid) return;
    AnalogClock* dial = AnalogClock::Create(qmlEngine(this), qmlContext(this));
    if (!dial) return;
    // _clock is set before SetClockColor runs, so the override colours the new dial, not the one
    // just removed.
    _clock = dial;
    m_foregroundOpacity = Prefs().ForegroundOpacity;
    emit dialLoaded();
    const QColor brush = SetClockColor();
    // In sleep mode the dial's second-hand canvas hides itself.
    dial->LoadClockStyle(Prefs().SleepClockStyle, brush);
    FillContainer(dial, grid);
    StartTimer();
}

QColor AnalogSleepClock::SetClockColor()
{
    const QColor brush = SleepClockBase::SetClockColor();
    if (_clock) _clock->SetClockColor(brush);
    return brush;
}

void AnalogSleepClock::Timer_Tick()
{
    const QTime now = Now().time();
    if (_clock) _clock->UpdateClock(now.hour(), now.minute(), now.second());
    if (Prefs().ShowFullDate) UpdateFullDate();
}
