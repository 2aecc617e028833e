#pragma once
#include "AlarmOps/Models/Currency.h"
#include "AlarmOps/Models/Feed/FeedData.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace AlarmOps::Ops {

// Exchange rates read from a currency-converter page: the rate is the number inside the page's
// first <span class=bld>. The page's base address is the setting "ExchangeRateBaseUrl"
// (Platform::ServiceSettings), read on every request; the rates feed's is "ExchangeRatesFeedBaseUrl".
class CurrencyOps {
public:
    static inline const QString ConverterBaseUrlKey = QStringLiteral("ExchangeRateBaseUrl");
    static inline const QString RatesFeedBaseUrlKey = QStringLiteral("ExchangeRatesFeedBaseUrl");

    // How many target units baseUnit base units buy. Equal codes answer "1" at once, without a
    // request. Never fails: no address, a failed request, a page without the marker, or a rate
    // that is not a positive number (C locale) answers nullopt. Any HTTP status is read.
    static QCoro::Task<std::optional<Models::Currency>> GetGoogleExchangeRates(int baseUnit, QString baseCurrencyCode,
                                                                               QString targetCurrencyCode);

    // The rates feed of a base currency, its items in feed order. Throws (std::runtime_error) when
    // no feed address is set, and Platform::SyndicationError when the feed cannot be had or read.
    static QCoro::Task<Models::Feed::FeedData> GetCurrencyExchangeRatesFeed(QString baseCurrency);

    // The rate text of a converter page: the first marked span with everything but digits and
    // dots removed; nullopt when the page has no marker.
    static std::optional<QString> ScrapeRate(const QString& page);
};

} // namespace AlarmOps::Ops
