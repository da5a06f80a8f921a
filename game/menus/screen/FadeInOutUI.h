#pragma once
// A panel that fades in, holds and fades out through the canvas group on its own object, then
// hides itself. Activating the object (or StartFade) runs the sequence; the blood splash and the
// head-shot banner are shown this way.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/CanvasGroup.h"

namespace fl {

class FadeInOutUI : public Behaviour {
public:
    float fadeInDuration = 1;
    bool autoFadeOut = true;
    float fadeOutDuration = 1;  // read when the fade-out begins, so a caller may set it on show
    float displayDuration = 2;

    void Awake() override;
    void OnEnable() override;

    // Runs the sequence again from a transparent panel; a hidden panel is shown.
    void StartFade();

    CanvasGroup* canvasGroup() const { return canvasGroup_.get(); }

private:
    Routine Sequence();
    Routine Fade(float from, float to, float duration);

    Ref<CanvasGroup> canvasGroup_;
    RoutineHandle sequence_;
};

}  // namespace fl
