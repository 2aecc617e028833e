// What the faces draw under the renderer the program chooses (main() applies the same choice
// before the first window): the time on the LED face, the LED sleep clock and the ringing screen
// at the sizes they are shown, and no square behind the analog dial over a plain colour, at any
// brightness and after the backdrop became a picture. Judged by the pixels of the window.
#include "FacesTestUtil.h"

#include "AlarmOps/AlarmClockOps.h"
#include "AlarmOps/G.h"
#include "AlarmOps/Models/Preferences.h"
#include "AlarmOps/PreferenceOps.h"
#include "Platform/Clock.h"
#include "Platform/GraphicsChoice.h"
#include "TestSupport.h"
#include "Velmora/Views/AlarmPopup.h"
#include "Velmora/Views/Clocks/AnalogMainClock.h"
#include "Velmora/Views/Clocks/DigitalClockViewLed.h"
#include "Velmora/Views/Clocks/SleepClockLed.h"

#include <QGuiApplication>
#include <QImage>
#include <QQuickWindow>

using AlarmOps::Models::ClockStyle;
using AlarmOps::Models::Preferences;
using namespace FacesTest;

namespace {

// A window of `size` showing `content` (which fills it); the last frame it rendered.
struct Shown {
    QQuickWindow window;
    explicit Shown(QQuickItem* content, QSize size)
    {
        window.setColor(Qt::black);
        window.resize(size);
        content->setParentItem(window.contentItem());
        content->setSize(size);
        window.show();
    }
    QImage Frame()
    {
        QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
        window.contentItem()->update();
        swapped.wait(2000);
        return window.grabWindow().convertToFormat(QImage::Format_RGB32);
    }
};

// The item of that name in the item tree under root (dials are not QObject children of the face).
QQuickItem* findItem(QQuickItem* root, const char* name)
{
    if (!root) return nullptr;
    if (root->objectName() == QLatin1String(name)) return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findItem(child, name)) return found;
    return nullptr;
}

// Share of the item's box on screen whose pixels are near white.
double brightShare(const QImage& frame, QQuickItem* item)
{
    if (!item) return -1;
    const QRect box = item->mapRectToScene(item->boundingRect()).toAlignedRect() & frame.rect();
    if (box.isEmpty()) return -1;
    qint64 bright = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        for (int x = box.left(); x <= box.right(); ++x)
            if (qRed(line[x]) > 200 && qGreen(line[x]) > 200 && qBlue(line[x]) > 200) ++bright;
    }
    return double(bright) / (qint64(box.width()) * box.height());
}

QString shares(const QImage& frame, QObject* root, const QList<const char*>& names, double* lowest)
{
    QString out;
    *lowest = 1;
    for (const char* name : names) {
        const double s = brightShare(frame, item(root, name));
        *lowest = qMin(*lowest, s);
        out += QStringLiteral("%1=%2 ").arg(QLatin1String(name)).arg(s, 0, 'f', 3);
    }
    return out;
}

void sizesTable()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<double>("clockSize");
    for (const QSize s : {QSize(360, 640), QSize(1280, 720), QSize(1920, 1080), QSize(3840, 2160)})
        for (const double c : {0.2, 0.6, 1.0})
            QTest::addRow("%dx%d size %.1f", s.width(), s.height(), c) << s << c;
}

} // namespace

class TestFacesDrawn : public QObject {
    Q_OBJECT
    std::unique_ptr<QQmlEngine> engine;

    static void usePrefs(double clockSize)
    {
        G::Prefs = std::make_shared<Preferences>(AlarmOps::PreferenceOps::CreateDefaultPreferences());
        G::Prefs->Use12HourFormat = true;
        G::Prefs->ShowSeconds = true;
        G::Prefs->ShowFullDate = true;
        G::Prefs->ForegroundColor = QStringLiteral("White");
        G::Prefs->ClockSize = clockSize;
        G::Prefs->SleepClockSize = clockSize;
        G::Prefs->SleepClockColor = QStringLiteral("White");
        G::Prefs->SleepClockBrightness = 1;
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/"));
    }
    void cleanup() { G::Prefs.reset(); }

