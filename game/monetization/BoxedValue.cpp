/*
 * Keeps analytics parameters in a list with unique keys and turns boxed values into text. Add and
 * Find scan the list from the front, which suits small maps.
 */
#include "game/monetization/BoxedValue.h"

#include "engine/math/Format.h"

namespace fl {

void BoxedMap::Add(std::string_view key, BoxedValue value) {
    for (auto& e : entries_) {
        if (e.first == key) {
            e.second = std::move(value);
            return;
        }
    }
    entries_.emplace_back(std::string(key), std::move(value));
}

// The pointer aims into the vector: adding a new key may move the entries and leave it dangling.
const BoxedValue* BoxedMap::Find(std::string_view key) const {
    for (const auto& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

std::string ToText(const BoxedValue& value) {
    // One exact overload per alternative keeps a bool from being written as a number.
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(bool b) const { return FormatBool(b); }
        std::string operator()(int32_t i) const { return std::to_string(i); }
        std::string operator()(int64_t i) const { return std::to_string(i); }
        std::string operator()(float f) const { return FormatNumber(f); }
        std::string operator()(double d) const { return FormatNumber(d); }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace fl
