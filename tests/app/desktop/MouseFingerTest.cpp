#include "app/desktop/MouseFinger.h"

#include <gtest/gtest.h>

namespace fl::app {
namespace {

// Window pixels (top-left, y down) to device pixels (bottom-left, y up), letterboxed.
TEST(DeviceViewport, MapsWindowPixelsOntoTheDeviceExactly) {
    struct Case {
        Vector2 device, window, windowPoint;
        std::optional<Vector2> expected;
    } cases[] = {
        {{1920, 1080}, {640, 360}, {0, 0}, Vector2(0, 1080)},
        {{1920, 1080}, {640, 360}, {320, 180}, Vector2(960, 540)},
        {{1920, 1080}, {640, 360}, {640, 360}, Vector2(1920, 0)},
        {{1920, 1080}, {640, 360}, {100.5f, 20.25f}, Vector2(301.5f, 1019.25f)},
        // A taller window: bars above and below (360 px of device height in a 480 px window).
        {{1920, 1080}, {640, 480}, {320, 60}, Vector2(960, 1080)},
        {{1920, 1080}, {640, 480}, {320, 59}, std::nullopt},
        {{1920, 1080}, {640, 480}, {320, 420}, Vector2(960, 0)},
        // A wider window: bars left and right.
        {{1280, 720}, {1600, 720}, {160, 360}, Vector2(0, 360)},
        {{1280, 720}, {1600, 720}, {159, 360}, std::nullopt},
    };
    for (const Case& c : cases) {
        const DeviceViewport v{c.device, c.window};
        const auto got = v.ToDevice(c.windowPoint);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.windowPoint.x << "," << c.windowPoint.y;
        if (!got) continue;
        EXPECT_FLOAT_EQ(got->x, c.expected->x);
        EXPECT_FLOAT_EQ(got->y, c.expected->y);
        const Vector2 back = v.ToWindow(*got);
        EXPECT_FLOAT_EQ(back.x, c.windowPoint.x);
        EXPECT_FLOAT_EQ(back.y, c.windowPoint.y);
    }
}

TEST(MouseFinger, PressDragReleaseIsOneFingerAtDevicePixels) {
    const DeviceViewport v{{1920, 1080}, {640, 360}};
    MouseFinger finger;
    std::vector<InputEvent> out;
    finger.Move(v, {10, 10}, 1, out);  // hovering is no touch
    finger.Press(v, {320, 180}, 2, out);
    finger.Press(v, {330, 180}, 2, out);  // a second press while down is the same finger
    finger.Move(v, {320, 180}, 3, out);   // no motion, no move
    finger.Move(v, {330, 170}, 3, out);
    finger.Move(v, {700, 170}, 4, out);  // off the window's edge: held at the screen's edge
    finger.Release(v, {700, 170}, 5, out);
    finger.Release(v, {700, 170}, 6, out);
    const std::vector<InputEvent> expected = {
        {2, InputEventKind::TouchDown, 0, {960, 540}},
        {3, InputEventKind::TouchMove, 0, {990, 570}},
        {4, InputEventKind::TouchMove, 0, {1920, 570}},
        {5, InputEventKind::TouchUp, 0, {1920, 570}},
    };
    EXPECT_EQ(out, expected);
    EXPECT_FALSE(finger.down());
}

TEST(MouseFinger, APressOnTheBarsTouchesNothing) {
    const DeviceViewport v{{1920, 1080}, {640, 480}};
    MouseFinger finger;
    std::vector<InputEvent> out;
    finger.Press(v, {320, 10}, 1, out);
    finger.Move(v, {320, 200}, 2, out);
    finger.Release(v, {320, 200}, 3, out);
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace fl::app
