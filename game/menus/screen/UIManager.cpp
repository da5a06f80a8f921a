/*
 * Claims the static Instance in Awake and releases it in OnDestroy, so a later UIManager can claim
 * it.
 */
#include "game/menus/screen/UIManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace fl {

Ref<UIManager> UIManager::Instance;

void UIManager::Awake() {
    if (Instance && Instance.get() != this) {
        Destroy(&gameObject());
        return;
    }
    Instance = this;
}

void UIManager::OnDestroy() {
    // A destroyed duplicate also ends here and must leave the first one's reference alone.
    if (Instance.get() == this) Instance.Reset();
}

}  // namespace fl
