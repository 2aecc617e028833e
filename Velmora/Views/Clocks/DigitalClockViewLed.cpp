#include "Velmora/Views/Clocks/DigitalClockViewLed.h"
#include "Velmora/Views/Clocks/FeedTicker.h"
#include "Velmora/Views/Clocks/LedFonts.h"

#include "AlarmOps/G.h"
#include "AlarmOps/Models/C.h"
#include "AlarmOps/Models/Preferences.h"
#include "AlarmOps/PreferenceOps.h"
#include "Helpers/ClockTimer.h"
#include "Helpers/ColorUtil.h"
#include "Platform/Clock.h"
#include "Platform/DateTimeFormatter.h"

#include <QLocale>
#include <QMetaMethod>
#include <QQuickWindow>

using AlarmOps::Models::Preferences;

namespace {

// The live record, or the defaults while none is loaded.
const Preferences& prefs()
{
    if (G::Prefs) return *G::Prefs;
    static const Preferences defaults = AlarmOps::PreferenceOps::CreateDefaultPreferences();
    return defaults;
}

const Platform::DateTimeFormatter& longDateFormatter()
{
    static const Platform::DateTimeFormatter f(AlarmOps::Models::C::FullDateFormat);
    return f;
}

QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

QTime now() { return Platform::Clock::Current().Now().time(); }

} // namespace

DigitalClockViewLed::DigitalClockViewLed(QQuickItem* parent)
    : SubViewBase(parent), m_timer(std::make_unique<Helpers::ClockTimer>(1000, Helpers::ClockTimer::Phase::WallClock))
{
    connect(m_timer.get(), &Helpers::ClockTimer::Tick, this, &DigitalClockViewLed::Timer_Tick);
}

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
    SetClockSize(prefs().ClockSize);
    // Show the time at once rather than a blank face for the first second.
    updateClock(false);
    StartClock();
    m_feedTicker = FeedTicker::Of(this);
    if (m_feedTicker) m_feedTicker->Reveal();
}

void DigitalClockViewLed::Clock_Unloaded()
{
    if (!m_timer) return;
    m_timer->Stop();
    disconnect(m_timer.get(), nullptr, this, nullptr);
}

void DigitalClockViewLed::StartClock()
{
    if (!m_timer->IsRunning()) m_timer->Start();
}

void DigitalClockViewLed::StopClock()
{
    if (m_timer->IsRunning()) m_timer->Stop();
}

bool DigitalClockViewLed::IsClockRunning() const { return m_timer->IsRunning(); }

void DigitalClockViewLed::SetClockPrefs()
{
    const Preferences& p = prefs();
    m_backgroundOpacity = p.BackgroundOpacity;
    m_foregroundOpacity = p.ForegroundOpacity;
    // A colour name outside the table (a damaged record) falls back to the default colour.
    m_foreground = Helpers::ColorUtil::GetColorFromName(
        p.ForegroundColor, AlarmOps::PreferenceOps::CreateDefaultPreferences().ForegroundColor);
    m_amPmVisible = p.Use12HourFormat;
    m_secondsVisible = p.ShowSeconds;
    m_fullDateVisible = p.ShowFullDate;
    emit prefsApplied();
}

void DigitalClockViewLed::SetClockSize(double size)
{
    m_left = (1.0 - size) * 0.5;
    m_right = (1.0 - size) * 0.5;
    m_center = size;
    emit clockSizeChanged();
}

void DigitalClockViewLed::Timer_Tick() { updateClock(true); }

void DigitalClockViewLed::updateClock(bool isTick)
{
    const Preferences& p = prefs();
    bool changed = false;
    auto set = [&changed](QString& field, const QString& value) {
        if (field != value) {
            field = value;
            changed = true;
        }
    };

    const int s = now().second();
    if (p.ShowSeconds) {
        set(m_second, twoDigits(s));
        if (isTick) {
            m_blinkerVisible = !m_blinkerVisible;
            emit blinkerChanged();
        }
    }
    const int h = now().hour();
    set(m_hour, p.Use12HourFormat ? QString::number((h + 11) % 12 + 1) : twoDigits(h));
    set(m_minute, twoDigits(now().minute()));
    if (p.Use12HourFormat) {
        const QLocale loc;
        set(m_amPm, now().hour() < 12 ? loc.amText() : loc.pmText());
    }
    if (p.ShowFullDate) set(m_fullDate, longDateFormatter().Format(Platform::Clock::Current().Now()));
    if (changed) emit textChanged();
    if (isTick && m_feedTicker) m_feedTicker->Tick(s);
}
