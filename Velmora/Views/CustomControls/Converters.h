#pragma once
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The value converters for markup: `Converters.boolToVisibility(model.isOn)` and so on. Visibility
// answers are booleans (visible = true); a value the converter refuses gives `undefined`, so the
// binding falls back to the target's default.
class Converters : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Converters)
    QML_SINGLETON
public:
    explicit Converters(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE QVariant boolToVisibility(const QVariant& value) const;
    Q_INVOKABLE QVariant boolToReverseVisibility(const QVariant& value) const;
    Q_INVOKABLE QVariant stringToUpperCase(const QVariant& value) const;
    Q_INVOKABLE QVariant numberToTwoDigitsString(const QVariant& value) const;
    Q_INVOKABLE QVariant stringToVisibility(const QVariant& value) const;
    Q_INVOKABLE QVariant nullToReverseVisibility(const QVariant& value) const;
    Q_INVOKABLE QVariant timeSpanToSliderPosition(const QVariant& value) const;
    // Slider seconds back to the time span's text form ("hh:mm:ss").
    Q_INVOKABLE QVariant sliderPositionToTimeSpan(const QVariant& seconds) const;
    Q_INVOKABLE QVariant timeSpanToHHMMSS(const QVariant& value) const;
    Q_INVOKABLE QVariant returnHalfOfValue(const QVariant& value) const;
};
