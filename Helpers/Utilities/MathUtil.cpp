/*
 * Converts temperatures, weights and lengths with plain double arithmetic. The weight conversions
 * and both length conversions share RoundHalfEven, while temperatures are returned unrounded.
 */
#include "Helpers/Utilities/MathUtil.h"

#include <cfenv>
#include <cmath>

namespace Helpers::Utilities::MathUtil {

double RoundHalfEven(double x, int decimals)
{
    if (!std::isfinite(x)) return x;
    const double scale = std::pow(10.0, decimals);
    const int previous = std::fegetround();
    // nearbyint follows the thread's current rounding mode, so half-to-even is set for this one
    // call and the caller's mode is put back afterwards. With 0 decimals, 2.5 gives 2 and 3.5
    // gives 4.
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(x * scale) / scale;
    std::fesetround(previous);
    return r;
}

double ConvertCelciusToFahrenheit(double celcius) { return celcius * 9 / 5 + 32; }
double ConvertFahrenheitToCelcius(double fahrenheit) { return (fahrenheit - 32) * 5 / 9; }
double ConvertPoundsToKgs(double pounds) { return RoundHalfEven(pounds / 2.20462262, 2); }
double ConvertKgsToPounds(double kgs) { return RoundHalfEven(kgs * 2.20462262, 2); }

void ConvertCmsToFeetInches(double cms, int& feet, int& inches)
{
    const double x = cms / 2.54 / 12;
    double whole = 0;
    // modf gives both parts the sign of x, hence the separate -12 case below. For 182 cm, x is
    // about 5.971; the fraction makes 11.65 inches, rounds to 12 and ends as 6 feet 0.
    const double fraction = std::modf(x, &whole);
    feet = int(whole);
    inches = int(RoundHalfEven(fraction * 12, 0));
    // A fraction that rounds up to a whole foot is one more foot, not 12 inches.
    if (inches == 12) { ++feet; inches = 0; }
    else if (inches == -12) { --feet; inches = 0; }
}

double ConvertFeetInchesToCms(unsigned feet, unsigned inches)
{
    return RoundHalfEven((double(feet) * 12 + double(inches)) * 2.54, 2);
}

} // namespace Helpers::Utilities::MathUtil
