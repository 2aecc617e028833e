#pragma once
#include <QList>
#include <QString>

namespace Helpers {

// One row of the country and currency table.
struct CountryCurrencyCode {
    QString CountryName;
    QString CountryCode;
    QString CurrencyName;
    QString CurrencyCode;   // empty for a country without a currency of its own (Antarctica)
    bool operator==(const CountryCurrencyCode&) const = default;
};

// The country and currency table shipped with the app: UTF-8, lines separated by CR LF, four
// fields separated by "," (no header, no quoting, no line break after the last line; further
// fields are ignored). Read afresh on every call. A missing or unreadable file throws
// Platform::NotFoundError or Platform::IoError; a line with too few fields (an empty line
// included) throws Platform::FormatError.
class CsvOps {
public:
    // Relative to the installed folder.
    static inline const QString FilePath = QStringLiteral("Assets\\Data\\CountryCurrencyCodeMap.csv");

    // Every row, ordered by CountryName (stable, the current locale's text order).
    static QList<CountryCurrencyCode> GetAllCountryCurrencyCodes();
    // Column 4 of the first line whose column 2 is countryCode (exact, case-sensitive); a null
    // text when no line matches. Lines after the match are not looked at.
    static QString GetCurrencyCodeForCountry(const QString& countryCode);
};

} // namespace Helpers
