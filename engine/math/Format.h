#pragma once
// Number and bool text for logs, saves and UI: the shortest text that reads back to the same
// value, always with '.', whatever the process locale.
#include <string>

namespace fl {

// Plain decimals for exponents -4..14 ("0.0001", "37.9", "5"), otherwise scientific with a
// two-digit exponent ("1E-05", "1.5E+20"). NaN and infinities read "NaN", "Infinity" and
// "-Infinity"; negative zero keeps its sign ("-0") so the text round-trips exactly.
std::string FormatNumber(double value);
// Shortest for float precision: 37.9f gives "37.9", not the digits of the widened double.
std::string FormatNumber(float value);
std::string FormatBool(bool value);

}  // namespace fl
