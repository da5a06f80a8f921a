/*
 * Guards the fill amount and sizes an image to its sprite, using the pixel density of the nearest
 * canvas.
 */
#include "engine/ui/Image.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace fl {

void Image::fillAmount(float amount) {
    if (std::isnan(amount)) {
        Log::Error("Image.fillAmount: not a number on '" + gameObject().name + "'; kept " + std::to_string(fillAmount_),
                   this);
        return;
    }
    fillAmount_ = Mathf::Clamp01(amount);
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite || !rt) return;
    const Canvas* c = canvas();
    const float reference = c ? c->referencePixelsPerUnit : 100.f;
    const float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100.f;
    // Joined anchors take the parent's size out of the sum, so sizeDelta alone is the size. A
    // sprite 200 pixels wide at 50 per unit, with reference 100, becomes 400 wide.
    rt->anchorMax(rt->anchorMin());
    rt->sizeDelta(sprite->rect.size() * (reference / ppu));
}

}  // namespace fl
