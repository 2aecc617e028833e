// The weather declarations: every member of both providers' replies read from its JSON name,
// the detailed-weather record's JSON form, and the unit conversions of detailed weather.
#include "AlarmOps/Ops/UnitConverter.h"
#include "Platform/Errors.h"
#include "Weather/Models/OWM.h"
#include "Weather/Models/WWO.h"
#include "Weather/Models/WeatherDetailedData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace Weather::Models;

namespace {

// Pairs a JSON name with the QString member that must receive it. Pointers to members let the two
// helpers below serve every record type. Only QString members fit, so numbers, nested records and
// lists are checked by hand in the slots.
template <typename T>
struct Named {
    const char* json;
    QString T::*member;
};

// An object whose every named leaf holds its own JSON name.
template <typename T, std::size_t N>
QJsonObject selfNamed(const Named<T> (&names)[N])
{
    // As each value equals its own key, a mix-up between two members shows. If "temp_F" were read
    // into TempC, the check would find "temp_F" where it expects "temp_C". One shared dummy value
    // would hide that.
    QJsonObject o;
    for (const auto& n : names) o.insert(QLatin1String(n.json), QLatin1String(n.json));
    return o;
}

template <typename T, std::size_t N>
void checkSelfNamed(const T& record, const Named<T> (&names)[N])
{
    // By default a failing QCOMPARE returns from this helper only. The calling slot is marked as
    // failed but goes on, so one run can report mismatches in several records.
    for (const auto& n : names) QCOMPARE(record.*n.member, QLatin1String(n.json));
}

using WWO::CurrentCondition;
using WWO::Hourly;
// WeatherDesc and WeatherIconUrl are missing here because they are lists of objects, not strings;
// the slot adds them. The spelling matters: the current condition uses "temp_C", while an hour
// uses "tempC".
const Named<CurrentCondition> kCurrent[] = {
    {"cloudcover", &CurrentCondition::Cloudcover},         {"FeelsLikeC", &CurrentCondition::FeelsLikeC},
    {"FeelsLikeF", &CurrentCondition::FeelsLikeF},         {"humidity", &CurrentCondition::Humidity},
    {"observation_time", &CurrentCondition::ObservationTime}, {"precipMM", &CurrentCondition::PrecipMM},
    {"pressure", &CurrentCondition::Pressure},             {"temp_C", &CurrentCondition::TempC},
    {"temp_F", &CurrentCondition::TempF},                  {"visibility", &CurrentCondition::Visibility},
    {"weatherCode", &CurrentCondition::WeatherCode},       {"winddir16Point", &CurrentCondition::Winddir16Point},
    {"winddirDegree", &CurrentCondition::WinddirDegree},   {"windspeedKmph", &CurrentCondition::WindspeedKmph},
    {"windspeedMiles", &CurrentCondition::WindspeedMiles},
};
const Named<Hourly> kHourly[] = {
    {"chanceoffog", &Hourly::Chanceoffog}, {"chanceoffrost", &Hourly::Chanceoffrost},
    {"chanceofhightemp", &Hourly::Chanceofhightemp}, {"chanceofovercast", &Hourly::Chanceofovercast},
    {"chanceofrain", &Hourly::Chanceofrain}, {"chanceofremdry", &Hourly::Chanceofremdry},
    {"chanceofsnow", &Hourly::Chanceofsnow}, {"chanceofsunshine", &Hourly::Chanceofsunshine},
    {"chanceofthunder", &Hourly::Chanceofthunder}, {"chanceofwindy", &Hourly::Chanceofwindy},
    {"cloudcover", &Hourly::Cloudcover}, {"DewPointC", &Hourly::DewPointC}, {"DewPointF", &Hourly::DewPointF},
    {"FeelsLikeC", &Hourly::FeelsLikeC}, {"FeelsLikeF", &Hourly::FeelsLikeF}, {"HeatIndexC", &Hourly::HeatIndexC},
    {"HeatIndexF", &Hourly::HeatIndexF}, {"humidity", &Hourly::Humidity}, {"precipMM", &Hourly::PrecipMM},
    {"pressure", &Hourly::Pressure}, {"tempC", &Hourly::TempC}, {"tempF", &Hourly::TempF}, {"time", &Hourly::Time},
    {"visibility", &Hourly::Visibility}, {"weatherCode", &Hourly::WeatherCode}, {"WindChillC", &Hourly::WindChillC},
    {"WindChillF", &Hourly::WindChillF}, {"winddir16Point", &Hourly::Winddir16Point},
    {"winddirDegree", &Hourly::WinddirDegree}, {"WindGustKmph", &Hourly::WindGustKmph},
    {"WindGustMiles", &Hourly::WindGustMiles}, {"windspeedKmph", &Hourly::WindspeedKmph},
    {"windspeedMiles", &Hourly::WindspeedMiles},
};
// The "astronomy" and "hourly" lists of a day are nested records and are added by the slot.
const Named<WWO::Weather> kWeather[] = {
    {"date", &WWO::Weather::Date},         {"maxtempC", &WWO::Weather::MaxtempC}, {"maxtempF", &WWO::Weather::MaxtempF},
    {"mintempC", &WWO::Weather::MintempC}, {"mintempF", &WWO::Weather::MintempF}, {"uvIndex", &WWO::Weather::UvIndex},
};
const Named<WWO::Astronomy> kAstronomy[] = {
    {"moonrise", &WWO::Astronomy::Moonrise}, {"moonset", &WWO::Astronomy::Moonset},
    {"sunrise", &WWO::Astronomy::Sunrise},   {"sunset", &WWO::Astronomy::Sunset},
};
// Type and Id are strings in this record, unlike the Id of a weather entry, which is an optional
// integer.
const Named<OWM::Sys> kSys[] = {
    {"type", &OWM::Sys::Type}, {"id", &OWM::Sys::Id}, {"message", &OWM::Sys::Message},
    {"country", &OWM::Sys::Country}, {"sunrise", &OWM::Sys::Sunrise}, {"sunset", &OWM::Sys::Sunset},
};
const Named<OWM::Main> kMain[] = {
    {"temp", &OWM::Main::Temp}, {"pressure", &OWM::Main::Pressure}, {"humidity", &OWM::Main::Humidity},
    {"temp_min", &OWM::Main::TempMin}, {"temp_max", &OWM::Main::TempMax},
};
const Named<OWM::OWMWeatherData> kOwm[] = {
    {"base", &OWM::OWMWeatherData::Base}, {"visibility", &OWM::OWMWeatherData::Visibility},
    {"dt", &OWM::OWMWeatherData::Dt}, {"id", &OWM::OWMWeatherData::Id},
    {"name", &OWM::OWMWeatherData::Name}, {"cod", &OWM::OWMWeatherData::Cod},
};

// Descriptions and icon addresses come as a list of objects with one member: values("Sunny") gives
// [{"value":"Sunny"}].
QJsonArray values(const char* v) { return QJsonArray{QJsonObject{{"value", QLatin1String(v)}}}; }

} // namespace

