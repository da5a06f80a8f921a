#pragma once
// Easing curves for tweens: Penner's set plus the flash family. Each maps progress t in
// [0, 1] to an eased fraction that starts at 0 and ends at 1 (back eases overshoot between).
#include <optional>
#include <string_view>

namespace fl {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    // Blinks: the value jumps back and forth between start and end and settles on the end.
    Flash, InFlash, OutFlash, InOutFlash,
};

// The ease a tween gets when none is set.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// t is clamped to [0, 1]; EvaluateEase(e, 0) is 0 and EvaluateEase(e, 1) is 1 for every ease.
float EvaluateEase(Ease ease, float t);

std::string_view EaseName(Ease ease);
// The names above ("OutBack", "InOutSine"); unknown names give nothing.
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace fl
