#pragma once
#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The five dial looks, painted with QPainter at the item's own size (so crisp at any size).
// Looks: 1 classic Arabic numerals, 2 Roman numerals, 3 minimal dots, 4 station dial with bold
// bars, 5 modern quarter numerals without a second hand.

// The still part of a dial: ring, ticks, numerals. Repainted only when its size, look or colour
// changes.
class AnalogDialFace : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int look READ Look WRITE SetLook NOTIFY lookChanged)
    Q_PROPERTY(QColor color READ Color WRITE SetColor NOTIFY colorChanged)
public:
    explicit AnalogDialFace(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;
    int Look() const { return m_look; }
    void SetLook(int look);
    QColor Color() const { return m_color; }
    void SetColor(const QColor& color);
    // Whether the look has a second hand (look 5 has none).
    static bool HasSecondHand(int look) { return look != 5; }

signals:
    void lookChanged();
    void colorChanged();

private:
    int m_look = 1;
    QColor m_color = Qt::white;
};

// One hand, painted pointing up in an item just large enough for it. Its pivot lies on the
// item's horizontal centre at `pivotY`; the hand canvas around it turns it about the dial centre.
class AnalogDialHand : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
public:
    enum Kind { Hour, Minute, Second };
    Q_ENUM(Kind)
private:
    Q_PROPERTY(int look READ Look WRITE SetLook NOTIFY shapeChanged)
    Q_PROPERTY(Kind kind READ GetKind WRITE SetKind NOTIFY shapeChanged)
    Q_PROPERTY(QColor color READ Color WRITE SetColor NOTIFY colorChanged)
    // Length from the pivot to the tip, the tail behind the pivot and the width, as shares of the
    // dial's radius.
    Q_PROPERTY(double lengthShare READ LengthShare NOTIFY shapeChanged)
    Q_PROPERTY(double tailShare READ TailShare NOTIFY shapeChanged)
    Q_PROPERTY(double widthShare READ WidthShare NOTIFY shapeChanged)
public:
    explicit AnalogDialHand(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;
    int Look() const { return m_look; }
    void SetLook(int look);
    Kind GetKind() const { return m_kind; }
    void SetKind(Kind kind);
    QColor Color() const { return m_color; }
    void SetColor(const QColor& color);
    double LengthShare() const;
    double TailShare() const;
    double WidthShare() const;

signals:
    void shapeChanged();
    void colorChanged();

private:
    int m_look = 1;
    Kind m_kind = Hour;
    QColor m_color = Qt::white;
};

// The small alarm bell before the sleep clocks' next-alarm line.
class AlarmBellIcon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ Color WRITE SetColor NOTIFY colorChanged)
public:
    explicit AlarmBellIcon(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;
    QColor Color() const { return m_color; }
    void SetColor(const QColor& color);

signals:
    void colorChanged();

private:
    QColor m_color = Qt::white;
};
