/*
 * Paints the analog dial faces, their hands and the alarm bell with QPainter, in proportions of
 * the item's size. A face or a set of hands picks its drawing by a look number, and numbers
 * without a case of their own get the classic look. For the hands, handShape gives the
 * proportions, HandSize turns them into a pixel box, paint moves and rotates that box about the
 * centre, and paintHand draws an upright hand into it. The setters ignore equal values, so only a
 * real change leads to a repaint.
 */
#include "Velmora/Views/Clocks/AnalogDialPainting.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

// The second hands' accent colour (looks 1, 3 and 4).
const QColor kAccent(0xff, 0x5a, 0x3c);

QPointF onCircle(const QPointF& c, double r, double degrees)
{
    // Degrees run clockwise from twelve, and y grows downwards: 0 lies straight above the centre,
    // 90 to its right.
    const double a = qDegreesToRadians(degrees);
    return {c.x() + r * std::sin(a), c.y() - r * std::cos(a)};
}

QColor withAlpha(QColor c, double alpha)
{
    // Scales the alpha the colour already has, so a half-transparent colour at 0.8 ends up at 0.4.
    c.setAlphaF(float(c.alphaF() * alpha));
    return c;
}

void radialLine(QPainter* p, const QPointF& c, double from, double to, double degrees, double width, const QColor& color,
                Qt::PenCapStyle cap = Qt::FlatCap)
{
    // At least one pixel wide, so small dials keep their ticks.
    p->setPen(QPen(color, qMax(1.0, width), Qt::SolidLine, cap));
    p->drawLine(onCircle(c, from, degrees), onCircle(c, to, degrees));
}

void ring(QPainter* p, const QPointF& c, double r, double width, const QColor& color)
{
    p->setPen(QPen(color, qMax(1.0, width)));
    p->setBrush(Qt::NoBrush);
    p->drawEllipse(c, r, r);
}

void disc(QPainter* p, const QPointF& c, double r, const QColor& color)
{
    // The floor of 0.75 keeps tiny dots at least a pixel and a half across.
    p->setPen(Qt::NoPen);
    p->setBrush(color);
    p->drawEllipse(c, qMax(0.75, r), qMax(0.75, r));
}

void numeral(QPainter* p, const QPointF& at, const QString& text, const QFont& font, const QColor& color)
{
    p->setFont(font);
    p->setPen(color);
    const QFontMetricsF fm(font);
    // The box is relative to the start of the baseline. With its centre at (10, -7), text meant
    // for (100, 50) is drawn from (90, 57).
    const QRectF box = fm.tightBoundingRect(text);
    // Centred on its ink, not on the line box, so numerals sit evenly on the circle.
    p->drawText(QPointF(at.x() - box.center().x(), at.y() - box.center().y()), text);
}

QFont dialFont(const QString& family, double pixelSize, QFont::Weight weight)
{
    QFont f(family);
    // Qt accepts only pixel sizes above zero, so a very small dial gets 1.
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    f.setWeight(weight);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Fractions of the dial's radius: length runs from the pivot to the tip, tail from the pivot to
// the other end.
struct HandShape {
    double length, tail, width;
};

HandShape handShape(int look, AnalogDialHands::Kind kind)
{
    using K = AnalogDialHands::Kind;
    switch (look) {
    case 2:
        return kind == K::Hour ? HandShape{0.50, 0.08, 0.09} : kind == K::Minute ? HandShape{0.80, 0.10, 0.07} : HandShape{0.88, 0.20, 0.02};
    case 3:
        return kind == K::Hour ? HandShape{0.50, 0.04, 0.075} : kind == K::Minute ? HandShape{0.80, 0.04, 0.055} : HandShape{0.84, 0.16, 0.05};
    case 4:
        return kind == K::Hour ? HandShape{0.55, 0.18, 0.10} : kind == K::Minute ? HandShape{0.85, 0.20, 0.075} : HandShape{0.66, 0.24, 0.12};
    case 5:
        // Look 5 has no second hand; a length of 0 makes both paint and paintHand skip it.
        return kind == K::Hour ? HandShape{0.52, 0.06, 0.11} : kind == K::Minute ? HandShape{0.82, 0.06, 0.085} : HandShape{0, 0, 0};
    default:
        return kind == K::Hour ? HandShape{0.52, 0.10, 0.07} : kind == K::Minute ? HandShape{0.78, 0.12, 0.05} : HandShape{0.86, 0.22, 0.045};
    }
}

} // namespace

