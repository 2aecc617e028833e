/*
 * Declares the LED face as a set of read-only QML properties backed by cached fields. The fields
 * fall into three groups, each with its own notify signal: the texts, the blinking separator and
 * the values taken from the preferences. A binding is therefore re-evaluated only when its own
 * group changes, and the font properties are constant.
 */
#pragma once
#include "Velmora/Views/Clocks/ClockFaceBase.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

// The LED digital main clock (clock style Style1): hour and minute, optional seconds with a
// blinking separator, optional AM/PM and full date. Each face owns its one-second timer, so a new
// face replacing an old one of the same class keeps ticking.
class DigitalClockViewLed : public ClockFaceBase {
    Q_OBJECT
    QML_NAMED_ELEMENT(DigitalClockViewLedBase)
    Q_PROPERTY(QString hourText READ HourText NOTIFY textChanged)
    Q_PROPERTY(QString minuteText READ MinuteText NOTIFY textChanged)
    Q_PROPERTY(QString secondText READ SecondText NOTIFY textChanged)
    Q_PROPERTY(QString amPmText READ AmPmText NOTIFY textChanged)
    Q_PROPERTY(bool secondsBlinkerVisible READ SecondsBlinkerVisible NOTIFY blinkerChanged)
    Q_PROPERTY(bool amPmVisible READ AmPmVisible NOTIFY prefsApplied)
    Q_PROPERTY(bool secondsVisible READ SecondsVisible NOTIFY prefsApplied)
    Q_PROPERTY(bool fullDateVisible READ FullDateVisible NOTIFY prefsApplied)
    Q_PROPERTY(QColor foregroundColor READ ForegroundColor NOTIFY prefsApplied)
    Q_PROPERTY(double foregroundOpacity READ ForegroundOpacity NOTIFY prefsApplied)
    Q_PROPERTY(double backgroundOpacity READ BackgroundOpacity NOTIFY prefsApplied)
    Q_PROPERTY(QString ledFontFamily READ LedFontFamily CONSTANT)
    Q_PROPERTY(QString ledTextFontFamily READ LedTextFontFamily CONSTANT)
    Q_PROPERTY(bool ledFontAvailable READ LedFontAvailable CONSTANT)
public:
    explicit DigitalClockViewLed(QQuickItem* parent = nullptr);
    ~DigitalClockViewLed() override;

    // Runs from componentComplete, and QML can call it as well. It has no effect on ticking after
    // Clock_Unloaded, because the tick handler is not connected again.
    Q_INVOKABLE void Clock_Loaded();
    Q_INVOKABLE void Clock_Unloaded();
    void Timer_Tick() override;
    // Copies the preferences into the fields and emits prefsApplied once; it does not refresh the
    // time texts.
    void SetClockPrefs();

    QString HourText() const { return m_hour; }
    QString MinuteText() const { return m_minute; }
    QString SecondText() const { return m_second; }
    QString AmPmText() const { return m_amPm; }
    bool SecondsBlinkerVisible() const { return m_blinkerVisible; }
    bool AmPmVisible() const { return m_amPmVisible; }
    bool SecondsVisible() const { return m_secondsVisible; }
    bool FullDateVisible() const { return m_fullDateVisible; }
    QColor ForegroundColor() const { return m_foreground; }
    double ForegroundOpacity() const { return m_foregroundOpacity; }
    double BackgroundOpacity() const { return m_backgroundOpacity; }
    static QString LedFontFamily();
    static QString LedTextFontFamily();
    static bool LedFontAvailable();

signals:
    // Sent at most once per update, and not at all when the texts stay the same, as on most ticks
    // with seconds hidden.
    void textChanged();
    void blinkerChanged();
    void prefsApplied();

protected:
    void componentComplete() override;

private:
    // isTick is false for the fill at load time, which must not flip the separator.
    void updateClock(bool isTick);
    bool m_loaded = false;
    // The seconds and AM/PM texts are written only while their preference is on; otherwise they
    // keep their last value, and the visibility flags tell QML whether to show them.
    QString m_hour, m_minute, m_second, m_amPm;
    // Starts as true, so the first tick with seconds shown hides the separator.
    bool m_blinkerVisible = true;
    bool m_amPmVisible = false, m_secondsVisible = false, m_fullDateVisible = false;
    QColor m_foreground = QColor(Qt::white);
    double m_foregroundOpacity = 1.0, m_backgroundOpacity = 0.6;
};
