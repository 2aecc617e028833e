// Writes the preferences of the feed idle benchmark into a data folder:
//   bench_feeds_prefs DATA_DIR on FEED_URL   the ticker on, stepping a custom feed every 10 s
//   bench_feeds_prefs DATA_DIR off           the same face without the ticker
#include "AlarmOps/Models/Preferences.h"
#include "AlarmOps/PreferenceOps.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_feeds_prefs DATA_DIR on FEED_URL | off\n");
        return 2;
    }
    qputenv("VELMORA_DATA_DIR", argv[1]);
    QCoreApplication app(argc, argv);
    auto p = AlarmOps::PreferenceOps::CreateDefaultPreferences();
    p.HomeCity = QStringLiteral("Lisbon");
    p.HomeCountryCode = QStringLiteral("PT");
    p.HomeTimeZoneId = QStringLiteral("Europe/Lisbon");
    p.ShowFeeds = QByteArray(argv[2]) == "on";
    p.FeedType = AlarmOps::Models::FeedType::CustomRSS;
    p.CustomRSSFeedUrl = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    AlarmOps::PreferenceOps::SavePreferences(p);
    return 0;
}
