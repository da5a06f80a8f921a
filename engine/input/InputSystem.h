#pragma once
// The per-frame input state (touches, mouse, keys) and where it comes from. Events from the
// source for a frame are applied at that frame's input step, before UI routing and Update.
// The first touch also drives the mouse (button 0 and position), as on a phone.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/System.h"
#include "engine/core/SystemOrder.h"
#include "engine/input/InputEvent.h"
#include "engine/math/Vector2.h"

namespace fl {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
    float deltaTime = 0;
    int tapCount = 1;
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends the events for `frame`, in order.
    virtual void EventsFor(int64_t frame, std::vector<InputEvent>& out) = 0;
};

// A queue of frame-stamped events (tests, the autopilot, replays). Events stamped with a
// frame already past are delivered at the next input step.
class ScriptedInput : public InputSource {
public:
    void Push(const InputEvent& e);
    void Push(const std::vector<InputEvent>& events);
    void EventsFor(int64_t frame, std::vector<InputEvent>& out) override;
    size_t Pending() const { return queue_.size() - next_; }

private:
    std::vector<InputEvent> queue_;
    size_t next_ = 0;
};

class InputSystem : public WorldSystem {
public:
    explicit InputSystem(World& world);
    int Order() const override { return order::kInput; }
    void OnInput(World& world) override;

    void SetSource(std::shared_ptr<InputSource> source) { source_ = std::move(source); }
    // The scripted source, created and installed on first use.
    ScriptedInput& Scripted();
    // Delivered at the next input step, whatever the frame.
    void Inject(InputEvent e);
    // Hears every event applied, stamped with the frame that applied it (recording).
    void SetRecorder(std::function<void(const InputEvent&)> recorder) { recorder_ = std::move(recorder); }

    const std::vector<Touch>& touches() const { return touches_; }
    const Touch* FindTouch(int fingerId) const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vector2 mousePosition() const { return mousePosition_; }
    Vector2 mouseDelta() const { return mouseDelta_; }
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    float GetAxis(std::string_view name) const;
    void HashState(World&, uint64_t& hash) const override;

private:
    void Apply(const InputEvent& e);
    struct ButtonState {
        bool held = false, down = false, up = false;
    };
    std::vector<Touch> touches_;
    ButtonState mouse_[3];
    Vector2 mousePosition_;
    Vector2 mouseDelta_;
    std::vector<int> keysHeld_, keysDown_, keysUp_;
    std::shared_ptr<InputSource> source_;
    std::shared_ptr<ScriptedInput> scripted_;
    std::vector<InputEvent> injected_;
    std::vector<InputEvent> frameEvents_;
    std::function<void(const InputEvent&)> recorder_;
    int64_t frame_ = 0;
    float frameDelta_ = 0;
};

// Static reads of the current World's input, named as the game calls them.
class Input {
public:
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    // "Mouse X" / "Mouse Y": pixel delta x 0.1 of the first touch, or of the mouse.
    static float GetAxis(std::string_view name);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
};

}  // namespace fl
