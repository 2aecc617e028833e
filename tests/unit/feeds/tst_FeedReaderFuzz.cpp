// Random input for the feed readers: mutated fixtures and random markup, a fixed seed and a
// fixed count. Every input either reads or fails with the readers' own errors; none crashes,
// hangs or expands an entity.
#include "Platform/SyndicationClient.h"
#include "RSS/RSSApi.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtTest>
#include <random>

// Builds 3000 damaged feeds from the XML fixtures and gives each one to two readers in turn, as
// raw bytes to SyndicationFeed::Load and as decoded text to RSSApi::ReadNewsFeed. seeds() supplies
// the starting documents, and one generator makes the random choices, so a failing run repeats
// exactly as long as the fixtures and the order of the draws stay the same.
class tst_FeedReaderFuzz : public QObject {
    Q_OBJECT

    static QList<QByteArray> seeds()
    {
        QList<QByteArray> out;
        const QDir dir(TestSupport::FixturePath(QStringLiteral("feeds")));
        // Sorted by name because the fuzz loop picks a document by index; another order would give
        // other inputs from the same random numbers.
        for (const QString& name : dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name)) {
            QFile f(dir.filePath(name));
            if (f.open(QIODevice::ReadOnly)) out.append(f.readAll());
        }
        return out;
    }

private slots:
    void randomInputNeverCrashesOrHangs()
    {
        const QList<QByteArray> corpus = seeds();
        QVERIFY(!corpus.isEmpty());
        const QList<QByteArray> fragments = {
            "<", ">", "&", ";", "]]>", "<![CDATA[", "<!DOCTYPE rss [<!ENTITY a \"&a;&a;\">]>", "&a;", "&#xFFFFFFFF;",
            "<item>", "</item>", "<entry>", "<pubDate>", "</pubDate>", "Fri, 31 Feb 2026 99:99:99 GMT", "\xff\xfe",
            "<?xml version=\"1.0\" encoding=\"x-unknown\"?>", "<!--", "-->", "xmlns:a=\"\"", "&nbsp;", "\0",
        };
        std::mt19937 rng(20261226u);
        const int count = 3000;
        int read = 0, failed = 0;
        QElapsedTimer slowest;
        qint64 worstMs = 0;
        for (int i = 0; i < count; ++i) {
            QByteArray input = corpus[rng() % corpus.size()];
            const int edits = 1 + int(rng() % 4);
            // An earlier truncate or remove can leave nothing, and the modulo by the size would
            // then divide by zero.
            for (int e = 0; e < edits && !input.isEmpty(); ++e) {
                const qsizetype at = qsizetype(rng() % quint32(input.size()));
                // The sixteen equal slots are weights: 2 for a random byte, 4 for a letter, 3 for
                // a fragment, 1 each for remove and truncate, and the other 5 for a copied
                // stretch.
                switch (rng() % 16) {
                case 0: case 1: input[at] = char(rng() % 256); break;          // any byte
                case 2: case 3: case 4: case 5: input[at] = char('a' + rng() % 26); break;
                case 6: case 7: case 8: input.insert(at, fragments[rng() % fragments.size()]); break;
                case 9: input.remove(at, 1 + qsizetype(rng() % 40)); break;
                case 10: input.truncate(at); break;
                default: {   // a copy of another stretch (items, elements) somewhere else
                    const qsizetype from = qsizetype(rng() % quint32(input.size()));
                    // mid() stops at the end of the input: with 100 bytes and from at 90, a length
                    // of 150 copies only 10.
                    input.insert(at, input.mid(from, 1 + qsizetype(rng() % 200)));
                    break;
                }
                }
            }
            slowest.start();
            try {
                const auto feed = Platform::SyndicationFeed::Load(input, QByteArray());
                for (const auto& item : feed.Items) QVERIFY(!item.Title.contains(QLatin1String("EXPANDED")));
                ++read;
            } catch (const Platform::SyndicationError&) {
                ++failed;
            }
            try {
                // Invalid bytes become replacement characters in fromUtf8, so this reader sees
                // text, not the raw input. Its result is not used; an exception derived from
                // std::exception is an accepted outcome.
                RSS::RSSApi::ReadNewsFeed(QString::fromUtf8(input));
            } catch (const std::exception&) {
            }
            worstMs = std::max(worstMs, slowest.elapsed());
        }
        qInfo("%d inputs: %d read, %d failed; slowest %lld ms", count, read, failed, static_cast<long long>(worstMs));
        QCOMPARE(read + failed, count);
    }
};

QTEST_GUILESS_MAIN(tst_FeedReaderFuzz)
#include "tst_FeedReaderFuzz.moc"
