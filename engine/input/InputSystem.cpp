/*
 * Collects the events due for a frame and turns them into touch, mouse and key state that holds
 * until the next input step. Each step first ages the old state, then applies injected events,
 * then the source's, and passes each event to the recorder. Began, down and up marks therefore
 * last one frame, while held buttons and keys persist. The static Input calls forward to the
 * current World's system and fall back to neutral values when there is none.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fl {

void ScriptedInput::Push(const InputEvent& e) {
    // Keep the undelivered part ordered by frame; same-frame events keep their push order.
    auto it = std::upper_bound(queue_.begin() + static_cast<long>(next_), queue_.end(), e,
                               [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    // The search starts at next_, so an event stamped with a past frame lands among the
    // undelivered ones and isn't lost behind the read position. With frames 5 and 7 waiting,
    // another 5 goes between them.
    queue_.insert(it, e);
}

void ScriptedInput::Push(const std::vector<InputEvent>& events) {
    for (const auto& e : events) Push(e);
}

void ScriptedInput::EventsFor(int64_t frame, std::vector<InputEvent>& out) {
    while (next_ < queue_.size() && queue_[next_].frame <= frame) out.push_back(queue_[next_++]);
    // Past the halfway mark fewer events remain than are dropped, so the cost of moving them down
    // stays small per delivered event.
    if (next_ > 4096 && next_ * 2 > queue_.size()) {  // drop what was delivered, now and then
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<long>(next_));
        next_ = 0;
    }
}

InputSystem::InputSystem(World&) {
    touches_.reserve(10);
    frameEvents_.reserve(64);
}

// Only the call that creates the queue installs it as the source; later calls just return it, so a
// source set in between stays in place.
ScriptedInput& InputSystem::Scripted() {
    if (!scripted_) {
        scripted_ = std::make_shared<ScriptedInput>();
        source_ = scripted_;
    }
    return *scripted_;
}

void InputSystem::Inject(InputEvent e) { injected_.push_back(e); }

void InputSystem::OnInput(World& world) {
    frame_ = world.frame();
    frameDelta_ = world.time().unscaledDeltaTime;
    // A lifted finger stays in the list for the rest of its frame so that readers can see Ended or
    // Canceled; it goes here, one step later.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : touches_) {
        // Assumed still until a move event for this frame says otherwise.
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::zero;
        t.deltaTime = frameDelta_;
    }
    for (auto& b : mouse_) b.down = b.up = false;
    mouseDelta_ = Vector2::zero;
    keysDown_.clear();
    keysUp_.clear();

    frameEvents_.clear();
    // The swap puts injected events ahead of the source's and leaves injected_ empty, so anything
    // injected while this frame's events are applied waits for the next step.
    frameEvents_.swap(injected_);
    if (source_) source_->EventsFor(frame_, frameEvents_);
    for (InputEvent e : frameEvents_) {
        // Late and injected events take the frame that really applies them, so a recording replays
        // them at that point.
        e.frame = frame_;
        Apply(e);
        if (recorder_) recorder_(e);
    }
}

namespace {
Touch* FindMutable(std::vector<Touch>& touches, int finger) {
    // Ended touches are skipped, so a finger that lifts and lands again within one frame gets a
    // new entry instead of reviving the old one.
    for (auto& t : touches)
        if (t.fingerId == finger && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
    return nullptr;
}
}  // namespace

void InputSystem::Apply(const InputEvent& e) {
    switch (e.kind) {
        case InputEventKind::TouchDown: {
            if (FindMutable(touches_, e.id)) {
                Log::Warning("input: finger " + std::to_string(e.id) + " went down twice; the second is ignored");
                return;
            }
            const bool first = touches_.empty();
            touches_.push_back(Touch{e.id, e.position, Vector2::zero, TouchPhase::Began, frameDelta_, 1});
            if (first) {  // the first finger is the mouse, as on a phone
                mouse_[0].held = mouse_[0].down = true;
                mouseDelta_ += e.position - mousePosition_;
                mousePosition_ = e.position;
            }
            return;
        }
        case InputEventKind::TouchMove:
        case InputEventKind::TouchUp:
        case InputEventKind::TouchCancel: {
            Touch* t = FindMutable(touches_, e.id);
            if (!t) return;  // a finger that never went down
            const bool first = t == &touches_.front();
            // Adds up over the frame: moves from x 10 to 14 and then 19 give a delta of 9.
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            if (e.kind == InputEventKind::TouchMove) {
                // Began outlasts moves in the same frame; otherwise readers would miss the start
                // of the touch.
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            } else {
                t->phase = e.kind == InputEventKind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
            }
            if (first) {
                mouseDelta_ += e.position - mousePosition_;
                mousePosition_ = e.position;
                // The held test keeps the up mark from being raised for a button that is already
                // released.
                if (e.kind != InputEventKind::TouchMove && mouse_[0].held) {
                    mouse_[0].held = false;
                    mouse_[0].up = true;
                }
            }
            return;
        }
        case InputEventKind::MouseDown:
        case InputEventKind::MouseUp: {
            // The id indexes mouse_, which has three entries.
            if (e.id < 0 || e.id > 2) return;
            mouseDelta_ += e.position - mousePosition_;
            mousePosition_ = e.position;
            ButtonState& b = mouse_[e.id];
            // Only a change of held raises a mark, so a repeated press is ignored. A press and
            // release in one frame leave both down and up set, with held false.
            if (e.kind == InputEventKind::MouseDown && !b.held) b.held = b.down = true;
            if (e.kind == InputEventKind::MouseUp && b.held) {
                b.held = false;
                b.up = true;
            }
            return;
        }
        case InputEventKind::MouseMove:
            mouseDelta_ += e.position - mousePosition_;
            mousePosition_ = e.position;
            return;
        case InputEventKind::KeyDown:
            // Repeated downs from a key that is still held raise no second down mark.
            if (std::find(keysHeld_.begin(), keysHeld_.end(), e.id) == keysHeld_.end()) {
                keysHeld_.push_back(e.id);
                keysDown_.push_back(e.id);
            }
            return;
        case InputEventKind::KeyUp:
            // erase returns how many entries it removed, so releasing a key that wasn't held
            // leaves no up mark.
            if (std::erase(keysHeld_, e.id) > 0) keysUp_.push_back(e.id);
            return;
    }
}

const Touch* InputSystem::FindTouch(int fingerId) const {
    for (auto& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

bool InputSystem::GetMouseButton(int b) const { return b >= 0 && b < 3 && mouse_[b].held; }
bool InputSystem::GetMouseButtonDown(int b) const { return b >= 0 && b < 3 && mouse_[b].down; }
bool InputSystem::GetMouseButtonUp(int b) const { return b >= 0 && b < 3 && mouse_[b].up; }

bool InputSystem::GetKey(KeyCode key) const {
    return std::find(keysHeld_.begin(), keysHeld_.end(), static_cast<int>(key)) != keysHeld_.end();
}
bool InputSystem::GetKeyDown(KeyCode key) const {
    return std::find(keysDown_.begin(), keysDown_.end(), static_cast<int>(key)) != keysDown_.end();
}
bool InputSystem::GetKeyUp(KeyCode key) const {
    return std::find(keysUp_.begin(), keysUp_.end(), static_cast<int>(key)) != keysUp_.end();
}

float InputSystem::GetAxis(std::string_view name) const {
    // Any listed touch takes precedence over the mouse, even one that ended this frame. A delta of
    // 25 pixels reads as 2.5.
    const Vector2 delta = touches_.empty() ? mouseDelta_ : touches_.front().deltaPosition;
    if (name == "Mouse X") return delta.x * 0.1f;
    if (name == "Mouse Y") return delta.y * 0.1f;
    Log::Warning("Input.GetAxis: no axis named '" + std::string(name) + "'");
    return 0;
}

void InputSystem::HashState(World&, uint64_t& h) const {
    // Folds raw bytes in one at a time; the multiply after each xor makes the result depend on
    // order, so the same touches listed differently hash differently.
    auto mix = [&](const void* p, size_t n) {
        const auto* c = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= c[i];
            h *= 1099511628211ull;
        }
    };
    for (const auto& t : touches_) {
        mix(&t.fingerId, sizeof t.fingerId);
        mix(&t.position, sizeof t.position);
    }
    mix(&mousePosition_, sizeof mousePosition_);
}

// ---- statics ----

namespace {
InputSystem* Current() {
    World* w = World::Current();
    return w ? &w->input() : nullptr;
}
// Has static lifetime because touches() returns it by reference when there is no World.
const std::vector<Touch> kNoTouches;
}  // namespace

int Input::touchCount() {
    auto* s = Current();
    return s ? static_cast<int>(s->touches().size()) : 0;
}
// Returns a copy, so it stays valid after the next step changes the list. A bad index logs an
// error and yields a default Touch, whose phase is Began.
Touch Input::GetTouch(int index) {
    auto* s = Current();
    if (!s || index < 0 || index >= static_cast<int>(s->touches().size())) {
        Log::Error("Input.GetTouch: index " + std::to_string(index) + " out of range");
        return {};
    }
    return s->touches()[static_cast<size_t>(index)];
}
const std::vector<Touch>& Input::touches() {
    auto* s = Current();
    return s ? s->touches() : kNoTouches;
}
bool Input::GetMouseButton(int b) { auto* s = Current(); return s && s->GetMouseButton(b); }
bool Input::GetMouseButtonDown(int b) { auto* s = Current(); return s && s->GetMouseButtonDown(b); }
bool Input::GetMouseButtonUp(int b) { auto* s = Current(); return s && s->GetMouseButtonUp(b); }
Vector2 Input::mousePosition() { auto* s = Current(); return s ? s->mousePosition() : Vector2::zero; }
float Input::GetAxis(std::string_view name) { auto* s = Current(); return s ? s->GetAxis(name) : 0.f; }
bool Input::GetKey(KeyCode k) { auto* s = Current(); return s && s->GetKey(k); }
bool Input::GetKeyDown(KeyCode k) { auto* s = Current(); return s && s->GetKeyDown(k); }
bool Input::GetKeyUp(KeyCode k) { auto* s = Current(); return s && s->GetKeyUp(k); }

}  // namespace fl
