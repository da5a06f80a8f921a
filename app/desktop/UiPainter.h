#pragma once
// The UI part of a draw list with Dear ImGui's draw lists. No pictures ship with the content,
// so the sprites a player must read at a glance (reticles, the sniper scope and its dot, the
// fire and reload buttons) are drawn as simple shapes; any other sprite shows as its colour,
// outlined, with its name.
#include "app/desktop/MouseFinger.h"
#include "engine/draw/DrawList.h"

struct ImDrawList;
struct ImFont;

namespace fl::app {

void PaintUi(ImDrawList& draw, ImFont& font, const DrawList& list, const DeviceViewport& viewport);

}  // namespace fl::app
