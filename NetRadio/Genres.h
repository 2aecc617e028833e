/*
 * Gives the fixed genre texts that stations carry, and a record that pairs one such text with its
 * stations. Each function builds its text from a literal, so there is no state and no order of
 * calls. Grouping compares these texts exactly, and the built-in station table repeats them as
 * plain literals, so a spelling changed here must be changed there too.
 */
#pragma once
#include "NetRadio/RadioStation.h"

#include <QList>
#include <QString>

namespace NetRadio {

// The genre names stations are filed under.
class Genres {
public:
    static QString Alternative() { return QStringLiteral("Alternative"); }
    static QString Blues() { return QStringLiteral("Blues"); }
    static QString Classical() { return QStringLiteral("Classical"); }
    static QString Country() { return QStringLiteral("Country"); }
    static QString Decades() { return QStringLiteral("Decades"); }
    // The text differs from the function's name: a station filed under "Easy" would not match it.
    static QString Easy() { return QStringLiteral("Easy Listening"); }
    static QString Electronic() { return QStringLiteral("Electronic"); }
    static QString Folk() { return QStringLiteral("Folk"); }
    static QString Inspirational() { return QStringLiteral("Inspirational"); }
    static QString Jazz() { return QStringLiteral("Jazz"); }
    static QString Latin() { return QStringLiteral("Latin"); }
    static QString Metal() { return QStringLiteral("Metal"); }
    static QString Misc() { return QStringLiteral("Misc"); }
    static QString NewAge() { return QStringLiteral("New Age"); }
    static QString Pop() { return QStringLiteral("Pop"); }
    static QString PublicRadio() { return QStringLiteral("Public Radio"); }
    static QString RnBnUrban() { return QStringLiteral("R&B and Urban"); }
    static QString Rap() { return QStringLiteral("Rap"); }
    static QString Reggae() { return QStringLiteral("Reggae"); }
    static QString Rock() { return QStringLiteral("Rock"); }
    static QString SeasonalNHoliday() { return QStringLiteral("Seasonal and Holiday"); }
    static QString SoundTracks() { return QStringLiteral("Sound Tracks"); }
    static QString Talk() { return QStringLiteral("Talk"); }
    static QString KPop() { return QStringLiteral("K-Pop and J-Pop"); }
    static QString Bollywood() { return QStringLiteral("Bollywood"); }
    // Stations 102 and 103 carry this genre, so it appears as a group although GetGenresList
    // leaves it out.
    static QString Trance() { return QStringLiteral("Trance"); }
};

// The built-in stations of one genre.
struct StationsByGenre {
    QString GenreName;
    // Copies of the station records, so changing one here leaves other copies as they were.
    QList<RadioStation> Stations;
};

} // namespace NetRadio