// ---- Face -------------------------------------------------------------------------------------

AnalogDialFace::AnalogDialFace(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setFillColor(Qt::transparent);
}

void AnalogDialFace::SetLook(int look)
{
    if (look == m_look) return;
    m_look = look;
    emit lookChanged();
    update();
}

void AnalogDialFace::SetColor(const QColor& color)
{
    if (color == m_color) return;
    m_color = color;
    emit colorChanged();
    update();
}

void AnalogDialFace::paint(QPainter* p)
{
    // The dial is the largest centred circle: an item of 300 x 200 gets a radius of 100 about
    // (150, 100).
    const double side = qMin(width(), height());
    if (side <= 0) return;
    p->setRenderHint(QPainter::Antialiasing);
    p->setRenderHint(QPainter::TextAntialiasing);
    const QPointF c(width() / 2.0, height() / 2.0);
    const double R = side / 2.0;
    const QColor fg = m_color;

    switch (m_look) {
    case 2: {   // Roman numerals between a double ring and a dotted minute track
        disc(p, c, R * 0.97, withAlpha(fg, 0.05));
        ring(p, c, R * 0.97, R * 0.012, fg);
        ring(p, c, R * 0.90, R * 0.006, withAlpha(fg, 0.8));
        // The dots lie midway between the rings at 0.97 and 0.90. Every fifth one, at an hour, has
        // twice the radius: 2.8 instead of 1.4 pixels on a dial of radius 200.
        for (int i = 0; i < 60; ++i)
            disc(p, onCircle(c, R * 0.935, i * 6), i % 5 == 0 ? R * 0.014 : R * 0.007, fg);
        static const QStringList roman = {"XII", "I", "II", "III", "IIII", "V", "VI", "VII", "VIII", "IX", "X", "XI"};
        const QFont f = dialFont(QStringLiteral("serif"), R * 0.13, QFont::Normal);
        // The list begins with XII because index 0 falls on 0 degrees, the top. The numerals stay
        // upright all around.
        for (int h = 0; h < 12; ++h) numeral(p, onCircle(c, R * 0.74, h * 30), roman.at(h), f, fg);
        break;
    }
    case 3: {   // minimal: twelve dots, larger at the quarters
        disc(p, c, R * 0.97, withAlpha(fg, 0.06));
        // The floor of 1.5 keeps the dots visible on small dials; at a radius of 40 both sizes
        // fall below it and come out equal.
        for (int h = 0; h < 12; ++h) disc(p, onCircle(c, R * 0.86, h * 30), qMax(1.5, h % 3 == 0 ? R * 0.035 : R * 0.02), fg);
        break;
    }
    case 4: {   // station dial: bold hour bars over a minute track
        disc(p, c, R * 0.98, withAlpha(fg, 0.10));
        // Hour bars and minute strokes share the outer edge at 0.95 and differ in how far they
        // reach inwards.
        for (int i = 0; i < 60; ++i) {
            if (i % 5 == 0)
                radialLine(p, c, R * 0.70, R * 0.95, i * 6, R * 0.055, fg);
            else
                radialLine(p, c, R * 0.88, R * 0.95, i * 6, R * 0.018, fg);
        }
        break;
    }
    case 5: {   // modern: large quarter numerals, short strokes between
        ring(p, c, R * 0.97, R * 0.006, withAlpha(fg, 0.7));
        // The quarters are left free for the large numerals drawn below.
        for (int h = 0; h < 12; ++h)
            if (h % 3 != 0) radialLine(p, c, R * 0.84, R * 0.92, h * 30, R * 0.025, fg, Qt::RoundCap);
        const QFont f = dialFont(QStringLiteral("sans-serif"), R * 0.26, QFont::Light);
        const QStringList quarters = {"12", "3", "6", "9"};
        for (int q = 0; q < 4; ++q) numeral(p, onCircle(c, R * 0.70, q * 90), quarters.at(q), f, fg);
        break;
    }
    default: {   // classic: ring, minute and hour ticks, Arabic numerals
        ring(p, c, R * 0.97, R * 0.015, fg);
        for (int i = 0; i < 60; ++i) {
            if (i % 5 == 0)
                radialLine(p, c, R * 0.83, R * 0.93, i * 6, R * 0.024, fg);
            else
                radialLine(p, c, R * 0.89, R * 0.93, i * 6, R * 0.008, withAlpha(fg, 0.8));
        }
        const QFont f = dialFont(QStringLiteral("sans-serif"), R * 0.15, QFont::Medium);
        // Counting from 1 puts the 12 at 360 degrees, the same point as 0.
        for (int h = 1; h <= 12; ++h) numeral(p, onCircle(c, R * 0.68, h * 30), QString::number(h), f, fg);
        break;
    }
    }
}

