#pragma once
// Tweens authored on an object by the scene builder and played by id: the hands' "load" and
// "shoot", a door's opening, a security camera's sweep. Several tweens may share an id and
// play together.
//
// Each is made when the component wakes (or when added later), stays alive at its ends so it
// can be played again either way, and dies with the component or its target. It starts
// playing at once when autoPlay is set, otherwise it waits for a Play call. The start value is
// taken when it first starts (after its delay).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/kits/Tween.h"
#include "engine/math/Vector3.h"

namespace fl {

enum class TweenAnimationType {
    Move,         // world position
    LocalMove,    // local position
    Rotate,       // world rotation to Euler angles
    LocalRotate,  // local rotation to Euler angles
    Scale,        // local scale
    AnchorPos,    // a rect transform's anchored position (x, y of endValue)
    Fade,         // a canvas group's or graphic's alpha (x of endValue)
};

struct AuthoredTween {
    std::string id;
    TweenAnimationType type = TweenAnimationType::Move;
    // Null: this object's own transform (its canvas group, else its graphic, for Fade).
    Ref<Object> target;
    Vector3 endValue;
    bool isRelative = false;  // endValue is an offset from the start
    float duration = 1;
    float delay = 0;
    Ease ease = kDefaultEase;
    int loops = 1;  // -1 for ever
    LoopType loopType = LoopType::Restart;
    bool autoPlay = true;
    bool ignoreTimeScale = false;
    std::function<void()> onComplete;  // reached the end playing forward
    std::function<void()> onRewind;    // reached the start playing backwards
};

class TweenAnimation : public Behaviour {
public:
    TweenAnimation() = default;
    explicit TweenAnimation(std::vector<AuthoredTween> tweens) : entries_(std::move(tweens)) {}

    void Add(AuthoredTween tween);
    const std::vector<AuthoredTween>& entries() const { return entries_; }

    // By id: every tween with that id; an id no tween has is logged. Without an id: all.
    // PlayForward on a tween already at its end does nothing: Restart plays it again.
    void Play(std::string_view id);  // resume in the current direction
    void PlayForward(std::string_view id);
    void PlayBackwards(std::string_view id);
    void Restart(std::string_view id);
    void Stop(std::string_view id);  // pause where it stands
    void Play();
    void PlayForward();
    void PlayBackwards();
    void Restart();
    void Stop();

    bool IsPlaying(std::string_view id) const;
    // The live tween made for entry i (empty before it is made or once it is gone).
    Tween tween(size_t index) const { return index < tweens_.size() ? tweens_[index] : Tween(); }

    void Awake() override;
    void OnDestroy() override;

private:
    void EnsureMade();
    Tween Make(const AuthoredTween& entry);
    // Runs op on every tween with the id; false (and a warning) when there is none.
    template <class Op>
    void ForId(std::string_view id, const char* call, Op op);

    std::vector<AuthoredTween> entries_;
    std::vector<Tween> tweens_;
    bool made_ = false;
};

}  // namespace fl
