/*
 * Drives the LED clock face with a manual clock and reads back what its QML elements show. Each
 * test installs the clock, puts preferences into the global G::Prefs, creates the face, and in
 * most cases advances the clock to cause ticks. The preferences are set before the face is created
 * because several tests check its colours, widths and opacities without any tick. G::Prefs is
 * shared state and is cleared after every test.
 */
#include "Velmora/Views/Clocks/DigitalClockViewLed.h"

#include "AlarmOps/G.h"
#include "AlarmOps/Models/C.h"
#include "AlarmOps/Models/Preferences.h"
#include "AlarmOps/PreferenceOps.h"
#include "Platform/Clock.h"
#include "Platform/DateTimeFormatter.h"
#include "ClockFaceHost.h"
#include "TestSupport.h"

#include <QQmlEngine>
#include <QtTest>
#include <memory>

using AlarmOps::Models::Preferences;

class TestLedClockFace : public QObject {
    Q_OBJECT
    std::unique_ptr<QQmlEngine> engine;

    std::unique_ptr<DigitalClockViewLed> createFace() { return TestSupport::CreateFace<DigitalClockViewLed>(*engine, QStringLiteral("DigitalClockViewLed")); }
    // Finds an element by its QML objectName. The helpers below use the result unchecked, so a
    // renamed element stops the test there.
    static QObject* el(QObject* face, const char* name) { return face->findChild<QObject*>(QLatin1String(name)); }
    static QString text(QObject* face, const char* name) { return el(face, name)->property("text").toString(); }
    static bool shown(QObject* face, const char* name) { return el(face, name)->property("visible").toBool(); }

    // Starts from the default preferences, so whatever is not a parameter keeps its default. Tests
    // change further values through G::Prefs afterwards, before they create the face.
    void usePrefs(bool use12, bool seconds, bool fullDate, const QString& color = QStringLiteral("White"))
    {
        auto p = std::make_shared<Preferences>(AlarmOps::PreferenceOps::CreateDefaultPreferences());
        p->Use12HourFormat = use12;
        p->ShowSeconds = seconds;
        p->ShowFullDate = fullDate;
        p->ForegroundColor = color;
        G::Prefs = p;
    }

private slots:
    void initTestCase()
    {
        // Fixes the day and month names and the AM/PM designators that the tests expect.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/"));
    }
    void cleanup() { G::Prefs.reset(); }

