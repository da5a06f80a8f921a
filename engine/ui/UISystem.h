#pragma once
// Routes touches and the mouse to the UI at the input step, before any Update sees them.
//
// What a pointer hits: the topmost raycast-target graphic whose screen rectangle contains the
// point. Only graphics that are active and enabled, under enabled screen-space canvases, and
// not under a canvas group that lets raycasts through count. Topmost: higher canvas sorting
// order first, then hierarchy order within the canvas (children over their parent, later
// siblings over earlier ones); between root canvases of equal order, the one enabled later.
//
// Events, per pointer (finger id, or -1 for the mouse when no finger is down): enter and
// exit as the hit changes; down on a press, delivered to the first object up from the hit
// with a handler; up to that object on release; click when released over the object that
// took the down; drags once the pointer has moved dragThreshold pixels from the press (or at
// once for handlers that take drags, like sliders, which follow the pointer from the press).
// Every click delivered is recorded.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/core/SystemOrder.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEvents.h"

namespace fl {

class Canvas;
class GameObject;
class Graphic;
class Selectable;

struct UIClickRecord {
    int64_t frame = 0;
    std::string object;  // name of the object that took the click
    Ref<GameObject> target;
    Vector2 position;
    int pointerId = -1;
    bool handled = true;  // false when the target is a selectable that was not interactable
};

class UISystem : public WorldSystem {
public:
    explicit UISystem(World& world);
    // After the input state (-1000), before everything else of the frame.
    int Order() const override { return order::kUi; }
    void OnInput(World& world) override;
    void OnSceneUnloading(World& world) override;

    // The current World's UI system (created on first use); null without a World.
    static UISystem* Current();

    // The topmost UI object at the point; null when the point is over no UI.
    GameObject* Raycast(Vector2 screenPoint);
    Graphic* RaycastGraphic(Vector2 screenPoint);
    // Every graphic at the point, topmost first.
    std::vector<Graphic*> RaycastAll(Vector2 screenPoint);
    // The pointer (finger id, or -1 for the mouse) was over UI at this frame's input step; a
    // finger lifted this frame counts at the point it was lifted.
    bool IsPointerOverUI(int pointerId = -1) const;

    const std::vector<UIClickRecord>& clicks() const { return clicks_; }
    void ClearClicks() { clicks_.clear(); }
    // Clicks delivered to objects of that name.
    int CountClicks(std::string_view objectName) const;

    float dragThreshold = 10;  // pixels

    // ---- used by the UI components ----
    void AddGraphic(Graphic& g);
    void RemoveGraphic(Graphic& g);
    void AddCanvas(Canvas& c);
    void RemoveCanvas(Canvas& c);
    void AddSelectable(Selectable& s);
    void RemoveSelectable(Selectable& s);

private:
    struct Pointer {
        int id = -1;
        bool down = false;
        bool seen = false;   // present at this input step
        bool ended = false;  // lifted (or lost) at the step of `frame`
        int64_t frame = 0;   // the input step that last saw it
        int clickCount = 0;
        Vector2 position;
        Vector2 pressPosition;
        Ref<GameObject> enter;  // hovered handler object
        Ref<GameObject> press;  // object that took the down
        Ref<GameObject> clickTarget;
        Ref<GameObject> dragTarget;
        bool dragging = false;
        bool overUI = false;
    };
    Pointer& PointerFor(int id, bool& fresh);
    void Press(Pointer& p, Vector2 position, Vector2 delta);
    void Move(Pointer& p, Vector2 position, Vector2 delta);
    void Release(Pointer& p, Vector2 position, Vector2 delta, bool canceled);
    void SetEnter(Pointer& p, GameObject* handlerObject, const PointerEventData& e);
    PointerEventData EventFor(const Pointer& p, Vector2 position, Vector2 delta) const;
    bool Eligible(const Graphic& g) const;

    World& world_;
    std::vector<Graphic*> graphics_;
    std::vector<Canvas*> canvases_;  // in the order they were enabled
    // Reused every frame, so input handling does not allocate.
    std::vector<Canvas*> canvasScratch_;
    std::vector<Selectable*> selectableScratch_;
    std::vector<Touch> touchScratch_;
    std::vector<int> bestPath_, candidatePath_;
    std::vector<Selectable*> selectables_;
    std::vector<Pointer> pointers_;
    std::vector<UIClickRecord> clicks_;
};

}  // namespace fl
