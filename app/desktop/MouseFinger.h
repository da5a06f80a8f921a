#pragma once
// The left mouse button as one finger on the phone's screen. The device's screen is shown
// letterboxed in the window at one uniform scale; a press inside it is a touch at the device's
// resolution (pixels, origin bottom-left, y up), a drag moves that finger, a release lifts it.
// Only touches are made: the input system derives the mouse and the pointer axes from the
// first touch as a phone does, so nothing is counted twice.
#include <optional>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace fl::app {

// Where the device's screen sits in the window.
struct DeviceViewport {
    Vector2 device;  // the device's resolution
    Vector2 window;  // the window's size in pixels
    float scale() const;
    Rect area() const;  // in window pixels, origin top-left, y down
    // A window pixel (origin top-left, y down) on the device; empty outside the device's screen.
    std::optional<Vector2> ToDevice(Vector2 windowPoint) const;
    // A device point in window pixels (origin top-left, y down).
    Vector2 ToWindow(Vector2 devicePoint) const;
};

class MouseFinger {
public:
    static constexpr int kFinger = 0;

    // Each appends the touch events it makes, stamped for `frame`.
    void Press(const DeviceViewport& viewport, Vector2 windowPoint, int64_t frame, std::vector<InputEvent>& out);
    void Move(const DeviceViewport& viewport, Vector2 windowPoint, int64_t frame, std::vector<InputEvent>& out);
    void Release(const DeviceViewport& viewport, Vector2 windowPoint, int64_t frame, std::vector<InputEvent>& out);
    bool down() const { return down_; }

private:
    bool down_ = false;
    Vector2 last_;
};

}  // namespace fl::app
