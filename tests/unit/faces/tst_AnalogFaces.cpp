// The analog dials: style keys, hand angles as the dial sets them, the second hand's rules, and
// the analog main clock's dial and tick.
#include "FacesTestUtil.h"

#include "AlarmOps/G.h"
#include "AlarmOps/Models/Preferences.h"
#include "AlarmOps/PreferenceOps.h"
#include "Platform/Clock.h"
#include "TestSupport.h"
#include "Velmora/Views/Clocks/AnalogClock.h"
#include "Velmora/Views/Clocks/AnalogDialPainting.h"
#include "Velmora/Views/Clocks/AnalogMainClock.h"
#include "Velmora/Views/Clocks/FeedTicker.h"

#include <QImage>
#include <QPainter>
#include <QPointer>

using AlarmOps::Models::ClockStyle;
using AlarmOps::Models::Preferences;
using namespace FacesTest;

// Dials are built from the preferences, given a time and then inspected through their QML items:
// which face was loaded, how far each hand is turned, and whether the second hand exists and
// shows. Preferences and sleep mode are globals that a dial takes into account while its style
// loads, so each test sets them first and cleanup resets them. The current hour, minute and second
// canvases are class-wide too, so a newer dial can take them over from an older one. The paint
// test draws faces straight into images, and the last two tests run the whole main clock around a
// dial.
class TestAnalogFaces : public QObject {
    Q_OBJECT
    std::unique_ptr<QQmlEngine> engine;

    // Replaces the whole preferences object, so nothing set by an earlier call carries over. It
    // must run before the dial or face is created; a later call does not restyle a dial already
    // loaded.
    void usePrefs(bool showSeconds, ClockStyle style = ClockStyle::Style2)
    {
        G::Prefs = std::make_shared<Preferences>(AlarmOps::PreferenceOps::CreateDefaultPreferences());
        G::Prefs->ShowSeconds = showSeconds;
        G::Prefs->ClockStyle = style;
        G::Prefs->ShowFullDate = true;
    }
    // The dial has no parent item, so the returned pointer is its only owner. It is null when
    // creation fails, which callers check before use.
    std::unique_ptr<AnalogClock> dial(ClockStyle style)
    {
        std::unique_ptr<AnalogClock> d(AnalogClock::Create(engine.get(), nullptr));
        if (d) {
            d->setSize(QSizeF(400, 400));
            d->LoadClockStyle(style, Qt::white);
        }
        return d;
    }
    // -1 stands for a canvas without a rotation. The expected angles are 0 or more, so a missing
    // rotation cannot pass for a hand pointing at twelve.
    static double angle(QQuickItem* canvas)
    {
        QObject* r = AnalogClock::RotationOf(canvas);
        return r ? r->property("angle").toDouble() : -1;
    }

private slots:
    void initTestCase()
    {
        // One engine serves all the tests; the import path lets it find the QML modules in the
        // compiled-in resources.
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/"));
    }
    // Runs after every data row, also a failed one, so sleep mode from one row cannot hide the
    // second hand in the next.
    void cleanup()
    {
        G::Prefs.reset();
        G::IsInSleepMode = false;
    }

