#pragma once
#include <QByteArray>
#include <QString>

namespace TimeZone::Models {

// The address part of a reverse-geocoding reply.
struct CivicAddress {
    QString HouseNumber;
    QString Road;
    QString Suburb;
    QString Village;
    QString County;
    QString StateDistrict;
    QString State;
    QString Postcode;
    QString Country;
    QString CountryCode;
};

// A reverse-geocoding reply.
struct OSM {
    QString PlaceId;
    QString Licence;
    QString OsmType;
    QString OsmId;
    QString Lat;
    QString Lon;
    QString DisplayName;
    CivicAddress Address;

    // Throws std::runtime_error on a reply that is not a JSON object.
    static OSM FromJson(const QByteArray& json);
};

} // namespace TimeZone::Models
