// Idle CPU of an analog dial with a second hand (the classic look, seconds and date shown).
//   bench_idle_analog [SECONDS]   the face alone in a 1280x720 window (offscreen platform unless
//                                 QT_QPA_PLATFORM says otherwise) for 60 s: prints the CPU time
//                                 used as a share of one core and the frames drawn; target < 0.5 %.
//   bench_idle_analog seed DIR [PICTURE]
//                                 writes preferences for the analog dial into the data root DIR,
//                                 so the real app starts with it (bench/idle_analog.sh); with a
//                                 picture, a user theme of that one picture lies behind the dial
//                                 (shown, never cross-faded), else the plain colour.
#include "AlarmOps/G.h"
#include "AlarmOps/Models/Preferences.h"
#include "AlarmOps/PreferenceOps.h"
#include "FaceIdle.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>
#include <ctime>

namespace {
AlarmOps::Models::Preferences analogPrefs()
{
    auto p = AlarmOps::PreferenceOps::CreateDefaultPreferences();
    p.ClockStyle = AlarmOps::Models::ClockStyle::Style2;
    p.ShowSeconds = true;
    p.ShowFullDate = true;
    p.HomeCity = QStringLiteral("Lisbon");
    p.HomeCountryCode = QStringLiteral("PT");
    p.HomeTimeZoneId = QStringLiteral("Europe/Lisbon");
    return p;
}
} // namespace

int main(int argc, char* argv[])
{
    if (argc > 2 && QByteArray(argv[1]) == "seed") {
        qputenv("VELMORA_DATA_DIR", argv[2]);
        QCoreApplication app(argc, argv);
        auto prefs = analogPrefs();
        prefs.Theme = QStringLiteral("Single Color Background");
        prefs.SingleBackgroundColor = QStringLiteral("Black");
        if (argc > 3) {
            const QString folder = QString::fromLocal8Bit(argv[2]) + QStringLiteral("/LocalState/Themes/Still");
            QDir().mkpath(folder);
            if (!QFile::copy(QString::fromLocal8Bit(argv[3]), folder + QStringLiteral("/picture.jpg"))) {
                std::fprintf(stderr, "cannot copy %s\n", argv[3]);
                return 1;
            }
            prefs.Theme = QStringLiteral("Still");
        }
        AlarmOps::PreferenceOps::SavePreferences(prefs);
        std::printf("analog dial preferences written to %s\n", argv[2]);
        return 0;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int seconds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 60;
    TestSupport::TempDataDir data;
    G::Prefs = std::make_shared<AlarmOps::Models::Preferences>(analogPrefs());

    return Bench::MeasureFaceIdle("idle_analog", "AnalogMainClock", seconds, 0.5);
}
