// Exchange rates scraped from converter pages of the real page's shape, served on loopback:
// the rate, the first of two, thousands separators, no rate, a rate of 0, a non-number, an error
// page holding the marker; the request's shape with percent-encoded values; no address, no request.
#include "AlarmOps/Ops/CurrencyOps.h"
#include "FakeHttpServer.h"
#include "Helpers/WebHttpClientOps.h"
#include "Platform/HttpClient.h"
#include "Platform/ServiceSettings.h"
#include "TestSupport.h"

#include <QRegularExpression>
#include <QtTest>

using AlarmOps::Models::Currency;
using AlarmOps::Ops::CurrencyOps;
using TestSupport::FakeHttpServer;

namespace {
// All the rate tests set their converter address under this key, which is how a request ends up at
// the loopback server.
const QString kKey = CurrencyOps::ConverterBaseUrlKey;
// Asks for the rate of an amount of 1 and waits for the answer, so requests carry a=1 and the base
// value comes back as "1". An empty optional means no rate.
std::optional<Currency> rate(const QString& from, const QString& to)
{
    return TestSupport::Await(CurrencyOps::GetGoogleExchangeRates(1, from, to));
}
} // namespace

// Each test that asks for a rate sets the converter address first. A server lives only as long as
// its test function, so the address must not outlive it.
class tst_ExchangeRates : public QObject {
    Q_OBJECT
private slots:
    // Rates are read in the C locale whatever the user's: run under one with a decimal comma.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    // Qt Test runs this after every data row as well, so no row can pick up the address of a
    // server that has already been destroyed.
    void cleanup() { Platform::ServiceSettings::ClearForTesting(); }

