#pragma once
#include "Helpers/ClockTimer.h"
#include "Platform/Clock.h"

#include <QDateTime>
#include <QList>

namespace TestSupport {

// Records the wall-clock time of every tick of a timer.
struct TickLog {
    explicit TickLog(Helpers::ClockTimer& t)
    {
        QObject::connect(&t, &Helpers::ClockTimer::Tick, &t, [this] { times.append(Platform::Clock::Current().Now()); });
    }
    QList<QDateTime> times;
};

} // namespace TestSupport