    void hoursAndDesignator_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<bool>("use12");
        QTest::addColumn<QString>("hour");
        QTest::addColumn<QString>("minute");
        QTest::addColumn<QString>("ampm");
        QTest::newRow("00:05 12h") << QTime(0, 5, 0) << true << "12" << "05" << "AM";
        QTest::newRow("13:07 12h") << QTime(13, 7, 0) << true << "1" << "07" << "PM";
        // Noon stays 12 and counts as PM; midnight, in the first row, is also 12 but AM.
        QTest::newRow("12:00 12h") << QTime(12, 0, 0) << true << "12" << "00" << "PM";
        // The 24-hour form pads the hour to 00, while the 12-hour form shows 1 for 13:07 without
        // padding.
        QTest::newRow("00:05 24h") << QTime(0, 5, 0) << false << "00" << "05" << "";
        QTest::newRow("13:07 24h") << QTime(13, 7, 0) << false << "13" << "07" << "";
    }
    void hoursAndDesignator()
    {
        QFETCH(QTime, time);
        QFETCH(bool, use12);
        QFETCH(QString, hour);
        QFETCH(QString, minute);
        QFETCH(QString, ampm);
        // Starts a second early, e.g. 00:04:59 for 00:05, so that the tick itself has to bring the
        // hour and minute to the expected values.
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 3, 6), time.addSecs(-1)));
        usePrefs(use12, true, true);
        auto face = createFace();
        QVERIFY(face);
        clock->Advance(1000); // one tick at `time`
        QCOMPARE(text(face.get(), "TbHour"), hour);
        QCOMPARE(text(face.get(), "TbMinute"), minute);
        QCOMPARE(shown(face.get(), "TbAMPM"), use12);
        // In 24-hour mode the designator only has to be hidden; its text is not checked.
        if (use12) QCOMPARE(text(face.get(), "TbAMPM"), ampm);
        QVERIFY(shown(face.get(), "TbHourMinuteColon"));
    }

    void secondsAndBlinker()
    {
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 3, 6), QTime(8, 30, 0)));
        usePrefs(false, true, false);
        auto face = createFace();
        QVERIFY(face);
        QList<bool> blinker;
        QStringList seconds;
        for (int i = 0; i < 4; ++i) {
            clock->Advance(1000);
            seconds << text(face.get(), "TbSecond");
            blinker << face->SecondsBlinkerVisible();
        }
        QCOMPARE(seconds, (QStringList{"01", "02", "03", "04"}));
        // Only the alternation is compared, so the test does not depend on whether the blinker
        // starts visible or hidden.
        QCOMPARE(blinker[0], !blinker[1]);
        QCOMPARE(blinker[1], !blinker[2]);
        QCOMPARE(blinker[2], !blinker[3]);
        QVERIFY(shown(face.get(), "SecondsGrid"));
        QVERIFY(!shown(face.get(), "TbFullDate"));
    }

    void secondsOffLeavesSecondsAlone()
    {
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 3, 6), QTime(8, 30, 0)));
        usePrefs(false, false, false);
        auto face = createFace();
        QVERIFY(face);
        // Values taken before the ticks: with seconds switched off, three ticks must change
        // neither the blinker nor the text.
        const bool blinker = face->SecondsBlinkerVisible();
        const QString before = face->SecondText();
        clock->Advance(3000);
        QVERIFY(!shown(face.get(), "SecondsGrid"));
        QCOMPARE(face->SecondsBlinkerVisible(), blinker);
        QCOMPARE(face->SecondText(), before);
        // 08:30:03 is still minute 30, so the rest of the face remains filled in.
        QCOMPARE(text(face.get(), "TbMinute"), QStringLiteral("30"));
    }

    void fullDateUsesTemplateWithMarks()
    {
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 3, 6), QTime(8, 30, 0)));
        usePrefs(true, true, true);
        auto face = createFace();
        QVERIFY(face);
        clock->Advance(1000);
        const QString lrm(QChar(0x200E));
        QCOMPARE(text(face.get(), "TbFullDate"),
                 QStringLiteral("Friday, ") + lrm + QStringLiteral("March 6, ") + lrm + QStringLiteral("2026"));
        // The template spelled out in tst_DateTimeFormatter has 57 visible characters and two
        // U+200E marks, 59 together. The size reveals a lost mark that no one would see in an
        // editor.
        QCOMPARE(AlarmOps::Models::C::FullDateFormat.size(), 59);
    }

    void columnWidthsFromClockSize_data()
    {
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("side");
        // Each side column takes half of what the centre leaves: (1 - 0.9) / 2 = 0.05.
        QTest::newRow("default 0.9") << 0.9 << 0.05;
        QTest::newRow("full width") << 1.0 << 0.0;
        QTest::newRow("0.6") << 0.6 << 0.2;
    }
    void columnWidthsFromClockSize()
    {
        QFETCH(double, size);
        QFETCH(double, side);
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 3, 6), QTime(8, 30, 0)));
        usePrefs(false, true, true);
        G::Prefs->ClockSize = size;
        auto face = createFace();
        QVERIFY(face);
        // Compared with a tolerance because fractions such as 0.9 and 0.05 have no exact binary
        // form.
        QVERIFY(qAbs(face->LeftColumnWidth() - side) < 1e-9);
        QVERIFY(qAbs(face->RightColumnWidth() - side) < 1e-9);
        QVERIFY(qAbs(face->CenterColumnWidth() - size) < 1e-9);
        // Changing the size on a living face must recompute the columns: (1 - 0.5) / 2 = 0.25.
        face->SetClockSize(0.5);
        QVERIFY(qAbs(face->LeftColumnWidth() - 0.25) < 1e-9);
        // The markup's columns follow the star widths.
        face->setSize(QSizeF(1000, 500));
        // A quarter of 1000 is 250 and a half is 500. These fractions are exact in binary, so a
        // plain comparison will do.
        QCOMPARE(el(face.get(), "LeftColumn")->property("width").toDouble(), 250.0);
        QCOMPARE(el(face.get(), "CenterColumn")->property("width").toDouble(), 500.0);
    }

    void colourAndOpacities()
    {
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 3, 6), QTime(8, 30, 0)));
        usePrefs(false, true, true, QStringLiteral("DarkOrange"));
        // Two different values, so that mixing up the foreground and background opacity would be
        // noticed.
        G::Prefs->ForegroundOpacity = 0.7;
        G::Prefs->BackgroundOpacity = 0.3;
        auto face = createFace();
        QVERIFY(face);
        QCOMPARE(el(face.get(), "TbHour")->property("color").value<QColor>(), QColor(0xFF, 0x8C, 0x00));
        QCOMPARE(el(face.get(), "ClockPanel")->property("opacity").toDouble(), 0.7);
        QCOMPARE(el(face.get(), "ClockBackgroundBrush")->property("opacity").toDouble(), 0.3);
    }

    void unknownColourFallsBackToDefault()
    {
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 3, 6), QTime(8, 30, 0)));
        usePrefs(false, true, true, QStringLiteral("NotAColour"));
        auto face = createFace();
        QVERIFY(face);
        // A colour name missing from the table must still give a usable white face and not an
        // exception.
        QCOMPARE(face->ForegroundColor(), QColor(Qt::white));
    }

    void replacedFaceKeepsTicking()
    {
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 3, 6), QTime(8, 30, 0)));
        usePrefs(false, true, false);
        auto first = createFace();
        auto second = createFace();
        QVERIFY(first && second);
        // For a moment both faces exist, as when one replaces the other; unloading the first must
        // not stop the clock of the second.
        QVERIFY(second->IsClockRunning());
        first.reset(); // the old face unloads
        clock->Advance(2000);
        QCOMPARE(second->SecondText(), QStringLiteral("02"));
        QVERIFY(second->IsClockRunning());
    }

    void stopAndStartClock()
    {
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 3, 6), QTime(8, 30, 0)));
        usePrefs(false, true, false);
        auto face = createFace();
        QVERIFY(face);
        face->StopClock();
        QVERIFY(!face->IsClockRunning());
        // Time moves on to 08:30:03 while the face is stopped, and its text stays at the 00 it had
        // from creation.
        clock->Advance(3000);
        QCOMPARE(face->SecondText(), QStringLiteral("00"));
        face->StartClock();
        clock->Advance(1000);
        // The face reads the current time and does not count its own ticks: 3 seconds stopped plus
        // 1 running gives 04, not 01.
        QCOMPARE(face->SecondText(), QStringLiteral("04"));
    }
};

QTEST_MAIN(TestLedClockFace)
#include "tst_LedClockFace.moc"
