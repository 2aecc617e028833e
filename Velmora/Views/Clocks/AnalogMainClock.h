#pragma once
#include "Velmora/Views/Clocks/ClockFaceBase.h"

#include <QPointer>

#include "Velmora/Views/Clocks/AnalogClock.h"

// The analog main clock (clock styles Style2 to Style6): one dial, the full-date line and, under
// the dial, the feed ticker.
class AnalogMainClock : public ClockFaceBase {
    Q_OBJECT
    QML_NAMED_ELEMENT(AnalogMainClockBase)
    Q_PROPERTY(QColor foregroundColor READ ForegroundColor NOTIFY prefsApplied)
    Q_PROPERTY(double foregroundOpacity READ ForegroundOpacity NOTIFY prefsApplied)
    Q_PROPERTY(double backgroundOpacity READ BackgroundOpacity NOTIFY prefsApplied)
    Q_PROPERTY(bool fullDateVisible READ FullDateVisible NOTIFY prefsApplied)
public:
    explicit AnalogMainClock(QQuickItem* parent = nullptr);
    ~AnalogMainClock() override;

    void LoadClock();
    Q_INVOKABLE void Clock_Loaded();
    Q_INVOKABLE void Clock_Unloaded();
    void Timer_Tick() override;

    // The dial now shown (null for Style1 or before the first LoadClock).
    AnalogClock* Dial() const { return _clock; }
    QColor ForegroundColor() const { return m_foreground; }
    double ForegroundOpacity() const { return m_foregroundOpacity; }
    double BackgroundOpacity() const { return m_backgroundOpacity; }
    bool FullDateVisible() const { return m_fullDateVisible; }

signals:
    void prefsApplied();

protected:
    void componentComplete() override;

private:
    QPointer<AnalogClock> _clock;
    QColor m_foreground = QColor(Qt::white);
    double m_foregroundOpacity = 1.0, m_backgroundOpacity = 0.6;
    bool m_fullDateVisible = false;
};