// Each slot builds its own input and keeps nothing afterwards, so the slots can run alone or in
// any order.
class tst_WeatherModels : public QObject {
    Q_OBJECT
private slots:
    void firstProviderReadsEveryMember()
    {
        // The reply is built from the inside out: leaves first, then the lists that hold them,
        // then the "data" object around everything.
        QJsonObject current = selfNamed(kCurrent);
        current.insert("weatherDesc", values("Sunny"));
        current.insert("weatherIconUrl", values("https://icons.example.test/day.png"));
        QJsonObject hour = selfNamed(kHourly);
        hour.insert("weatherDesc", values("Clear"));
        hour.insert("weatherIconUrl", values("https://icons.example.test/night.png"));
        QJsonObject day = selfNamed(kWeather);
        day.insert("astronomy", QJsonArray{selfNamed(kAstronomy)});
        // The hour is listed twice so that checking the element at index 1 proves the list is read
        // beyond its first entry.
        day.insert("hourly", QJsonArray{hour, hour});
        const QJsonObject data{{"current_condition", QJsonArray{current}},
                               {"request", QJsonArray{QJsonObject{{"query", "Paris, France"}, {"type", "City"}}}},
                               {"weather", QJsonArray{day}}};
        // The object is turned into text and parsed again, so FromJson works on bytes, as it would
        // with a reply from the service.
        const auto reply = WWO::WWOWeatherData::FromJson(QJsonDocument(QJsonObject{{"data", data}}).toJson());
        // These parts are nullable. QVERIFY leaves the slot when one is unset, before the lines
        // below dereference it.
        QVERIFY(reply.Data && reply.Data->CurrentCondition && reply.Data->Weather && reply.Data->Request);
        const CurrentCondition& c = reply.Data->CurrentCondition->first();
        checkSelfNamed(c, kCurrent);
        QCOMPARE(c.WeatherDesc->first().Value, QStringLiteral("Sunny"));
        QCOMPARE(c.WeatherIconUrl->first().Value, QStringLiteral("https://icons.example.test/day.png"));
        QCOMPARE(reply.Data->Request->first().Query, QStringLiteral("Paris, France"));
        QCOMPARE(reply.Data->Request->first().Type, QStringLiteral("City"));
        const WWO::Weather& w = reply.Data->Weather->first();
        checkSelfNamed(w, kWeather);
        checkSelfNamed(w.Astronomy->first(), kAstronomy);
        QCOMPARE(w.Hourly->size(), 2);
        checkSelfNamed(w.Hourly->at(1), kHourly);
        QCOMPARE(w.Hourly->at(1).WeatherDesc->first().Value, QStringLiteral("Clear"));
        QCOMPARE(w.Hourly->at(1).WeatherIconUrl->first().Value, QStringLiteral("https://icons.example.test/night.png"));
    }

