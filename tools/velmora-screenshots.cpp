// Renders the views offscreen to PNG files: velmora-screenshots DIR [NAME-FILTER]
// Each view is one row of kShots: a file name, a window size, how to set the preferences and what
// to load. A new view is added as one more row (and, if needed, a small setup function).
#include "AlarmOps/AlarmClockOps.h"
#include "AlarmOps/G.h"
#include "AlarmOps/Models/Preferences.h"
#include "AlarmOps/PreferenceOps.h"
#include "Platform/Clock.h"
#include "Platform/GraphicsChoice.h"
#include "TestSupport.h"
#include "screenshots_alarmviews.inc"
#include "screenshots_weather.inc"
#include "screenshots_world.inc"
#include "Velmora/App.h"
#include "Velmora/Views/Modals/AboutContentDialog.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>

#include "screenshots_alarms.inc"
#include "screenshots_feeds.inc"
#include "screenshots_settings.inc"
#include "screenshots_themes.inc"
#include "screenshots_player.inc"

using AlarmOps::Models::Preferences;

namespace {

// The fixed moment every screenshot shows.
const QDateTime kNow(QDate(2026, 3, 6), QTime(21, 7, 42));

using PrefsSetup = std::function<void(Preferences&)>;

struct Shot {
    QString file;      // PNG name without extension
    QSize size;        // window size
    QString qml;       // component to load, qrc URL or inline QML text
    PrefsSetup setup;  // changes to the default preferences
    std::function<void(QQuickItem*)> shown = {}; // runs once the view is on screen (open a dialog ...)
};

void homeSet(Preferences& p)
{
    p.HomeCity = QStringLiteral("Lisbon");
    p.HomeCountryCode = QStringLiteral("PT");
    p.HomeTimeZoneId = QStringLiteral("Europe/Lisbon");
    p.Theme = QStringLiteral("Single Color Background");
    p.SingleBackgroundColor = QStringLiteral("Black");
}
void led12h(Preferences& p)
{
    homeSet(p);
    p.Use12HourFormat = true;
    p.ShowSeconds = true;
    p.ShowFullDate = true;
}
void led24h(Preferences& p)
{
    homeSet(p);
    p.Use12HourFormat = false;
    p.ShowSeconds = true;
    p.ShowFullDate = true;
}

const QString kMainPage = QStringLiteral("qrc:/Velmora/Views/MainPage.qml");
const QString kAbout = QStringLiteral("import QtQuick\nimport Velmora\nRectangle { color: \"#101418\"; AboutContentDialog {} }");

void openAbout(QQuickItem* root)
{
    if (auto* about = root->findChild<AboutContentDialog*>()) {
        static QCoro::Task<> pending;
        pending = about->ShowAsync();
    }
}

const QString kLedFace = QStringLiteral("import QtQuick\nimport Velmora\nRectangle { color: \"#101418\"; DigitalClockViewLed {} }");

const QList<Shot> kShots = {
    {QStringLiteral("clock-led-1280x720"), {1280, 720}, kLedFace, led12h},
    {QStringLiteral("clock-led-360x640-24h"), {360, 640}, kLedFace, led24h},
    {QStringLiteral("mainpage-1280x720"), {1280, 720}, kMainPage, led12h},
    {QStringLiteral("mainpage-1280x720-24h"), {1280, 720}, kMainPage, led24h},
    {QStringLiteral("mainpage-360x640"), {360, 640}, kMainPage, led12h},
    {QStringLiteral("mainpage-360x640-24h"), {360, 640}, kMainPage, led24h},
    {QStringLiteral("about-dialog-1280x720"), {1280, 720}, kAbout, led12h, openAbout},
};

} // namespace

#include "screenshots_faces.inc"