    void ledFaceDrawsTheTime_data() { sizesTable(); }
    void ledFaceDrawsTheTime()
    {
        QFETCH(QSize, window);
        QFETCH(double, clockSize);
        TestSupport::TempDataDir data;
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 3, 6), QTime(20, 38, 47)));
        usePrefs(clockSize);
        auto face = CreateFace<DigitalClockViewLed>(*engine, QStringLiteral("DigitalClockViewLed"));
        QVERIFY(face);
        Shown shown(face.get(), window);
        clock->Advance(1000);   // 8:38:48 PM
        const QImage frame = shown.Frame();
        double lowest = 0;
        const QString seen = shares(frame, face.get(), {"TbHour", "TbMinute", "TbHourMinuteColon", "TbSecond"}, &lowest);
        QVERIFY2(lowest > 0.03, qPrintable(seen));
    }

    void ledSleepClockDrawsTheTime_data() { sizesTable(); }
    void ledSleepClockDrawsTheTime()
    {
        QFETCH(QSize, window);
        QFETCH(double, clockSize);
        TestSupport::TempDataDir data;
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 3, 6), QTime(20, 38, 47)));
        usePrefs(clockSize);
        auto face = CreateFace<SleepClockLed>(*engine, QStringLiteral("SleepClockLed"));
        QVERIFY(face);
        TestSupport::Await(face->InitializeClock());
        Shown shown(face.get(), window);
        clock->Advance(1000);
        const QImage frame = shown.Frame();
        double lowest = 0;
        const QString seen = shares(frame, face.get(), {"TbHour", "TbMinute"}, &lowest);
        QVERIFY2(lowest > 0.03, qPrintable(seen));
    }

    void ringingScreenDrawsTheTime_data()
    {
        QTest::addColumn<QSize>("window");
        for (const QSize s : {QSize(320, 568), QSize(360, 640), QSize(1280, 720), QSize(1920, 1080), QSize(3840, 2160)})
            QTest::addRow("%dx%d", s.width(), s.height()) << s;
    }
    void ringingScreenDrawsTheTime()
    {
        QFETCH(QSize, window);
        TestSupport::TempDataDir data;
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 3, 6), QTime(8, 38, 0)));
        usePrefs(1);
        AlarmOps::Models::Alarm a;
        a.IsOn = true;
        a.Title = QStringLiteral("Run");
        a.TimeOfDay = QDateTime(QDate(2026, 3, 6), QTime(8, 38));
        a.SnoozeIntervalInMinutes = 5;
        a.AlarmSchedule = QStringLiteral("Fri");
        AlarmOps::AlarmClockOps::CreateAlarm(a, std::nullopt, AlarmOps::Models::Enums::AlarmType::Regular, false);
        const auto stored = AlarmOps::AlarmClockOps::GetAlarmById(a.AlarmId);
        QVERIFY(stored);
        std::unique_ptr<AlarmPopup> popup(AlarmPopup::Create(engine.get(), *stored));
        QVERIFY(popup);
        Shown shown(popup.get(), window);
        const QImage frame = shown.Frame();
        QVERIFY(!el(popup.get(), "TbAlarmTime")->property("text").toString().isEmpty());
        // The time's box spans the column; its glyphs fill a good part of it.
        const double share = brightShare(frame, item(popup.get(), "TbAlarmTime"));
        QVERIFY2(share > 0.03, qPrintable(QString::number(share)));
    }

    // The hands point where the time says, on every look: at 3:00:30 the minute hand up, the hour
    // hand right, the second hand (where the look has one) down, nothing left.
    void analogHandsPointAtTheTime_data()
    {
        QTest::addColumn<int>("style");
        for (int s = 2; s <= 6; ++s) QTest::addRow("Style%d", s) << s;
    }
    void analogHandsPointAtTheTime()
    {
        QFETCH(int, style);
        TestSupport::TempDataDir data;
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 3, 6), QTime(3, 0, 29)));
        usePrefs(0.9);
        G::Prefs->ClockStyle = ClockStyle(style - 1);   // Style2 .. Style6
        auto face = CreateFace<AnalogMainClock>(*engine, QStringLiteral("AnalogMainClock"));
        QVERIFY(face);
        Shown shown(face.get(), QSize(1280, 720));
        clock->Advance(1000);
        const QImage frame = shown.Frame();
        QQuickItem* dialFace = findItem(face.get(), "DialFace");
        QVERIFY(dialFace);
        const QRectF dial = dialFace->mapRectToScene(dialFace->boundingRect());
        const QPointF c = dial.center();
        const double r = dial.width() / 2;
        // Anything but the dark background along a stretch of the direction (tails reach 0.24 r).
        auto inked = [&](double dx, double dy, double from, double to) {
            for (double t = from; t <= to; t += 0.02) {
                const QColor px(frame.pixel((c + QPointF(dx, dy) * r * t).toPoint()));
                if (px.value() > 60) return true;
            }
            return false;
        };
        QVERIFY2(inked(0, -1, 0.15, 0.45), "minute hand up");
        QVERIFY2(inked(1, 0, 0.15, 0.35), "hour hand right");
        QVERIFY2(!inked(-1, 0, 0.3, 0.45), "nothing left");
        if (style != 6) QVERIFY2(inked(0, 1, 0.3, 0.6), "second hand down");
        else QVERIFY2(!inked(0, 1, 0.3, 0.6), "no second hand");
    }

    // Over a plain colour the dial's square matches its surroundings at every brightness, and it
    // still does once the backdrop became a picture.
    void analogDialHasNoSquare_data()
    {
        QTest::addColumn<double>("brightness");
        QTest::newRow("full") << 1.0;
        QTest::newRow("half") << 0.5;
        QTest::newRow("dim") << 0.2;
    }
    void analogDialHasNoSquare()
    {
        QFETCH(double, brightness);
        TestSupport::TempDataDir data;
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 3, 6), QTime(8, 38, 0)));
        usePrefs(0.9);
        G::Prefs->ClockStyle = ClockStyle::Style2;
        // What the faces read of the main page: its plain-colour canvas and a picture over it,
        // with the clock under the page's brightness.
        QQmlComponent c(engine.get());
        c.setData(QStringLiteral("import QtQuick\nimport Velmora\n"
                                 "Item { objectName: 'MainPage'\n"
                                 "  Rectangle { objectName: 'SingleColorCanvas'; anchors.fill: parent; color: 'darkorange' }\n"
                                 "  Image { objectName: 'ImgBgnd1'; anchors.fill: parent; visible: false; fillMode: Image.Tile }\n"
                                 "  Item { objectName: 'LayoutRootGrid'; anchors.fill: parent; opacity: %1\n"
                                 "    AnalogMainClock { } } }")
                      .arg(brightness)
                      .toUtf8(),
                  QUrl(QStringLiteral("qrc:/analog-square-test.qml")));
        std::unique_ptr<QQuickItem> page(qobject_cast<QQuickItem*>(c.create()));
        QVERIFY2(page, qPrintable(c.errorString()));
        Shown shown(page.get(), QSize(1280, 720));
        QQuickItem* face = findItem(page.get(), "DialFace");
        QVERIFY(face);
        // Just inside the dial's square (outside its ring) and just beside it.
        const QRectF square = face->mapRectToScene(face->boundingRect());
        const QPoint inside = (square.topLeft() + QPointF(4, 4)).toPoint();
        const QPoint beside = (square.topLeft() + QPointF(-6, 4)).toPoint();
        QImage frame = shown.Frame();
        QCOMPARE(QColor(frame.pixel(inside)), QColor(frame.pixel(beside)));

        // The backdrop becomes a picture (a grey tile): the square still matches.
        QImage tile(8, 8, QImage::Format_RGB32);
        tile.fill(QColor(0x60, 0x60, 0x60));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("grey.png"));
        QVERIFY(tile.save(path));
        QObject* picture = el(page.get(), "ImgBgnd1");
        picture->setProperty("source", QUrl::fromLocalFile(path));
        picture->setProperty("visible", true);
        el(page.get(), "SingleColorCanvas")->setProperty("visible", false);
        QTRY_COMPARE(picture->property("status").toInt(), 1);
        frame = shown.Frame();
        QCOMPARE(QColor(frame.pixel(inside)), QColor(frame.pixel(beside)));
    }
};

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    Platform::GraphicsChoice::ApplyBeforeFirstWindow();
    TestFacesDrawn test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_FacesDrawn.moc"
