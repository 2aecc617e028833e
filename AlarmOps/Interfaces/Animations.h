#pragma once

class QPropertyAnimation;
class QQuickItem;

namespace AlarmOps::Interfaces {

class Animations {
public:
    // A fade of the item's opacity from `from` to `to` over durationMs with in-out cubic easing.
    // Not started; the caller connects to finished() and starts it. The animation is parented
    // to the item. A negative duration is refused (ArgumentOutOfRangeError "duration").
    static QPropertyAnimation* FadeElement(QQuickItem* element, int durationMs, double from, double to);
};

} // namespace AlarmOps::Interfaces
