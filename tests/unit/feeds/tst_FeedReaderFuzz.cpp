// Random input for the feed readers: mutated fixtures and random markup, a fixed seed and a
// fixed count. Every input either reads or fails with the readers' own errors; none crashes or
// hangs, and what is read is bounded by the input (no entity is expanded). Random addresses: only
// http and https ones are read.
#include "FakeHttpServer.h"
#include "Platform/SyndicationClient.h"
#include "RSS/RSSApi.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtTest>
#include <random>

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
            "<!DOCTYPE rss [<?pi \"?><!ENTITY a \"EXPANDED EXPANDED EXPANDED EXPANDED\">]>", "<?pi \"?>", "&a;&a;&a;&a;",
        };
        std::mt19937 rng(20261226u);
        const int count = 3000;
        int read = 0, failed = 0;
        for (int i = 0; i < count; ++i) {
            QByteArray input = corpus[rng() % corpus.size()];
            const int edits = 1 + int(rng() % 4);
            for (int e = 0; e < edits && !input.isEmpty(); ++e) {
                const qsizetype at = qsizetype(rng() % quint32(input.size()));
                switch (rng() % 16) {
                case 0: case 1: input[at] = char(rng() % 256); break;          // any byte
                case 2: case 3: case 4: case 5: input[at] = char('a' + rng() % 26); break;
                case 6: case 7: case 8: input.insert(at, fragments[rng() % fragments.size()]); break;
                case 9: input.remove(at, 1 + qsizetype(rng() % 40)); break;
                case 10: input.truncate(at); break;
                default: {   // a copy of another stretch (items, elements) somewhere else
                    const qsizetype from = qsizetype(rng() % quint32(input.size()));
                    input.insert(at, input.mid(from, 1 + qsizetype(rng() % 200)));
                    break;
                }
                }
            }
            // What the readers give back comes from the input: decoded once, never expanded, so
            // all of its text together is no longer than the input.
            const qsizetype bound = input.size();
            try {
                const auto feed = Platform::SyndicationFeed::Load(input, QByteArray());
                qsizetype out = feed.Title.size();
                qsizetype expanded = 0;
                for (const auto& item : feed.Items) {
                    expanded += item.Title.count(QLatin1String("EXPANDED"));
                    out += item.Title.size() + item.Summary.value_or(QString()).size() + item.Content.value_or(QString()).size();
                }
                // The entity "secret" of a seed reads "EXPANDED": no more of it than the input holds.
                QVERIFY(expanded <= input.count("EXPANDED"));
                QVERIFY2(out <= bound, qPrintable(QStringLiteral("input %1: %2 characters read from %3 bytes").arg(i).arg(out).arg(bound)));
                ++read;
            } catch (const Platform::SyndicationError&) {
                ++failed;
            }
            try {
                const auto news = RSS::RSSApi::ReadNewsFeed(QString::fromUtf8(input));
                qsizetype out = 0;
                for (const auto& item : news) out += item->Title.trimmed().size() + item->Link.size() + item->Description.size();
                QVERIFY2(out <= bound, qPrintable(QStringLiteral("news input %1: %2 characters read from %3 bytes").arg(i).arg(out).arg(bound)));
            } catch (const std::exception&) {
            }
        }
        qInfo("%d inputs: %d read, %d failed", count, read, failed);
        // Some mutations still read, some fail: both paths ran.
        QVERIFY(read > 0 && failed > 0);
    }

    // Random addresses for both readers, on a loopback server holding a feed: only an absolute
    // http or https address is requested, and only such an address gives a result.
    void onlyWebAddressesAreRead()
    {
        TestSupport::FakeHttpServer server;
        server.RouteFixture("/feed", QStringLiteral("feeds/news-rss2.xml"), "application/rss+xml; charset=utf-8");
        // (No https: the plain server would hold a TLS handshake until the time-out.)
        const QStringList schemes = {"http", "HTTP", "hTtP", "file", "ftp", "javascript", "data", "feed",
                                     "ms-appx", "about", "", "http ", " http", "ht tp", "gopher", "ws"};
        const QStringList separators = {"://", ":/", ":", ":///", "//", ":\\\\", "://user@", "%3A//"};
        std::mt19937 rng(20270102u);
        for (int i = 0; i < 300; ++i) {
            QString address = schemes[rng() % schemes.size()] + separators[rng() % separators.size()]
                            + QStringLiteral("127.0.0.1:%1/feed").arg(server.Port());
            if (rng() % 3 == 0) address.insert(qsizetype(rng() % quint32(address.size())), QChar(char(' ' + rng() % 95)));
            const QUrl url(address.trimmed());   // read leniently: the widest meaning of "http(s)"
            const QString scheme = url.scheme().toLower();
            const bool web = url.isValid() && !url.isRelative() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
            const qsizetype before = server.Requests().size();
            const auto custom = TestSupport::Await(RSS::RSSApi::GetCustomRSSFeed(address));
            const auto news = TestSupport::Await(RSS::RSSApi::GetRSSFeed(address));
            const bool requested = server.Requests().size() > before;
            QVERIFY2(web || (!requested && !custom && !news), qPrintable(QStringLiteral("accepted: ") + address));
        }
    }
};

QTEST_GUILESS_MAIN(tst_FeedReaderFuzz)
#include "tst_FeedReaderFuzz.moc"
