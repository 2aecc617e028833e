#pragma once
#include "NetRadio/RadioStation.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace NetRadio {

// A station shared by reference: the player marks the very record it plays, and
// RadioOps::IsLastStationInPlaylist finds a station by identity.
using RadioStationRef = std::shared_ptr<RadioStation>;

// A named group of stations. Only the identifiers are stored; RadioStations holds the resolved
// stations, ordered by genre for display. A new record has every field null.
struct RadioPlaylist {
    QString PlaylistId;
    QString PlaylistName;
    std::optional<QList<qint32>> StationIds;
    std::optional<QList<RadioStationRef>> RadioStations;
};

} // namespace NetRadio