// ---- Hands ------------------------------------------------------------------------------------

namespace {

// One hand pointing up in a w x h box, its pivot on the box's vertical centre line.
void paintHand(QPainter* p, int look, AnalogDialHands::Kind kind, const QColor& color, double w, double h)
{
    const HandShape shape = handShape(look, kind);
    if (w <= 0 || h <= 0 || shape.length <= 0) return;
    const double cx = w / 2.0;
    // Splits the box in the ratio of length to tail. The classic hour hand, 0.52 and 0.10, has its
    // pivot 52 pixels down in a box 62 high.
    const double py = h * shape.length / (shape.length + shape.tail);   // the pivot
    const bool second = kind == AnalogDialHands::Second;
    // Despite its name this holds the dial's own colour for the hour and minute hands, and for the
    // second hand of look 2.
    const QColor accent = (second && look != 2) ? kAccent : color;

    switch (look) {
    case 2: {   // slender hands with a hollow moon near the tip
        if (second) {
            p->setPen(QPen(accent, qMax(1.0, w * 0.6), Qt::SolidLine, Qt::RoundCap));
            p->drawLine(QPointF(cx, w * 0.3), QPointF(cx, h - w * 0.3));
            break;
        }
        // Measured from the tip: the ring's centre lies 30 or 22 percent of the way down to the
        // pivot.
        const double ringY = py * (kind == AnalogDialHands::Hour ? 0.30 : 0.22);
        const double ringR = w * 0.40;
        p->setPen(QPen(accent, qMax(1.0, w * 0.22), Qt::SolidLine, Qt::RoundCap));
        // The shaft begins at the lower edge of the ring, so the inside of the ring stays open.
        p->drawLine(QPointF(cx, ringY + ringR), QPointF(cx, h - w * 0.12));
        p->setBrush(Qt::NoBrush);
        p->setPen(QPen(accent, qMax(1.0, w * 0.16)));
        p->drawEllipse(QPointF(cx, ringY), ringR, ringR);
        QPainterPath tip;
        tip.moveTo(cx - w * 0.16, ringY - ringR);
        tip.lineTo(cx, 0);
        tip.lineTo(cx + w * 0.16, ringY - ringR);
        tip.closeSubpath();
        p->fillPath(tip, accent);
        break;
    }
    case 3: {   // rounded bars; the second hand carries a disc at its tip
        if (second) {
            p->setPen(QPen(accent, qMax(1.0, w * 0.3), Qt::SolidLine, Qt::FlatCap));
            // The line begins at the lower edge of the disc, which fills the top w pixels of the
            // box.
            p->drawLine(QPointF(cx, w), QPointF(cx, h));
            disc(p, QPointF(cx, w / 2.0), w / 2.0, accent);
            break;
        }
        p->setPen(Qt::NoPen);
        p->setBrush(accent);
        p->drawRoundedRect(QRectF(0, 0, w, h), w / 2.0, w / 2.0);
        break;
    }
    case 4: {   // station hands: straight bars; the second hand ends in a round signal disc
        if (second) {
            p->setPen(QPen(accent, qMax(1.0, w * 0.14), Qt::SolidLine, Qt::FlatCap));
            // The line may begin at the disc's centre, as the disc is painted over it in the same
            // colour.
            p->drawLine(QPointF(cx, w / 2.0), QPointF(cx, h));
            disc(p, QPointF(cx, w / 2.0), w / 2.0, accent);
            break;
        }
        QPainterPath bar;
        // The minute hand narrows to 80 percent of its width at the tip; the hour hand keeps its
        // full width.
        const double tipHalf = kind == AnalogDialHands::Minute ? w * 0.40 : w * 0.5;
        bar.moveTo(cx - tipHalf, 0);
        bar.lineTo(cx + tipHalf, 0);
        bar.lineTo(w, h);
        bar.lineTo(0, h);
        bar.closeSubpath();
        p->fillPath(bar, accent);
        break;
    }
    case 5: {   // outlined rounded hands with a translucent inside
        const double stroke = qMax(1.0, w * 0.18);
        // The pen straddles the outline, so the rectangle is inset by half a stroke to stay inside
        // the box: a width of 10 gives a stroke of 1.8 and a rectangle 8.2 wide.
        const QRectF r(stroke / 2, stroke / 2, w - stroke, h - stroke);
        p->setPen(QPen(accent, stroke));
        p->setBrush(withAlpha(accent, 0.35));
        p->drawRoundedRect(r, r.width() / 2.0, r.width() / 2.0);
        break;
    }
    default: {   // classic: tapered batons; the second hand has a round counterweight
        if (second) {
            p->setPen(QPen(accent, qMax(1.0, w * 0.22), Qt::SolidLine, Qt::FlatCap));
            p->drawLine(QPointF(cx, 0), QPointF(cx, h));
            // The counterweight sits on the tail, a little over halfway from the pivot to its end.
            disc(p, QPointF(cx, py + (h - py) * 0.55), w * 0.45, accent);
            break;
        }
        QPainterPath baton;
        // The outline is widest at the pivot, narrows to shoulders just below the pointed tip, and
        // ends in a tail 0.6 of the width across.
        baton.moveTo(cx - w * 0.5, py);
        baton.lineTo(cx - w * 0.14, w * 0.6);
        baton.lineTo(cx, 0);
        baton.lineTo(cx + w * 0.14, w * 0.6);
        baton.lineTo(cx + w * 0.5, py);
        baton.lineTo(cx + w * 0.3, h);
        baton.lineTo(cx - w * 0.3, h);
        baton.closeSubpath();
        p->fillPath(baton, accent);
        break;
    }
    }
}

} // namespace

