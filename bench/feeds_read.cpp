// Reading a 1 MiB feed: the news reader and the custom-feed reader over one RSS 2.0 document of
// 1 MiB (the news fixture's items repeated). Prints the median and worst of 30 reads each; the
// target is below 50 ms. `bench_feeds_read FILE` writes the document to FILE instead.
#include "Platform/SyndicationClient.h"
#include "RSS/RSSApi.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
QByteArray megabyteFeed()
{
    QFile f(QStringLiteral(VELMORA_FIXTURES_DIR "/feeds/news-rss2.xml"));
    if (!f.open(QIODevice::ReadOnly)) qFatal("no fixture");
    const QByteArray doc = f.readAll();
    const qsizetype first = doc.indexOf("<item>"), last = doc.lastIndexOf("</item>") + 7;
    const QByteArray head = doc.left(first), items = doc.mid(first, last - first), tail = doc.mid(last);
    QByteArray out = head;
    while (out.size() + items.size() + tail.size() <= 1024 * 1024) out += items;
    out += tail;
    out += QByteArray(1024 * 1024 - out.size(), ' ');   // exactly 1 MiB, still a valid document
    return out;
}

template <typename F> void measure(const char* name, F&& read)
{
    std::vector<double> ms;
    for (int i = 0; i < 30; ++i) {
        QElapsedTimer t;
        t.start();
        const qsizetype n = read();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        if (i == 0) std::printf("%-14s %lld items\n", name, static_cast<long long>(n));
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-14s median %.1f ms, worst %.1f ms (target < 50 ms)\n", name, ms[ms.size() / 2], ms.back());
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QByteArray bytes = megabyteFeed();
    if (argc > 1) {
        QFile out(QString::fromLocal8Bit(argv[1]));
        return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() ? 0 : 1;
    }
    std::printf("document: %lld bytes\n", static_cast<long long>(bytes.size()));
    TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 3, 6), QTime(21, 7, 42)));
    measure("news reader", [&] { return RSS::RSSApi::ReadNewsFeed(QString::fromUtf8(bytes)).size(); });
    measure("custom reader", [&] {
        return RSS::RSSApi::ItemsOfCustomFeed(Platform::SyndicationFeed::Load(bytes, "application/rss+xml")).size();
    });
    return 0;
}