    void styleKeys_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("key");
        QTest::newRow("Style1 (LED)") << 0 << "";
        QTest::newRow("Style2") << 1 << "Clock1Style";
        QTest::newRow("Style3") << 2 << "Clock2Style";
        QTest::newRow("Style4") << 3 << "Clock3Style";
        QTest::newRow("Style5") << 4 << "Clock4Style";
        QTest::newRow("Style6") << 5 << "Clock5Style";
        // A number beyond the known styles, as a settings record could hold; it must give no key
        // and no face, just like the LED style.
        QTest::newRow("a later version's style") << 6 << "";
    }
    void styleKeys()
    {
        QFETCH(int, style);
        QFETCH(QString, key);
        QCOMPARE(AnalogClock::StyleKey(static_cast<ClockStyle>(style)), key);
        // The key picks the dial template: LoadClockStyle gives Style N the look N - 1.
        usePrefs(true);
        // The enum value, the key's number and the look agree, while the style's name is one
        // ahead: Style4 has value 3, key "Clock3Style" and look 3.
        auto d = dial(static_cast<ClockStyle>(style));
        QVERIFY(d);
        QQuickItem* face = item(d.get(), "DialFace");
        if (key.isEmpty()) {
            QVERIFY(!face);
        } else {
            QVERIFY(face);
            QCOMPARE(face->property("look").toInt(), style);
        }
    }

    void handAngles_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<double>("hour");
        QTest::addColumn<double>("minute");
        QTest::addColumn<double>("second");
        // One look with a second hand and one without; the hour and minute angles must be the same
        // for both.
        for (int style : {1, 5}) {
            const QByteArray s = "Style" + QByteArray::number(style + 1);
            QTest::newRow(s + " 00:00:00") << style << QTime(0, 0, 0) << 0.0 << 0.0 << 0.0;
            // Hour: 6 * 30 + 15 * 0.5 = 187.5. Minute: 15 * 6 = 90. Second: 30 * 6 = 180. The 30
            // seconds move neither of the other hands.
            QTest::newRow(s + " 06:15:30") << style << QTime(6, 15, 30) << 187.5 << 90.0 << 180.0;
            // The hour angle is not wrapped: 435 draws as 75.
            QTest::newRow(s + " 14:30:00") << style << QTime(14, 30, 0) << 435.0 << 180.0 << 0.0;
            // The highest angles of the day: 23 * 30 + 59 * 0.5 = 719.5 for the hour, and 59 * 6 =
            // 354 for the other two.
            QTest::newRow(s + " 23:59:59") << style << QTime(23, 59, 59) << 719.5 << 354.0 << 354.0;
        }
    }
    void handAngles()
    {
        QFETCH(int, style);
        QFETCH(QTime, time);
        QFETCH(double, hour);
        QFETCH(double, minute);
        QFETCH(double, second);
        usePrefs(true);
        auto d = dial(static_cast<ClockStyle>(style));
        QVERIFY(d);
        d->UpdateClock(time.hour(), time.minute(), time.second());
        // The class-wide hour canvas must be the one of the dial loaded last.
        QCOMPARE(AnalogClock::HourCanvas(), item(d.get(), "HourCanvas"));
        QCOMPARE(angle(item(d.get(), "HourCanvas")), hour);
        QCOMPARE(angle(item(d.get(), "MinuteCanvas")), minute);
        QQuickItem* secondCanvas = item(d.get(), "SecondCanvas");
        if (style == 5) {
            // The fifth look has no second hand at all.
            QVERIFY(!secondCanvas);
        } else {
            QVERIFY(secondCanvas);
            QCOMPARE(angle(secondCanvas), second);
        }
    }

    void secondHand_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("showSeconds");
        QTest::addColumn<bool>("sleepMode");
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("shown");
        // "present" says the canvas exists, "shown" that it is visible. These four looks keep the
        // canvas even when seconds are off, and sleep mode hides it although seconds are on.
        for (int style = 1; style <= 4; ++style) {
            const QByteArray s = "Style" + QByteArray::number(style + 1);
            QTest::newRow(s + " seconds on") << style << true << false << true << true;
            QTest::newRow(s + " seconds off") << style << false << false << true << false;
            QTest::newRow(s + " sleep mode") << style << true << true << true << false;
        }
        QTest::newRow("Style6 has none, even with seconds on") << 5 << true << false << false << false;
    }
    void secondHand()
    {
        QFETCH(int, style);
        QFETCH(bool, showSeconds);
        QFETCH(bool, sleepMode);
        QFETCH(bool, present);
        QFETCH(bool, shown);
        // A dial with its second hand shown holds the class-wide second-hand slot first.
        usePrefs(true);
        // Must stay alive to the end of the test, because its second hand is still expected in the
        // slot, and turning, when the new dial's hand is hidden.
        auto holder = dial(ClockStyle::Style2);
        QVERIFY(holder);
        QPointer<QQuickItem> held = item(holder.get(), "SecondCanvas");
        QVERIFY(held);
        QCOMPARE(AnalogClock::SecondCanvas(), held.data());

        usePrefs(showSeconds);
        // Set only after the holder is loaded; in sleep mode the holder's own hand would be hidden
        // and would not take the slot.
        G::IsInSleepMode = sleepMode;
        auto d = dial(static_cast<ClockStyle>(style));
        QVERIFY(d);
        QQuickItem* canvas = item(d.get(), "SecondCanvas");
        QCOMPARE(canvas != nullptr, present);
        if (canvas) QCOMPARE(canvas->isVisible(), shown);
        // A hidden hand leaves the slot to whatever held it; updating stays harmless: the new
        // dial's hour and minute hands turn, the hidden second hand does not.
        QCOMPARE(AnalogClock::SecondCanvas(), shown ? canvas : held.data());
        const double hiddenBefore = canvas ? angle(canvas) : 0;
        // Gives 10 * 30 + 20 * 0.5 = 310 for the hour, 20 * 6 = 120 for the minute and 30 * 6 =
        // 180 for the second.
        d->UpdateClock(10, 20, 30);
        QCOMPARE(angle(item(d.get(), "HourCanvas")), 310.0);
        QCOMPARE(angle(item(d.get(), "MinuteCanvas")), 120.0);
        if (shown) {
            QCOMPARE(angle(canvas), 180.0);
        } else {
            if (canvas) QCOMPARE(angle(canvas), hiddenBefore);
            // The update turns whichever second hand is in the slot, so with its own hand hidden
            // the new dial moves the holder's to 180.
            QCOMPARE(angle(held), 180.0);
        }
    }

    // Each look paints its own face, filling the size it is given (no picture is scaled): the
    // painted marks reach out to the edge of the item, centred, at a small and a large size,
    // and no two looks paint the same.
    void everyLookPaints_data()
    {
        QTest::addColumn<int>("look");
        for (int look = 1; look <= 5; ++look) QTest::newRow(QByteArray::number(look)) << look;
    }
    void everyLookPaints()
    {
        QFETCH(int, look);
        // Paints without a window or scene by calling paint directly. The image starts
        // transparent, so any opaque pixel afterwards is a mark of the face.
        const auto paintLook = [](int which, int side) {
            AnalogDialFace face;
            face.setSize(QSizeF(side, side));
            face.SetLook(which);
            QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            face.paint(&painter);
            // Ends painting before the image is returned, so no painter is still active on it when
            // it is read and compared.
            painter.end();
            return image;
        };
        for (int side : {64, 900}) {
            const QImage image = paintLook(look, side);
            // The bounds start inside out, so the first lit pixel sets all four. With nothing lit
            // they stay that way, and the count check fails before they are used.
            int lit = 0, left = side, right = -1, top = side, bottom = -1;
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                    if (qAlpha(image.pixel(x, y)) > 128) {
                        ++lit;
                        left = std::min(left, x);
                        right = std::max(right, x);
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
            const QString where = QStringLiteral("look %1 at %2 px").arg(look).arg(side);
            QVERIFY2(lit > side / 4, qPrintable(where));
            // Whole-number arithmetic: the marks must span at least 51 of 64 pixels and 720 of
            // 900, in both directions.
            QVERIFY2(right - left + 1 >= side * 8 / 10 && bottom - top + 1 >= side * 8 / 10,
                     qPrintable(where + QStringLiteral(": marks span %1 x %2").arg(right - left + 1).arg(bottom - top + 1)));
            // For centred marks the first and last positions add up to side - 1, such as 3 + 60 =
            // 63 at 64 pixels. A shift counts twice in that sum, so the limit of 6 there allows 3
            // pixels off centre.
            QVERIFY2(qAbs((left + right) - (side - 1)) <= side / 10 && qAbs((top + bottom) - (side - 1)) <= side / 10,
                     qPrintable(where + QStringLiteral(": not centred")));
            for (int other = 1; other <= 5; ++other)
                if (other != look)
                    QVERIFY2(paintLook(other, side) != image, qPrintable(where + QStringLiteral(" paints as look %1").arg(other)));
        }
    }

    void mainClockDialAndTick()
    {
        TestSupport::TempDataDir data;
        // One second before the half minute, so the single tick below lands on 06:15:30, whose
        // angles handAngles also checks. Declared before the face, it also outlives it.
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 3, 6), QTime(6, 15, 29)));
        usePrefs(true, ClockStyle::Style4);
        auto face = CreateFace<AnalogMainClock>(*engine, QStringLiteral("AnalogMainClock"));
        QVERIFY(face);
        QVERIFY(face->Dial());
        QCOMPARE(face->Dial()->parentItem(), item(face.get(), "ClockGrid"));
        QVERIFY(face->IsClockRunning());
        // The hands are set by the running clock's own tick here; the test does not call
        // UpdateClock.
        clock->Advance(1000);
        QCOMPARE(angle(AnalogClock::HourCanvas()), 187.5);
        QCOMPARE(angle(AnalogClock::MinuteCanvas()), 90.0);
        QCOMPARE(angle(AnalogClock::SecondCanvas()), 180.0);
        // The expected text holds invisible left-to-right marks before the month and the year;
        // without them it would look the same but not compare equal.
        QCOMPARE(el(face.get(), "TbFullDate")->property("text").toString(), QStringLiteral("Friday, \u200EMarch 6, \u200E2026"));
        QVERIFY(FeedTicker::Of(face.get()));
        QCOMPARE(FeedTicker::Of(face.get())->parentItem(), item(face.get(), "FeedTickerHost"));
        face->SetClockSize(0.6);
        QVERIFY(qAbs(face->LeftColumnWidth() - 0.2) < 1e-9);
        // Called directly in place of a real unload; afterwards the clock must no longer be
        // running.
        face->Clock_Unloaded();
        QVERIFY(!face->IsClockRunning());
    }

    // The LED style has no analog dial, so a null Dial() is a valid state: the face is still
    // created, with its grid left empty.
    void mainClockWithoutDial()
    {
        TestSupport::TempDataDir data;
        usePrefs(true, ClockStyle::Style1);
        auto face = CreateFace<AnalogMainClock>(*engine, QStringLiteral("AnalogMainClock"));
        QVERIFY(face);
        QVERIFY(!face->Dial());
        QVERIFY(item(face.get(), "ClockGrid")->childItems().isEmpty());
    }
};

// Unlike tests of plain values, these create Qt Quick items and paint, so they need an application
// with GUI support.
QTEST_MAIN(TestAnalogFaces)
#include "tst_AnalogFaces.moc"
