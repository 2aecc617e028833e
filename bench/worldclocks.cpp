// The world-clocks view with 15 clocks in a window of its own, ticking once a second (its shown
// minute changes at second 0), for bench/worldclocks.sh to measure with measure-desktop.sh.
// Weather and rates come from a fresh cache in a temporary data folder: nothing is requested.
// Runs until it is stopped; with a number of seconds as its argument it measures its own CPU
// time over that span instead and prints it as a share of one core (the target is below 1 %).
#include "AlarmOps/G.h"
#include "AlarmOps/LocalSettingsOps.h"
#include "AlarmOps/Models/Preferences.h"
#include "AlarmOps/Ops/WorldClockOps.h"
#include "AlarmOps/PreferenceOps.h"
#include "TestSupport.h"
#include "Velmora/Views/SubViews/WorldClocks.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {
// Reads the CPU clock of the whole process, all threads included, with nanosecond fields: 2 s and
// 500000000 ns give 2.5. Only the difference between two readings is used.
double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

void storeFifteenClocks()
{
    using AlarmOps::Models::WorldClock;
    // Columns are city name, time zone id, country code and currency code. main() checks for
    // exactly 15 clocks, so adding or removing a row means changing that check and the printed
    // text too. Kathmandu, Chatham and Mumbai have offsets that are not whole hours.
    const char* zones[][4] = {
        {"NEW YORK", "America/New_York", "US", "USD"},   {"LONDON", "Europe/London", "GB", "GBP"},
        {"TOKYO", "Asia/Tokyo", "JP", "JPY"},             {"SYDNEY", "Australia/Sydney", "AU", "AUD"},
        {"PARIS", "Europe/Paris", "FR", "EUR"},           {"BERLIN", "Europe/Berlin", "DE", "EUR"},
        {"MUMBAI", "Asia/Kolkata", "IN", "INR"},          {"KATHMANDU", "Asia/Kathmandu", "NP", "NPR"},
        {"SAO PAULO", "America/Sao_Paulo", "BR", "BRL"},  {"CHATHAM", "Pacific/Chatham", "NZ", "NZD"},
        {"CAIRO", "Africa/Cairo", "EG", "EGP"},           {"LOS ANGELES", "America/Los_Angeles", "US", "USD"},
        {"REYKJAVIK", "Atlantic/Reykjavik", "IS", "ISK"}, {"SINGAPORE", "Asia/Singapore", "SG", "SGD"},
        {"HONOLULU", "Pacific/Honolulu", "US", "USD"},
    };
    // clocks owns the objects, while list further down only borrows raw pointers for the
    // serialisation, so clocks has to stay alive until ToJson has returned.
    std::vector<std::unique_ptr<WorldClock>> clocks;
    for (const auto& z : zones) {
        auto c = std::make_unique<WorldClock>();
        c->CityName = QString::fromLatin1(z[0]);
        c->TimeZoneId = QString::fromLatin1(z[1]);
        c->CountryCode = QString::fromLatin1(z[2]);
        c->CurrencyCode = QString::fromLatin1(z[3]);
        // Called once the identifying fields are filled in. The weather and currency values are
        // set afterwards, so the fixed figures below stand whatever this call puts there.
        AlarmOps::Ops::WorldClockOps::CreateClock(*c);
        c->Temperature = QStringLiteral("68");
        c->SetWeatherIconCode(QStringLiteral("v"));
        // The degree sign takes two bytes in UTF-8, so fromLatin1, as used for the table, would
        // turn it into two characters.
        c->SetDisplayTemperature(QString::fromUtf8("68 °F"));
        c->SetCurrencyExchange(QStringLiteral("1 USD = 0.852 ") + c->CurrencyCode);
        clocks.push_back(std::move(c));
    }
    std::vector<const WorldClock*> list;
    for (const auto& c : clocks) list.push_back(c.get());
    AlarmOps::LocalSettingsOps::CacheWorldClocksData(WorldClock::ToJson(list));
}
} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    // A missing or non-numeric argument gives 0, which selects the mode that runs until stopped.
    const int seconds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 0;
    TestSupport::TempDataDir data;
    auto prefs = std::make_shared<AlarmOps::Models::Preferences>(AlarmOps::PreferenceOps::CreateDefaultPreferences());
    G::Prefs = prefs;
    G::HomeCountryCode = QStringLiteral("US");
    // The cache is filled before the view is created, because the view is expected to show all 15
    // clocks as soon as it is complete.
    storeFifteenClocks();

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQuickWindow window;
    window.setTitle(QStringLiteral("World clocks"));
    window.resize(1280, 1100);
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Velmora/Views/SubViews/WorldClocks.qml")));
    // Creation is split in two so that the parent and size are in place before completeCreate()
    // finishes the component. If the QML fails to load, beginCreate returns null, the cast gives
    // null as well, and the component's error text is printed.
    std::unique_ptr<QObject> root(component.beginCreate(engine.rootContext()));
    auto* view = qobject_cast<Velmora::Views::SubViews::WorldClocks*>(root.get());
    if (!view) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    view->setParentItem(window.contentItem());
    view->setSize(window.size());
    component.completeCreate();
    window.show();
    if (view->ViewModel()->Clocks().size() != 15) {
        std::fprintf(stderr, "worldclocks: %d clocks shown, not 15\n", int(view->ViewModel()->Clocks().size()));
        return 1;
    }
    if (seconds <= 0) return app.exec();

    QEventLoop settle;
    // Two seconds for the first layout and frames to pass, so that they are not counted as
    // ticking.
    QTimer::singleShot(2000, &settle, &QEventLoop::quit);
    settle.exec();
    int frames = 0;
    // Connected after settling, so the frame count covers the same span as the CPU figure.
    QObject::connect(&window, &QQuickWindow::frameSwapped, [&frames] { ++frames; });
    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    // CPU seconds divided by wall seconds: 0.05 s over 10.0 s gives 0.5 %.
    const double percent = 100.0 * (cpuSeconds() - cpu0) / (double(wall.elapsed()) / 1000.0);
    std::printf("worldclocks: 15 clocks, %d s, %.2f %% of one core, %d frames (target < 1 %%)\n", seconds, percent, frames);
    // The exit code carries the verdict for scripts; exactly 1.0 % already counts as a failure.
    return percent < 1.0 ? 0 : 1;
}
