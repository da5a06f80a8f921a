/*
 * Tries the registered entries on an object's components and gathers the records they return, and
 * supplies the number, list and vector formatting that the fields' text callbacks call when read.
 */
#include "engine/draw/DesignInspector.h"

#include <charconv>

#include "engine/core/GameObject.h"

namespace fl {

// A component that fits several entries gives one record for each, in registration order.
std::vector<InspectedRecord> DesignInspector::RecordsOf(GameObject& object) {
    std::vector<InspectedRecord> out;
    for (auto& c : object.components())
        for (const Entry& e : entries_)
            if (auto record = e.inspect(*c, e.name)) out.push_back(std::move(*record));
    return out;
}

namespace detail {

std::string NumberText(double v) {
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, v);
    return ec == std::errc() ? std::string(text, end) : std::string("?");
}

// Widening 0.1f to double first would print 0.10000000149011612.
std::string NumberText(float v) {
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, v);
    return ec == std::errc() ? std::string(text, end) : std::string("?");
}

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) {
        if (!out.empty()) out += ", ";
        // An empty name keeps its place: "a" and "" read as "a, (none)".
        out += n.empty() ? "(none)" : n;
    }
    return out.empty() ? "(none)" : out;
}

std::string VectorText(Vector3 v) {
    return "(" + NumberText(v.x) + ", " + NumberText(v.y) + ", " + NumberText(v.z) + ")";
}

}  // namespace detail

}  // namespace fl
