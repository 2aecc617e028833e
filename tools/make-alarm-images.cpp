// Draws the alarm and station pictures of Assets/Images. Run once; the PNGs are committed:
//   build/tools/make-alarm-images Assets/Images
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cstdio>

namespace {
// Draws seven square PNG icons with QPainter and writes them into one directory. For each icon,
// main makes a transparent canvas, lets one of three drawing functions paint on it, ends the
// painter and hands the image to save. The drawing functions place their shapes on a 100 by 100
// grid that is scaled to the pixel size, so one function serves several sizes. A flag adds the
// mark of the variant on top: a Z, a slash or a plus badge. Later shapes cover earlier ones, so
// the order of the draw calls matters.
const QColor kAccent(0x3d, 0xa5, 0xf4);
const QColor kWarm(0xff, 0xb3, 0x47);
const QColor kLight(0xf2, 0xf2, 0xf2);
const QColor kGrey(0x8a, 0x8a, 0x8a);

QImage canvas(int size)
{
    // A new QImage holds uninitialised pixels, so the fill below is needed to get a transparent
    // background.
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// Alarm clock: round face, two bells, legs and hands; s = 0..1 scale units.
void drawAlarmClock(QPainter& p, int size, const QColor& body, const QColor& face, bool snoozed)
{
    // Converts grid units to pixels: at size 64 one unit is 0.64 px, so the clock centre (50, 52)
    // lands at (32, 33.28).
    const double u = size / 100.0;
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawEllipse(QRectF(10 * u, 8 * u, 26 * u, 26 * u));   // bells
    p.drawEllipse(QRectF(64 * u, 8 * u, 26 * u, 26 * u));
    QPen legs(body, 7 * u, Qt::SolidLine, Qt::RoundCap);
    p.setPen(legs);
    p.drawLine(QPointF(28 * u, 80 * u), QPointF(18 * u, 93 * u));
    p.drawLine(QPointF(72 * u, 80 * u), QPointF(82 * u, 93 * u));
    p.setPen(Qt::NoPen);
    // Painted after the bells and legs so that it hides their inner ends. Its radius of 36 units
    // against 29 for the face leaves a rim 7 units wide.
    p.drawEllipse(QRectF(14 * u, 16 * u, 72 * u, 72 * u));  // case
    p.setBrush(face);
    p.drawEllipse(QRectF(21 * u, 23 * u, 58 * u, 58 * u));  // face
    QPen ticks(body, 3 * u, Qt::SolidLine, Qt::RoundCap);
    p.setPen(ticks);
    for (int i = 0; i < 12; ++i) {
        // Steps of 30 degrees clockwise from the top. As y grows downwards, the cosine is negated:
        // i = 0 gives (0, -24) above the centre, i = 3 gives (24, 0) to its right.
        const double a = i * M_PI / 6;
        const QPointF c(50 * u, 52 * u);
        // A point drawn with a round-capped pen becomes a dot as wide as the pen, here 3 units.
        p.drawPoint(c + QPointF(std::sin(a), -std::cos(a)) * 24 * u);
    }
    QPen hands(body, 5 * u, Qt::SolidLine, Qt::RoundCap);
    p.setPen(hands);
    p.drawLine(QPointF(50 * u, 52 * u), QPointF(50 * u, 34 * u));
    p.drawLine(QPointF(50 * u, 52 * u), QPointF(63 * u, 58 * u));
    if (snoozed) {
        QPen z(kWarm, 5 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(z);
        // The face brush is still set; without this the open path would also be filled.
        p.setBrush(Qt::NoBrush);
        QPainterPath zz;
        zz.moveTo(66 * u, 64 * u); zz.lineTo(86 * u, 64 * u); zz.lineTo(66 * u, 86 * u); zz.lineTo(86 * u, 86 * u);
        p.drawPath(zz);
    }
}

void drawBell(QPainter& p, int size, const QColor& c, bool crossed)
{
    const double u = size / 100.0;
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    QPainterPath bell;
    bell.moveTo(50 * u, 12 * u);
    // The outline starts and ends at (50, 12), with the right-hand curve mirroring this one around
    // x = 50.
    bell.cubicTo(24 * u, 12 * u, 26 * u, 44 * u, 24 * u, 60 * u);
    bell.lineTo(14 * u, 74 * u);
    bell.lineTo(86 * u, 74 * u);
    bell.lineTo(76 * u, 60 * u);
    bell.cubicTo(74 * u, 44 * u, 76 * u, 12 * u, 50 * u, 12 * u);
    p.drawPath(bell);
    p.drawEllipse(QRectF(40 * u, 76 * u, 20 * u, 14 * u));
    p.drawEllipse(QRectF(45 * u, 5 * u, 10 * u, 10 * u));
    if (crossed) {
        // The slash goes on last so that it lies over the whole bell.
        p.setPen(QPen(QColor(0xe0, 0x4f, 0x4f), 8 * u, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(14 * u, 14 * u), QPointF(86 * u, 88 * u));
    }
}

void drawRadio(QPainter& p, int size, const QColor& c, bool custom)
{
    const double u = size / 100.0;
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(c, 5 * u, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const QPointF top(50 * u, 36 * u);
    for (int r : {14, 26}) {   // waves
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // This arc runs from 30 to 150 degrees, above the mast top; the next runs from 210 to 330,
        // below it.
        p.drawArc(QRectF(top.x() - r * u, top.y() - r * u, 2 * r * u, 2 * r * u), 30 * 16, 120 * 16);
        p.drawArc(QRectF(top.x() - r * u, top.y() - r * u, 2 * r * u, 2 * r * u), 210 * 16, 120 * 16);
    }
    p.setPen(QPen(c, 6 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(top, QPointF(32 * u, 92 * u));   // mast
    p.drawLine(top, QPointF(68 * u, 92 * u));
    p.drawLine(QPointF(39 * u, 70 * u), QPointF(61 * u, 70 * u));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(top, 6 * u, 6 * u);
    if (custom) {
        p.setBrush(kWarm);
        // The badge is centred on (79, 79), and both strokes of the plus cross at that point. Move
        // them together.
        p.drawEllipse(QRectF(62 * u, 62 * u, 34 * u, 34 * u));
        p.setPen(QPen(Qt::white, 5 * u, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(79 * u, 70 * u), QPointF(79 * u, 88 * u));
        p.drawLine(QPointF(70 * u, 79 * u), QPointF(88 * u, 79 * u));
    }
}

bool save(const QImage& img, const QString& dir, const char* name)
{
    const QString path = dir + QLatin1Char('/') + QLatin1String(name);
    // For PNG the quality number only steers compression: a low value gives a smaller file, and
    // the pixels stay lossless.
    const bool ok = img.save(path, "PNG", 9);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}
} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Assets/Images");
    // The result is not checked here; if the directory cannot be made, the saves fail and set the
    // exit code.
    QDir().mkpath(dir);
    bool ok = true;
    {
        QImage img = canvas(256); QPainter p(&img);
        // Painting ends before the image is saved, and the image outlives its painter because it
        // is declared first.
        drawAlarmClock(p, 256, kAccent, kLight, false); p.end();
        // The &= does not short-circuit, so after a failed save the remaining icons are still
        // attempted and the program ends with 1.
        ok &= save(img, dir, "alarm.png");
    }
    {
        QImage img = canvas(64); QPainter p(&img);
        drawAlarmClock(p, 64, kAccent, kLight, false); p.end();
        ok &= save(img, dir, "regularalarm.png");
    }
    {
        QImage img = canvas(64); QPainter p(&img);
        drawAlarmClock(p, 64, kGrey, kLight, true); p.end();
        ok &= save(img, dir, "snoozedalarm.png");
    }
    {
        QImage img = canvas(64); QPainter p(&img);
        drawBell(p, 64, kAccent, false); p.end();
        ok &= save(img, dir, "AlarmEnabled.png");
    }
    {
        QImage img = canvas(64); QPainter p(&img);
        drawBell(p, 64, kGrey, true); p.end();
        ok &= save(img, dir, "AlarmDisabled.png");
    }
    {
        QImage img = canvas(64); QPainter p(&img);
        drawRadio(p, 64, kAccent, false); p.end();
        ok &= save(img, dir, "builtinstation.png");
    }
    {
        QImage img = canvas(64); QPainter p(&img);
        drawRadio(p, 64, kAccent, true); p.end();
        ok &= save(img, dir, "customstation.png");
    }
    return ok ? 0 : 1;
}
