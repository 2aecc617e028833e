// Idle CPU of the LED clock face with seconds shown: the face ticks once a second in a real
// window (offscreen platform) for 60 s (or the seconds given as the first argument). Prints the
// CPU time used as a share of one core; the target is below 1 %.
#include "AlarmOps/G.h"
#include "AlarmOps/Models/Preferences.h"
#include "AlarmOps/PreferenceOps.h"
#include "FaceIdle.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>
#include <ctime>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int seconds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 60;
    TestSupport::TempDataDir data;

    auto prefs = std::make_shared<AlarmOps::Models::Preferences>(AlarmOps::PreferenceOps::CreateDefaultPreferences());
    prefs->ShowSeconds = true;
    prefs->Use12HourFormat = true;
    prefs->ShowFullDate = true;
    G::Prefs = prefs;

    return Bench::MeasureFaceIdle("idle_led", "DigitalClockViewLed", seconds, 1.0);
}
