/*
 * Connects a sleep clock face to the preferences and to the shared next alarm. ApplySleepPrefs
 * pushes the stored settings through the setters, and the signals they raise refresh the markup.
 * ShowNextAlarm copies the state of G::NextAlarm into the face, while the switch handler changes
 * that alarm, looks up the next one and calls ShowNextAlarm again.
 */
#include "Velmora/Views/Clocks/SleepClockBase.h"

#include "AlarmOps/AlarmClockOps.h"
#include "AlarmOps/G.h"
#include "AlarmOps/Models/Alarm.h"
#include "AlarmOps/Models/Preferences.h"
#include "Platform/Log.h"
#include "Velmora/Views/MainMenuBar.h"

SleepClockBase::SleepClockBase(QQuickItem* parent) : ClockFaceBase(parent) {}

void SleepClockBase::itemChange(ItemChange change, const ItemChangeData& value)
{
    ClockFaceBase::itemChange(change, value);
    // Removed by its host: the clock never ticks again.
    if (change == ItemParentHasChanged && !value.item) UnhookTimer();
}

void SleepClockBase::ApplySleepPrefs()
{
    const auto& p = Prefs();
    m_fullDateVisible = p.ShowFullDate;
    emit prefsApplied();
    SetClockColor();
    SetClockSize(p.SleepClockSize);
    SetClockBrightness(p.SleepClockBrightness);
}

QColor SleepClockBase::SetClockColor()
{
    const QColor color = ColorFromName(Prefs().SleepClockColor);
    if (color != m_color) {
        m_color = color;
        emit clockColorChanged();
    }
    return m_color;
}

void SleepClockBase::SetClockBrightness(double brightness)
{
    // qFuzzyCompare is relative: next to 0 only an exact 0 counts as equal, so a small step down
    // to 0 is still passed on.
    if (qFuzzyCompare(brightness, m_brightness)) return;
    m_brightness = brightness;
    emit brightnessChanged();
}

void SleepClockBase::ShowNextAlarm()
{
    // Starts hidden, so the switch stays away when alarms are disabled, there is no next alarm or
    // it yields no display time.
    m_toggleVisible = false;
    m_nextAlarmText = MainMenuBar::CurrentNextAlarmText();
    const bool allDisabled = Prefs().AllAlarmsDisabled;
    if (!allDisabled && G::NextAlarm && AlarmOps::AlarmClockOps::GetAlarmDateTimeInDisplayFormat(*G::NextAlarm)) {
        m_toggleOn = G::NextAlarm->IsOn;
        m_toggleVisible = true;
    }
    emit nextAlarmChanged();
}

void SleepClockBase::TsToggleAlarm_OnToggled(bool isOn)
{
    // The switch is only shown with a next alarm; its own refresh below sets the same state again.
    if (!G::NextAlarm || G::NextAlarm->IsOn == isOn) return;
    try {
        G::NextAlarm->IsOn = isOn;
        AlarmOps::AlarmClockOps::ChangeAlarmState(*G::NextAlarm);
        auto next = AlarmOps::AlarmClockOps::GetNextAlarmForDisplay(true);
        G::NextAlarm = next ? std::make_shared<AlarmOps::Models::Alarm>(*next) : nullptr;
    } catch (...) {
        qCWarning(Platform::Log::Faces(), "Switching the next alarm from the sleep clock failed");
    }
    // Also runs after a failure, so the line is rebuilt from whatever G::NextAlarm holds by then.
    ShowNextAlarm();
}
