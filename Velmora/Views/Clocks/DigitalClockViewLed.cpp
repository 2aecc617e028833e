#include "Velmora/Views/Clocks/DigitalClockViewLed.h"
#include "Velmora/Views/Clocks/LedFonts.h"

#include "AlarmOps/Models/Preferences.h"

#include <QMetaMethod>
#include <QQuickWindow>

using AlarmOps::Models::Preferences;

DigitalClockViewLed::DigitalClockViewLed(QQuickItem* parent) : ClockFaceBase(parent) {}

DigitalClockViewLed::~DigitalClockViewLed() { Clock_Unloaded(); }

void DigitalClockViewLed::componentComplete()
{
    SubViewBase::componentComplete();
    watchBackdrop();
    Clock_Loaded();
}

void DigitalClockViewLed::itemChange(ItemChange change, const ItemChangeData& value)
{
    SubViewBase::itemChange(change, value);
    if (isComponentComplete() && (change == ItemSceneChange || change == ItemParentHasChanged)) watchBackdrop();
}

// What lies behind the face on the main page: the single-colour canvas, the two slideshow
// pictures over it, the window colour under everything.
void DigitalClockViewLed::watchBackdrop()
{
    for (const auto& c : std::as_const(m_backdropWatch)) disconnect(c);
    m_backdropWatch.clear();
    QQuickItem* page = parentItem();
    while (page && page->objectName() != QLatin1String("MainPage")) page = page->parentItem();
    if (page && window()) {
        const QMetaMethod updateSlot = metaObject()->method(metaObject()->indexOfSlot("updateBackdrop()"));
        m_backdropWatch.append(connect(window(), &QQuickWindow::colorChanged, this, &DigitalClockViewLed::updateBackdrop));
        for (const char* name : {"SingleColorCanvas", "ImgBgnd1", "ImgBgnd2"}) {
            auto* item = page->findChild<QQuickItem*>(QLatin1String(name));
            if (!item) continue;
            const QMetaObject* mo = item->metaObject();
            for (const char* prop : {"visible", "opacity", "color", "source", "status"}) {
                const int i = mo->indexOfProperty(prop);
                if (i < 0 || !mo->property(i).hasNotifySignal()) continue;
                m_backdropWatch.append(connect(item, mo->property(i).notifySignal(), this,
                                               updateSlot));
            }
        }
    }
    updateBackdrop();
}

void DigitalClockViewLed::updateBackdrop()
{
    QColor backdrop(Qt::transparent);
    QQuickItem* page = parentItem();
    while (page && page->objectName() != QLatin1String("MainPage")) page = page->parentItem();
    if (page && window()) {
        auto shown = [page](const char* name) -> QQuickItem* {
            auto* item = page->findChild<QQuickItem*>(QLatin1String(name));
            return item && item->isVisible() && item->opacity() > 0 ? item : nullptr;
        };
        bool picture = false;
        for (const char* name : {"ImgBgnd1", "ImgBgnd2"})
            if (QQuickItem* img = shown(name)) picture = picture || !img->property("source").toUrl().isEmpty();
        if (!picture) {
            backdrop = window()->color();
            if (QQuickItem* canvas = shown("SingleColorCanvas")) backdrop = canvas->property("color").value<QColor>();
            if (backdrop.alpha() != 255) backdrop = QColor(Qt::transparent);
        }
    }
    if (backdrop == m_backdrop) return;
    m_backdrop = backdrop;
    emit backdropChanged();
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
}

void DigitalClockViewLed::Clock_Unloaded() { UnhookTimer(); }

void DigitalClockViewLed::SetClockPrefs()
{
    const Preferences& p = Prefs();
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

    const QTime now = Now().time();
    const int s = now.second();
    if (p.ShowSeconds) {
        set(m_second, TwoDigits(s));
        if (isTick) {
            m_blinkerVisible = !m_blinkerVisible;
            emit blinkerChanged();
        }
    }
    set(m_hour, FormatHour(now.hour(), p.Use12HourFormat));
    set(m_minute, TwoDigits(now.minute()));
    if (p.Use12HourFormat) set(m_amPm, FormatAmPm(now.hour()));
    if (p.ShowFullDate) UpdateFullDate();
    if (changed) emit textChanged();
}
