/*
 * Turns numbers and bools into text. Both number overloads share one template, so the digits are
 * the shortest for the type passed in. to_chars, which ignores the locale, supplies digits and a
 * decimal exponent, and the rest only places zeros, the point or the E.
 */
#include "engine/math/Format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace fl {
namespace {

// to_chars picks whichever of fixed or scientific is shorter, which turns 0.0001 into
// "1e-04". Take its shortest digits in scientific form and lay them out ourselves.
template <typename T>
std::string Format(T value) {
    // These must leave first: their to_chars text has no exponent for the parsing below to find.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";

    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::scientific);
    if (result.ec != std::errc()) return "NaN";  // cannot happen with 64 bytes
    const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));

    // text is "[-]d[.ddd]e(+|-)xx"
    const size_t e = text.find('e');
    // The sign comes from the text because -0 < 0 is false, and negative zero must keep its minus.
    const bool negative = text.front() == '-';
    std::string digits;
    // 37.9 arrives as "3.79e+01" and leaves the digits "379" with exponent 1.
    for (char c : text.substr(negative ? 1 : 0, e - (negative ? 1 : 0))) {
        if (c != '.') digits.push_back(c);
    }
    const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());

    std::string out = negative ? "-" : "";
    if (exponent >= -4 && exponent < 15) {
        const int digitCount = static_cast<int>(digits.size());
        if (exponent < 0) {
            out += "0.";
            // 0.0012 has digits "12" and exponent -3, so two zeros follow the point.
            out.append(static_cast<size_t>(-exponent - 1), '0');
            out += digits;
        } else if (exponent + 1 >= digitCount) {
            out += digits;
            // 1500 has digits "15" and exponent 3, so two zeros are appended.
            out.append(static_cast<size_t>(exponent + 1 - digitCount), '0');
        } else {
            out += digits.substr(0, static_cast<size_t>(exponent + 1));
            out += '.';
            out += digits.substr(static_cast<size_t>(exponent + 1));
        }
        return out;
    }
    out += digits.substr(0, 1);
    if (digits.size() > 1) {
        out += '.';
        out += digits.substr(1);
    }
    const int magnitude = std::abs(exponent);
    out += exponent < 0 ? "E-" : "E+";
    // Pads to at least two digits; a longer exponent stays whole, as in "1E+100".
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
    return out;
}

}  // namespace

std::string FormatNumber(double value) { return Format(value); }
std::string FormatNumber(float value) { return Format(value); }
std::string FormatBool(bool value) { return value ? "True" : "False"; }

}  // namespace fl