    void pages_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("expected");   // null: no rate
        QTest::newRow("rate") << "converter-rate.html" << 200 << "0.8523";
        QTest::newRow("first of two spans") << "converter-two-spans.html" << 200 << "1.2345";
        QTest::newRow("thousands separator") << "converter-thousands.html" << 200 << "1234.5";
        // The page text decides, not the status: this 503 reply holds a rate and gives one, while
        // the 500 reply further down holds none and gives none.
        QTest::newRow("error page with the marker") << "converter-error.html" << 503 << "0.8511";
        QTest::newRow("no rate") << "converter-no-rate.html" << 200 << QString();
        QTest::newRow("error page without the marker") << "converter-no-rate.html" << 500 << QString();
        // A rate of 0 counts as no rate, so a caller never receives "0" as a value to multiply
        // with.
        QTest::newRow("rate 0") << "converter-rate-zero.html" << 200 << QString();
        QTest::newRow("not a number") << "converter-not-number.html" << 200 << QString();
        QTest::newRow("no digits") << "converter-empty-span.html" << 200 << QString();
    }
    void pages()
    {
        QFETCH(QString, fixture);
        QFETCH(int, status);
        QFETCH(QString, expected);
        QFile page(TestSupport::FixturePath(QStringLiteral("world/") + fixture));
        QVERIFY(page.open(QIODevice::ReadOnly));
        FakeHttpServer server;
        server.Route("/finance/converter", status, page.readAll(), "text/html; charset=utf-8");
        Platform::ServiceSettings::SetForTesting(kKey, server.Url().toString());
        // Must be registered before the call. Qt Test also fails the row if the message never
        // comes, so this checks that each missing rate is logged.
        if (expected.isNull()) QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("rate")));
        const std::optional<Currency> c = rate(QStringLiteral("USD"), QStringLiteral("EUR"));
        // One request even when the page is useless: nothing is retried.
        QCOMPARE(server.Requests().size(), 1);
        QCOMPARE(c.has_value(), !expected.isNull());
        // Rows without a rate end here, since the comparisons below read through the optional.
        if (!c) return;
        // Compared as text, so the format counts too: "1234.5" has neither a group separator nor
        // the decimal comma of the German default locale.
        QCOMPARE(c->TargetCurrencyValue, expected);
        QCOMPARE(c->BaseCurrencyValue, QStringLiteral("1"));
        QCOMPARE(c->BaseCurrencyCode, QStringLiteral("USD"));
        QCOMPARE(c->TargetCurrencyCode, QStringLiteral("EUR"));
    }

    void requestShape_data()
    {
        QTest::addColumn<QString>("basePath");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("plain") << "" << "GBP" << "JPY" << QByteArray("/finance/converter?a=1&from=GBP&to=JPY");
        // The slash that ends the base path must not be doubled when the converter path is added:
        // "/rates/" becomes "/rates/finance/converter".
        QTest::newRow("base with a path and a slash") << "/rates/" << "GBP" << "JPY"
                                                      << QByteArray("/rates/finance/converter?a=1&from=GBP&to=JPY");
        // Unencoded, the & in "A&to=X" would start a second "to" parameter and the # in "B#C/D"
        // would cut the query off as a fragment.
        QTest::newRow("values cannot change the request")
            << "" << "A&to=X" << "B#C/D" << QByteArray("/finance/converter?a=1&from=A%26to%3DX&to=B%23C%2FD");
        // A space becomes %20 rather than a plus sign, and the euro sign becomes its three UTF-8
        // bytes E2 82 AC.
        QTest::newRow("spaces and non-ASCII") << "" << "U S" << "\u20AC" << QByteArray("/finance/converter?a=1&from=U%20S&to=%E2%82%AC");
    }
    void requestShape()
    {
        QFETCH(QString, basePath);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QByteArray, target);
        FakeHttpServer server;
        QFile page(TestSupport::FixturePath(QStringLiteral("world/converter-rate.html")));
        QVERIFY(page.open(QIODevice::ReadOnly));
        // The route is registered for the path alone, here the part before the question mark. The
        // query is checked at the end through the recorded target.
        const QByteArray path = target.left(target.indexOf('?'));
        server.Route(path, 200, page.readAll(), "text/html");
        Platform::ServiceSettings::SetForTesting(kKey, server.Url(basePath.isEmpty() ? QStringLiteral("/") : basePath).toString());
        QVERIFY(rate(from, to));
        QCOMPARE(server.Requests().size(), 1);
        QCOMPARE(server.Requests()[0].Method, QByteArray("GET"));
        QCOMPARE(server.Requests()[0].Target, target);
    }

    // The server is up and its address is set, so an empty request list shows that the answer "1"
    // was made locally.
    void sameCurrencyNeedsNoRequest()
    {
        FakeHttpServer server;
        Platform::ServiceSettings::SetForTesting(kKey, server.Url().toString());
        const auto c = rate(QStringLiteral("JPY"), QStringLiteral("JPY"));
        QVERIFY(c);
        QCOMPARE(c->TargetCurrencyValue, QStringLiteral("1"));
        QCOMPARE(c->BaseCurrencyCode, QStringLiteral("JPY"));
        QVERIFY(server.Requests().isEmpty());
    }

    void unusableAddressRequestsNothing_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("none") << "";
        QTest::newRow("blank") << "   ";
        QTest::newRow("not http") << "file:///etc";
        QTest::newRow("no host") << "http://";
    }
    // An address that cannot be used gives an empty optional, not an exception.
    void unusableAddressRequestsNothing()
    {
        QFETCH(QString, address);
        FakeHttpServer server;
        Platform::ServiceSettings::SetForTesting(kKey, address);
        QVERIFY(!rate(QStringLiteral("USD"), QStringLiteral("EUR")));
        QVERIFY(server.Requests().isEmpty());
    }

    void connectionFailureIsNoRate()
    {
        // The inner scope starts a server, notes its port and destroys it, which leaves a port
        // where nothing listens any more.
        quint16 port;
        { FakeHttpServer gone; port = gone.Port(); }
        Platform::ServiceSettings::SetForTesting(kKey, QStringLiteral("http://127.0.0.1:%1").arg(port));
        // A lost connection is logged with other words than a page without a rate, where the
        // pattern is "rate".
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("failed")));
        QVERIFY(!rate(QStringLiteral("USD"), QStringLiteral("EUR")));
    }

    // The GET helpers: a failure status is no answer, an empty body is the empty text.
    void getHelpers()
    {
        FakeHttpServer server;
        server.Route("/ok", 200, QByteArray());
        server.Route("/png", 200, QByteArray("\x89PNG"), "image/png");
        const auto missing = TestSupport::Await(Helpers::WebHttpClientOps::GetDataOverSSLConnection(server.Url("/gone").toString()));
        QVERIFY(!missing);
        // The optional keeps two cases apart: set but empty for a reply without a body, not set
        // for a failed request.
        const auto empty = TestSupport::Await(Helpers::WebHttpClientOps::GetDataOverNormalConnection(server.Url("/ok").toString()));
        QVERIFY(empty && empty->isEmpty());
        const auto bytes = TestSupport::Await(Helpers::HttpClientOps::DownloadImageFromUrlAsync(server.Url("/png").toString()));
        // The byte 0x89 cannot start a UTF-8 character, so the comparison would fail if the image
        // passed through a text conversion. With value_or a failed download shows up as a
        // mismatch.
        QCOMPARE(bytes.value_or(QByteArray()), QByteArray("\x89PNG"));
        // A string that is no address throws, unlike the failure status above, which only leaves
        // the optional empty.
        QVERIFY_THROWS_EXCEPTION(Platform::HttpError,
                                 TestSupport::Await(Helpers::WebHttpClientOps::GetDataOverSSLConnection(QStringLiteral("not a url"))));
    }
};

QTEST_GUILESS_MAIN(tst_ExchangeRates)
#include "tst_ExchangeRates.moc"