    // Missing members stay null; undeclared ones are ignored; numbers are read as their text.
    void firstProviderMissingAndNumericMembers()
    {
        const auto reply = WWO::WWOWeatherData::FromJson(
            R"({"data":{"current_condition":[{"temp_F":75,"humidity":"40","extra":{"a":1}}],"weather":[{"hourly":[{}]}]}})");
        const CurrentCondition& c = reply.Data->CurrentCondition->first();
        // The number 75 and the string "40" both end up as text, so a reader of these members
        // needn't know which form the service sent. The "extra" object beside them has no member
        // to go to and must not cause an error.
        QCOMPARE(c.TempF, QStringLiteral("75"));
        QCOMPARE(c.Humidity, QStringLiteral("40"));
        // isNull tells an absent member from one sent as an empty string, which would be empty but
        // not null.
        QVERIFY(c.Pressure.isNull());
        QVERIFY(!c.WeatherDesc);
        QVERIFY(!reply.Data->Request);
        QVERIFY(!reply.Data->Weather->first().Astronomy);
        // An empty object in "hourly" still makes an hour record, with its members left null; it
        // isn't dropped from the list.
        QVERIFY(reply.Data->Weather->first().Hourly->first().WindGustKmph.isNull());
        // An object where a list belongs is a format error. It must not pass as an empty list or
        // as a list of one.
        QVERIFY_THROWS_EXCEPTION(Platform::FormatError, WWO::WWOWeatherData::FromJson(R"({"data":{"weather":[{"hourly":{}}]}})"));
    }

    void secondProviderReadsEveryMember()
    {
        QJsonObject r = selfNamed(kOwm);
        // Coordinates stay numbers, and so does the id of a weather entry. Wind and cloud figures
        // are also sent as numbers but are kept as text: 4.1 becomes "4.1" and 0 becomes "0", not
        // an empty string.
        r.insert("coord", QJsonObject{{"lon", 2.35}, {"lat", 48.85}});
        r.insert("sys", selfNamed(kSys));
        r.insert("weather", QJsonArray{QJsonObject{{"id", 800}, {"main", "Clear"}, {"description", "clear sky"}, {"icon", "01n"}}});
        r.insert("main", selfNamed(kMain));
        r.insert("wind", QJsonObject{{"speed", 4.1}, {"deg", 250}});
        r.insert("clouds", QJsonObject{{"all", 0}});
        const auto reply = OWM::OWMWeatherData::FromJson(QJsonDocument(r).toJson());
        checkSelfNamed(reply, kOwm);
        checkSelfNamed(*reply.Sys, kSys);
        checkSelfNamed(*reply.Main, kMain);
        // The whole optional is compared, so a missing member fails the check instead of being
        // dereferenced. Equality of optionals is exact, without the tolerance QCOMPARE has for
        // plain doubles.
        QCOMPARE(reply.Coord->Lon, std::optional<double>(2.35));
        QCOMPARE(reply.Coord->Lat, std::optional<double>(48.85));
        QCOMPARE(reply.Weather->first().Id, std::optional<qint32>(800));
        QCOMPARE(reply.Weather->first().Description, QStringLiteral("clear sky"));
        QCOMPARE(reply.Wind->Speed, QStringLiteral("4.1"));
        QCOMPARE(reply.Wind->Deg, QStringLiteral("250"));
        QCOMPARE(reply.Clouds->All, QStringLiteral("0"));
    }

