#pragma once

namespace AlarmOps::Ops {

// Metric to US units for detailed weather; each result is rounded to two decimals, half to even.
class UnitConverter {
public:
    static double ConvertMetersToFeet(double meters);   // × 3.28084
    static double ConvertMMToInches(double mm);         // × 0.0394
    static double ConvertKmToMiles(double km);          // × 0.62
};

} // namespace AlarmOps::Ops
