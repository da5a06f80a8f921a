/*
 * Turns a list of authored records into live tweens and plays, pauses or rewinds them, by id or
 * all together. Each record in entries_ has its tween at the same index in tweens_, and the id
 * lookup walks both lists side by side. The play calls make the tweens first if Awake has not done
 * so, which needs the object to belong to a World. Tweens stay alive at their ends so they can be
 * played again, until OnDestroy kills them.
 */
#include "engine/kits/TweenAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace fl {

void TweenAnimation::Add(AuthoredTween tween) {
    entries_.push_back(std::move(tween));
    // Before the tweens are made the new entry only waits in the list, since EnsureMade will make
    // it with the rest; making it here too would give it a second tween.
    if (made_) tweens_.push_back(Make(entries_.back()));
}

void TweenAnimation::Awake() { EnsureMade(); }

// Without a World it returns with made_ still false, so a later call tries again.
void TweenAnimation::EnsureMade() {
    // Played before it woke (its object still inactive): make the tweens now.
    if (made_ || !GetWorld()) return;
    made_ = true;
    tweens_.clear();
    // A skipped entry still adds an empty handle, which keeps the indexes of both lists in step.
    for (const AuthoredTween& e : entries_) tweens_.push_back(Make(e));
}

Tween TweenAnimation::Make(const AuthoredTween& e) {
    Object* target = e.target.get();
    // A nonzero generation tells a target that was set and has since gone from one never set.
    // Without this test the tween of a lost target would move this object instead.
    if (e.target.id().generation != 0 && !target) {
        Log::Warning("TweenAnimation: the target of tween '" + e.id + "' is gone; skipped", this);
        return {};
    }
    // The transform the tween moves, or whose object holds what it fades.
    Transform* t = nullptr;
    // A target that is none of these kinds leaves t null, and the cases below then refuse it.
    if (!target)
        t = &transform();
    else if (auto* tr = dynamic_cast<Transform*>(target))
        t = tr;
    else if (auto* go = dynamic_cast<GameObject*>(target))
        t = &go->transform();
    else if (auto* c = dynamic_cast<Component*>(target))
        t = &c->transform();

    Tween tween;
    switch (e.type) {
        case TweenAnimationType::Move:
        case TweenAnimationType::LocalMove:
        case TweenAnimationType::Rotate:
        case TweenAnimationType::LocalRotate:
        case TweenAnimationType::Scale:
            if (!t) {
                Log::Warning("TweenAnimation: tween '" + e.id + "' needs a transform to move; skipped", this);
                return {};
            }
            if (e.type == TweenAnimationType::Move) tween = Tween::Move(*t, e.endValue, e.duration);
            if (e.type == TweenAnimationType::LocalMove) tween = Tween::MoveLocal(*t, e.endValue, e.duration);
            if (e.type == TweenAnimationType::Rotate) tween = Tween::Rotate(*t, e.endValue, e.duration);
            if (e.type == TweenAnimationType::LocalRotate) tween = Tween::RotateLocal(*t, e.endValue, e.duration);
            if (e.type == TweenAnimationType::Scale) tween = Tween::Scale(*t, e.endValue, e.duration);
            break;
        case TweenAnimationType::AnchorPos: {
            // The cast of a null t gives null as well, so one test covers both no transform and a
            // plain one.
            auto* rect = dynamic_cast<RectTransform*>(t);
            if (!rect) {
                Log::Warning("TweenAnimation: tween '" + e.id + "' needs a rect transform; skipped", this);
                return {};
            }
            tween = Tween::AnchoredPosition(*rect, Vector2{e.endValue.x, e.endValue.y}, e.duration);
            break;
        }
        case TweenAnimationType::Fade: {
            auto* group = dynamic_cast<CanvasGroup*>(target);
            auto* graphic = dynamic_cast<Graphic*>(target);
            // A target that is itself a group or a graphic is faded directly. Otherwise its object
            // is searched, and a canvas group wins over a graphic on the same object.
            if (!group && !graphic && t) {
                group = t->gameObject().GetComponent<CanvasGroup>();
                if (!group) graphic = t->gameObject().GetComponent<Graphic>();
            }
            if (group)
                tween = Tween::Fade(*group, e.endValue.x, e.duration);
            else if (graphic)
                tween = Tween::Fade(*graphic, e.endValue.x, e.duration);
            else {
                Log::Warning("TweenAnimation: tween '" + e.id + "' needs a canvas group or a graphic to fade; skipped",
                             this);
                return {};
            }
            break;
        }
    }
    // With auto-kill off the tween survives its own completion, so Restart and PlayBackwards still
    // find it. The link ends it with this component even when its target lives on.
    tween.SetId(e.id)
        .SetAutoKill(false)
        .SetLink(*this)
        .SetDelay(e.delay)
        .SetEase(e.ease)
        .SetLoops(e.loops, e.loopType)
        .SetUpdate(e.ignoreTimeScale)
        .SetRelative(e.isRelative);
    if (e.onComplete) tween.OnComplete(e.onComplete);
    if (e.onRewind) tween.OnRewind(e.onRewind);
    // A new tween is already playing, so one that must wait is paused here, before any pass can
    // advance it.
    if (!e.autoPlay) tween.Pause();
    return tween;
}