    // Its JSON form: the fifteen short names in order, null for a null member, no date.
    void detailedDataJson()
    {
        WeatherDetailedData d;
        // The date is set on purpose: only then does its absence from the JSON below prove that it
        // is left out.
        d.ObservationDateTime = QDateTime(QDate(2026, 3, 6), QTime(10, 0), Qt::UTC);
        // The order of these pointers is the order of the names in the JSON. Altitude isn't among
        // them, so it stays null and must be written as "al":null.
        QString* const fields[] = {&d.WeatherCode, &d.WeatherIcon, &d.WeatherDesc, &d.CurrentTemperature,
                                   &d.MinTemperature, &d.MaxTemperature, &d.WindSpeed, &d.WindDirection,
                                   &d.WindDirectionIcon, &d.Visibility, &d.Humidity, &d.Precipitation,
                                   &d.Pressure, &d.CloudCover};
        int i = 0;
        // Numbers start at 1 because i is raised before use: WeatherCode gets "1" and CloudCover
        // "14". Two swapped members would therefore change the text.
        for (QString* f : fields) *f = QString::number(++i);
        const QString json = d.ToJson();
        // Comparing the whole string fixes the order too. QJsonObject keeps its keys sorted and
        // would put "al" first, so this order can't come from simply serialising one.
        QCOMPARE(json, QStringLiteral(R"({"wc":"1","wi":"2","wd":"3","ct":"4","mt":"5","mxt":"6","ws":"7","wdir":"8",)"
                                      R"("wico":"9","vi":"10","hu":"11","pr":"12","pre":"13","cc":"14","al":null})"));
        WeatherDetailedData back = WeatherDetailedData::FromJson(json);
        QVERIFY(!back.ObservationDateTime.isValid());
        QVERIFY(back.Altitude.isNull());
        // The date isn't in the JSON, so it is copied over before the records are compared; all
        // other members must have survived the round trip.
        back.ObservationDateTime = d.ObservationDateTime;
        QCOMPARE(back, d);
        // A list where text belongs is refused, and so is a document whose root isn't an object.
        QVERIFY_THROWS_EXCEPTION(Platform::FormatError, WeatherDetailedData::FromJson(R"({"wc":[1]})"));
        QVERIFY_THROWS_EXCEPTION(Platform::FormatError, WeatherDetailedData::FromJson(QStringLiteral("[]")));
    }

    // The factors as given (0.0394 and 0.62, not the exact ones), rounded to two decimals.
    void unitConversions_data()
    {
        QTest::addColumn<int>("kind");   // 0 metres to feet, 1 mm to inches, 2 km to miles
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        QTest::newRow("1 m") << 0 << 1.0 << 3.28;
        // 328.08 needs a factor with more than two decimals; 3.28 would give 328.
        QTest::newRow("100 m") << 0 << 100.0 << 328.08;
        QTest::newRow("-2.5 m") << 0 << -2.5 << -8.2;
        // QCOMPARE's tolerance for doubles is relative and shrinks to nothing at zero, so this row
        // needs an exact 0.
        QTest::newRow("0 m") << 0 << 0.0 << 0.0;
        // 25.4 × 0.0394 = 1.00076, which rounds to 1.
        QTest::newRow("25.4 mm") << 1 << 25.4 << 1.0;
        // The exact factor would give 39.37 here, so this row tells the two factors apart, as "100
        // km" does with 62 against 62.14.
        QTest::newRow("1000 mm") << 1 << 1000.0 << 39.4;
        QTest::newRow("3 mm") << 1 << 3.0 << 0.12;
        QTest::newRow("100 km") << 2 << 100.0 << 62.0;
        // 42.195 × 0.62 = 26.1609, rounded to 26.16.
        QTest::newRow("42.195 km") << 2 << 42.195 << 26.16;
        QTest::newRow("1 km") << 2 << 1.0 << 0.62;
    }
    void unitConversions()
    {
        QFETCH(int, kind);
        QFETCH(double, value);
        QFETCH(double, expected);
        using AlarmOps::Ops::UnitConverter;
        // Any kind other than 0 or 1 is taken as kilometres, so a further kind needs its own
        // branch here.
        const double got = kind == 0 ? UnitConverter::ConvertMetersToFeet(value)
                         : kind == 1 ? UnitConverter::ConvertMMToInches(value)
                                     : UnitConverter::ConvertKmToMiles(value);
        QCOMPARE(got, expected);
    }
};

QTEST_GUILESS_MAIN(tst_WeatherModels)
#include "tst_WeatherModels.moc"
