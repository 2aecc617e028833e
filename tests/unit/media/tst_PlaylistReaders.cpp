/*
 * Checks how radio playlist files in PLS, M3U and XSPF form are turned into a station, from whole
 * files down to single lines. Most tests go through parse(), which waits for RadioManager to read
 * a file and gives no value when no usable address is found. The table tests use stored fixtures,
 * while the size, encoding and file type tests write their own files into a temporary folder. The
 * random test also calls the three text readers directly and asks only that an answer be null or
 * an http or https address.
 */
#include "MediaTestUtil.h"
#include "NetRadio/RadioManager.h"
#include "TestSupport.h"

#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

using Helpers::StorageFile;
using NetRadio::RadioManager;
using NetRadio::RadioStation;
using NetRadio::StationPlaylistFormat;
using NetRadio::StationType;

namespace {
std::optional<RadioStation> parse(const QString& path) { return TestSupport::Await(RadioManager::ParsePlaylistFile(StorageFile{path})); }

QString fixture(const QString& name) { return TestSupport::FixturePath("media/" + name); }

// Ends the whole run if the file cannot be written. A missing file reads as "no station", so tests
// that expect nothing would otherwise pass for the wrong reason.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    if (!MediaTest::WriteFile(path, bytes)) qFatal("cannot write %s", qPrintable(path));
    return path;
}
} // namespace

class TestPlaylistReaders : public QObject {
    Q_OBJECT
private slots:
    void realWorldFiles_data()
    {
        QTest::addColumn<QString>("file");
        // Null has to be written as QString() and not as "", because the test tells the two apart
        // with isNull().
        QTest::addColumn<QString>("address");   // null: no station
        QTest::addColumn<int>("format");
        // Held as int so that the test table can store them without registering the enum as a meta
        // type.
        const int pls = int(StationPlaylistFormat::PLS), m3u = int(StationPlaylistFormat::M3U),
                  xspf = int(StationPlaylistFormat::XSPF);
        QTest::newRow("PLS, CR+LF, first of two entries") << "crlf.pls" << "http://stream.radio.local:8000/live" << pls;
        QTest::newRow("PLS, LF, Length before Title") << "lf-length-first.pls" << "https://ice.radio.local/jazz-128.mp3" << pls;
        QTest::newRow("PLS with byte-order mark") << "bom.pls" << "http://bom.radio.local/stream" << pls;
        QTest::newRow("PLS, CR line ends") << "cr.pls" << "http://cr.radio.local/stream" << pls;
        QTest::newRow("PLS: local and ftp entries passed over, blanks trimmed, Title in the address kept")
            << "local-first.pls" << "http://third.radio.local/Title/stream" << pls;
        QTest::newRow("PLS without entries") << "empty.pls" << QString() << pls;
        QTest::newRow("M3U, CR+LF, address in a comment ignored, trailing blanks trimmed")
            << "extended-crlf.m3u" << "http://m3u.radio.local:8000/stream" << m3u;
        QTest::newRow("M3U, LF, blank line, capital scheme") << "extended-lf.m3u" << "HTTPS://M3U.RADIO.LOCAL/Upper" << m3u;
        QTest::newRow("M3U without address") << "nohttp.m3u" << QString() << m3u;
        // The format column has no effect in rows without an address, since the test returns
        // before comparing it.
        QTest::newRow("M3U8 is not read") << "utf8.m3u8" << QString() << m3u;
        QTest::newRow("XSPF: blank and capitalised locations and one outside a track ignored, trimmed")
            << "station.xspf" << "http://xspf.radio.local:8000/stream" << xspf;
        QTest::newRow("XSPF: only direct children of a track") << "nested.xspf" << "http://direct.radio.local/stream" << xspf;
        QTest::newRow("XSPF not well-formed") << "malformed.xspf" << QString() << xspf;
        QTest::newRow("XSPF with a document type definition") << "doctype.xspf" << QString() << xspf;
    }
    void realWorldFiles()
    {
        QFETCH(QString, file);
        QFETCH(QString, address);
        QFETCH(int, format);
        const auto station = parse(fixture(file));
        if (address.isNull()) {
            QVERIFY(!station);
            return;
        }
        QVERIFY(station);
        QCOMPARE(station->StationUrl, address);
        QCOMPARE(int(station->PlaylistFormat), format);
        // A station from a file is not stored yet, so it has no id of its own.
        QCOMPARE(station->StationId, 0);
        QCOMPARE(station->StationType, StationType::Custom);
        // The name is empty but not null. Both lines are needed because isEmpty() is true for a
        // null string as well.
        QVERIFY(!station->StationName.isNull());
        QVERIFY(station->StationName.isEmpty());
    }

