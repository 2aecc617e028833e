/*
 * Converts world clocks to a JSON array and back, one flat object per clock with text members
 * only. The writer and the reader each spell out the same eleven member names, so a rename or a
 * new member has to be made in both or its value is lost on the way back.
 */
#include "AlarmOps/Models/WorldClock.h"

#include "Helpers/JsonText.h"
#include "Platform/Errors.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace AlarmOps::Models {

// Only borrows the clocks and keeps their order. Each pointer is dereferenced without a check, so
// none may be null.
QString WorldClock::ToJson(const std::vector<const WorldClock*>& clocks)
{
    using Helpers::JsonText;
    QStringList items;
    for (const WorldClock* c : clocks) {
        items.append(JsonText::Object({
            {QStringLiteral("ClockId"), JsonText::Text(c->ClockId)},
            {QStringLiteral("CityName"), JsonText::Text(c->CityName)},
            {QStringLiteral("TimeZoneId"), JsonText::Text(c->TimeZoneId)},
            {QStringLiteral("CountryCode"), JsonText::Text(c->CountryCode)},
            {QStringLiteral("CurrencyCode"), JsonText::Text(c->CurrencyCode)},
            {QStringLiteral("Temperature"), JsonText::Text(c->Temperature)},
            {QStringLiteral("CurrentTime"), JsonText::Text(c->_currentTime)},
            {QStringLiteral("CurrentDate"), JsonText::Text(c->_currentDate)},
            {QStringLiteral("WeatherIconCode"), JsonText::Text(c->_weatherIconCode)},
            {QStringLiteral("DisplayTemperature"), JsonText::Text(c->_displayTemperature)},
            {QStringLiteral("CurrencyExchange"), JsonText::Text(c->_currencyExchange)},
        }));
    }
    return JsonText::Array(items);
}

std::vector<std::unique_ptr<WorldClock>> WorldClock::FromJson(const QString& json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
    // Valid JSON that is not an array, such as a single object, is refused as well.
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        throw Platform::FormatError(QStringLiteral("the world clocks are not a JSON array: ") + error.errorString());
    std::vector<std::unique_ptr<WorldClock>> clocks;
    for (const QJsonValue& item : doc.array()) {
        // One bad item fails the whole call; the clocks already read are freed as the exception
        // leaves, so the caller never gets a partial list.
        if (!item.isObject()) throw Platform::FormatError(QStringLiteral("a world clock is not a JSON object"));
        const QJsonObject o = item.toObject();
        // A missing member and a JSON null both become a null string, so text that lacks a member
        // still loads. Any other type throws: a Temperature of "21" is accepted, the number 21 is
        // not.
        auto text = [&o](const char* name) {
            const QJsonValue v = o.value(QLatin1String(name));
            if (v.isNull() || v.isUndefined()) return QString();
            if (!v.isString())
                throw Platform::FormatError(QStringLiteral("the world clock member %1 is not a string").arg(QLatin1String(name)));
            return v.toString();
        };
        auto clock = std::make_unique<WorldClock>();
        clock->ClockId = text("ClockId");
        clock->CityName = text("CityName");
        clock->TimeZoneId = text("TimeZoneId");
        clock->CountryCode = text("CountryCode");
        clock->CurrencyCode = text("CurrencyCode");
        clock->Temperature = text("Temperature");
        // The underscore members are filled directly with the stored texts, just as ToJson reads
        // them directly, so nothing is recalculated on loading.
        clock->_currentTime = text("CurrentTime");
        clock->_currentDate = text("CurrentDate");
        clock->_weatherIconCode = text("WeatherIconCode");
        clock->_displayTemperature = text("DisplayTemperature");
        clock->_currencyExchange = text("CurrencyExchange");
        clocks.push_back(std::move(clock));
    }
    // The caller owns the clocks, in the order of the array; an empty array gives an empty vector,
    // not an error.
    return clocks;
}

} // namespace AlarmOps::Models
