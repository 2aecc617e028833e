#pragma once
#include "AlarmOps/Interfaces/IClockView.h"
#include "AlarmOps/Interfaces/SubViewBase.h"

#include <QColor>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace Helpers { class ClockTimer; }
namespace Platform { class DateTimeFormatter; }
class FeedTicker;

// The LED digital main clock (clock style Style1): hour and minute, optional seconds with a
// blinking separator, optional AM/PM and full date. Each face owns its one-second timer, so a new
// face replacing an old one of the same class keeps ticking.
class DigitalClockViewLed : public AlarmOps::Interfaces::SubViewBase, public AlarmOps::Interfaces::IClockView {
    Q_OBJECT
    QML_NAMED_ELEMENT(DigitalClockViewLedBase)
    Q_PROPERTY(QString hourText READ HourText NOTIFY textChanged)
    Q_PROPERTY(QString minuteText READ MinuteText NOTIFY textChanged)
    Q_PROPERTY(QString secondText READ SecondText NOTIFY textChanged)
    Q_PROPERTY(QString amPmText READ AmPmText NOTIFY textChanged)
    Q_PROPERTY(QString fullDateText READ FullDateText NOTIFY textChanged)
    Q_PROPERTY(bool secondsBlinkerVisible READ SecondsBlinkerVisible NOTIFY blinkerChanged)
    Q_PROPERTY(bool amPmVisible READ AmPmVisible NOTIFY prefsApplied)
    Q_PROPERTY(bool secondsVisible READ SecondsVisible NOTIFY prefsApplied)
    Q_PROPERTY(bool fullDateVisible READ FullDateVisible NOTIFY prefsApplied)
    Q_PROPERTY(QColor foregroundColor READ ForegroundColor NOTIFY prefsApplied)
    Q_PROPERTY(double foregroundOpacity READ ForegroundOpacity NOTIFY prefsApplied)
    Q_PROPERTY(double backgroundOpacity READ BackgroundOpacity NOTIFY prefsApplied)
    Q_PROPERTY(double leftColumnWidth READ LeftColumnWidth NOTIFY clockSizeChanged)
    Q_PROPERTY(double centerColumnWidth READ CenterColumnWidth NOTIFY clockSizeChanged)
    Q_PROPERTY(double rightColumnWidth READ RightColumnWidth NOTIFY clockSizeChanged)
    Q_PROPERTY(QString ledFontFamily READ LedFontFamily CONSTANT)
    Q_PROPERTY(QString ledTextFontFamily READ LedTextFontFamily CONSTANT)
    Q_PROPERTY(bool ledFontAvailable READ LedFontAvailable CONSTANT)
    Q_PROPERTY(QColor backdropColor READ BackdropColor NOTIFY backdropChanged)
public:
    explicit DigitalClockViewLed(QQuickItem* parent = nullptr);
    ~DigitalClockViewLed() override;

    // IClockView.
    void SetClockSize(double size) override;
    void StartClock() override;
    void StopClock() override;

    Q_INVOKABLE void Clock_Loaded();
    Q_INVOKABLE void Clock_Unloaded();
    void Timer_Tick();
    void SetClockPrefs();
    bool IsClockRunning() const;

    QString HourText() const { return m_hour; }
    QString MinuteText() const { return m_minute; }
    QString SecondText() const { return m_second; }
    QString AmPmText() const { return m_amPm; }
    QString FullDateText() const { return m_fullDate; }
    bool SecondsBlinkerVisible() const { return m_blinkerVisible; }
    bool AmPmVisible() const { return m_amPmVisible; }
    bool SecondsVisible() const { return m_secondsVisible; }
    bool FullDateVisible() const { return m_fullDateVisible; }
    QColor ForegroundColor() const { return m_foreground; }
    double ForegroundOpacity() const { return m_foregroundOpacity; }
    double BackgroundOpacity() const { return m_backgroundOpacity; }
    // Star widths of the three layout columns.
    double LeftColumnWidth() const { return m_left; }
    double CenterColumnWidth() const { return m_center; }
    double RightColumnWidth() const { return m_right; }
    static QString LedFontFamily();
    static QString LedTextFontFamily();
    static bool LedFontAvailable();
    // The plain colour behind the face on the main page (the window colour or the single-colour
    // background); transparent while a picture (or anything unknown) lies behind it.
    QColor BackdropColor() const { return m_backdrop; }

signals:
    void textChanged();
    void blinkerChanged();
    void prefsApplied();
    void clockSizeChanged();
    void backdropChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private slots:
    void updateBackdrop();

private:
    void updateClock(bool isTick);
    void watchBackdrop();
    QList<QMetaObject::Connection> m_backdropWatch;
    QColor m_backdrop = QColor(Qt::transparent);
    std::unique_ptr<Helpers::ClockTimer> m_timer;
    QPointer<FeedTicker> m_feedTicker;
    bool m_loaded = false;
    QString m_hour, m_minute, m_second, m_amPm, m_fullDate;
    bool m_blinkerVisible = true;
    bool m_amPmVisible = false, m_secondsVisible = false, m_fullDateVisible = false;
    QColor m_foreground = QColor(Qt::white);
    double m_foregroundOpacity = 1.0, m_backgroundOpacity = 0.6;
    double m_left = 0.05, m_center = 0.9, m_right = 0.05;
};
