#pragma once
#include "AlarmOps/Interfaces/IAnalogClock.h"

#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QQmlContext;

// One analog dial in one of five looks. Its content control `Clock` takes the dial template of
// the style ("Clock1Style" ... "Clock5Style" in the control's own resources); each template's
// hand canvases register themselves through the loaded handlers below, each with a rotation
// about the dial centre. The hand slots are class-wide: the dial loaded last owns them.
class AnalogClock : public QQuickItem, public AlarmOps::Interfaces::IAnalogClock {
    Q_OBJECT
    QML_NAMED_ELEMENT(AnalogClockBase)
public:
    explicit AnalogClock(QQuickItem* parent = nullptr);

    // A new dial from its markup, or null (with the QML errors logged).
    static AnalogClock* Create(QQmlEngine* engine, QQmlContext* context);

    // IAnalogClock.
    void LoadClockStyle(AlarmOps::Models::ClockStyle style, const QColor& brush) override;
    void UpdateClock(int hour, int minute, int second) override;
    void SetClockColor(const QColor& brush) override;

    // "Clock" + n + "Style" for the analog styles Style2 .. Style6 (n = 1 .. 5); "" for any other.
    static QString StyleKey(AlarmOps::Models::ClockStyle style);
    // The hand angles UpdateClock sets, in degrees clockwise from twelve (the hour not wrapped).
    static double HourAngle(int hour, int minute) { return minute * 0.5 + hour * 30.0; }
    static double MinuteAngle(int minute) { return minute * 6.0; }
    static double SecondAngle(int second) { return second * 6.0; }
    // The rotation transform of a hand canvas, or null when its render transform is not one.
    static QObject* RotationOf(QQuickItem* canvas);

    Q_INVOKABLE void HourCanvas_OnLoaded(QQuickItem* sender);
    Q_INVOKABLE void MinuteCanvas_OnLoaded(QQuickItem* sender);
    Q_INVOKABLE void SecondCanvas_OnLoaded(QQuickItem* sender);

    // The class-wide hand slots (null while empty or after their canvas is gone).
    static QQuickItem* HourCanvas() { return _hourCanvas; }
    static QQuickItem* MinuteCanvas() { return _minuteCanvas; }
    static QQuickItem* SecondCanvas() { return _secondCanvas; }

private:
    QQuickItem* clockControl() const;
    static inline QPointer<QQuickItem> _hourCanvas, _minuteCanvas, _secondCanvas;
    static inline QPointer<QObject> _hourRotateTransform, _minuteRotateTransform, _secondRotateTransform;
};
