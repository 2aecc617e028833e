/*
 * Builds a property animation on an item's opacity after checking the duration; zero passes the
 * check.
 */
#include "AlarmOps/Interfaces/Animations.h"
#include "Platform/Errors.h"

#include <QEasingCurve>
#include <QPropertyAnimation>
#include <QQuickItem>

namespace AlarmOps::Interfaces {

QPropertyAnimation* Animations::FadeElement(QQuickItem* element, int durationMs, double from, double to)
{
    if (durationMs < 0)
        throw Platform::ArgumentOutOfRangeError(QStringLiteral("duration"), QStringLiteral("The duration must be a time span."));
    // The item is both target and parent, so deleting it deletes the animation; until then each
    // call adds another one.
    auto* animation = new QPropertyAnimation(element, "opacity", element);
    animation->setDuration(durationMs);
    animation->setEasingCurve(QEasingCurve::InOutCubic);
    animation->setStartValue(from);
    animation->setEndValue(to);
    return animation;
}

} // namespace AlarmOps::Interfaces
