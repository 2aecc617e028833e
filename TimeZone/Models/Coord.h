#pragma once

namespace TimeZone::Models {

// A position in degrees.
struct Coord {
    double Latitude = 0;
    double Longitude = 0;
};

} // namespace TimeZone::Models
