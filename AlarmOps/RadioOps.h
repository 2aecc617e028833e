#pragma once
#include "NetRadio/RadioStation.h"

#include <QList>
#include <QString>
#include <optional>

namespace Platform { class CompositeValue; }

namespace AlarmOps {

// Custom radio stations ("RDSTSK" + id in the settings container) and look-ups over the
// built-in and custom stations. Identifiers below 5000 are built-in, 5000 and up custom.
class RadioOps {
public:
    static constexpr qint32 FirstCustomStationId = 5000;
    static constexpr qint32 LastCustomStationId = 24999;

    // Custom stations first, then built-in ones, each by name (current culture's order).
    static QList<NetRadio::RadioStation> GetAllBuiltInAndCustomRadioStations(bool appendStationType);
    // True for any identifier below 5000; otherwise whether "RDSTSK" + stationId is stored.
    static bool StationExists(const QString& stationId);
    static std::optional<NetRadio::RadioStation> GetCustomStation(qint32 stationId);
    static std::optional<NetRadio::RadioStation> GetRadioStationForAlarm(qint32 stationId);
    // Fills in a new identifier when StationId is 0.
    static NetRadio::RadioStation SaveCustomStationComposite(NetRadio::RadioStation station);
    static qint32 GetNewStationId();
    static std::optional<NetRadio::RadioStation> MapCompositeToRadioStation(const Platform::CompositeValue& composite);
    static bool DeleteCustomStation(const NetRadio::RadioStation& station);
    static QString GetStationStorageKey(const QString& stationId);
    static NetRadio::StationType GetStationType(qint32 stationId);
};

} // namespace AlarmOps
