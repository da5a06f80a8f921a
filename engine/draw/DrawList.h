#pragma once
// What a frame shows, as plain data: the view, lit shapes, lines and billboards in the world,
// then the UI in drawing order as screen rectangles and texts. The engine fills it from the
// World (BuildDrawList); a front end draws it however it likes. Nothing here changes the World.
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace fl {

class World;

struct DrawView {
    bool valid = false;  // false: no camera, only the background and the UI
    Vector3 position;
    Quaternion rotation;
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    Color background{0.19f, 0.3f, 0.47f, 1};
};

// An oriented box: level geometry, props, and the parts of a character.
struct DrawBox {
    Vector3 center;
    Quaternion rotation;
    Vector3 size;
    Color color;
};

struct DrawLine {
    Vector3 from, to;
    float width = 0.05f;  // world units
    Color fromColor, toColor;
};

// A camera-facing shape: a puff of particles, or a muzzle's flash (a short burst, drawn bright).
struct DrawBillboard {
    enum class Kind { Particles, Flash };
    Kind kind = Kind::Particles;
    Vector3 center;
    float size = 0.3f;  // world units across
    Color color;
};

struct DrawUiItem {
    // Rect: an image (a sprite's name in `text`, or plain colour). Text: a label. Slider and
    // Toggle: the control's own marks (handle, check box) drawn over its images.
    enum class Kind { Rect, Text, Slider, Toggle };
    // The state of the button, slider or toggle this graphic shows, so the front end can mark
    // a press or a disabled control even where its tint alone would hardly show.
    enum class State { None, Normal, Pressed, Disabled };
    Kind kind = Kind::Rect;
    Rect rect;  // screen pixels at the device's resolution, origin bottom-left
    Color color;
    std::string text;     // a text's string, or an image's sprite name (its label)
    float fontSize = 14;  // pixels on the device's screen
    int alignment = 0;    // TextAnchor order: upper/middle/lower x left/center/right
    State state = State::None;
    float value = 0;         // Slider: the normalised value along `vertical`/`reversed`; Toggle: 1 when on
    bool vertical = false;   // Slider: bottom to top (or top to bottom when reversed)
    bool reversed = false;   // Slider: right to left, or top to bottom
    bool hasHandle = false;  // Slider: its handle is a graphic of its own, so no knob is drawn
};

struct DrawList {
    Vector2 screen;  // the device's resolution
    DrawView view;
    std::vector<DrawBox> boxes;
    std::vector<DrawLine> lines;
    std::vector<DrawBillboard> billboards;
    std::vector<DrawUiItem> ui;  // back to front

    void Clear();
};

// Reads the World as it stands after a frame; writes nothing to it.
void BuildDrawList(const World& world, DrawList& out);

}  // namespace fl
