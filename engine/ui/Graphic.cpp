/*
 * Finds a graphic's canvas, visibility and final colour by walking from its own transform up
 * through its parents on each call, so a change to an ancestor counts at once. Enabling adds the
 * graphic to the UI system's list and disabling removes it; raycasts search that list.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/ComponentCast.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace fl {

RectTransform* Graphic::rectTransform() const { return ComponentCast<RectTransform>(&transform()); }

Canvas* Graphic::canvas() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) return c;
    return nullptr;
}

bool Graphic::IsShown() const {
    if (!isActiveAndEnabled()) return false;
    bool anyCanvas = false;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        if (auto* c = t->gameObject().GetComponent<Canvas>()) {
            // One disabled canvas anywhere above hides the graphic, even when a nearer one is
            // enabled.
            if (!c->enabled()) return false;
            anyCanvas = true;
        }
    }
    return anyCanvas;
}

Color Graphic::displayedColor() const {
    Color c = color * tint;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        auto* g = t->gameObject().GetComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        // Alphas multiply: 0.5 under 0.5 shows at 0.25. A group that ignores its parents still
        // applies its own alpha before the walk stops.
        c.a *= g->alpha;
        if (g->ignoreParentGroups) break;
    }
    return c;
}

void Graphic::Awake() {
    if (!rectTransform())
        Log::Warning("'" + gameObject().name +
                         "' shows a UI graphic on a plain Transform; it takes no touches (create it with "
                         "CreateGameObjectWith<RectTransform>)",
                     this);
}

void Graphic::OnEnable() { GetWorld()->GetSystem<UISystem>().AddGraphic(*this); }
void Graphic::OnDisable() { GetWorld()->GetSystem<UISystem>().RemoveGraphic(*this); }

}  // namespace fl