namespace {

bool render(QQmlEngine& engine, const Shot& shot, const QString& dir)
{
    auto prefs = std::make_shared<Preferences>(AlarmOps::PreferenceOps::CreateDefaultPreferences());
    if (shot.setup) shot.setup(*prefs);
    G::Prefs = prefs;
    G::NextAlarm.reset();
    App::ClockStarted = false; // each page starts its clock afresh
    AlarmOps::PreferenceOps::SavePreferences(*prefs);

    QQuickWindow window;
    window.setColor(Qt::black);
    window.resize(shot.size);
    QQmlComponent component(&engine);
    if (shot.qml.startsWith(QStringLiteral("qrc:"))) component.loadUrl(QUrl(shot.qml));
    else component.setData(shot.qml.toUtf8(), QUrl(QStringLiteral("qrc:/screenshot.qml")));
    std::unique_ptr<QObject> root(component.beginCreate(engine.rootContext()));
    auto* item = qobject_cast<QQuickItem*>(root.get());
    if (!item) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(shot.file), qPrintable(component.errorString()));
        return false;
    }
    item->setParentItem(window.contentItem());
    item->setSize(shot.size);
    component.completeCreate();
    window.show();
    if (shot.shown) {
        QEventLoop settle;
        QTimer::singleShot(300, &settle, &QEventLoop::quit);
        settle.exec();
        shot.shown(item);
    }
    // Let loading, fades and the first ticks run; the clock stays at kNow.
    QEventLoop loop;
    QTimer::singleShot(900, &loop, &QEventLoop::quit);
    loop.exec();
    const QImage image = window.grabWindow();
    const QString path = dir + QLatin1Char('/') + shot.file + QStringLiteral(".png");
    if (!image.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    root.reset();
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_STYLE")) qputenv("QT_QUICK_CONTROLS_STYLE", "Universal");
    qputenv("QT_QUICK_CONTROLS_UNIVERSAL_THEME", "Dark");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QGuiApplication app(argc, argv);
    // The program's own renderer choice (and what comes with it), so a picture shows what the
    // program draws.
    Platform::GraphicsChoice::ApplyBeforeFirstWindow();
    if (argc < 2) {
        std::fprintf(stderr, "usage: velmora-screenshots DIR [NAME-FILTER]\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const QString filter = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    QDir().mkpath(dir);

    TestSupport::TempDataDir data;
    // A clock that holds still, so every picture shows the same time.
    Platform::ManualClock clock(kNow);
    Platform::Clock::Install(&clock);

    // One weekday alarm, so the menu bar has a next alarm to show.
    AlarmOps::Models::Alarm alarm;
    alarm.IsOn = true;
    alarm.Title = QStringLiteral("Work");
    alarm.TimeOfDay = QDateTime(kNow.date(), QTime(6, 45));
    alarm.SnoozeIntervalInMinutes = 10;
    alarm.AlarmSchedule = QStringLiteral("Mon,Tue,Wed,Thu,Fri");
    AlarmOps::AlarmClockOps::CreateAlarm(alarm, std::nullopt, AlarmOps::Models::Enums::AlarmType::Regular, false);

    // The home weather comes from a preset cache: no picture asks a web service.
    PresetHomeWeather();

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    int failures = 0;
    for (const QList<Shot>* shots : {&kShots, &kFaceShots}) {
        for (const Shot& shot : *shots) {
            if (!filter.isEmpty() && !shot.file.contains(filter)) continue;
            if (!render(engine, shot, dir)) ++failures;
        }
    }
    G::IsInSleepMode = false;
    failures += RenderMenuBarWeather(engine, dir, filter);
    failures += RenderAlarmPopup(engine, dir, filter);
    failures += RenderAlarmViews(engine, dir, filter);
    failures += RenderFeeds(engine, dir, filter);
    failures += RenderSettings(dir, filter);
    failures += RenderThemes(engine, dir, filter);
    failures += RenderPlayer(engine, dir, filter);
    failures += RenderWorldViews(engine, dir, filter);
    Platform::Clock::Install(nullptr);
    return failures ? 1 : 0;
}
