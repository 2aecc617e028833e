#pragma once
#include "AlarmOps/Interfaces/ISleepClock.h"
#include "Velmora/Views/Clocks/ClockFaceBase.h"

// What both sleep clocks share: their colour and brightness, the next-alarm line with its switch,
// and a timer that stops for good when the host removes the clock. StartClock and StopClock do
// nothing: InitializeClock starts the timer.
class SleepClockBase : public ClockFaceBase, public AlarmOps::Interfaces::ISleepClock {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QColor clockColor READ ClockColor NOTIFY clockColorChanged)
    Q_PROPERTY(double brightness READ Brightness NOTIFY brightnessChanged)
    Q_PROPERTY(bool fullDateVisible READ FullDateVisible NOTIFY prefsApplied)
    Q_PROPERTY(QString nextAlarmText READ NextAlarmText NOTIFY nextAlarmChanged)
    Q_PROPERTY(bool toggleVisible READ ToggleVisible NOTIFY nextAlarmChanged)
    Q_PROPERTY(bool toggleOn READ ToggleOn NOTIFY nextAlarmChanged)
public:
    explicit SleepClockBase(QQuickItem* parent = nullptr);

    // ISleepClock (and IClockView).
    void ShowNextAlarm() override;
    QColor SetClockColor() override;
    void SetClockBrightness(double brightness) override;
    void SetClockSize(double size) override { ClockFaceBase::SetClockSize(size); }
    void StartClock() override {}
    void StopClock() override {}

    // The switch of the next-alarm line was moved.
    Q_INVOKABLE void TsToggleAlarm_OnToggled(bool isOn);

    QColor ClockColor() const { return m_color; }
    double Brightness() const { return m_brightness; }
    bool FullDateVisible() const { return m_fullDateVisible; }
    QString NextAlarmText() const { return m_nextAlarmText; }
    bool ToggleVisible() const { return m_toggleVisible; }
    bool ToggleOn() const { return m_toggleOn; }

signals:
    void clockColorChanged();
    void brightnessChanged();
    void prefsApplied();
    void nextAlarmChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void StartTimer() { ClockFaceBase::StartClock(); }
    // The sleep preferences every sleep clock applies when it starts.
    void ApplySleepPrefs();

private:
    QColor m_color = QColor(Qt::white);
    double m_brightness = 1.0;
    bool m_fullDateVisible = false;
    QString m_nextAlarmText;
    bool m_toggleVisible = false;
    bool m_toggleOn = false;
};
