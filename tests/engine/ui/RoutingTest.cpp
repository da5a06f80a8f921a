/*
 * Follows touches through the UI: which graphic a point hits, which handlers a press and a release
 * call, how a slider turns a drag into values, and that handlers run before Update in the same
 * frame. Touches are scripted: PushTouch queues an event for the next frame, and it takes effect
 * only when the world steps. Where order matters, handlers and Update append lines to one shared
 * log, so a single comparison checks both what ran and when. Rectangles are given relative to the
 * parent's lower-left corner, while touch points are screen positions.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/ui/UiFixture.h"

namespace fl::test {
namespace {

// Asks the UI system directly, so a change to the scene shows without stepping a frame.
std::string NameAt(World& world, Vector2 p) {
    GameObject* go = world.GetSystem<UISystem>().Raycast(p);
    return go ? go->name : "none";
}

TEST(UIRouting, RaycastPicksTheTopmostEligibleGraphicByDrawingOrder) {
    World world;
    Canvas* main = MakeCanvas(world, "Main", 0);
    Canvas* under = MakeCanvas(world, "Under", -1);
    ImageAt(world, "underImage", under->transform(), {0, 0, 400, 400});
    ImageAt(world, "panel", main->transform(), {0, 0, 1920, 1080});
    Image* low = ImageAt(world, "low", main->transform(), {100, 100, 200, 200});
    // Placed relative to 'low', so it covers 100 to 200 on both screen axes and contains the test
    // point.
    ImageAt(world, "lowChild", low->transform(), {0, 0, 100, 100});  // over 'low', under 'high'
    Image* high = ImageAt(world, "high", main->transform(), {100, 100, 200, 200});
    auto* group = main->gameObject().AddComponent<CanvasGroup>();
    // Lies inside all five images, so the answer depends on drawing order and eligibility alone.
    const Vector2 p{150, 150};

    EXPECT_EQ(NameAt(world, p), "high") << "the later sibling draws on top";
    const struct {
        const char* change;
        std::function<void()> apply;
        const char* expected;
    } steps[] = {
        {"not a raycast target", [&] { high->raycastTarget = false; }, "lowChild"},
        {"child image disabled", [&] { world.Find("lowChild")->GetComponent<Image>()->enabled(false); }, "low"},
        {"object inactive", [&] { low->gameObject().SetActive(false); }, "panel"},
        {"group not interactable still blocks", [&] { group->interactable = false; }, "panel"},
        {"group lets raycasts through", [&] { group->blocksRaycasts = false; }, "underImage"},
        {"group back, canvas disabled", [&] { group->blocksRaycasts = true; main->enabled(false); }, "underImage"},
        {"canvas back on", [&] { main->enabled(true); }, "panel"},
        {"lower canvas sorted above", [&] { under->sortingOrder = 5; }, "underImage"},
    };
    // The steps build on each other: what one switches off stays off unless a later one restores
    // it. That is why "canvas back on" finds 'panel' and not 'high', and why the order of the
    // table matters.
    for (const auto& s : steps) {
        s.apply();
        EXPECT_EQ(NameAt(world, p), s.expected) << s.change;
    }
    // Under is now sorted first, but its image ends at 400, so the point falls through to Main's
    // panel.
    EXPECT_EQ(NameAt(world, {1000, 1000}), "panel");
    EXPECT_EQ(NameAt(world, {1919.5f, 1079.5f}), "panel");
    EXPECT_EQ(NameAt(world, {1920, 500}), "none") << "the max edge is outside";
}

// Two buttons side by side; every handler writes to one log.
struct TwoButtons {
    World world;
    std::vector<std::string> log;
    Button* fire = nullptr;
    Button* other = nullptr;

    TwoButtons() {
        MakeCanvas(world, "Canvas");
        fire = Add("Fire", {100, 100, 200, 100});
        other = Add("Other", {400, 100, 200, 100});
        ImageAt(world, "label", fire->transform(), {0, 0, 50, 50});  // a child graphic clicks its button
    }
    // The handlers capture this, so a TwoButtons has to stay where it was built; handlers in a
    // copy would still write to the original's log.
    Button* Add(const std::string& name, Rect r) {
        Image* image = ImageAt(world, name, world.Find("Canvas")->transform(), r);
        auto* b = image->gameObject().AddComponent<Button>();
        b->onClick.AddListener([this, name] { log.push_back(name + " click"); });
        // Added as persistent listeners, the kind a scene file binds, which RemoveAllListeners
        // leaves alone. The click above is an ordinary listener and can be removed.
        b->onPointerDown.AddPersistentListener([this, name] { log.push_back(name + " down"); }, b, "Down");
        b->onPointerUp.AddPersistentListener([this, name] { log.push_back(name + " up"); }, b, "Up");
        return b;
    }
    // Steps one frame with the given events.
    void Frame(std::vector<std::pair<InputEventKind, Vector2>> events) {
        // The events of one call are all stamped with the same coming frame, so a press and a
        // release passed together are handled by a single Step.
        for (auto& [kind, p] : events) PushTouch(world, kind, p);
        world.Step();
    }
};

using Lines = std::vector<std::string>;

TEST(UIRouting, AClickNeedsTheReleaseOverTheElementThatTookThePress) {
    TwoButtons ui;
    // The label covers 100 to 150 on both axes and the max edge is outside, so (150, 150) hits
    // Fire's own image while (110, 110) hits the label.
    const Vector2 onFire{150, 150}, onLabel{110, 110}, onOther{450, 150}, nowhere{1000, 800};
    UISystem& system = ui.world.GetSystem<UISystem>();

    ui.Frame({{InputEventKind::TouchDown, onFire}});
    EXPECT_EQ(ui.fire->currentSelectionState(), SelectionState::Pressed);
    EXPECT_EQ(ui.world.Find("Fire")->GetComponent<Image>()->tint, ui.fire->colors.pressedColor);
    ui.Frame({{InputEventKind::TouchUp, onFire}});
    EXPECT_EQ(ui.log, (Lines{"Fire down", "Fire up", "Fire click"}));
    EXPECT_EQ(ui.fire->currentSelectionState(), SelectionState::Normal);
    // The system keeps its own record of clicks, separate from the listeners; the counts at the
    // end of this test rely on it.
    ASSERT_EQ(system.clicks().size(), 1u);
    EXPECT_EQ(system.clicks()[0].object, "Fire");
    // After Step, frame() is the frame that has just run.
    EXPECT_EQ(system.clicks()[0].frame, ui.world.frame());

    ui.log.clear();
    ui.Frame({{InputEventKind::TouchDown, onFire}});
    ui.Frame({{InputEventKind::TouchMove, onOther}});
    ui.Frame({{InputEventKind::TouchUp, onOther}});
    EXPECT_EQ(ui.log, (Lines{"Fire down", "Fire up"})) << "released elsewhere: up to the pressed button, no click";

    ui.log.clear();
    ui.Frame({{InputEventKind::TouchDown, onFire}});
    ui.Frame({{InputEventKind::TouchMove, nowhere}});
    ui.Frame({{InputEventKind::TouchMove, onLabel}});
    ui.Frame({{InputEventKind::TouchUp, onLabel}});
    EXPECT_EQ(ui.log, (Lines{"Fire down", "Fire up", "Fire click"})) << "back over the button before the release";

    ui.log.clear();
    ui.Frame({{InputEventKind::TouchDown, onOther}, {InputEventKind::TouchUp, onOther}});
    EXPECT_EQ(ui.log, (Lines{"Other down", "Other up", "Other click"})) << "a tap within one frame";

    ui.log.clear();
    ui.fire->interactable(false);
    // The tint follows at once, with no frame stepped in between.
    EXPECT_EQ(ui.world.Find("Fire")->GetComponent<Image>()->tint, ui.fire->colors.disabledColor);
    // Takes away the "Fire click" listener from the constructor. The one added next would leave a
    // line if the click got through.
    ui.fire->onClick.RemoveAllListeners();
    ui.fire->onClick.AddListener([&] { ui.log.push_back("listener added later"); });
    ui.Frame({{InputEventKind::TouchDown, onFire}});
    ui.Frame({{InputEventKind::TouchUp, onFire}});
    EXPECT_EQ(ui.log, (Lines{"Fire down", "Fire up"})) << "not interactable: the trigger bindings fire, the click does not";
    // The three are the first click, the release over the label, and this refused one, which is
    // recorded with handled false. The release over Other added none.
    EXPECT_EQ(system.CountClicks("Fire"), 3);
    EXPECT_FALSE(system.clicks().back().handled);
    EXPECT_EQ(ui.fire->onPointerDown.GetPersistentEventCount(), 1) << "scene bindings survive RemoveAllListeners";
}

TEST(UIRouting, SliderSetFromCodeIsSilentAndADragNotifies) {
    World world;
    Canvas* canvas = MakeCanvas(world, "Canvas");
    GameObject* sliderObject = MakeAt(world, "Volume", canvas->transform(), {100, 500, 400, 40});
    ImageAt(world, "Background", sliderObject->transform(), {0, 0, 400, 40});
    auto* slider = sliderObject->AddComponent<Slider>();
    slider->maxValue(10);
    std::vector<float> heard;
    slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });

    // Neither way of setting the value notifies, and 42 is cut to the maximum of 10.
    slider->value(5);
    slider->SetValueWithoutNotify(3);
    slider->value(42);  // clamped
    EXPECT_FLOAT_EQ(slider->value(), 10);
    EXPECT_TRUE(heard.empty());

    // The slider covers y 500 to 540, so 520 runs along its middle and only x changes the value.
    auto frame = [&](InputEventKind kind, float x) {
        PushTouch(world, kind, {x, 520});
        world.Step();
    };
    frame(InputEventKind::TouchDown, 200);  // a quarter along: the value jumps there
    frame(InputEventKind::TouchMove, 400);
    frame(InputEventKind::TouchMove, 400);  // no movement, no change
    frame(InputEventKind::TouchMove, 900);  // past the end: clamped
    frame(InputEventKind::TouchUp, 900);
    // The slider spans x 100 to 500: 200 gives 100/400 of 10 = 2.5, 400 gives 7.5, and 900 is cut
    // to 10. The repeated move and the release change nothing, so they are not heard.
    EXPECT_EQ(heard, (std::vector<float>{2.5f, 7.5f, 10}));

    slider->wholeNumbers(true);
    heard.clear();
    frame(InputEventKind::TouchDown, 161);  // 0.1525 of the way: 1.525 rounds to 2
    frame(InputEventKind::TouchUp, 161);
    EXPECT_EQ(heard, (std::vector<float>{2}));
    // Worked out from the rounded value, 2 of 10, and not from the touched 0.1525.
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.2f);
}

// Writes what its Update sees of the touches, so the order against UI handlers shows.
struct TouchWatcher : Behaviour {
    // Not owned; it must be set before the first Update that sees a touch.
    std::vector<std::string>* log = nullptr;
    int fingerToWatch = 0;
    void Update() override {
        // With no touches nothing is logged, so the step that starts the watcher leaves the log
        // empty.
        for (int i = 0; i < Input::touchCount(); ++i) {
            const Touch t = Input::GetTouch(i);
            const bool over = GetWorld()->GetSystem<UISystem>().IsPointerOverUI(t.fingerId);
            log->push_back("update frame " + std::to_string(Time::frameCount()) + " phase " +
                           std::to_string(static_cast<int>(t.phase)) + (over ? " over UI" : " not over UI"));
        }
    }
};

TEST(UIRouting, PointerEventsArriveBeforeAnyUpdateSeesTheTouch) {
    TwoButtons ui;
    auto* watcher = ui.world.CreateGameObject("watcher")->AddComponent<TouchWatcher>();
    watcher->log = &ui.log;
    // Runs after the persistent listener from the constructor, hence "Fire down" comes before
    // "down frame" in the expected lines.
    ui.fire->onPointerDown.AddListener([&] { ui.log.push_back("down frame " + std::to_string(Time::frameCount())); });
    ui.world.Step();  // the watcher starts

    ui.Frame({{InputEventKind::TouchDown, {150, 150}}});
    // Read right after the press was handled; the release and the second press then fall on the
    // next two frames.
    const int downFrame = static_cast<int>(ui.world.frame());
    ui.Frame({{InputEventKind::TouchUp, {150, 150}}});
    ui.Frame({{InputEventKind::TouchDown, {1000, 800}}});
    const std::string d = std::to_string(downFrame), u = std::to_string(downFrame + 1),
                      n = std::to_string(downFrame + 2);
    // In the release frame the touch still counts as over the UI when Update asks, although the
    // click has already run. The last press hits nothing, so only Update reports it.
    EXPECT_EQ(ui.log, (Lines{"Fire down", "down frame " + d, "update frame " + d + " phase 0 over UI", "Fire up",
                           "Fire click", "update frame " + u + " phase 3 over UI",
                           "update frame " + n + " phase 0 not over UI"}));
}

}  // namespace
}  // namespace fl::test
