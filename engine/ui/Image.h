#pragma once
// A sprite on a canvas, optionally filled part way (health bars, cooldowns).
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace fl {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; NaN is refused (logged).
    void fillAmount(float amount);

    // Sizes the rect to the sprite's native size (pixels x the canvas's reference pixels per
    // unit / the sprite's); without a sprite, nothing happens.
    void SetNativeSize();

private:
    float fillAmount_ = 1;
};

}  // namespace fl
