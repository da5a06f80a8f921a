/*
 * Turns input events into one-line text records and back. A record has five fields separated by
 * whitespace; the kind travels as a name from a shared table, so writer and reader use the same
 * spelling. Parsing stops at the first bad field and returns no event, with the reason in the
 * caller's string if one was given.
 */
#include "engine/input/InputEvent.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <sstream>

#include "engine/math/Format.h"

namespace fl {

namespace {
// Indexed by the enum's value, so the order must match InputEventKind: "mouse_up" at index 5 is
// MouseUp. A name out of place would mislabel events in both directions.
constexpr std::array<const char*, 9> kNames = {"touch_down", "touch_move", "touch_up", "touch_cancel", "mouse_down",
                                               "mouse_up",   "mouse_move", "key_down", "key_up"};
}

const char* ToString(InputEventKind kind) { return kNames[static_cast<size_t>(kind)]; }

std::optional<InputEventKind> InputEventKindFromString(std::string_view text) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (text == kNames[i]) return static_cast<InputEventKind>(i);
    return std::nullopt;
}

std::string ToLine(const InputEvent& e) {
    return std::to_string(e.frame) + " " + ToString(e.kind) + " " + std::to_string(e.id) + " " +
           FormatNumber(e.position.x) + " " + FormatNumber(e.position.y);
}

std::optional<InputEvent> FromLine(std::string_view line, std::string* error) {
    std::istringstream in{std::string(line)};
    std::string frame, kind, id, x, y, extra;
    auto fail = [&](const std::string& why) -> std::optional<InputEvent> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!(in >> frame >> kind >> id >> x >> y)) return fail("expected 'frame kind id x y'");
    if (in >> extra) return fail("unexpected text after the event: '" + extra + "'");
    InputEvent e;
    auto parseInt = [](const std::string& s, auto& out) {
        // from_chars stops at the first character it can't use, so the end pointer is checked too:
        // "12a" parses 12 but is refused.
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && p == s.data() + s.size();
    };
    auto parseFloat = [](const std::string& s, float& out) {
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && p == s.data() + s.size();
    };
    if (!parseInt(frame, e.frame) || e.frame < 0) return fail("bad frame number '" + frame + "'");
    auto k = InputEventKindFromString(kind);
    if (!k) return fail("unknown event kind '" + kind + "'");
    e.kind = *k;
    if (!parseInt(id, e.id)) return fail("bad id '" + id + "'");
    if (!parseFloat(x, e.position.x) || !parseFloat(y, e.position.y)) return fail("bad position '" + x + " " + y + "'");
    return e;
}

}  // namespace fl
