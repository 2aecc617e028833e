#include "AlarmOps/RadioOps.h"
#include "Platform/Log.h"
#include "AlarmOps/Models/C.h"
#include "NetRadio/RadioManager.h"
#include "Platform/Errors.h"
#include "Platform/LocalSettings.h"
#include "Platform/PropertyValue.h"

#include <QCollator>
#include <QRandomGenerator>
#include <algorithm>

namespace AlarmOps {

using Models::C;
using NetRadio::RadioStation;
using NetRadio::StationType;
using Platform::CompositeValue;
using Platform::LocalSettings;
using Platform::PropertyValue;

namespace {
LocalSettings& settings() { return LocalSettings::Current(); }
} // namespace

QString RadioOps::GetStationStorageKey(const QString& stationId) { return QString(C::RadioStationStorageKeyPrefix) + stationId; }

StationType RadioOps::GetStationType(qint32 stationId)
{
    return stationId > FirstCustomStationId - 1 ? StationType::Custom : StationType::BuiltIn;
}

bool RadioOps::StationExists(const QString& stationId)
{
    bool ok = false;
    const qint64 id = stationId.toLongLong(&ok);
    if (!ok) return false;   // not decimal text: names no station
    if (id < FirstCustomStationId) return true;
    return settings().HasKey(GetStationStorageKey(stationId));
}

std::optional<RadioStation> RadioOps::MapCompositeToRadioStation(const CompositeValue& c)
{
    try {
        RadioStation s;
        s.StationId = c.At(QString(C::RadioStationIdKey)).GetInt32();
        s.StationName = c.At(QString(C::RadioStationNameKey)).ToString();
        const auto format = NetRadio::ParseStationPlaylistFormat(c.At(QString(C::RadioStationPlaylistFormatKey)).ToString());
        const auto type = NetRadio::ParseStationType(c.At(QString(C::RadioStationTypeKey)).ToString());
        if (!format || !type) return std::nullopt;
        s.PlaylistFormat = *format;
        s.StationType = *type;
        s.StationUrl = c.At(QString(C::RadioStationUrlKey)).ToString();
        const auto genre = c.Lookup(QString(C::RadioStationGenreKey));
        s.Genre = genre ? genre->ToString() : QString(C::DefaultGenre);
        return s;
    } catch (const Platform::PlatformError& e) {
        qCWarning(Platform::Log::Store(), "A radio station record cannot be read: %s", e.what());
        return std::nullopt;
    }
}

std::optional<RadioStation> RadioOps::GetCustomStation(qint32 stationId)
{
    const QString id = QString::number(stationId);
    if (!StationExists(id)) return std::nullopt;
    const auto v = settings().Lookup(GetStationStorageKey(id));
    if (!v || v->GetType() != PropertyValue::Type::Composite) return std::nullopt;
    return MapCompositeToRadioStation(v->GetComposite());
}

std::optional<RadioStation> RadioOps::GetRadioStationForAlarm(qint32 stationId)
{
    if (stationId < FirstCustomStationId) return NetRadio::RadioManager::GetBuiltInRadioStation(stationId);
    return GetCustomStation(stationId);
}

qint32 RadioOps::GetNewStationId()
{
    for (;;) {
        const qint32 id = QRandomGenerator::global()->bounded(FirstCustomStationId, LastCustomStationId + 1);
        if (!StationExists(QString::number(id))) return id;
    }
}

RadioStation RadioOps::SaveCustomStationComposite(RadioStation station)
{
    CompositeValue c;
    if (station.StationId == 0) {
        station.StationId = GetNewStationId();
    } else if (const auto v = settings().Lookup(GetStationStorageKey(QString::number(station.StationId)));
               v && v->GetType() == PropertyValue::Type::Composite) {
        c = v->GetComposite();
    }
    c.Insert(QString(C::RadioStationIdKey), PropertyValue::FromInt32(station.StationId));
    c.Insert(QString(C::RadioStationNameKey), PropertyValue::FromString(station.StationName));
    c.Insert(QString(C::RadioStationPlaylistFormatKey), PropertyValue::FromString(NetRadio::ToString(station.PlaylistFormat)));
    c.Insert(QString(C::RadioStationTypeKey), PropertyValue::FromString(NetRadio::ToString(station.StationType)));
    c.Insert(QString(C::RadioStationUrlKey), PropertyValue::FromString(station.StationUrl));
    c.Insert(QString(C::RadioStationGenreKey), PropertyValue::FromString(station.Genre));
    settings().Insert(GetStationStorageKey(QString::number(station.StationId)), PropertyValue::FromComposite(c));
    return station;
}

bool RadioOps::DeleteCustomStation(const RadioStation& station)
{
    const QString id = QString::number(station.StationId);
    if (!StationExists(id)) return false;
    return settings().Remove(GetStationStorageKey(id));
}

QList<RadioStation> RadioOps::GetAllBuiltInAndCustomRadioStations(bool appendStationType)
{
    QList<RadioStation> list = NetRadio::RadioManager::GetAllBuiltInRadioStations();
    const QString prefix(C::RadioStationStorageKeyPrefix);
    for (const QString& key : settings().Keys()) {
        if (!key.contains(prefix)) continue;
        const auto v = settings().Lookup(key);
        if (!v || v->GetType() != PropertyValue::Type::Composite) continue;
        if (auto s = MapCompositeToRadioStation(v->GetComposite())) list.append(*s);
    }
    if (appendStationType) {
        for (RadioStation& s : list)
            s.StationName += s.StationType == StationType::BuiltIn ? QStringLiteral(" (built-in)") : QStringLiteral(" (custom)");
    }
    QCollator collator;
    std::stable_sort(list.begin(), list.end(), [&collator](const RadioStation& a, const RadioStation& b) {
        if (a.StationType != b.StationType) return int(a.StationType) > int(b.StationType);
        return collator.compare(a.StationName, b.StationName) < 0;
    });
    return list;
}

} // namespace AlarmOps
