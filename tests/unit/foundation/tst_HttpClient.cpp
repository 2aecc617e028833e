// HTTP GET over loopback: answers by status, errors for what is not an answer, the size cap,
// redirects, the time-out, and addresses logged without their query.
#include "FakeHttpServer.h"
#include "Platform/HttpClient.h"
#include "Platform/ServiceSettings.h"
#include "TestSupport.h"

#include <QCoroTask>
#include <QTemporaryDir>
#include <QtTest>

using Platform::HttpClient;
using Platform::HttpError;
using TestSupport::FakeHttpServer;

namespace {
// A Qt message handler is a plain function and cannot carry state, so captureLog gathers its lines
// here. keysNeverReachTheLog clears the list before it installs the handler.
QStringList g_log;

quint32 crc32(const QByteArray& data)
{
    // The register starts with all bits set and is inverted at the end, as the gzip checksum
    // requires. Without either step the trailer would not match and even a good body would be
    // refused.
    quint32 crc = 0xffffffffu;
    for (const char byte : data) {
        // The cast matters where char is signed: a byte such as 0xff would otherwise be widened to
        // a negative number and disturb the upper 24 bits.
        crc ^= quint8(byte);
        // 0u - (crc & 1u) is all ones when the lowest bit is set and zero when it is not, so the
        // polynomial is mixed in just for a 1 bit shifted out, without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The data as a gzip member: qCompress's zlib stream without its header and trailer, framed.
QByteArray gzip(const QByteArray& data)
{
    // qCompress puts four bytes with the uncompressed length before the zlib stream; mid(4) drops
    // them.
    const QByteArray zlib = qCompress(data, 9).mid(4);
    // The header is exactly ten bytes long. undecodableBodyFails_data relies on that when it keeps
    // left(10) and puts other bytes after it.
    QByteArray out = QByteArray::fromHex("1f8b0800000000000003");
    // A zlib stream has two bytes before the raw deflate data and a four-byte checksum after it,
    // hence an offset of 2 and a length shorter by 6.
    out += zlib.mid(2, zlib.size() - 6);
    const quint32 crc = crc32(data), size = quint32(data.size());
    // Both trailer fields go out lowest byte first. The checksum comes before the length, so its
    // lowest byte sits at size() - 8, the byte that the wrong-checksum row changes.
    for (int i = 0; i < 4; ++i) out += char((crc >> (8 * i)) & 0xff);
    for (int i = 0; i < 4; ++i) out += char((size >> (8 * i)) & 0xff);
    return out;
}
void captureLog(QtMsgType, const QMessageLogContext&, const QString& msg) { g_log << msg; }
} // namespace

class tst_HttpClient : public QObject {
    Q_OBJECT
private slots:
    void answersByStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("answered");
        QTest::newRow("200") << 200 << QByteArray("hello") << true;
        // An empty body with a good status must still give an optional that holds a value, an
        // empty string. That keeps it apart from a 404, which gives an optional without a value
        // and throws nothing.
        QTest::newRow("200 empty") << 200 << QByteArray() << true;
        QTest::newRow("204") << 204 << QByteArray() << true;
        QTest::newRow("404") << 404 << QByteArray("gone") << false;
        QTest::newRow("500") << 500 << QByteArray("oops") << false;
    }
    void answersByStatus()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, answered);
        FakeHttpServer server;
        server.Route("/r", status, body);
        const std::optional<QString> text = TestSupport::Await(HttpClient::GetText(server.Url("/r")));
        QCOMPARE(text.has_value(), answered);
        // Dereferencing an optional without a value is undefined, so the text is compared just for
        // the answered rows.
        if (answered) QCOMPARE(*text, QString::fromUtf8(body));
        // QCOMPARE leaves the function when it fails, so index 0 below is read only if a request
        // was recorded. The count also shows that an error status is not asked for again.
        QCOMPARE(server.Requests().size(), 1);
        QVERIFY(server.Requests()[0].Headers.value("user-agent").startsWith("Velmora/"));
    }

    void decodesDeclaredCharset()
    {
        FakeHttpServer server;
        // The lone byte 0xe9 is é in ISO-8859-1 but not valid UTF-8, so the comparison holds only
        // if the charset of the content type is used for decoding.
        server.Route("/latin1", 200, QByteArray("caf\xe9"), "text/html; charset=ISO-8859-1");
        QCOMPARE(*TestSupport::Await(HttpClient::GetText(server.Url("/latin1"))), QStringLiteral("caf\u00e9"));
    }

    void refusesWhatIsNotHttp_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("file") << "file:///etc/passwd";
        QTest::newRow("ftp") << "ftp://127.0.0.1/x";
        QTest::newRow("relative") << "/just/a/path";
        QTest::newRow("empty") << "";
        // The scheme is an accepted one here but the host is empty, so checking the scheme alone
        // would not refuse this row.
        QTest::newRow("no host") << "http:///x";
    }
    void refusesWhatIsNotHttp()
    {
        QFETCH(QString, url);
        QVERIFY_THROWS_EXCEPTION(HttpError, TestSupport::Await(HttpClient::Get(QUrl(url))));
    }

    void connectionFailureIsAnError()
    {
        // The port is taken from a server that is destroyed at the end of the inner block, before
        // the request starts, so nothing of this test answers there any more.
        quint16 port;
        { FakeHttpServer gone; port = gone.Port(); }
        QVERIFY_THROWS_EXCEPTION(HttpError,
            TestSupport::Await(HttpClient::GetText(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)))));
    }

    void replyOverTheCapFailsWhole()
    {
        FakeHttpServer server;
        // One byte over 1 MiB, 1,048,577 in all, fails under GetText's default options. The /exact
        // body of 1,048,576 bytes comes through GetBytes whole.
        server.Route("/big", 200, QByteArray(1024 * 1024 + 1, 'x'));
        server.Route("/exact", 200, QByteArray(1024 * 1024, 'x'));
        QVERIFY_THROWS_EXCEPTION(HttpError, TestSupport::Await(HttpClient::GetText(server.Url("/big"))));
        QCOMPARE(TestSupport::Await(HttpClient::GetBytes(server.Url("/exact")))->size(), 1024 * 1024);
        Platform::HttpOptions small;
        small.MaxBytes = 10;
        // The body that was read whole above now fails, because MaxBytes is 10. The caller gets an
        // exception and not the first ten bytes.
        QVERIFY_THROWS_EXCEPTION(HttpError, TestSupport::Await(HttpClient::GetText(server.Url("/exact"), small)));
    }

    // A body Qt cannot decode is no answer: a corrupt gzip body, or a gzip bomb Qt stops, fails
    // the request instead of giving the status with an empty body.
    void undecodableBodyFails_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("encoding");
        // The + binds tighter than <<, so header and filler form one body. The header is valid,
        // but bits that are all ones name the block type deflate reserves, so decoding stops at
        // the first block.
        QTest::newRow("corrupt gzip: no valid block") << gzip(QByteArray(4000, 'x')).left(10) + QByteArray(200, '\xff') << QByteArray("gzip");
        QByteArray badCheck = gzip(QByteArray("<rss>hello</rss>").repeated(50));
        // One bit of the stored checksum is flipped. The compressed data stays intact and expands
        // to its full 800 bytes, so the fault shows only when the trailer is compared.
        badCheck[badCheck.size() - 8] = char(badCheck[badCheck.size() - 8] ^ 0x01);
        QTest::newRow("gzip with a wrong checksum") << badCheck << QByteArray("gzip");
        QByteArray truncated = gzip(QByteArray("<rss>hello</rss>").repeated(200));
        // The length stays the same; the byte in the middle has all its bits inverted.
        truncated[truncated.size() / 2] = char(truncated[truncated.size() / 2] ^ 0xff);
        QTest::newRow("gzip with a damaged stream") << truncated << QByteArray("gzip");
        // Deflate shrinks at most about 1032 to 1, so 20 MiB of zeros still needs some 20 KB on
        // the wire, far below any cap used here.
        QTest::newRow("gzip bomb of 20 MiB") << gzip(QByteArray(20 * 1024 * 1024, '\0')) << QByteArray("gzip");
        QTest::newRow("corrupt deflate") << QByteArray(300, '\x7f') << QByteArray("deflate");
    }
    void undecodableBodyFails()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, encoding);
        FakeHttpServer server;
        FakeHttpServer::Reply reply;
        reply.Body = body;
        reply.Headers = {{"Content-Encoding", encoding}};
        server.Route("/z", reply);
        server.Route("/plain", 200, "fine");
        Platform::HttpOptions big;
        // The cap is raised to 64 MiB so that the 20 MiB row cannot fail for its size: the refusal
        // has to come from the decoding.
        big.MaxBytes = 64 * 1024 * 1024;
        QVERIFY_THROWS_EXCEPTION(HttpError, TestSupport::Await(HttpClient::Get(server.Url("/z"), big)));
        QVERIFY_THROWS_EXCEPTION(HttpError, TestSupport::Await(HttpClient::GetText(server.Url("/z"))));
        // A good compressed body still reads.
        FakeHttpServer::Reply good;
        good.Body = gzip("decoded");
        good.Headers = {{"Content-Encoding", "gzip"}};
        server.Route("/good", good);
        QCOMPARE(*TestSupport::Await(HttpClient::GetText(server.Url("/good"))), QStringLiteral("decoded"));
        QCOMPARE(*TestSupport::Await(HttpClient::GetText(server.Url("/plain"))), QStringLiteral("fine"));
    }

    void followsAtMostFiveRedirects()
    {
        FakeHttpServer server;
        // The routes /hop0 to /hop6 each point to the next number. The test then registers /hop5
        // again and counts on the later reply replacing the earlier one.
        for (int i = 0; i < 7; ++i) {
            FakeHttpServer::Reply hop;
            hop.Status = 302;
            hop.Headers = {{"Location", server.Url(QStringLiteral("/hop%1").arg(i + 1)).toEncoded()}};
            server.Route("/hop" + QByteArray::number(i), hop);
        }
        server.Route("/hop5", 200, "five");
        server.Route("/hop7", 200, "seven");
        // The way from /hop0 to /hop5 takes exactly five redirects, the highest number that is
        // still followed.
        QCOMPARE(*TestSupport::Await(HttpClient::GetText(server.Url("/hop0"))), QStringLiteral("five"));
        FakeHttpServer::Reply more;
        more.Status = 302;
        more.Headers = {{"Location", server.Url("/hop6").toEncoded()}};
        server.Route("/hop5", more);
        // With /hop5 redirecting again, the text at /hop7 is seven redirects away, so the request
        // must throw although a 200 waits at the end.
        QVERIFY_THROWS_EXCEPTION(HttpError, TestSupport::Await(HttpClient::GetText(server.Url("/hop0"))));
    }

    void silentServerTimesOut()
    {
        FakeHttpServer server;
        FakeHttpServer::Reply silent;
        silent.NeverAnswer = true;
        server.Route("/silent", silent);
        Platform::HttpOptions quick;
        quick.Timeout = std::chrono::milliseconds(300);
        QVERIFY_THROWS_EXCEPTION(HttpError, TestSupport::Await(HttpClient::GetText(server.Url("/silent"), quick)));
    }

    void keysNeverReachTheLog()
    {
        FakeHttpServer server;
        server.Route("/big", 200, QByteArray(2048, 'x'));
        Platform::HttpOptions small;
        small.MaxBytes = 100;
        g_log.clear();
        const auto previous = qInstallMessageHandler(captureLog);
        // The body of 2048 bytes against a cap of 100 forces a failure. A plain try block is used
        // because the text of the exception has to be examined as well.
        try {
            TestSupport::Await(HttpClient::GetText(server.Url("/big?key=SECRET123"), small));
        } catch (const HttpError& e) {
            QVERIFY(!QString::fromUtf8(e.what()).contains("SECRET123"));
        }
        // The handler is put back before the checks, so g_log no longer grows while the loop walks
        // through it.
        qInstallMessageHandler(previous);
        // With an empty log the loop below would pass without having checked a line.
        QVERIFY(!g_log.isEmpty());
        for (const QString& line : g_log) QVERIFY2(!line.contains("SECRET123"), qPrintable(line));
        // User name, password, query and fragment are all dropped; scheme, host and path remain.
        QCOMPARE(HttpClient::Loggable(QUrl("https://u:p@h.example/p/a?key=1#f")), QStringLiteral("https://h.example/p/a"));
    }

    void serviceSettingsFromEnvironmentAndFile()
    {
        QTemporaryDir config;
        // The variable must be set before FilePath() is asked, so that the file lands in the
        // temporary directory. The folder is made first because QFile::open creates no
        // directories.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        QDir(config.path()).mkpath("velmora");
        QFile f(Platform::ServiceSettings::FilePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The lines cover a skipped comment, blanks trimmed around the equals sign, and a split at
        // the first equals sign only, so Other reads as x=y.
        f.write("# comment\nWeatherApiKey = from-file\nOther=x=y\n");
        f.close();
        QCOMPARE(Platform::ServiceSettings::Value("WeatherApiKey"), QStringLiteral("from-file"));
        QCOMPARE(Platform::ServiceSettings::Value("Other"), QStringLiteral("x=y"));
        QCOMPARE(Platform::ServiceSettings::Value("Missing"), QString());
        // The variable's name is the prefix followed by the key in capitals. The file still holds
        // from-file, so this shows that the environment wins; the value set for testing then wins
        // over both.
        qputenv("VELMORA_WEATHERAPIKEY", "from-env");
        QCOMPARE(Platform::ServiceSettings::Value("WeatherApiKey"), QStringLiteral("from-env"));
        Platform::ServiceSettings::SetForTesting("WeatherApiKey", "from-test");
        QCOMPARE(Platform::ServiceSettings::Value("WeatherApiKey"), QStringLiteral("from-test"));
        // Both overrides hold for the whole process, so they are removed again.
        Platform::ServiceSettings::ClearForTesting();
        qunsetenv("VELMORA_WEATHERAPIKEY");
    }
};

QTEST_GUILESS_MAIN(tst_HttpClient)
#include "tst_HttpClient.moc"