AnalogDialHands::AnalogDialHands(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setFillColor(Qt::transparent);
    // Any change of the hands repaints them all at once.
    for (auto signal : {&AnalogDialHands::lookChanged, &AnalogDialHands::colorChanged, &AnalogDialHands::anglesChanged})
        connect(this, signal, this, [this] { update(); });
}

void AnalogDialHands::SetLook(int look)
{
    if (look == m_look) return;
    // The repaint comes from the connection made in the constructor, so the signal must be emitted
    // after the member has its new value.
    m_look = look;
    emit lookChanged();
}

void AnalogDialHands::SetColor(const QColor& color)
{
    if (color == m_color) return;
    m_color = color;
    emit colorChanged();
}

// The setters share anglesChanged, also for showing or hiding the second hand. The decltype gives
// each one its member's own type.
#define VELMORA_HAND_SETTER(Name, member)                                                               \
    void AnalogDialHands::Set##Name(decltype(member) value)                                          \
    {                                                                                                  \
        if (value == member) return;                                                                   \
        member = value;                                                                                \
        emit anglesChanged();                                                                          \
    }
VELMORA_HAND_SETTER(HourAngle, m_hourAngle)
VELMORA_HAND_SETTER(MinuteAngle, m_minuteAngle)
VELMORA_HAND_SETTER(SecondAngle, m_secondAngle)
VELMORA_HAND_SETTER(SecondShown, m_secondShown)
#undef VELMORA_HAND_SETTER

