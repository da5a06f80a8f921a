#pragma once
// Tweens: a property of a target moved from its value at the start to an end value over a
// duration, along an ease. They advance once a frame, before LateUpdate (step 8), on scaled
// time unless set to independent update, so a time scale of 0 holds them.
//
// A tween starts after its delay and takes its start value then (so two tweens queued on one
// property each start from where the other left it). It dies with its target: once the
// target (or the object it is linked to) is destroyed it is killed without completing.
//
//     Tween::Scale(coin, Vector3::one, 0.3f).SetDelay(d).SetEase(Ease::OutBack)
//         .OnComplete([this] { PlayInitSound(); });
//
// A Tween is a handle (slot and generation in the World's TweenSystem): copying it is cheap,
// and once the tween is gone every call on it does nothing. Handles must not outlive their
// World.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/kits/Ease.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace fl {

class Object;
class Transform;
class RectTransform;
class CanvasGroup;
class Graphic;
class TweenSystem;
struct TweenState;

enum class LoopType {
    Restart,  // each loop starts again from the start value
    Yoyo,     // every other loop runs back to the start
};

class Tween {
public:
    Tween() = default;

    // ---- making tweens (each starts playing at once) ----
    static Tween Scale(Transform& target, Vector3 to, float duration);
    static Tween Scale(Transform& target, float to, float duration) { return Scale(target, Vector3{to, to, to}, duration); }
    // World position.
    static Tween Move(Transform& target, Vector3 to, float duration);
    static Tween MoveLocal(Transform& target, Vector3 to, float duration);
    // World rotation along the shorter arc.
    static Tween Rotate(Transform& target, Quaternion to, float duration);
    static Tween Rotate(Transform& target, Vector3 eulerAngles, float duration);
    static Tween RotateLocal(Transform& target, Quaternion to, float duration);
    static Tween RotateLocal(Transform& target, Vector3 eulerAngles, float duration);
    static Tween AnchoredPosition(RectTransform& target, Vector2 to, float duration);
    // Group opacity, or the alpha of a graphic's colour (an image, a text label).
    static Tween Fade(CanvasGroup& target, float to, float duration);
    static Tween Fade(Graphic& target, float to, float duration);
    // A float from `from` to `to` handed to `setter` every frame; no target unless linked.
    // Made in the current World.
    static Tween Value(float from, float to, float duration, std::function<void(float)> setter);
    // A call after a delay, as a tween (so SetUpdate, Kill and links apply).
    static Tween DelayedCall(float delay, std::function<void()> call);

    // Kills every tween of the target (for a scene object also those of its components);
    // with complete they first jump to their end and complete. Returns how many.
    static int Kill(const Object& target, bool complete = false);
    static void Kill(Tween& tween, bool complete = false) { tween.Kill(complete); }
    static bool IsTweening(const Object& target);

    // ---- settings (chainable; nothing happens on a dead handle) ----
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    // loops < 0 loops for ever; 0 counts as 1.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: advance on unscaled (real) time, so time scale 0 does not hold it.
    Tween& SetUpdate(bool independentUpdate);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // false: the tween stays alive at its end, so it can be played again or backwards.
    Tween& SetAutoKill(bool autoKill);
    Tween& SetId(std::string id);
    // Also dies with this object.
    Tween& SetLink(const Object& link);
    // After the last loop, playing forward (not when killed or destroyed with its target).
    Tween& OnComplete(std::function<void()> call);
    // On reaching the start, playing backwards.
    Tween& OnRewind(std::function<void()> call);

    // ---- control ----
    Tween& Pause();
    Tween& Play();          // resume in the current direction
    Tween& PlayForward();
    Tween& PlayBackwards();  // back from where it stands to the start (no delay)
    Tween& Restart();       // back to the start at once, then play forward with its delay
    Tween& Rewind();        // back to the start at once, paused
    void Complete();        // jump to the end and complete
    void Kill(bool complete = false);

    // ---- state ----
    bool IsActive() const;  // not killed
    bool IsPlaying() const;
    bool IsComplete() const;
    bool IsBackwards() const;
    float Elapsed() const;   // seconds into the tween (all loops), delay excluded
    float Duration() const;  // of one loop
    const std::string& id() const;
    explicit operator bool() const { return IsActive(); }

private:
    friend class TweenSystem;
    Tween(TweenSystem* system, uint32_t index, uint32_t generation)
        : system_(system), index_(index), generation_(generation) {}
    TweenState* State() const;

    TweenSystem* system_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace fl
