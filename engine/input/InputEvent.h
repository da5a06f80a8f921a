#pragma once
// Input as frame-stamped events: what a source delivers, what a recording holds.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"

namespace fl {

enum class KeyCode : int {
    None = 0,
    Escape = 27,  // also the Android back button
    Space = 32,
    Return = 13,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    LeftShift = 304,
    Mouse0 = 323,
};

enum class InputEventKind : uint8_t { TouchDown, TouchMove, TouchUp, TouchCancel, MouseDown, MouseUp, MouseMove, KeyDown, KeyUp };

struct InputEvent {
    int64_t frame = 0;  // the frame whose input step delivers it
    InputEventKind kind = InputEventKind::TouchDown;
    int id = 0;         // finger id, mouse button or key code
    Vector2 position;   // pixels, origin bottom-left, y up
    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

const char* ToString(InputEventKind kind);
std::optional<InputEventKind> InputEventKindFromString(std::string_view text);

// One line of text per event ("frame kind id x y"): the recording format.
std::string ToLine(const InputEvent& e);
// Empty on a malformed line; `error` says what was wrong.
std::optional<InputEvent> FromLine(std::string_view line, std::string* error = nullptr);

}  // namespace fl
