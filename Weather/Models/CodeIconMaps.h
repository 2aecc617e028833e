#pragma once
#include <QList>
#include <QString>
#include <optional>

// The condition tables of the two weather providers: a provider's condition code to a glyph of
// the weather font (Assets/Fonts/VelmoraWeather.ttf), with a day and a night variant.
namespace Weather::Models::WWO {

struct WWOCodeIconMap {
    qint32 Code = 0;
    QString OriginalDescription;
    QString ShortDescription;
    QString WWODayIconUrl;
    QString WWONightIconUrl;
    QString CustomDayIcon;
    QString CustomNightIcon;

    // The 48 rows, highest code first, built anew on every call.
    static QList<WWOCodeIconMap> GetWeatherCodeIconMap();
    // The first row with that code; nullopt when none.
    static std::optional<WWOCodeIconMap> GetMapByCode(qint32 code);
};

} // namespace Weather::Models::WWO

namespace Weather::Models::OWM {

struct OWMCodeIconMap {
    qint32 Code = 0;
    QString OriginalDescription;
    QString ShortDescription;
    QString OWMDayIconUrl;
    QString OWMNightIconUrl;
    QString CustomDayIcon;
    QString CustomNightIcon;

    // The 43 rows in list order (codes repeat; the first row of a code wins).
    static QList<OWMCodeIconMap> GetWeatherCodeIconMap();
    static std::optional<OWMCodeIconMap> GetMapByCode(qint32 code);
};

} // namespace Weather::Models::OWM

namespace Weather::Models {
// The glyph shown for a condition code that no row matches.
inline const QString UnknownConditionGlyph = QStringLiteral("$");
} // namespace Weather::Models
