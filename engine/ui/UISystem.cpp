/*
 * Turns touches and the left mouse button into pointer events for UI components. An input step
 * refreshes the root canvases, keeps a Pointer for each finger, runs it through Press, Move and
 * Release, cancels pointers that were no longer reported, and finally refreshes the selectables. A
 * Pointer remembers the targets chosen when it went down, so drags and releases go to them
 * wherever the finger is by then. A raycast picks the front graphic, FindHandler climbs from it to
 * an object that takes the event, and Deliver calls the handlers there.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/ComponentCast.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scratch.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace fl {

namespace {

using HandlerTest = bool (*)(const PointerHandler&);
bool AnyHandler(const PointerHandler&) { return true; }
bool DownHandler(const PointerHandler& h) { return h.HandlesDown(); }
bool ClickHandler(const PointerHandler& h) { return h.HandlesClick(); }
bool DragHandler(const PointerHandler& h) { return h.HandlesDrag(); }

bool HasHandler(const GameObject& go, HandlerTest test) {
    for (auto& c : go.components()) {
        auto* h = ComponentCast<PointerHandler>(c.get());
        // Handlers that do not accept pointers are passed over, so an object whose handlers are
        // all disabled lets the search climb on to its parents.
        if (h && !c->IsDead() && h->AcceptsPointer() && test(*h)) return true;
    }
    return false;
}

// The first object from `hit` upwards with a handler that passes the test.
GameObject* FindHandler(GameObject* hit, HandlerTest test) {
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (HasHandler(t->gameObject(), test)) return &t->gameObject();
    return nullptr;
}

// Delivers to every handler on the object, each checked just before its call (an earlier
// one may have disabled it).
template <class F>
void Deliver(World& world, GameObject* target, HandlerTest test, const char* what, F&& call) {
    // Null is allowed, so callers can pass on the result of a handler search or an expired target
    // unchecked.
    if (!target || target->IsDead()) return;
    // The handlers as they are now (a handler may add components); on the stack, since a drag
    // delivers every frame and an object has only a few handlers.
    constexpr size_t kInline = 8;
    // Left uninitialised; only the first `count` slots are ever read.
    Component* inlineHandlers[kInline];
    std::vector<Component*> more;
    size_t count = 0;
    for (auto& c : target->components()) {
        if (!ComponentCast<PointerHandler>(c.get())) continue;
        if (count < kInline)
            inlineHandlers[count] = c.get();
        else
            more.push_back(c.get());
        ++count;
    }
    for (size_t i = 0; i < count; ++i) {
        // The ninth handler, index 8, is the first one in `more`: 8 - 8 = 0.
        Component* c = i < kInline ? inlineHandlers[i] : more[i - kInline];
        auto* h = ComponentCast<PointerHandler>(c);
        if (c->IsDead() || !h->AcceptsPointer() || !test(*h)) continue;
        world.SafeCall(*c, what, [&] { call(*h); });
    }
}

// Sibling indices from the root canvas down to the graphic: later siblings and children draw
// over earlier ones, which is lexicographic order of these paths.
void HierarchyPath(const Transform& t, std::vector<int>& path) {
    path.clear();
    // Stops at the transform without a parent, whose own sibling index is therefore not in the
    // path.
    for (const Transform* x = &t; x->parent(); x = x->parent()) path.push_back(x->GetSiblingIndex());
    // Collected from the graphic upwards, so it has to be turned round. A parent's path is a
    // prefix of its child's: {0, 2} sorts before {0, 2, 1}, and that before {0, 3}.
    std::reverse(path.begin(), path.end());
}

std::vector<int> HierarchyPath(const Transform& t) {
    std::vector<int> path;
    HierarchyPath(t, path);
    return path;
}

}  // namespace

UISystem::UISystem(World& world) : world_(world) {}

UISystem* UISystem::Current() {
    World* w = World::Current();
    return w ? &w->GetSystem<UISystem>() : nullptr;
}

// ---------------------------------------------------------------- registration

void UISystem::AddGraphic(Graphic& g) {
    // Adding a graphic twice leaves one entry, at its old place.
    if (std::find(graphics_.begin(), graphics_.end(), &g) == graphics_.end()) graphics_.push_back(&g);
}
void UISystem::RemoveGraphic(Graphic& g) { std::erase(graphics_, &g); }
void UISystem::AddCanvas(Canvas& c) {
    // A canvas added again moves to the end. The place in this list matters: between equal sorting
    // orders, raycasts put the later canvas in front.
    std::erase(canvases_, &c);
    canvases_.push_back(&c);
}
void UISystem::RemoveCanvas(Canvas& c) { std::erase(canvases_, &c); }
void UISystem::AddSelectable(Selectable& s) {
    if (std::find(selectables_.begin(), selectables_.end(), &s) == selectables_.end()) selectables_.push_back(&s);
}
void UISystem::RemoveSelectable(Selectable& s) { std::erase(selectables_, &s); }

// ---------------------------------------------------------------- raycasts

bool UISystem::Eligible(const Graphic& g) const {
    if (g.IsDead() || g.IsDestroyPending() || !g.raycastTarget || !g.isActiveAndEnabled()) return false;
    bool anyCanvas = false, groupsDone = false;
    for (const Transform* t = &g.transform(); t; t = t->parent()) {
        const GameObject& go = t->gameObject();
        if (auto* c = go.GetComponent<Canvas>()) {
            if (!c->enabled()) return false;
            anyCanvas = true;
            // Only the root canvas's render mode decides; a nested canvas's own mode is not looked
            // at.
            if (!t->parent() || c->isRootCanvas()) {
                if (c->renderMode != RenderMode::ScreenSpaceOverlay) return false;  // world-space UI takes no touches
            }
        }
        // The walk goes on after the groups are settled, because a disabled or world-space canvas
        // further up can still rule the graphic out.
        if (groupsDone) continue;
        for (CanvasGroup* group : go.GetComponents<CanvasGroup>()) {
            if (!group->enabled()) continue;
            if (!group->blocksRaycasts) return false;
            // Takes effect from the next parent on; the remaining groups on this same object are
            // still checked.
            if (group->ignoreParentGroups) groupsDone = true;
        }
    }
    return anyCanvas;
}

std::vector<Graphic*> UISystem::RaycastAll(Vector2 point) {
    struct Hit {
        Graphic* graphic;
        int order;
        int canvasIndex;
        std::vector<int> path;
    };
    std::vector<Hit> hits;
    for (Graphic* g : graphics_) {
        if (!Eligible(*g)) continue;
        RectTransform* rt = g->rectTransform();
        if (!rt || !rt->ScreenRect().Contains(point)) continue;
        // Not null, because Eligible returns true only with a canvas on the object or above it.
        Canvas* nearest = g->canvas();
        Canvas* root = nearest->rootCanvas();
        const auto it = std::find(canvases_.begin(), canvases_.end(), root);
        hits.push_back({g, nearest->EffectiveSortingOrder(), static_cast<int>(it - canvases_.begin()),
                        HierarchyPath(g->transform())});
    }
    // Front to back: higher sorting order first, then the later canvas, then the later path, so
    // {0, 3} comes before {0, 2, 1}.
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.order != b.order) return a.order > b.order;
        if (a.canvasIndex != b.canvasIndex) return a.canvasIndex > b.canvasIndex;
        return a.path > b.path;
    });
    std::vector<Graphic*> out;
    out.reserve(hits.size());
    for (auto& h : hits) out.push_back(h.graphic);
    return out;
}

Graphic* UISystem::RaycastGraphic(Vector2 point) {
    // The first of RaycastAll's order, found in one pass: this runs for every finger every
    // frame, so it keeps its paths in buffers of the system's own instead of allocating.
    Graphic* best = nullptr;
    int bestOrder = 0, bestCanvas = 0;
    for (Graphic* g : graphics_) {
        if (!Eligible(*g)) continue;
        RectTransform* rt = g->rectTransform();
        if (!rt || !rt->ScreenRect().Contains(point)) continue;
        Canvas* nearest = g->canvas();
        Canvas* root = nearest->rootCanvas();
        const int order = nearest->EffectiveSortingOrder();
        const int canvasIndex =
            static_cast<int>(std::find(canvases_.begin(), canvases_.end(), root) - canvases_.begin());
        // The same three comparisons as the sort in RaycastAll; a change to one has to be made in
        // the other, or the two disagree about which graphic is in front.
        bool better = !best || order > bestOrder || (order == bestOrder && canvasIndex > bestCanvas);
        if (best && order == bestOrder && canvasIndex == bestCanvas) {
            // A path is compared only on a tie of order and canvas, which spares the walk for
            // graphics that have already lost.
            HierarchyPath(g->transform(), candidatePath_);
            better = candidatePath_ > bestPath_;
            // The winner's path becomes bestPath_, and the loser's buffer is reused for the next
            // candidate.
            if (better) std::swap(candidatePath_, bestPath_);
        } else if (better) {
            // bestPath_ has to describe `best` at all times, since a later tie is compared against
            // it.
            HierarchyPath(g->transform(), bestPath_);
        }
        if (better) {
            best = g;
            bestOrder = order;
            bestCanvas = canvasIndex;
        }
    }
    return best;
}

GameObject* UISystem::Raycast(Vector2 point) {
    Graphic* g = RaycastGraphic(point);
    return g ? &g->gameObject() : nullptr;
}

bool UISystem::IsPointerOverUI(int pointerId) const {
    for (const Pointer& p : pointers_)
        if (p.id == pointerId) return p.overUI && p.frame == world_.frame();
    return false;
}

int UISystem::CountClicks(std::string_view objectName) const {
    // Includes clicks recorded with `handled` false, such as those on an element that was not
    // interactable.
    return static_cast<int>(
        std::count_if(clicks_.begin(), clicks_.end(), [&](const UIClickRecord& r) { return r.object == objectName; }));
}

// ---------------------------------------------------------------- routing

UISystem::Pointer& UISystem::PointerFor(int id, bool& fresh) {
    fresh = false;
    for (Pointer& p : pointers_)
        if (p.id == id) return p;
    // Tells the caller that this id had no Pointer yet, which is how OnInput recognises a touch
    // that starts and ends in one step.
    fresh = true;
    pointers_.push_back(Pointer{});
    pointers_.back().id = id;
    return pointers_.back();
}

PointerEventData UISystem::EventFor(const Pointer& p, Vector2 position, Vector2 delta) const {
    PointerEventData e;
    e.pointerId = p.id;
    e.position = position;
    e.delta = delta;
    e.pressPosition = p.pressPosition;
    e.pointerPress = p.press.get();
    e.pointerEnter = p.enter.get();
    e.dragging = p.dragging;
    e.clickCount = p.clickCount;
    return e;
}

void UISystem::SetEnter(Pointer& p, GameObject* target, const PointerEventData& e) {
    GameObject* old = p.enter.get();
    // A pointer that stays over the same object sends no repeated enter or exit.
    if (old == target) return;
    // Set before the calls, so the pointer already names its new target while the handlers run.
    p.enter = target;
    Deliver(world_, old, AnyHandler, "OnPointerExit", [&](PointerHandler& h) { h.OnPointerExit(e); });
    Deliver(world_, target, AnyHandler, "OnPointerEnter", [&](PointerHandler& h) { h.OnPointerEnter(e); });
}

void UISystem::Press(Pointer& p, Vector2 position, Vector2 delta) {
    p.down = true;
    p.position = position;
    p.pressPosition = position;
    p.dragging = false;
    GameObject* hit = Raycast(position);
    p.overUI = hit != nullptr;
    SetEnter(p, FindHandler(hit, AnyHandler), EventFor(p, position, delta));

    GameObject* down = FindHandler(hit, DownHandler);
    GameObject* click = FindHandler(hit, ClickHandler);
    p.press = down ? down : click;  // a click-only element still takes the press
    p.clickTarget = click;
    // May be a different object from the press target, such as one further up. It is kept until
    // the release, so the drag goes on after the pointer has left it.
    p.dragTarget = FindHandler(hit, DragHandler);
    p.clickCount = 0;
    // Built again now that the press and enter targets are set; the event used for SetEnter was
    // made before that.
    const PointerEventData e = EventFor(p, position, delta);
    Deliver(world_, down, DownHandler, "OnPointerDown", [&](PointerHandler& h) { h.OnPointerDown(e); });
}

void UISystem::Move(Pointer& p, Vector2 position, Vector2 delta) {
    p.position = position;
    GameObject* hit = Raycast(position);
    p.overUI = hit != nullptr;
    SetEnter(p, FindHandler(hit, AnyHandler), EventFor(p, position, delta));
    // Hover is updated even for a still pointer, since elements can move under it. Drag events
    // need movement.
    if (delta == Vector2::zero) return;

    GameObject* drag = p.dragTarget.get();
    if (!drag) return;
    if (!p.dragging) {
        // One handler on the object that opts out of the threshold lifts it for all drag handlers
        // there.
        bool threshold = true;
        for (auto& c : drag->components())
            if (auto* h = ComponentCast<PointerHandler>(c.get()); h && h->HandlesDrag() && !h->UsesDragThreshold())
                threshold = false;
        // Compares squares to avoid a root. With a threshold of 10, a move of (6, 8) gives 36 + 64
        // = 100, which is not less than 100, so the drag begins.
        if (threshold && (position - p.pressPosition).sqrMagnitude() < dragThreshold * dragThreshold) return;
        p.dragging = true;
        const PointerEventData e = EventFor(p, position, delta);
        Deliver(world_, drag, DragHandler, "OnBeginDrag", [&](PointerHandler& h) { h.OnBeginDrag(e); });
        // A drag taken by another object (a scroll area around a button) ends the press.
        if (GameObject* press = p.press.get(); press && press != drag) {
            Deliver(world_, press, DownHandler, "OnPointerUp", [&](PointerHandler& h) { h.OnPointerUp(e); });
            // With both targets cleared, Release sends neither a second OnPointerUp nor a click.
            p.press.Reset();
            p.clickTarget.Reset();
        }
    }
    // The step that begins a drag also sends OnDrag. The event is rebuilt because the press target
    // may just have been cleared.
    const PointerEventData e = EventFor(p, position, delta);
    Deliver(world_, drag, DragHandler, "OnDrag", [&](PointerHandler& h) { h.OnDrag(e); });
}

void UISystem::Release(Pointer& p, Vector2 position, Vector2 delta, bool canceled) {
    // Plays the last movement first, so drag handlers get the final position. That movement can
    // itself begin a drag on another object, which ends the press and so prevents the click.
    if (position != p.position || delta != Vector2::zero) Move(p, position, delta);
    GameObject* hit = Raycast(position);
    p.overUI = hit != nullptr;
    const PointerEventData e = EventFor(p, position, delta);

    GameObject* press = p.press.get();
    GameObject* clickTarget = p.clickTarget.get();
    Deliver(world_, press, DownHandler, "OnPointerUp", [&](PointerHandler& h) { h.OnPointerUp(e); });
    // A click needs the release over the same element that took the press.
    if (!canceled && clickTarget && FindHandler(hit, ClickHandler) == clickTarget) {
        PointerEventData ce = e;
        ce.clickCount = 1;
        bool handled = true;
        // Asked before the click is delivered, since a handler may change the answer. A target
        // without a Selectable counts as handled.
        if (auto* s = clickTarget->GetComponent<Selectable>()) handled = s->IsInteractable();
        clicks_.push_back({world_.frame(), clickTarget->name, clickTarget, position, p.id, handled});
        Deliver(world_, clickTarget, ClickHandler, "OnPointerClick", [&](PointerHandler& h) { h.OnPointerClick(ce); });
    }
    // Comes after the up and the click. A drag on the pressed object itself does not prevent the
    // click, so such an object can get all three.
    if (p.dragging)
        Deliver(world_, p.dragTarget.get(), DragHandler, "OnEndDrag", [&](PointerHandler& h) { h.OnEndDrag(e); });

    p.down = false;
    p.dragging = false;
    p.press.Reset();
    p.clickTarget.Reset();
    p.dragTarget.Reset();
    // `e` was built before the targets were reset, so exit handlers still see which object was
    // pressed.
    SetEnter(p, nullptr, e);  // a lifted finger hovers nothing
}

void UISystem::OnInput(World& world) {
    CopyInto(canvasScratch_, canvases_.begin(), canvases_.end());  // a refresh may enable canvases
    for (Canvas* c : canvasScratch_)
        if (c->isRootCanvas()) c->Refresh();

    // Pointers that ended in an earlier frame are done.
    std::erase_if(pointers_, [](const Pointer& p) { return p.ended; });
    // Whatever is still unmarked after the touches and the mouse have been read is canceled
    // further down.
    for (Pointer& p : pointers_) p.seen = false;

    const InputSystem& input = world.input();
    const int64_t frame = world.frame();
    // A copy: a handler may load a scene or make objects while we walk the touches.
    CopyInto(touchScratch_, input.touches().begin(), input.touches().end());
    const std::vector<Touch>& touches = touchScratch_;
    // The mouse is read only in a step without touches.
    if (!touches.empty()) {
        for (const Touch& t : touches) {
            bool fresh = false;
            Pointer& p = PointerFor(t.fingerId, fresh);
            p.seen = true;
            p.frame = frame;
            const bool ends = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
            if (t.phase == TouchPhase::Began && !p.down) {
                Press(p, t.position, Vector2::zero);
            } else if (ends && !p.down && fresh) {
                // Down and up within one frame: pressed where it went down.
                Press(p, t.position - t.deltaPosition, Vector2::zero);
            }
            if (ends) {
                // The delta is taken from the stored position, which covers a touch that Press has
                // only just placed: pressed at (90, 50) and ended at (100, 50), it moves by (10,
                // 0) before the release.
                if (p.down)
                    Release(p, t.position, t.position - p.position, t.phase == TouchPhase::Canceled);
                else
                    p.overUI = Raycast(t.position) != nullptr;
                // The entry stays until the next step, so IsPointerOverUI can still answer for the
                // frame of the release.
                p.ended = true;
            } else if (p.down) {
                // A touch that began in this step was already placed by Press.
                if (t.phase != TouchPhase::Began) Move(p, t.position, t.deltaPosition);
            } else {
                // A finger that went down before the UI existed: it only hovers.
                p.position = t.position;
                p.overUI = Raycast(t.position) != nullptr;
            }
        }
    } else {
        // The mouse acts only with its button, as a finger would (no hover on a phone).
        const Vector2 mouse = input.mousePosition();
        const bool pressed = input.GetMouseButtonDown(0);
        const bool released = input.GetMouseButtonUp(0);
        const bool held = input.GetMouseButton(0);
        if (pressed || released || held) {
            bool fresh = false;
            Pointer& p = PointerFor(-1, fresh);
            p.seen = true;
            p.frame = frame;
            if (pressed && !p.down) Press(p, mouse, Vector2::zero);
            // Press and release can arrive in the same step; Press has then run just above, so the
            // click still goes through.
            if (released) {
                if (p.down) Release(p, mouse, mouse - p.position, false);
                p.ended = true;
            } else if (p.down) {
                // In the step of the press the delta is zero, so this only renews the hover and
                // sends no drag.
                Move(p, mouse, mouse - p.position);
            } else {
                p.position = mouse;
                p.overUI = Raycast(mouse) != nullptr;
            }
        }
    }
    // Pointers that vanished (a finger lost, the mouse let go elsewhere) are canceled.
    for (Pointer& p : pointers_) {
        if (p.seen) continue;
        // Canceling sends OnPointerUp and, during a drag, OnEndDrag, but no click. A held mouse
        // ends here too when touches take over.
        if (p.down) Release(p, p.position, Vector2::zero, true);
        p.ended = true;
    }

    CopyInto(selectableScratch_, selectables_.begin(), selectables_.end());
    // Runs after the pointer events, so the states reflect what this step's handlers changed.
    for (Selectable* s : selectableScratch_)
        if (!s->IsDead()) s->RefreshState();
}

// Pointers are dropped without any up, exit or end-drag event. A finger still down afterwards gets
// a new Pointer that only hovers until it is lifted.
void UISystem::OnSceneUnloading(World&) { pointers_.clear(); }

}  // namespace fl
