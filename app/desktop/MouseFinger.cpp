/*
 * Maps between window pixels and the device's screen, and turns mouse actions into touch events
 * through that mapping. A Press on the screen starts a touch; Move and Release do nothing until
 * then. The position last reported is remembered, so repeats are dropped and the lift happens
 * where the finger was.
 */
#include "app/desktop/MouseFinger.h"

#include <algorithm>

namespace fl::app {

float DeviceViewport::scale() const {
    // The smaller ratio makes the whole screen fit: 1920x1080 in a 1280x800 window gives min(0.67,
    // 0.74) = 0.67, leaving bars above and below.
    if (device.x <= 0 || device.y <= 0) return 1;
    return std::min(window.x / device.x, window.y / device.y);
}

Rect DeviceViewport::area() const {
    const float s = scale();
    const Vector2 size{device.x * s, device.y * s};
    return {(window.x - size.x) / 2, (window.y - size.y) / 2, size.x, size.y};
}

std::optional<Vector2> DeviceViewport::ToDevice(Vector2 windowPoint) const {
    const Rect a = area();
    const float s = scale();
    const Vector2 p{(windowPoint.x - a.x) / s, device.y - (windowPoint.y - a.y) / s};
    if (p.x < 0 || p.y < 0 || p.x > device.x || p.y > device.y) return std::nullopt;
    return p;
}

Vector2 DeviceViewport::ToWindow(Vector2 devicePoint) const {
    const Rect a = area();
    const float s = scale();
    return {a.x + devicePoint.x * s, a.y + (device.y - devicePoint.y) * s};
}

void MouseFinger::Press(const DeviceViewport& viewport, Vector2 windowPoint, int64_t frame,
                        std::vector<InputEvent>& out) {
    if (down_) return;
    auto p = viewport.ToDevice(windowPoint);
    if (!p) return;  // on the letterbox bars: no screen there
    down_ = true;
    last_ = *p;
    out.push_back({frame, InputEventKind::TouchDown, kFinger, *p});
}

void MouseFinger::Move(const DeviceViewport& viewport, Vector2 windowPoint, int64_t frame,
                       std::vector<InputEvent>& out) {
    if (!down_) return;
    // A finger dragged off the screen's edge stays on the edge, as a glass does.
    const Rect a = viewport.area();
    windowPoint.x = std::clamp(windowPoint.x, a.xMin(), a.xMax());
    windowPoint.y = std::clamp(windowPoint.y, a.yMin(), a.yMax());
    auto p = viewport.ToDevice(windowPoint);
    // Rounding can put a clamped point just outside the screen; that move is dropped.
    if (!p || (p->x == last_.x && p->y == last_.y)) return;
    last_ = *p;
    out.push_back({frame, InputEventKind::TouchMove, kFinger, *p});
}

void MouseFinger::Release(const DeviceViewport& viewport, Vector2 windowPoint, int64_t frame,
                          std::vector<InputEvent>& out) {
    if (!down_) return;
    // Reports the final position first, so the lift is at the clamped release point even if no
    // motion event preceded it.
    Move(viewport, windowPoint, frame, out);
    down_ = false;
    out.push_back({frame, InputEventKind::TouchUp, kFinger, last_});
}

}  // namespace fl::app