template <class Op>
void TweenAnimation::ForId(std::string_view id, const char* call, Op op) {
    EnsureMade();
    bool any = false;
    // tweens_ is empty until the tweens are made, so both lengths bound the walk.
    for (size_t i = 0; i < entries_.size() && i < tweens_.size(); ++i) {
        if (entries_[i].id != id) continue;
        any = true;
        op(tweens_[i]);
    }
    if (!any)
        Log::Warning("TweenAnimation." + std::string(call) + ": no tween with id '" + std::string(id) + "'", this);
}

void TweenAnimation::Play(std::string_view id) { ForId(id, "Play", [](Tween& t) { t.Play(); }); }
void TweenAnimation::PlayForward(std::string_view id) { ForId(id, "PlayForward", [](Tween& t) { t.PlayForward(); }); }
void TweenAnimation::PlayBackwards(std::string_view id) {
    ForId(id, "PlayBackwards", [](Tween& t) { t.PlayBackwards(); });
}
void TweenAnimation::Restart(std::string_view id) { ForId(id, "Restart", [](Tween& t) { t.Restart(); }); }
void TweenAnimation::Stop(std::string_view id) { ForId(id, "Stop", [](Tween& t) { t.Pause(); }); }

void TweenAnimation::Play() {
    EnsureMade();
    for (Tween& t : tweens_) t.Play();
}
void TweenAnimation::PlayForward() {
    EnsureMade();
    for (Tween& t : tweens_) t.PlayForward();
}
void TweenAnimation::PlayBackwards() {
    EnsureMade();
    for (Tween& t : tweens_) t.PlayBackwards();
}
void TweenAnimation::Restart() {
    EnsureMade();
    for (Tween& t : tweens_) t.Restart();
}
// Makes nothing first, unlike the version with an id: tweens not made yet have nothing to pause.
void TweenAnimation::Stop() {
    for (Tween& t : tweens_) t.Pause();
}

// True when at least one tween with the id is playing. Being const it cannot make the tweens, so
// it answers false before they exist.
bool TweenAnimation::IsPlaying(std::string_view id) const {
    for (size_t i = 0; i < entries_.size() && i < tweens_.size(); ++i)
        if (entries_[i].id == id && tweens_[i].IsPlaying()) return true;
    return false;
}

void TweenAnimation::OnDestroy() {
    for (Tween& t : tweens_) t.Kill();
    // made_ stays true, so a later play call does not make the tweens again on a destroyed
    // component.
    tweens_.clear();
}

}  // namespace fl
