// Makes the pictures of the built-in themes (Assets/Themes/<name>/), run by scripts/make-theme-pictures:
//   make-theme-images scale IN OUT.jpg       IN scaled to 1920 px on its long side, JPEG 85
//   make-theme-images skyline STYLE OUT.jpg  a city skyline of our own, 1920x1080; STYLE is
//                                           dusk, bluehour, night or dawn
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>
#include <random>

namespace {

// Produces 1920 px wide or high JPEGs in two ways: by resizing an existing picture, or by painting
// a city skyline from a named palette. main picks the mode from the arguments, and both modes
// finish in the same save function. The skyline is painted from back to front, and one seeded
// random generator is passed through all its steps, so adding, removing or reordering a random
// draw changes everything drawn after it. Exit codes are 0 for success, 1 for a failed read or
// write and 2 for wrong arguments or an unknown style.
constexpr int kLongSide = 1920;
constexpr int kQuality = 85;

bool save(const QImage& img, const QString& out)
{
    if (img.save(out, "JPEG", kQuality)) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
    return false;
}

int scale(const QString& in, const QString& out)
{
    QImageReader reader(in);
    reader.setAutoTransform(true);
    // Asks for the dimensions before any pixels are decoded, because the decode size must be set
    // before read().
    QSize size = reader.size();
    if (!size.isValid()) {
        std::fprintf(stderr, "cannot read %s: %s\n", qPrintable(in), qPrintable(reader.errorString()));
        return 1;
    }
    const bool shrink = qMax(size.width(), size.height()) > kLongSide;
    // Exactly kLongSide on the long side, the other side rounded.
    const bool wide = size.width() >= size.height();
    // A square picture counts as wide.
    const int longSide = wide ? size.width() : size.height(), shortSide = wide ? size.height() : size.width();
    // The division is done in double so that it rounds instead of truncating: 6000x4000 gives 4000
    // * 1920 / 6000 = 1280, so the target is 1920x1280.
    const int scaledShort = int(qRound(double(shortSide) * kLongSide / longSide));
    const QSize target = wide ? QSize(kLongSide, scaledShort) : QSize(scaledShort, kLongSide);
    // Decoded straight at the target size when shrinking: a large source never sits in memory at
    // full size. A smaller source is enlarged after decoding.
    if (shrink) reader.setScaledSize(target);
    QImage img = reader.read();
    if (img.isNull()) {
        std::fprintf(stderr, "cannot decode %s: %s\n", qPrintable(in), qPrintable(reader.errorString()));
        return 1;
    }
    // Enlarges small sources, for example 960x640 to 1920x1280. IgnoreAspectRatio makes the result
    // exactly the target size.
    if (img.size() != target) img = img.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // JPEG has no transparency: transparent parts go on black.
    QImage flat(img.size(), QImage::Format_RGB32);
    flat.fill(Qt::black);
    // The temporary painter is destroyed at the end of this statement, so flat is complete before
    // it is saved.
    QPainter(&flat).drawImage(0, 0, img);
    return save(flat, out) ? 0 : 1;
}

// The palette function fills this by position, so a field added or moved here must be added or
// moved in each of its lists too.
struct Palette {
    QColor skyTop, skyMid, horizon, glow;
    QColor farBuildings, nearBuildings, water;
    // Compared with a random number from 0 to 1 for each window: 0.35 lights about 35 percent of
    // them.
    double windowShare;   // share of windows lit
    int stars;
    double sunX;          // where the glow sits, 0..1 of the width
    unsigned seed;
};

// Matches the style name exactly, including case. For an unknown name it returns false and leaves
// p unset, so the caller must not use it.
bool palette(const QString& style, Palette& p)
{
    if (style == QLatin1String("dusk")) {
        p = {QColor(0x1b, 0x1f, 0x4a), QColor(0x6b, 0x3a, 0x78), QColor(0xf2, 0x8c, 0x4b), QColor(0xff, 0xc0, 0x70),
             QColor(0x4a, 0x33, 0x5e), QColor(0x1a, 0x14, 0x26), QColor(0x2a, 0x20, 0x40), 0.35, 60, 0.7, 11};
    } else if (style == QLatin1String("bluehour")) {
        p = {QColor(0x0b, 0x16, 0x3a), QColor(0x1f, 0x3f, 0x7a), QColor(0x7f, 0x9c, 0xc8), QColor(0xc8, 0xd8, 0xf0),
             QColor(0x2b, 0x3d, 0x63), QColor(0x0e, 0x15, 0x29), QColor(0x15, 0x22, 0x40), 0.5, 120, 0.3, 23};
    } else if (style == QLatin1String("night")) {
        p = {QColor(0x03, 0x05, 0x10), QColor(0x0a, 0x10, 0x2a), QColor(0x24, 0x2a, 0x4a), QColor(0x5a, 0x4a, 0x70),
             QColor(0x16, 0x1a, 0x2e), QColor(0x05, 0x07, 0x10), QColor(0x08, 0x0b, 0x1a), 0.6, 300, 0.5, 37};
    } else if (style == QLatin1String("dawn")) {
        p = {QColor(0x2c, 0x3e, 0x6e), QColor(0xb0, 0x7c, 0x9a), QColor(0xff, 0xd2, 0x9a), QColor(0xff, 0xf0, 0xc8),
             QColor(0x7a, 0x6a, 0x8a), QColor(0x2a, 0x24, 0x3a), QColor(0x4a, 0x40, 0x60), 0.12, 15, 0.2, 53};
    } else {
        return false;
    }
    return true;
}

// One row of buildings along the baseline; near rows are taller, darker and carry windows.
void drawBuildings(QPainter& painter, std::mt19937& rng, const QRectF& area, double baseline, const QColor& color,
                   double minH, double maxH, bool windows, double windowShare)
{
    std::uniform_real_distribution<double> width(40, 140), height(minH, maxH), unit(0, 1);
    // Starts 20 px outside the left edge; as a building is at least 40 px wide, the first one
    // still covers the edge.
    double x = area.left() - 20;
    while (x < area.right()) {
        // Width is drawn before height; swapping the two would change the city.
        const double w = width(rng), h = height(rng);
        const QRectF body(x, baseline - h, w, h);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRect(body);
        // One draw picks the roof: 15 percent spires, 15 percent stepped tops, 8 percent domes,
        // and the rest stay flat.
        const double roof = unit(rng);
        if (roof < 0.15) {   // a spire
            painter.drawRect(QRectF(x + w / 2 - 2, baseline - h - h * 0.25, 4, h * 0.25));
        } else if (roof < 0.3) {   // a stepped top
            painter.drawRect(QRectF(x + w * 0.2, baseline - h - 24, w * 0.6, 24));
        } else if (roof < 0.38) {   // a dome
            // The circle is centred on the roof line, so its lower half disappears into the body
            // of the same colour.
            painter.drawEllipse(QRectF(x + w * 0.15, baseline - h - w * 0.35, w * 0.7, w * 0.7));
        }
        if (windows) {
            const QColor lit[] = {QColor(0xff, 0xd8, 0x8a), QColor(0xff, 0xe9, 0xb8), QColor(0xc8, 0xe0, 0xff)};
            // The limits keep the 6x8 px windows inside the walls. A building 90 px high gets rows
            // starting 80, 64, 48, 32 and 16 px above the baseline, so five rows.
            for (double wy = baseline - h + 10; wy < baseline - 12; wy += 16) {
                for (double wx = x + 8; wx < x + w - 10; wx += 13) {
                    if (unit(rng) >= windowShare) continue;
                    // The draw times 3 gives index 0, 1 or 2, for example 0.7 gives 2; the modulo
                    // catches a product that rounds up to 3.
                    QColor c = lit[int(unit(rng) * 3) % 3];
                    c.setAlphaF(0.55 + 0.45 * unit(rng));
                    painter.setBrush(c);
                    painter.drawRect(QRectF(wx, wy, 6, 8));
                }
            }
            painter.setBrush(color);
        }
        // Buildings touch unless a first draw below 0.3 opens a gap, whose width of up to 20 px
        // comes from a second draw. x grows by at least 40 each time, so the loop ends.
        x += w + (unit(rng) < 0.3 ? unit(rng) * 20 : 0);
    }
}

int skyline(const QString& style, const QString& out)
{
    Palette pal;
    if (!palette(style, pal)) {
        std::fprintf(stderr, "unknown style %s (dusk, bluehour, night, dawn)\n", qPrintable(style));
        return 2;
    }
    const int W = kLongSide, H = 1080;
    const double horizon = H * 0.72;
    // A fixed seed makes repeated runs of the same build give the same picture. The distributions
    // are not specified bit for bit by the C++ standard, so another standard library may give a
    // different city.
    std::mt19937 rng(pal.seed);
    std::uniform_real_distribution<double> unit(0, 1);

    QImage img(W, H, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, horizon);
    sky.setColorAt(0, pal.skyTop);
    sky.setColorAt(0.6, pal.skyMid);
    sky.setColorAt(1, pal.horizon);
    // The horizon is at 777.6 px, between two pixel rows; the extra pixel avoids a seam where the
    // water begins.
    p.fillRect(QRectF(0, 0, W, horizon + 1), sky);

    QRadialGradient glow(W * pal.sunX, horizon, W * 0.45);
    QColor g = pal.glow;
    g.setAlphaF(0.55);
    glow.setColorAt(0, g);
    // Fades to the same colour at zero alpha, so the glow ends without a visible edge.
    g.setAlphaF(0);
    glow.setColorAt(1, g);
    p.fillRect(QRectF(0, 0, W, horizon + 1), glow);

    for (int i = 0; i < pal.stars; ++i) {
        const double y = unit(rng) * horizon * 0.55;
        QColor s(255, 255, 255);
        // Stars dim towards the horizon: halfway down their band, a star with a base alpha of 0.65
        // is drawn at 0.325.
        s.setAlphaF((0.3 + 0.7 * unit(rng)) * (1 - y / (horizon * 0.55)));
        p.setPen(Qt::NoPen);
        p.setBrush(s);
        const double r = 0.6 + unit(rng) * 1.4;
        p.drawEllipse(QPointF(unit(rng) * W, y), r, r);
    }

    const QRectF area(0, 0, W, H);
    // The far row comes first so that the near row covers it. It has no windows, so its share of 0
    // is not used.
    drawBuildings(p, rng, area, horizon, pal.farBuildings, 60, 220, false, 0);
    drawBuildings(p, rng, area, horizon, pal.nearBuildings, 90, 420, true, pal.windowShare);

    // Water below the skyline, with the city mirrored faintly in it.
    p.fillRect(QRectF(0, horizon, W, H - horizon), pal.water);
    // Takes the strip just above the horizon, as high as the water: rows 475 to 776, flipped
    // upside down. It must be copied after the buildings are drawn, or they would be missing from
    // the reflection.
    const QImage above = img.copy(0, int(horizon - (H - horizon)), W, int(H - horizon)).mirrored(false, true);
    p.setOpacity(0.35);
    p.drawImage(QPointF(0, horizon), above);
    // Without this reset the ripples would be faded by the reflection's opacity as well.
    p.setOpacity(1);
    for (int i = 0; i < 160; ++i) {   // ripples
        QColor c = pal.glow;
        c.setAlphaF(0.08 + 0.12 * unit(rng));
        p.setPen(QPen(c, 1.5));
        // Keeps each ripple at least 4 px away from the horizon and from the bottom edge.
        const double y = horizon + 4 + unit(rng) * (H - horizon - 8);
        const double x = unit(rng) * W, len = 30 + unit(rng) * 140;
        p.drawLine(QPointF(x, y), QPointF(x + len, y));
    }
    p.end();
    return save(img, out) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // Qt takes its own options out of this list, so the count of four covers the program name, the
    // mode and its two values.
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("scale")) return scale(args[2], args[3]);
    if (args.size() == 4 && args[1] == QLatin1String("skyline")) return skyline(args[2], args[3]);
    std::fprintf(stderr, "usage: make-theme-images scale IN OUT.jpg | skyline dusk|bluehour|night|dawn OUT.jpg\n");
    return 2;
}
