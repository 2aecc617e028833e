#pragma once
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <limits>

// An integer field with up and down buttons. A value outside MinValue..MaxValue written through
// NumValue is dropped (no clamping); SetValue shows any value. Typed text is not read back.
class NumericUpDown : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(NumericUpDownBase)
    Q_PROPERTY(int minValue READ MinValue WRITE SetMinValue NOTIFY rangeChanged)
    Q_PROPERTY(int maxValue READ MaxValue WRITE SetMaxValue NOTIFY rangeChanged)
    Q_PROPERTY(int increment READ Increment WRITE SetIncrement NOTIFY rangeChanged)
    Q_PROPERTY(int numValue READ NumValue WRITE SetNumValue NOTIFY numValueChanged)
public:
    explicit NumericUpDown(QQuickItem* parent = nullptr);

    int MinValue() const { return _minValue; }
    void SetMinValue(int v);
    int MaxValue() const { return _maxValue; }
    void SetMaxValue(int v);
    int Increment() const { return _increment; }
    void SetIncrement(int v);
    int NumValue() const { return _numValue; }
    // Stored and shown only when MinValue <= value <= MaxValue.
    void SetNumValue(int value);
    // Stores and shows the value without the range test.
    Q_INVOKABLE void SetValue(int value);

    Q_INVOKABLE void cmdUp_Click();
    Q_INVOKABLE void cmdDown_Click();
    Q_INVOKABLE void NumericUpDown_Loaded();

signals:
    void rangeChanged();
    void numValueChanged();

protected:
    void componentComplete() override;

private:
    void showValue();
    int _minValue = 0;
    int _maxValue = std::numeric_limits<int>::max();
    int _increment = 1;
    int _numValue = 0;
};
