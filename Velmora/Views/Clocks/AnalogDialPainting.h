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

// The hands of a dial, painted at their angles about the dial centre in one item that covers
// the dial. Each hand is drawn as a shape at its angle: the renderer only ever copies the result,
// never turns a picture of a hand (turned pictures are costly for the software renderer).
class AnalogDialHands : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
public:
    enum Kind { Hour, Minute, Second };
    Q_ENUM(Kind)
private:
    Q_PROPERTY(int look READ Look WRITE SetLook NOTIFY lookChanged)
    Q_PROPERTY(QColor color READ Color WRITE SetColor NOTIFY colorChanged)
    // Degrees clockwise from twelve.
    Q_PROPERTY(double hourAngle READ HourAngle WRITE SetHourAngle NOTIFY anglesChanged)
    Q_PROPERTY(double minuteAngle READ MinuteAngle WRITE SetMinuteAngle NOTIFY anglesChanged)
    Q_PROPERTY(double secondAngle READ SecondAngle WRITE SetSecondAngle NOTIFY anglesChanged)
    Q_PROPERTY(bool secondShown READ SecondShown WRITE SetSecondShown NOTIFY anglesChanged)
public:
    explicit AnalogDialHands(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;
    int Look() const { return m_look; }
    void SetLook(int look);
    QColor Color() const { return m_color; }
    void SetColor(const QColor& color);
    double HourAngle() const { return m_hourAngle; }
    void SetHourAngle(double angle);
    double MinuteAngle() const { return m_minuteAngle; }
    void SetMinuteAngle(double angle);
    double SecondAngle() const { return m_secondAngle; }
    void SetSecondAngle(double angle);
    bool SecondShown() const { return m_secondShown; }
    void SetSecondShown(bool shown);
    // A hand's box (width, length from tip to tail) on a dial of the radius.
    static QSizeF HandSize(int look, Kind kind, double radius);

signals:
    void lookChanged();
    void colorChanged();
    void anglesChanged();

private:
    int m_look = 1;
    QColor m_color = Qt::white;
    double m_hourAngle = 0, m_minuteAngle = 0, m_secondAngle = 0;
    bool m_secondShown = false;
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
