#include "Velmora/Views/Clocks/ClockFaceBase.h"
#include "Velmora/Views/Clocks/FeedTicker.h"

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
const Preferences& defaults()
{
    static const Preferences p = AlarmOps::PreferenceOps::CreateDefaultPreferences();
    return p;
}
} // namespace

ClockFaceBase::ClockFaceBase(QQuickItem* parent)
    : SubViewBase(parent), m_timer(std::make_unique<Helpers::ClockTimer>(1000, Helpers::ClockTimer::Phase::WallClock))
{
    connect(m_timer.get(), &Helpers::ClockTimer::Tick, this, [this] {
        // The derived face updates first. m_feedTicker stays null until RevealFeedTicker finds
        // one, and the QPointer clears itself if the ticker is destroyed.
        Timer_Tick();
        if (m_feedTicker) m_feedTicker->Tick(Now().time().second());
    });
}

// Timer_Tick is pure virtual here, so no tick may arrive once the derived part has been destroyed.
ClockFaceBase::~ClockFaceBase() { UnhookTimer(); }

const Preferences& ClockFaceBase::Prefs() { return G::Prefs ? *G::Prefs : defaults(); }

QColor ClockFaceBase::ColorFromName(const QString& name)
{
    return Helpers::ColorUtil::GetColorFromName(name, defaults().ForegroundColor);
}

QDateTime ClockFaceBase::Now() { return Platform::Clock::Current().Now(); }

QString ClockFaceBase::TwoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

QString ClockFaceBase::FormatHour(int hour, bool use12HourFormat)
{
    // The shift by 11 maps 0 to 12, 12 to 12 and 13 to 1: (13 + 11) % 12 + 1 = 1.
    return use12HourFormat ? QString::number((hour + 11) % 12 + 1) : TwoDigits(hour);
}

QString ClockFaceBase::FormatAmPm(int hour)
{
    const QLocale loc;
    return hour < 12 ? loc.amText() : loc.pmText();
}

QString ClockFaceBase::FullDate(const QDateTime& now)
{
    static const Platform::DateTimeFormatter f(AlarmOps::Models::C::FullDateFormat);
    return f.Format(now);
}

void ClockFaceBase::SetClockSize(double size)
{
    // A size of 0.9 leaves 0.05 for each side, so the three widths add up to 1.
    m_left = (1.0 - size) * 0.5;
    m_right = (1.0 - size) * 0.5;
    m_center = size;
    emit clockSizeChanged();
}

void ClockFaceBase::StartClock()
{
    if (!m_timer->IsRunning()) m_timer->Start();
}

void ClockFaceBase::StopClock()
{
    if (m_timer->IsRunning()) m_timer->Stop();
}

bool ClockFaceBase::IsClockRunning() const { return m_timer->IsRunning(); }

void ClockFaceBase::UnhookTimer()
{
    if (!m_timer) return;
    m_timer->Stop();
    // Only the constructor makes this connection, so a StartClock after this point runs the timer
    // without reaching Timer_Tick.
    disconnect(m_timer.get(), nullptr, this, nullptr);
}

void ClockFaceBase::UpdateFullDate()
{
    const QString text = FullDate(Now());
    if (text == m_fullDate) return;
    m_fullDate = text;
    emit fullDateChanged();
}

void ClockFaceBase::RevealFeedTicker()
{
    m_feedTicker = FeedTicker::Of(this);
    if (m_feedTicker) m_feedTicker->Reveal();
}

// Places `child` in `container`, filling it as the container's size changes.
void ClockFaceBase::FillContainer(QQuickItem* child, QQuickItem* container)
{
    // The QObject parent gives the container ownership, while the parent item makes the child
    // visible inside it. The size connections below use the child as context, so they end with it.
    child->setParent(container);
    child->setParentItem(container);
    child->setSize(container->size());
    QObject::connect(container, &QQuickItem::widthChanged, child, [child, container] { child->setWidth(container->width()); });
    QObject::connect(container, &QQuickItem::heightChanged, child, [child, container] { child->setHeight(container->height()); });
}

// Removes (and deletes) every child item of `container`.
void ClockFaceBase::ClearContainer(QQuickItem* container)
{
    if (!container) return;
    // childItems() returns a copy of the list, so detaching children does not disturb the loop.
    // Deletion waits for the event loop, but the container is empty at once.
    for (QQuickItem* child : container->childItems()) {
        child->setParentItem(nullptr);
        child->deleteLater();
    }
}

void ClockFaceBase::componentComplete()
{
    SubViewBase::componentComplete();
    watchBackdrop();
}

void ClockFaceBase::itemChange(ItemChange change, const ItemChangeData& value)
{
    SubViewBase::itemChange(change, value);
    // Changes before completion are skipped, since componentComplete sets up the first watch.
    if (isComponentComplete() && (change == ItemSceneChange || change == ItemParentHasChanged)) watchBackdrop();
}

// What lies behind the face on the main page: the single-colour canvas, the two slideshow
// pictures over it, the window colour under everything. The items are looked up once here; their
// changes (a cross-fade changes the pictures' opacity on every frame) only re-read them.
void ClockFaceBase::watchBackdrop()
{
    for (const auto& c : std::as_const(m_backdropWatch)) disconnect(c);
    m_backdropWatch.clear();
    m_backdropItems.clear();
    QQuickItem* page = parentItem();
    while (page && page->objectName() != QLatin1String("MainPage")) page = page->parentItem();
    if (page && window()) {
        const QMetaMethod updateSlot = metaObject()->method(metaObject()->indexOfSlot("updateBackdrop()"));
        m_backdropWatch.append(connect(window(), &QQuickWindow::colorChanged, this, &ClockFaceBase::updateBackdrop));
        for (const char* name : {"SingleColorCanvas", "ImgBgnd1", "ImgBgnd2"}) {
            auto* item = page->findChild<QQuickItem*>(QLatin1String(name));
            m_backdropItems.append(item);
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

void ClockFaceBase::updateBackdrop()
{
    QColor backdrop(Qt::transparent);
    if (m_backdropItems.size() == 3 && window()) {
        auto shown = [this](int i) -> QQuickItem* {
            QQuickItem* item = m_backdropItems.at(i);
            return item && item->isVisible() && item->opacity() > 0 ? item : nullptr;
        };
        bool picture = false;
        for (int i : {1, 2})
            if (QQuickItem* img = shown(i)) picture = picture || !img->property("source").toUrl().isEmpty();
        if (!picture) {
            backdrop = window()->color();
            if (QQuickItem* canvas = shown(0)) backdrop = canvas->property("color").value<QColor>();
            if (backdrop.alpha() != 255) backdrop = QColor(Qt::transparent);
        }
    }
    if (backdrop == m_backdrop) return;
    m_backdrop = backdrop;
    emit backdropChanged();
}
