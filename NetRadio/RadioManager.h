#pragma once
#include "NetRadio/RadioStation.h"

#include <QList>
#include <optional>

namespace NetRadio {

// The twelve stations built into the application (identifiers 101 to 112).
class RadioManager {
public:
    // New records on every call, in list order.
    static QList<RadioStation> GetAllBuiltInRadioStations();
    static std::optional<RadioStation> GetBuiltInRadioStation(qint32 stationId);
};

} // namespace NetRadio
