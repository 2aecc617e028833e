#pragma once
#include <QDateTime>
#include <QString>

namespace Helpers {

// What exchange-rate formatting reads of a currency record.
struct CurrencyRate {
    QString TargetCurrencyValue;   // rate as invariant number text; null counts as 0
    QString BaseCurrencyCode;
    QString TargetCurrencyCode;
};

class Utility {
public:
    // "hh:mm AP" (with the current locale's AM/PM texts) when use12Hour, else "HH:mm".
    static QString ConvertDateTimeToHHMMTime(const QDateTime& dateTime, bool use12Hour);
    static QString ConvertDateTimeToHHMMTime(const QTime& time, bool use12Hour);

    // "1 BASE = r TARGET" (or reversed "1 TARGET = 1/r BASE"), r rounded half-to-even to 3 decimals,
    // written in the current locale without trailing zeros. Throws Platform::FormatError when
    // TargetCurrencyValue is not a number.
    static QString GetFormattedExchangeRate(const CurrencyRate& currency, bool reverse);
    // Any record with TargetCurrencyValue, BaseCurrencyCode and TargetCurrencyCode members.
    template <class Currency> static QString GetFormattedExchangeRate(const Currency& c, bool reverse)
    {
        return GetFormattedExchangeRate(CurrencyRate{c.TargetCurrencyValue, c.BaseCurrencyCode, c.TargetCurrencyCode}, reverse);
    }

    // Takes the number after "=" in rateText (current locale) and formats it like GetFormattedExchangeRate.
    // Throws Platform::FormatError when there is no "=" or no number after it.
    static QString GetTrimmedExchangeRate(const QString& fromCode, const QString& toCode, const QString& rateText,
                                          bool reverse);

    static QString GetTwoDigitNumberString(int number);

    // The rate text of a value: half-to-even to 3 decimals, current locale, no trailing zeros.
    static QString FormatRate(double value);

    // The name rule of playlists and themes (names that become file or record names): not blank;
    // the first character not "."; none of \ / : * ? " < > | anywhere; the last character not ".".
    // Control characters are refused as well (a name never reaches a path with one).
    static bool IsValidName(const QString& name);
};

} // namespace Helpers
