#pragma once
// Alpha and touch rules for a whole UI subtree. A group that does not block raycasts lets
// touches through to what lies below; a group that is not interactable still blocks them but
// its buttons and sliders do not respond (as on the real engine). Nested groups multiply
// alpha and combine the flags, up to a group that ignores its parents.
#include "engine/core/Component.h"

namespace fl {

class CanvasGroup : public Behaviour {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace fl
