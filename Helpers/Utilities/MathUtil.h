#pragma once

namespace Helpers::Utilities::MathUtil {
double ConvertCelciusToFahrenheit(double celcius);
double ConvertFahrenheitToCelcius(double fahrenheit);
// Kilograms and pounds, rounded to two decimals (half to even).
double ConvertPoundsToKgs(double pounds);
double ConvertKgsToPounds(double kgs);
// Whole feet and the remaining inches, rounded (half to even); 12 inches carry into a foot.
void ConvertCmsToFeetInches(double cms, int& feet, int& inches);
// Centimetres, rounded to two decimals (half to even).
double ConvertFeetInchesToCms(unsigned feet, unsigned inches);
// x rounded to the given number of decimals, half to even.
double RoundHalfEven(double x, int decimals);
} // namespace Helpers::Utilities::MathUtil
