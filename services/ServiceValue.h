#pragma once
// A boxed value, as the SDKs' C# APIs take `object` (remote-config defaults, GameAnalytics
// custom fields): a bool, a whole number, a real number or text.
//
// Construction picks the natural member: an int becomes int64_t, a float or double becomes
// double, a string literal becomes std::string (never bool).
#include <cstdint>
#include <string>
#include <variant>

namespace fl {

using ServiceValue = std::variant<bool, int64_t, double, std::string>;

// The text an SDK makes of the value: "true"/"false", decimal digits, the shortest text that
// reads back as the same double, or the text itself.
std::string ServiceValueText(const ServiceValue& value);

}  // namespace fl
