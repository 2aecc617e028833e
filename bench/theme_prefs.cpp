// Stores the preferences the theme benchmark starts the app with, in the data root of
// $VELMORA_DATA_DIR: bench_theme_prefs THEME DELAY_SECONDS (a home location is set, so no
// dialog waits at start).
#include "AlarmOps/Models/Preferences.h"
#include "AlarmOps/PreferenceOps.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: bench_theme_prefs THEME DELAY_SECONDS\n");
        return 2;
    }
    auto prefs = AlarmOps::PreferenceOps::CreateDefaultPreferences();
    prefs.HomeCity = QStringLiteral("Lisbon");
    prefs.HomeCountryCode = QStringLiteral("PT");
    prefs.HomeTimeZoneId = QStringLiteral("Europe/Lisbon");
    prefs.Theme = args[1];
    prefs.ImageChangeDelay = args[2].toUInt();
    AlarmOps::PreferenceOps::SavePreferences(prefs);
    return 0;
}
