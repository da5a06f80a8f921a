/*
 * Turns a boxed value into text through a visitor with one overload per member type of the
 * variant.
 */
#include "services/ServiceValue.h"

#include <charconv>
#include <cmath>

namespace fl {

std::string ServiceValueText(const ServiceValue& value) {
    struct Visitor {
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const {
            if (std::isnan(d)) return "NaN";
            if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
            // to_chars writes no terminator, so the string is built from the range up to end: 0.1
            // gives "0.1".
            char buffer[64];
            auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d);
            return ec == std::errc() ? std::string(buffer, end) : std::string("0");
        }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace fl
