// The ringing screen's screenshots render (tools/screenshots_alarms.inc).
#include "Platform/Clock.h"
#include "Platform/LightSensor.h"
#include "TestSupport.h"
#include "../../../tools/screenshots_alarms.inc"

#include <QTemporaryDir>
#include <QtTest>

class TestAlarmScreenshots : public QObject {
    Q_OBJECT
private slots:
    void rendersEveryShot()
    {
        TestSupport::TempDataDir data;
        // The clock stands at 06:45:10 on 6 March 2026, so the time the pictures are drawn at does
        // not depend on when the test runs.
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 3, 6), QTime(6, 45, 10)));
        // The backend is built with 3.0 and must be installed before the render call, so that no
        // shot depends on the sensor of the machine at hand.
        Platform::LightSensor::SetBackendFactoryForTesting([] { return std::make_unique<Platform::TestLightSensorBackend>(3.0f); });
        QTemporaryDir out;
        QQmlEngine engine;
        engine.addImportPath("qrc:/");
        QCOMPARE(RenderAlarmPopup(engine, out.path()), 0);
        for (const char* name : {"alarm-popup-360x640", "alarm-popup-1280x720", "alarm-popup-360x640-light"}) {
            const QImage img(out.filePath(QString(name) + ".png"));
            QVERIFY2(!img.isNull(), name);
            // not a blank picture
            QSet<QRgb> colours;
            // Every seventh pixel both ways is enough: a 360x640 shot gives 52 x 92 = 4784
            // samples. A picture of one flat colour would leave a single entry in the set.
            for (int y = 0; y < img.height(); y += 7)
                for (int x = 0; x < img.width(); x += 7) colours.insert(img.pixel(x, y));
            QVERIFY(colours.size() > 20);
        }
        if (!qEnvironmentVariableIsEmpty("VELMORA_KEEP_SCREENSHOTS")) {
            for (const QString& f : QDir(out.path()).entryList({"*.png"}))
                QFile::copy(out.filePath(f), qEnvironmentVariable("VELMORA_KEEP_SCREENSHOTS") + "/" + f);
        }
        Platform::LightSensor::SetBackendFactoryForTesting(nullptr);
    }
};

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while the application object is built, so this has to be set
    // first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QGuiApplication app(argc, argv);
    TestAlarmScreenshots t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_AlarmScreenshots.moc"
