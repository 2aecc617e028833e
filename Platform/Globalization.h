#pragma once
#include <QString>
#include <QStringList>

namespace Platform {

class Globalization {
public:
    // The user's languages as BCP 47 tags, most preferred first (never empty: "en-US" at worst).
    static QStringList ApplicationLanguages();
    // Two-letter code of the user's geographic region ("DE"), empty when unknown.
    static QString GeographicRegionCode();
};

} // namespace Platform
