#pragma once
// One stored preference (an int, a float or a string: the alternative is the value's type)
// and the rule for keys, shared by the store and its database file.
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace fl {

using PrefValue = std::variant<int, float, std::string>;

// Keys are short names written by code or by designer data; anything longer is a bug.
inline constexpr std::size_t kMaxPrefKeyLength = 256;

// Why `key` cannot be a key, or nullptr when it can.
inline const char* PrefKeyProblem(std::string_view key) {
    if (key.empty()) return "the key is empty";
    if (key.size() > kMaxPrefKeyLength) return "the key is longer than 256 bytes";
    if (key.find('\0') != std::string_view::npos) return "the key contains a NUL character";
    return nullptr;
}

}  // namespace fl
