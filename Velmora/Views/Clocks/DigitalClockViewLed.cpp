/*
 * Shows the time as separate hour, minute, second and AM/PM texts for the QML side to bind to.
 * Completion of the component leads to Clock_Loaded, which copies the preferences, fills the texts
 * once and starts the timer; from then on each tick goes through updateClock.
 */
#include "Velmora/Views/Clocks/DigitalClockViewLed.h"
#include "Velmora/Views/Clocks/LedFonts.h"

#include "AlarmOps/Models/Preferences.h"


using AlarmOps::Models::Preferences;

DigitalClockViewLed::DigitalClockViewLed(QQuickItem* parent) : ClockFaceBase(parent) {}

// Unloading may already have happened through QML; UnhookTimer can be repeated without harm.
DigitalClockViewLed::~DigitalClockViewLed() { Clock_Unloaded(); }

void DigitalClockViewLed::componentComplete()
{
    ClockFaceBase::componentComplete();
    Clock_Loaded();
}

QString DigitalClockViewLed::LedFontFamily() { return LedFonts::SevenSegmentFamily(); }
QString DigitalClockViewLed::LedTextFontFamily() { return LedFonts::FourteenSegmentFamily(); }
bool DigitalClockViewLed::LedFontAvailable() { return LedFonts::Available(); }

void DigitalClockViewLed::Clock_Loaded()
{
    m_loaded = true;
    SetClockPrefs();
    SetClockSize(Prefs().ClockSize);
    // Show the time at once rather than a blank face for the first second.
    updateClock(false);
    StartClock();
    RevealFeedTicker();
}

void DigitalClockViewLed::Clock_Unloaded() { UnhookTimer(); }

void DigitalClockViewLed::SetClockPrefs()
{
    const Preferences& p = Prefs();
    // These copies feed the bound properties and change only here, whereas updateClock reads the
    // preferences again on each call.
    m_backgroundOpacity = p.BackgroundOpacity;
    m_foregroundOpacity = p.ForegroundOpacity;
    // A colour name outside the table (a damaged record) falls back to the default colour.
    m_foreground = ColorFromName(p.ForegroundColor);
    m_amPmVisible = p.Use12HourFormat;
    m_secondsVisible = p.ShowSeconds;
    m_fullDateVisible = p.ShowFullDate;
    emit prefsApplied();
}

void DigitalClockViewLed::Timer_Tick() { updateClock(true); }

void DigitalClockViewLed::updateClock(bool isTick)
{
    const Preferences& p = Prefs();
    bool changed = false;
    auto set = [&changed](QString& field, const QString& value) {
        if (field != value) {
            field = value;
            changed = true;
        }
    };

    // One reading serves all the fields, so hour, minute and second cannot come from different
    // moments.
    const QTime now = Now().time();
    const int s = now.second();
    if (p.ShowSeconds) {
        set(m_second, TwoDigits(s));
        if (isTick) {
            // Only a real tick flips the separator, so the first fill leaves it visible.
            m_blinkerVisible = !m_blinkerVisible;
            emit blinkerChanged();
        }
    }
    set(m_hour, FormatHour(now.hour(), p.Use12HourFormat));
    set(m_minute, TwoDigits(now.minute()));
    if (p.Use12HourFormat) set(m_amPm, FormatAmPm(now.hour()));
    if (p.ShowFullDate) UpdateFullDate();
    // One signal covers all four texts, sent after they are all set so that bindings never see a
    // half-updated time.
    if (changed) emit textChanged();
}
