#pragma once
// The standard numeric text forms every screen uses, in one fixed culture: comma groups and a
// decimal point. Rounding works on the exact decimal value of the binary number and sends
// halves away from zero, so 0.125 with two decimals gives "0.13" while 2.675 (really
// 2.67499999...) gives "2.67".

#include <string>

namespace hr {

enum class NumberForm {
    Whole,  // "0": rounded to a whole number, no separators ("1234567")
    N0,     // "n0": whole number with comma groups ("1,234,567")
    N2,     // "n2": comma groups and two decimals ("1,234,567.00")
    F0,     // "f0": whole number, no groups ("1234567")
    F2,     // "f2": two decimals, no groups ("1234567.00")
};

// A leading "-" for negative values, none for a value that rounds to zero. Not-a-number and the
// infinities, which no game value should ever be, come out as "NaN", "Infinity" and "-Infinity".
std::string formatNumber(double value, NumberForm form);
// Widened exactly to double first: a float prints the decimal value it really holds.
std::string formatNumber(float value, NumberForm form);
std::string formatNumber(int value, NumberForm form);

}  // namespace hr
