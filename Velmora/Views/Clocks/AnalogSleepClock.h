#pragma once
#include "Velmora/Views/Clocks/SleepClockBase.h"

#include <QPointer>

#include "Velmora/Views/Clocks/AnalogClock.h"

// The analog sleep clock (sleep styles Style2 to Style6): a dial without second hand, the date
// and the next alarm.
class AnalogSleepClock : public SleepClockBase {
    Q_OBJECT
    QML_NAMED_ELEMENT(AnalogSleepClockBase)
    Q_PROPERTY(double foregroundOpacity READ ForegroundOpacity NOTIFY dialLoaded)
public:
    explicit AnalogSleepClock(QQuickItem* parent = nullptr);

    QCoro::Task<> InitializeClock() override;
    QColor SetClockColor() override;
    void LoadClock();
    void Timer_Tick() override;

    AnalogClock* Dial() const { return _clock; }
    double ForegroundOpacity() const { return m_foregroundOpacity; }

signals:
    void dialLoaded();

private:
    QPointer<AnalogClock> _clock;
    double m_foregroundOpacity = 1.0;
};
