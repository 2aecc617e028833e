/*
 * Fetches exchange rates over HTTP in two independent ways. For a single pair, the address from
 * the settings becomes a converter URL, the fetched page is scraped for its rate text, and that
 * text is checked before it goes into a Currency; a stage that fails logs a message and ends in
 * nullopt. For a whole base currency, a syndication feed is retrieved and its items are copied
 * into the app's own feed model, with errors left to reach the caller. The only state kept between
 * requests is a flag that limits one log message.
 */
#include "AlarmOps/Ops/CurrencyOps.h"

#include "Platform/HttpClient.h"
#include "Platform/Log.h"
#include "Platform/ServiceSettings.h"
#include "Platform/SyndicationClient.h"

#include <QLocale>
#include <QRegularExpression>
#include <QUrl>
#include <chrono>
#include <cmath>

namespace AlarmOps::Ops {

using Models::Currency;

namespace {

// The converter address for the query values, each percent-encoded; an empty URL when the base
// address is not an http or https address.
QUrl converterUrl(const QString& baseAddress, int baseUnit, const QString& from, const QString& to)
{
    // Strict parsing leaves a malformed address invalid instead of repairing it, so the check two
    // lines down can reject it.
    QUrl url(baseAddress.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https")) return {};
    // Trailing slashes go first, so a base path of "/x//" ends as "/x/finance/converter".
    QString path = url.path();
    while (path.endsWith(u'/')) path.chop(1);
    url.setPath(path + QStringLiteral("/finance/converter"));
    // Encoding keeps a "&" or "=" inside a code from starting another parameter. The encoded bytes
    // are plain ASCII, so the Latin-1 conversion below loses nothing.
    const QByteArray query = "a=" + QUrl::toPercentEncoding(QString::number(baseUnit)) + "&from="
                             + QUrl::toPercentEncoding(from) + "&to=" + QUrl::toPercentEncoding(to);
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    url.setFragment(QString());
    return url;
}

// Scraped text can be any mix of digits and dots: "" and "1.2.3" fail to parse, and "0" parses but
// is not positive. The C locale makes the dot the decimal separator whatever the user's locale is.
bool isUsableRate(const QString& rate)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(rate, &ok);
    return ok && std::isfinite(value) && value > 0;
}

} // namespace

std::optional<QString> CurrencyOps::ScrapeRate(const QString& page)
{
    static const QString marker = QStringLiteral("<span class=bld>");
    const qsizetype start = page.indexOf(marker);
    if (start < 0) return std::nullopt;
    // A span holding "1,085.50 EUR" ends as "1085.50": commas, spaces and letters are all removed.
    // Without a closing tag, the rest of the page counts as the span.
    QString span = page.mid(start + marker.size());
    const qsizetype end = span.indexOf(QStringLiteral("</span>"));
    if (end >= 0) span.truncate(end);
    static const QRegularExpression notRateChar(QStringLiteral("[^0-9.]"));
    return span.remove(notRateChar);
}

// The codes are taken by value because they are used after the co_await, when a caller's
// temporaries may be gone.
QCoro::Task<std::optional<Currency>> CurrencyOps::GetGoogleExchangeRates(int baseUnit, QString baseCurrencyCode,
                                                                         QString targetCurrencyCode)
{
    const QString amount = QString::number(baseUnit);
    if (baseCurrencyCode == targetCurrencyCode)
        co_return Currency{amount, QStringLiteral("1"), {}, false, baseCurrencyCode, targetCurrencyCode};

    const QString address = Platform::ServiceSettings::Value(ConverterBaseUrlKey);
    if (address.trimmed().isEmpty()) {
        // Limits the message to one per process; later calls without an address return nullopt
        // silently.
        static bool told = false;
        if (!told) qCInfo(Platform::Log::World(), "no exchange-rate address (%s) is set: rates are not fetched",
                          qPrintable(ConverterBaseUrlKey));
        told = true;
        co_return std::nullopt;
    }
    const QUrl url = converterUrl(address, baseUnit, baseCurrencyCode, targetCurrencyCode);
    if (url.isEmpty()) {
        qCWarning(Platform::Log::World(), "the exchange-rate address (%s) is not an http or https address",
                  qPrintable(ConverterBaseUrlKey));
        co_return std::nullopt;
    }
    // A failure inside Get is rethrown at the co_await, so this try block covers the request as
    // well as the scraping.
    try {
        Platform::HttpOptions options;
        options.Timeout = std::chrono::minutes(1);
        const Platform::HttpResponse response = co_await Platform::HttpClient::Get(url, options);
        const std::optional<QString> rate = ScrapeRate(response.Text());
        if (!rate) {
            // The status is not checked beforehand, so an error page without the marker ends up
            // here; the logged status tells that case apart.
            qCWarning(Platform::Log::World(), "no rate on the exchange-rate page (status %d) for %s to %s", response.Status,
                      qPrintable(baseCurrencyCode), qPrintable(targetCurrencyCode));
            co_return std::nullopt;
        }
        if (!isUsableRate(*rate)) {
            qCWarning(Platform::Log::World(), "the exchange-rate page gave no usable rate (\"%s\") for %s to %s",
                      qPrintable(*rate), qPrintable(baseCurrencyCode), qPrintable(targetCurrencyCode));
            co_return std::nullopt;
        }
        // The rate is passed on as scraped text, not as the parsed double, so the page's own
        // digits are kept.
        co_return Currency{amount, *rate, {}, false, baseCurrencyCode, targetCurrencyCode};
    } catch (const std::exception& e) {
        qCWarning(Platform::Log::World(), "exchange rate %s to %s failed: %s", qPrintable(baseCurrencyCode),
                  qPrintable(targetCurrencyCode), e.what());
    }
    co_return std::nullopt;
}

// Errors surface when the returned task is awaited, since a coroutine stores its exception in the
// task.
QCoro::Task<Models::Feed::FeedData> CurrencyOps::GetCurrencyExchangeRatesFeed(QString baseCurrency)
{
    Models::Feed::FeedData data;
    const QString base = Platform::ServiceSettings::BaseUrl(RatesFeedBaseUrlKey);
    if (base.isEmpty())
        throw std::runtime_error("no exchange-rates feed address (" + RatesFeedBaseUrlKey.toStdString() + ") is set");
    // The code is one path segment, whatever it holds.
    const QString path = QStringLiteral("/rss-feed/%1/rss.xml").arg(QString::fromLatin1(QUrl::toPercentEncoding(baseCurrency)));
    const QUrl url(base + path, QUrl::StrictMode);
    const Platform::SyndicationClient client;
    const Platform::SyndicationFeed feed = co_await client.RetrieveFeedAsync(url);
    using Format = Platform::SyndicationFormat;
    for (const Platform::SyndicationItem& item : feed.Items) {
        Models::Feed::FeedItem entry;
        entry.Title = item.Title;
        entry.PubDate = item.PublishedDate;
        // Only the first author is kept; an item without authors leaves the field at its default.
        if (!item.Authors.isEmpty()) entry.Author = item.Authors.first();
        // The body comes from a different element in each format: content for Atom 1.0, summary
        // for RSS 2.0. An item without that element keeps the default Content.
        if (feed.SourceFormat == Format::Atom10 && item.Content) entry.Content = *item.Content;
        else if (feed.SourceFormat == Format::Rss20 && item.Summary) entry.Content = *item.Summary;
        data.Items.append(entry);
    }
    co_return data;
}

} // namespace AlarmOps::Ops
