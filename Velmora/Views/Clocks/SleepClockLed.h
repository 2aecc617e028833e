/*
 * Declares a clock face whose texts are cached strings. Timer_Tick rewrites them and raises
 * textChanged, after which bindings read them again through the properties. The font families are
 * constant properties without a signal, because LedFonts settles the names on first use.
 */
#pragma once
#include "Velmora/Views/Clocks/SleepClockBase.h"

// The LED sleep clock (sleep style Style1): hour and minute, AM/PM, the date and the next alarm.
class SleepClockLed : public SleepClockBase {
    Q_OBJECT
    QML_NAMED_ELEMENT(SleepClockLedBase)
    Q_PROPERTY(QString hourText READ HourTextShown NOTIFY textChanged)
    Q_PROPERTY(QString minuteText READ MinuteTextShown NOTIFY textChanged)
    Q_PROPERTY(QString amPmText READ AmPmTextShown NOTIFY textChanged)
    Q_PROPERTY(bool amPmVisible READ AmPmVisible NOTIFY textChanged)
    Q_PROPERTY(QString ledFontFamily READ LedFontFamily CONSTANT)
    Q_PROPERTY(QString ledTextFontFamily READ LedTextFontFamily CONSTANT)
public:
    explicit SleepClockLed(QQuickItem* parent = nullptr);

    QCoro::Task<> InitializeClock() override;
    void Timer_Tick() override;

    QString HourTextShown() const { return m_hour; }
    QString MinuteTextShown() const { return m_minute; }
    QString AmPmTextShown() const { return m_amPm; }
    bool AmPmVisible() const { return m_amPmVisible; }
    static QString LedFontFamily();
    static QString LedTextFontFamily();

signals:
    // One signal serves the hour, minute and AM/PM properties, so their bindings are evaluated on
    // each tick even when a text is unchanged.
    void textChanged();

private:
    QString m_hour, m_minute, m_amPm;
    bool m_amPmVisible = false;
};
