#pragma once
// The first 15 significant decimal digits of a positive finite extended-precision number,
// correctly rounded (as printf's "%.14Le" gives them), and its decimal exponent: 1234.5 is
// {"123450000000000", 3}.

#include <string>

namespace quarvel::analysis {

struct TDecimalDigits {
  std::string Digits;
  int Exponent = 0;
};

// Worked out in extended precision, where the result is certain, and by printf where the
// rounding of the last digit is too close to call (about one number in a hundred).
TDecimalDigits DecimalDigitsOf(long double value);
// printf's digits alone: what DecimalDigitsOf must always agree with.
TDecimalDigits PrintedDecimalDigitsOf(long double value);

}  // namespace quarvel::analysis
