#pragma once
// The coin flight after a level, the same in both flows: the widget's icons pop up, fly to the
// coin counter and shrink away, each landing with a sound. The widget's children are the icons,
// their built poses kept so the next flight starts from them.
#include <functional>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace fl {

class GameObject;
class Transform;

// Puts the first `count` icons back at their built poses (as far as poses were kept) and hides
// the widget.
void ResetCoinIcons(GameObject& widget, int count, const std::vector<Vector3>& positions,
                    const std::vector<Quaternion>& rotations);

// Shows the widget and, when there is a target, flies the first `count` icons to it;
// `landed` runs as each one arrives.
void FlyCoinIcons(GameObject& widget, const Transform* target, int count, const std::function<void()>& landed);

}  // namespace fl