    void typeIsComparedIgnoringCase_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("read");
        QTest::newRow(".PLS") << "STATION.PLS" << true;
        QTest::newRow(".Pls") << "station.Pls" << true;
        QTest::newRow(".txt") << "station.txt" << false;
        QTest::newRow("no type") << "station" << false;
    }
    void typeIsComparedIgnoringCase()
    {
        QFETCH(QString, name);
        QFETCH(bool, read);
        QTemporaryDir dir;
        // The content is the same valid PLS text in every row, so only the file name can decide
        // whether it is read.
        const QString path = writeFile(dir, name, MediaTest::ReadFile(fixture("crlf.pls")));
        QCOMPARE(bool(parse(path)), read);
    }

    void utf16WithByteOrderMark()
    {
        QTemporaryDir dir;
        // The encoder writes the byte-order mark itself, which is what lets the reader recognise
        // UTF-16.
        QStringEncoder enc(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        const QByteArray bytes = enc(QStringLiteral("[playlist]\r\nFile1=http://utf16.radio.local/stream\r\n"));
        QCOMPARE(parse(writeFile(dir, "wide.pls", bytes))->StationUrl, QString("http://utf16.radio.local/stream"));
    }

    void oversizedFileGivesNothing()
    {
        QTemporaryDir dir;
        QByteArray bytes = "[playlist]\nFile1=http://big.radio.local/stream\nTitle1=Big\n";
        // The padding alone is as large as the limit, so the lines before it push the file over.
        // Cutting the array to the limit afterwards keeps the entry at the start, which leaves
        // size as the only difference between the two files.
        bytes += QByteArray(RadioManager::MaxPlaylistFileBytes, '#');
        QVERIFY(!parse(writeFile(dir, "big.pls", bytes)));
        // At the limit it is still read.
        bytes.truncate(RadioManager::MaxPlaylistFileBytes);
        QVERIFY(parse(writeFile(dir, "limit.pls", bytes)));
    }

    void unreadableFileGivesNothing()
    {
        QTemporaryDir dir;
        QVERIFY(!parse(dir.filePath("missing.pls")));
        // A folder with a playlist ending passes a check of the name and has to fail on reading.
        QVERIFY(QDir(dir.path()).mkdir("folder.m3u"));
        QVERIFY(!parse(dir.filePath("folder.m3u")));
    }

    void plsLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("address");
        QTest::newRow("null") << QString() << QString();
        QTest::newRow("entry") << "File1=http://a.local/x" << "http://a.local/x";
        QTest::newRow("entry with blanks") << "  file12 = https://a.local/x  " << "https://a.local/x";
        QTest::newRow("title line") << "Title1=http://a.local/x" << "";
        QTest::newRow("not http") << "File1=rtsp://a.local/x" << "";
        QTest::newRow("not an entry") << "http://a.local/x" << "";
    }
    void plsLine()
    {
        QFETCH(QString, line);
        QFETCH(QString, address);
        const QString got = RadioManager::ParsePLSLine(line);
        // QCOMPARE treats a null and an empty string as equal, so this line separates them: a null
        // line gives null, while a line without a usable address gives an empty string.
        QCOMPARE(got.isNull(), address.isNull());
        QCOMPARE(got, address);
    }

    // Fixed seed, fixed number of inputs: each reader answers nothing or an http(s) address,
    // and never crashes or hangs, on text built from the formats' own pieces and on raw bytes.
    void randomInputs()
    {
        // The fixed seed repeats the same inputs on each run, so a failure can be reproduced.
        QRandomGenerator rng(20261226);
        const QList<QByteArray> pieces{"[playlist]", "File1=", "file2 =", "Title1=", "Length1=-1", "http://", "https://",
                                       "HTTP://", "#EXTM3U", "#EXTINF:-1,", "\r\n", "\n", "\r", " ", "\t", "<?xml version=\"1.0\"?>",
                                       "<playlist>", "</playlist>", "<trackList>", "<track>", "</track>", "<location>",
                                       "</location>", "<LOCATION>", "<!DOCTYPE p [<!ENTITY e \"x\">]>", "&e;", "&amp;", "<![CDATA[",
                                       "]]>", "<!--", "-->", "\xef\xbb\xbf", "\xff\xfe", "a.local/s", "=", "\x00", "\xc3\x28"};
        QTemporaryDir dir;
        const QStringList types{".pls", ".m3u", ".xspf"};
        // Null is accepted, but an empty string that is not null fails, because it does not start
        // with either scheme.
        const auto check = [](const QString& address) {
            return address.isNull() || address.startsWith("http://", Qt::CaseInsensitive)
                   || address.startsWith("https://", Qt::CaseInsensitive);
        };
        for (int i = 0; i < 3000; ++i) {
            QByteArray bytes;
            const int n = rng.bounded(64);
            for (int k = 0; k < n; ++k) {
                // About one part in four is 1 to 15 raw bytes and the rest are format pieces. An
                // input has 0 to 63 parts, so empty input can occur too.
                if (rng.bounded(4) == 0) {
                    QByteArray raw(rng.bounded(1, 16), Qt::Uninitialized);
                    for (char& c : raw) c = char(rng.bounded(256));
                    bytes += raw;
                } else {
                    bytes += pieces[rng.bounded(qsizetype(pieces.size()))];
                }
            }
            const QString text = QString::fromUtf8(bytes);
            // On failure the input is printed as hex, since it may hold bytes that cannot be shown
            // as text.
            QVERIFY2(check(RadioManager::ParsePLSText(text)), bytes.toHex().constData());
            QVERIFY2(check(RadioManager::ParseM3UText(text)), bytes.toHex().constData());
            QVERIFY2(check(RadioManager::ParseXSPFText(text)), bytes.toHex().constData());
            // Every tenth input, 300 in all, also goes through a real file. The types take turns:
            // i = 0 gives .pls, 10 gives .m3u, 20 gives .xspf and 30 gives .pls again.
            if (i % 10 == 0) {
                const QString path = writeFile(dir, QString("in%1%2").arg(i).arg(types[i / 10 % 3]), bytes);
                const auto station = parse(path);
                QVERIFY(!station || check(station->StationUrl));
            }
        }
    }
};

// The readers need an event loop but no window, so the application is created without GUI support.
QTEST_GUILESS_MAIN(TestPlaylistReaders)
#include "tst_PlaylistReaders.moc"
