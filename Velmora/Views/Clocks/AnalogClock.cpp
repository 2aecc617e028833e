/*
 * Creates an analog dial from its markup, gives it the template of a clock style and turns its
 * hands to the time. LoadClockStyle puts the template into the inner control, whose canvases then
 * report to the loaded handlers; these keep each hand's rotation for UpdateClock to set. A hand
 * that is missing is skipped, so UpdateClock may come before a template has loaded.
 */
#include "Velmora/Views/Clocks/AnalogClock.h"

#include "AlarmOps/G.h"
#include "AlarmOps/Models/Preferences.h"
#include "Platform/Log.h"
#include "Velmora/Views/Clocks/ClockFaceBase.h"

#include <QJSValue>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlListReference>

using AlarmOps::Models::ClockStyle;

namespace {
void setAngle(QObject* rotation, double angle)
{
    if (rotation) rotation->setProperty("angle", angle);
}
} // namespace

AnalogClock::AnalogClock(QQuickItem* parent) : QQuickItem(parent) {}

AnalogClock* AnalogClock::Create(QQmlEngine* engine, QQmlContext* context)
{
    if (!engine) return nullptr;
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/Velmora/Views/Clocks/AnalogClock.qml")));
    QObject* created = component.create(context ? context : engine->rootContext());
    auto* clock = qobject_cast<AnalogClock*>(created);
    if (!clock) {
        qCWarning(Platform::Log::Faces(), "Creating the analog dial failed: %s", qPrintable(component.errorString()));
        // The markup may have produced an object of another type; deleting null is harmless.
        delete created;
    }
    return clock;
}

QString AnalogClock::StyleKey(ClockStyle style)
{
    const int n = int(style);
    // The number goes into the key as it is: 3 gives "Clock3Style". An empty key makes
    // LoadClockStyle leave the dial unchanged.
    if (n < 1 || n > 5) return {};
    return QStringLiteral("Clock%1Style").arg(n);
}

QQuickItem* AnalogClock::clockControl() const { return findChild<QQuickItem*>(QStringLiteral("Clock")); }

void AnalogClock::LoadClockStyle(ClockStyle style, const QColor& brush)
{
    const QString key = StyleKey(style);
    if (key.isEmpty()) return;
    // The control's own resources: key -> dial template.
    const QJSValue resources = property("resources").value<QJSValue>();
    auto* dialStyle = qobject_cast<QQmlComponent*>(resources.property(key).toQObject());
    QQuickItem* clock = clockControl();
    // Both parts are needed before anything changes, so a missing template keeps the present dial
    // and colour.
    if (!dialStyle || !clock) return;
    // The colour is set before the template, so the new dial finds it in place.
    clock->setProperty("foreground", brush);
    clock->setProperty("sourceComponent", QVariant::fromValue(dialStyle));
}

void AnalogClock::UpdateClock(int hour, int minute, int second)
{
    // At 3:30 the hour hand stands at 3 * 30 + 30 * 0.5 = 105 degrees, halfway between three and
    // four.
    setAngle(_hourRotateTransform, HourAngle(hour, minute));
    setAngle(_minuteRotateTransform, MinuteAngle(minute));
    setAngle(_secondRotateTransform, SecondAngle(second));
}

void AnalogClock::SetClockColor(const QColor& brush)
{
    if (QQuickItem* clock = clockControl()) clock->setProperty("foreground", brush);
}

QObject* AnalogClock::RotationOf(QQuickItem* canvas)
{
    if (!canvas) return nullptr;
    QQmlListReference transforms(canvas, "transform");
    // Only the first transform is looked at, so a hand's rotation has to head its list.
    if (!transforms.isValid() || transforms.count() < 1) return nullptr;
    QObject* t = transforms.at(0);
    return t && t->inherits("QQuickRotation") ? t : nullptr;
}

void AnalogClock::HourCanvas_OnLoaded(QQuickItem* sender)
{
    // A null sender empties both slots, as RotationOf answers null for it.
    _hourCanvas = sender;
    _hourRotateTransform = RotationOf(sender);
}

void AnalogClock::MinuteCanvas_OnLoaded(QQuickItem* sender)
{
    _minuteCanvas = sender;
    _minuteRotateTransform = RotationOf(sender);
}

void AnalogClock::SecondCanvas_OnLoaded(QQuickItem* sender)
{
    if (!sender) return;
    // No second hand in sleep mode, nor when the seconds are switched off.
    if (G::IsInSleepMode || !ClockFaceBase::Prefs().ShowSeconds) {
        // The hidden canvas is not registered, so UpdateClock does not turn it.
        sender->setVisible(false);
        return;
    }
    _secondCanvas = sender;
    sender->setVisible(true);
    _secondRotateTransform = RotationOf(sender);
}
