/*
 * Reads the country and currency table from the app's installed files and answers queries on it.
 * Both public methods load all lines through readLines and split them through fields, which checks
 * the field count before a column is indexed. Nothing is cached, so each call pays for a full
 * read.
 */
#include "Helpers/CsvOps.h"

#include "Platform/AppData.h"
#include "Platform/Errors.h"

#include <QCollator>
#include <QFile>
#include <QStringList>
#include <algorithm>

namespace Helpers {
namespace {

QStringList readLines()
{
    // FilePath is written with backslashes, while the URI needs forward slashes.
    const QString uri = Platform::AppUri::InstalledUri(QString(CsvOps::FilePath).replace(u'\\', u'/'));
    const auto path = Platform::AppUri::ToLocalPath(uri);
    if (!path || !QFile::exists(*path))
        throw Platform::NotFoundError(QStringLiteral("the country and currency table is missing: ") + CsvOps::FilePath);
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        throw Platform::IoError(QStringLiteral("cannot read ") + *path + QStringLiteral(": ") + file.errorString());
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got before a failure, so the error state must be checked or a
    // cut-off table would pass as complete.
    if (file.error() != QFileDevice::NoError)
        throw Platform::IoError(QStringLiteral("cannot read ") + *path + QStringLiteral(": ") + file.errorString());
    return QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
}

// lineIndex counts from zero; the error message adds one.
QStringList fields(const QString& line, qsizetype lineIndex, qsizetype needed)
{
    QStringList f = line.split(u',');
    if (f.size() < needed)
        throw Platform::FormatError(QStringLiteral("line %1 of the country and currency table has %2 fields, not %3")
                                        .arg(lineIndex + 1).arg(f.size()).arg(needed));
    return f;
}

} // namespace

QList<CountryCurrencyCode> CsvOps::GetAllCountryCurrencyCodes()
{
    const QStringList lines = readLines();
    QList<CountryCurrencyCode> rows;
    rows.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringList f = fields(lines[i], i, 4);
        rows.append(CountryCurrencyCode{f[0], f[1], f[2], f[3]});
    }
    const QCollator collator;
    std::stable_sort(rows.begin(), rows.end(), [&collator](const CountryCurrencyCode& a, const CountryCurrencyCode& b) {
        return collator.compare(a.CountryName, b.CountryName) < 0;
    });
    return rows;
}

QString CsvOps::GetCurrencyCodeForCountry(const QString& countryCode)
{
    const QStringList lines = readLines();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringList f = fields(lines[i], i, 2);
        // Two fields suffice for comparing. Four are demanded only of the matching line, so a
        // short line before it with at least two fields does not stop the search.
        if (f[1] == countryCode) return fields(lines[i], i, 4)[3];
    }
    return {};
}

} // namespace Helpers
