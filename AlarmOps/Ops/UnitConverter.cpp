/*
 * Multiplies by a fixed factor and rounds the product, not the input: 10 mm gives 0.394, which is
 * returned as 0.39.
 */
#include "AlarmOps/Ops/UnitConverter.h"

#include "Helpers/Utilities/MathUtil.h"

namespace AlarmOps::Ops {

using Helpers::Utilities::MathUtil::RoundHalfEven;

double UnitConverter::ConvertMetersToFeet(double meters) { return RoundHalfEven(meters * 3.28084, 2); }
double UnitConverter::ConvertMMToInches(double mm) { return RoundHalfEven(mm * 0.0394, 2); }
double UnitConverter::ConvertKmToMiles(double km) { return RoundHalfEven(km * 0.62, 2); }

} // namespace AlarmOps::Ops
