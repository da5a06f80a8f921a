#include "engine/kits/Ease.h"

#include <array>
#include <cmath>

// Penner's easing equations from the tweeny package; only the flash family is our own.
#include <tweeny/easing.h>

namespace fl {

namespace {

template <class E>
float Run(const E& e, float t) {
    return e.run(t, 0.0f, 1.0f);
}

// Flash: sin^2((2n + 1) * pi/2 * p) with n = 2 blinks. The value reaches the end at p = 1/5,
// falls back to the start at 2/5, reaches the end at 3/5, falls back at 4/5 and settles on
// the end at 1: two blinks and a landing. The In/Out/InOut variants feed the same curve a
// quadratic progress, so the blinks speed up, slow down, or both.
constexpr int kFlashBlinks = 2;

float FlashCurve(float p) {
    const float s = std::sin(static_cast<float>(2 * kFlashBlinks + 1) * 0.5f * 3.14159265f * p);
    return s * s;
}

constexpr std::array<std::string_view, static_cast<size_t>(Ease::InOutFlash) + 1> kNames{
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InElastic", "OutElastic", "InOutElastic",
    "InBack", "OutBack", "InOutBack",
    "InBounce", "OutBounce", "InOutBounce",
    "Flash", "InFlash", "OutFlash", "InOutFlash",
};

}  // namespace

float EvaluateEase(Ease ease, float t) {
    // The ends are exact for every curve (the exponential and elastic formulas miss them by
    // a hair), so a finished tween sits exactly on its end value.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    using E = tweeny::easing;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return Run(E::sinusoidalIn, t);
        case Ease::OutSine: return Run(E::sinusoidalOut, t);
        case Ease::InOutSine: return Run(E::sinusoidalInOut, t);
        case Ease::InQuad: return Run(E::quadraticIn, t);
        case Ease::OutQuad: return Run(E::quadraticOut, t);
        case Ease::InOutQuad: return Run(E::quadraticInOut, t);
        case Ease::InCubic: return Run(E::cubicIn, t);
        case Ease::OutCubic: return Run(E::cubicOut, t);
        case Ease::InOutCubic: return Run(E::cubicInOut, t);
        case Ease::InQuart: return Run(E::quarticIn, t);
        case Ease::OutQuart: return Run(E::quarticOut, t);
        case Ease::InOutQuart: return Run(E::quarticInOut, t);
        case Ease::InQuint: return Run(E::quinticIn, t);
        case Ease::OutQuint: return Run(E::quinticOut, t);
        case Ease::InOutQuint: return Run(E::quinticInOut, t);
        case Ease::InExpo: return Run(E::exponentialIn, t);
        case Ease::OutExpo: return Run(E::exponentialOut, t);
        case Ease::InOutExpo: return Run(E::exponentialInOut, t);
        case Ease::InCirc: return Run(E::circularIn, t);
        case Ease::OutCirc: return Run(E::circularOut, t);
        case Ease::InOutCirc: return Run(E::circularInOut, t);
        case Ease::InElastic: return Run(E::elasticIn, t);
        case Ease::OutElastic: return Run(E::elasticOut, t);
        case Ease::InOutElastic: return Run(E::elasticInOut, t);
        case Ease::InBack: return Run(E::backIn, t);
        case Ease::OutBack: return Run(E::backOut, t);
        case Ease::InOutBack: return Run(E::backInOut, t);
        case Ease::InBounce: return Run(E::bounceIn, t);
        case Ease::OutBounce: return Run(E::bounceOut, t);
        case Ease::InOutBounce: return Run(E::bounceInOut, t);
        case Ease::Flash: return FlashCurve(t);
        case Ease::InFlash: return FlashCurve(t * t);
        case Ease::OutFlash: return FlashCurve(1 - (1 - t) * (1 - t));
        case Ease::InOutFlash: return FlashCurve(Run(E::quadraticInOut, t));
    }
    return t;
}

std::string_view EaseName(Ease ease) {
    const auto i = static_cast<size_t>(ease);
    return i < kNames.size() ? kNames[i] : std::string_view("Linear");
}

std::optional<Ease> ParseEase(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

}  // namespace fl