QSizeF AnalogDialHands::HandSize(int look, Kind kind, double radius)
{
    const HandShape shape = handShape(look, kind);
    // For the classic hour hand a radius of 100 gives a box of 7 x 62 pixels. Thin hands get at
    // least 2 pixels: 0.02 of a radius of 50 would be 1.
    return {qMax(2.0, double(qRound(radius * shape.width))), double(qRound(radius * (shape.length + shape.tail)))};
}

void AnalogDialHands::paint(QPainter* p)
{
    const double side = qMin(width(), height());
    if (side <= 0) return;
    p->setRenderHint(QPainter::Antialiasing);
    const QPointF centre(width() / 2.0, height() / 2.0);
    const double radius = side / 2.0;
    auto hand = [&](Kind kind, double angle) {
        const HandShape shape = handShape(m_look, kind);
        if (shape.length <= 0) return;
        const QSizeF box = HandSize(m_look, kind, radius);
        p->save();
        // Painter transforms act on the drawing in reverse order: the last translate brings the
        // pivot to the origin, the rotation turns the hand about it, and this one moves it to the
        // dial's centre. In another order the hand would swing about the wrong point.
        p->translate(centre);
        p->rotate(angle);
        // This pivot and the one paintHand computes agree up to the rounding of the box height.
        p->translate(-box.width() / 2.0, -radius * shape.length);
        paintHand(p, m_look, kind, m_color, box.width(), box.height());
        p->restore();
    };
    // Later hands cover earlier ones, so the second hand lies on top.
    hand(Hour, m_hourAngle);
    hand(Minute, m_minuteAngle);
    if (m_secondShown) hand(Second, m_secondAngle);
}

// ---- Alarm bell -------------------------------------------------------------------------------

AlarmBellIcon::AlarmBellIcon(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setFillColor(Qt::transparent);
}

void AlarmBellIcon::SetColor(const QColor& color)
{
    if (color == m_color) return;
    m_color = color;
    emit colorChanged();
    update();
}

void AlarmBellIcon::paint(QPainter* p)
{
    const double s = qMin(width(), height());
    if (s <= 0) return;
    p->setRenderHint(QPainter::Antialiasing);
    const double x0 = (width() - s) / 2.0, y0 = (height() - s) / 2.0;
    // Maps a unit square onto the largest centred square of the item: in 40 x 20 the side is 20,
    // x0 is 10, and (0.5, 0.5) lands on (20, 10).
    auto at = [&](double x, double y) { return QPointF(x0 + x * s, y0 + y * s); };
    QPainterPath bell;
    // The points mirror each other about x = 0.5, so a change on one side of the bell needs its
    // counterpart on the other.
    bell.moveTo(at(0.14, 0.76));
    bell.cubicTo(at(0.24, 0.64), at(0.22, 0.50), at(0.24, 0.40));
    bell.cubicTo(at(0.27, 0.22), at(0.38, 0.14), at(0.50, 0.14));
    bell.cubicTo(at(0.62, 0.14), at(0.73, 0.22), at(0.76, 0.40));
    bell.cubicTo(at(0.78, 0.50), at(0.76, 0.64), at(0.86, 0.76));
    bell.closeSubpath();
    p->fillPath(bell, m_color);
    // The clapper below the rim and the knob on top, in the bell's own colour.
    disc(p, at(0.50, 0.86), s * 0.08, m_color);
    disc(p, at(0.50, 0.10), s * 0.05, m_color);
}
