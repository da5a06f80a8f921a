#pragma once
// The "any object" of analytics parameters, remote defaults and debug text: null, a bool, a
// number or a string, with the text the game writes for it. Maps keep insertion order, which
// is the order events list their parameters in.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace fl {

using BoxedValue = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string>;

// Entries in the order they were added; a key may be added once (Add replaces in place).
class BoxedMap {
public:
    using Entry = std::pair<std::string, BoxedValue>;

    BoxedMap() = default;
    BoxedMap(std::initializer_list<Entry> entries) {
        for (const auto& e : entries) Add(e.first, e.second);
    }

    // Sets `key`, keeping its first position when it was there already.
    void Add(std::string_view key, BoxedValue value);
    const BoxedValue* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};

// The game's text for a value: empty for null, "True"/"False", shortest round-trip numbers
// with '.', strings as they are.
std::string ToText(const BoxedValue& value);

}  // namespace fl
