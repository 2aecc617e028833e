#include "Velmora/Views/Clocks/AnalogMainClock.h"
#include "Velmora/Views/Clocks/AnalogClock.h"

#include "AlarmOps/Models/Preferences.h"

#include <QQmlContext>
#include <QQmlEngine>

using AlarmOps::Models::ClockStyle;

AnalogMainClock::AnalogMainClock(QQuickItem* parent) : ClockFaceBase(parent) {}

AnalogMainClock::~AnalogMainClock() { Clock_Unloaded(); }

void AnalogMainClock::componentComplete()
{
    ClockFaceBase::componentComplete();
    // Waits for completion because LoadClock looks up ClockGrid among the children the markup
    // creates.
    Clock_Loaded();
}

void AnalogMainClock::LoadClock()
{
    auto* grid = findChild<QQuickItem*>(QStringLiteral("ClockGrid"));
    ClearContainer(grid);
    const auto& p = Prefs();
    // The LED style (and a style this version does not know) has no dial.
    if (AnalogClock::StyleKey(p.ClockStyle).isEmpty() || !grid) return;
    AnalogClock* dial = AnalogClock::Create(qmlEngine(this), qmlContext(this));
    if (!dial) return;
    _clock = dial;
    m_backgroundOpacity = p.BackgroundOpacity;
    m_foregroundOpacity = p.ForegroundOpacity;
    m_foreground = ColorFromName(p.ForegroundColor);
    m_fullDateVisible = p.ShowFullDate;
    emit prefsApplied();
    dial->LoadClockStyle(p.ClockStyle, m_foreground);
    FillContainer(dial, grid);
}

void AnalogMainClock::Clock_Loaded()
{
    LoadClock();
    SetClockSize(Prefs().ClockSize);
    // The hands and the date at once rather than after the first second.
    Timer_Tick();
    StartClock();
    RevealFeedTicker();
}

void AnalogMainClock::Clock_Unloaded() { UnhookTimer(); }

void AnalogMainClock::Timer_Tick()
{
    // Read once, so hour, minute and second belong to the same moment.
    const QTime now = Now().time();
    if (_clock) _clock->UpdateClock(now.hour(), now.minute(), now.second());
    if (Prefs().ShowFullDate) UpdateFullDate();
}
