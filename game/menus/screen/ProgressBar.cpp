#include "game/menus/screen/ProgressBar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

namespace fl {

void ProgressBar::OnEnable() {
    fillBar = GetComponent<Image>();
    if (Image* fill = fillBar.get()) fill->fillAmount(0);
}

void ProgressBar::Update() {
    Image* fill = fillBar.get();
    if (!fill) return;
    if (fill->fillAmount() < 1) {
        // A designer progressTime of 0 or less means a bar that is full at once (and no 0 / 0
        // on a frame that took no time).
        fill->fillAmount(progressTime > 0 ? fill->fillAmount() + Time::deltaTime() / progressTime : 1);
        return;
    }
    Transform* parent = transform().parent();
    Transform* panel = parent ? parent->parent() : nullptr;
    if (panel) panel->gameObject().SetActive(false);
}

}  // namespace fl
