/*
 * Keeps an integer and shows it in the markup's txtNum element. The buttons compute a candidate
 * and go through SetNumValue, which applies the range, while SetValue stores without a test. The
 * number is shown again when the markup completes, because an earlier attempt may have found no
 * element.
 */
#include "Velmora/Views/CustomControls/NumericUpDown.h"

NumericUpDown::NumericUpDown(QQuickItem* parent) : QQuickItem(parent) {}

void NumericUpDown::componentComplete()
{
    QQuickItem::componentComplete();
    NumericUpDown_Loaded();
}

void NumericUpDown::SetMinValue(int v)
{
    if (_minValue == v) return;
    _minValue = v;
    emit rangeChanged();
}

void NumericUpDown::SetMaxValue(int v)
{
    if (_maxValue == v) return;
    _maxValue = v;
    emit rangeChanged();
}

void NumericUpDown::SetIncrement(int v)
{
    if (_increment == v) return;
    _increment = v;
    emit rangeChanged();
}

void NumericUpDown::SetNumValue(int value)
{
    if (value < _minValue || value > _maxValue) return;
    SetValue(value);
}

void NumericUpDown::SetValue(int value)
{
    const bool changed = _numValue != value;
    _numValue = value;
    // Done even for an unchanged value, so the field shows the stored number again.
    showValue();
    if (changed) emit numValueChanged();
}

void NumericUpDown::cmdUp_Click()
{
    // Computed in 64 bits: 2147483647 + 1 gives 2147483648, which fails the test instead of
    // overflowing. With a maximum of 10 and an increment of 5, a value of 8 stays 8.
    const qint64 next = qint64(_numValue) + _increment;
    if (next >= _minValue && next <= _maxValue) SetNumValue(int(next));
}

void NumericUpDown::cmdDown_Click()
{
    const qint64 next = qint64(_numValue) - _increment;
    if (next >= _minValue && next <= _maxValue) SetNumValue(int(next));
}

void NumericUpDown::NumericUpDown_Loaded() { showValue(); }

void NumericUpDown::showValue()
{
    if (QObject* txt = findChild<QObject*>(QStringLiteral("txtNum")))
        txt->setProperty("text", QString::number(_numValue));
}
