#include "game/menus/screen/FadeInOutUI.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/monetization/GameLog.h"

namespace fl {

void FadeInOutUI::Awake() {
    canvasGroup_ = GetComponent<CanvasGroup>();
    gameObject().SetActive(false);
    if (!canvasGroup_) {
        Debugger::GameLog::LogError("FadeInOutUI needs a CanvasGroup on the same object to fade; it stays off",
                                    &gameObject());
        enabled(false);
    }
}

void FadeInOutUI::OnEnable() { StartFade(); }

void FadeInOutUI::StartFade() {
    if (!canvasGroup_ || !enabled()) return;
    // A hidden panel is shown instead (showing runs the sequence); under a hidden parent it runs
    // once the parent shows.
    if (!gameObject().activeSelf()) {
        gameObject().SetActive(true);
        return;
    }
    if (!gameObject().activeInHierarchy()) return;
    // A restart while a fade runs must not leave two sequences writing the opacity.
    StopRoutine(sequence_);
    sequence_ = StartRoutine(Sequence());
}

Routine FadeInOutUI::Sequence() {
    co_await Fade(0, 1, fadeInDuration);
    if (!autoFadeOut) co_return;
    co_await WaitForSeconds{displayDuration};
    co_await Fade(1, 0, fadeOutDuration);
    gameObject().SetActive(false);
}

Routine FadeInOutUI::Fade(float from, float to, float duration) {
    CanvasGroup* group = canvasGroup_.get();
    float t = 0;
    while (group && t < duration) {
        group->alpha = from + std::clamp(t / duration, 0.f, 1.f) * (to - from);
        co_await NextFrame{};
        t += Time::deltaTime();
        group = canvasGroup_.get();
    }
    if (group) group->alpha = to;
}

}  // namespace fl
