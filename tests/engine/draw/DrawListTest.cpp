/*
 * Checks how a World is turned into a flat list of things to draw: boxes, lines, UI items,
 * billboards and a camera view. Each test builds a small scene, calls BuildDrawList and compares
 * the entries, whose order matters for the UI. Where a scene depends on running components, the
 * World is stepped before the list is built.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "engine/draw/DrawList.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace fl::test {
namespace {

// The tolerance absorbs the rounding that rotations leave in float components.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(DrawList, BoxesComeFromCollidersPosedByTheirTransformsAndNothingChanges) {
    World world;
    GameObject* crate = world.CreateGameObject("crate");
    crate->transform().position({1, 2, 3});
    crate->transform().localScale({1, 2, 1});
    crate->transform().rotation(Quaternion::Euler(0, 90, 0));
    crate->AddComponent<BoxCollider>(Vector3(2, 1, 4), Vector3(0, 0.5f, 0));
    auto* renderer = crate->AddComponent<MeshRenderer>();
    renderer->sharedMaterial(std::make_shared<Material>("Red", Color::red));
    auto* hidden = world.CreateGameObject("hidden")->AddComponent<MeshRenderer>();
    // A disabled renderer must add nothing, so the crate's box stays the only one in the list.
    hidden->enabled(false);
    auto* cameraObject = world.CreateGameObject("camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform().position({0, 5, -10});
    cameraObject->AddComponent<Camera>()->fieldOfView = 40;
    auto* trail = world.CreateGameObject("trail")->AddComponent<LineRenderer>();
    trail->SetPositions({{0, 0, 0}, {0, 0, 1}, {0, 0, 3}});

    // Taken after the scene is complete, so any difference afterwards could come only from
    // building the list.
    const uint64_t before = world.StateHash();
    DrawList list;
    BuildDrawList(world, list);
    EXPECT_EQ(world.StateHash(), before) << "drawing reads the world only";
    EXPECT_FALSE(renderer->IsInstance(0)) << "no material instance made by drawing";

    ASSERT_EQ(list.boxes.size(), 1u);
    const DrawBox& box = list.boxes[0];
    ExpectNear(box.center, {1, 3, 3});  // the collider's centre, scaled by 2 on y
    // The collider's size (2, 1, 4) times the scale (1, 2, 1) is (2, 2, 4). The size stays in the
    // box's own axes; the turn is carried apart, in rotation.
    ExpectNear(box.size, {2, 2, 4});
    EXPECT_EQ(box.color, Color::red);
    // A turn of 90 degrees about y takes forward, (0, 0, 1), to (1, 0, 0).
    ExpectNear(box.rotation * Vector3::forward, {1, 0, 0});

    ASSERT_TRUE(list.view.valid);
    ExpectNear(list.view.position, {0, 5, -10});
    EXPECT_EQ(list.view.fieldOfView, 40);
    // Three points make two segments, each starting where the one before it ended.
    ASSERT_EQ(list.lines.size(), 2u);
    ExpectNear(list.lines[1].from, {0, 0, 1});
    ExpectNear(list.lines[1].to, {0, 0, 3});
}

TEST(DrawList, TheUiComesBackToFrontByCanvasOrderThenHierarchy) {
    World world;
    auto canvas = [&](const char* name, int order) {
        GameObject* go = world.CreateGameObjectWith<RectTransform>(name);
        go->AddComponent<Canvas>()->sortingOrder = order;
        return go;
    };
    auto element = [&](const char* name, GameObject* parent, Rect r) {
        GameObject* go = world.CreateGameObjectWith<RectTransform>(name, &parent->transform());
        static_cast<RectTransform&>(go->transform())
            .Set(Vector2::zero, Vector2::zero, Vector2::zero, r.position(), r.size());
        return go;
    };
    // The canvas with the higher order is created first, so a list in creation order would fail.
    GameObject* top = canvas("top", 5);
    GameObject* hud = canvas("hud", 0);
    element("popup", top, {100, 100, 50, 50})->AddComponent<Image>()->color = Color::blue;
    GameObject* bar = element("bar", hud, {10, 20, 300, 40});
    auto* image = bar->AddComponent<Image>();
    image->sprite = std::make_shared<Sprite>("spr_bar", Vector2(300, 40));
    auto* label = element("label", bar, {10, 20, 300, 40})->AddComponent<Text>();
    label->text = "100";
    label->fontSize = 30;
    element("off", hud, {0, 0, 10, 10})->AddComponent<Image>();
    // The element still has its Image, but an inactive object must not reach the list; a fourth
    // item would show that it did.
    world.Find("off")->SetActive(false);

    DrawList list;
    BuildDrawList(world, list);
    // The hud has order 0 and comes first, the bar before its child label; the popup of order 5
    // follows.
    ASSERT_EQ(list.ui.size(), 3u);
    // An image's item carries the name of its sprite in the same field that holds a label's words.
    EXPECT_EQ(list.ui[0].text, "spr_bar");
    EXPECT_EQ(list.ui[0].rect.x, 10);
    EXPECT_EQ(list.ui[0].rect.width, 300);
    EXPECT_EQ(list.ui[1].kind, DrawUiItem::Kind::Text);
    EXPECT_EQ(list.ui[1].text, "100");
    EXPECT_EQ(list.ui[1].fontSize, 30);
    EXPECT_EQ(list.ui[2].color, Color::blue) << "the higher sorting order draws last";
}

// What a front end needs to show a control's state: the button's image says pressed or
// disabled (a canvas group can disable it), the slider and toggle come after their images with
// their value, and a group's alpha reaches the control's own marks.
TEST(DrawList, ControlsCarryTheirStateAndValueAfterTheirImages) {
    World world;
    GameObject* canvas = world.CreateGameObjectWith<RectTransform>("canvas");
    canvas->AddComponent<Canvas>();
    auto control = [&](const char* name, Transform& parent) {
        GameObject* go = world.CreateGameObjectWith<RectTransform>(name, &parent);
        static_cast<RectTransform&>(go->transform())
            .Set(Vector2::zero, Vector2::zero, Vector2::zero, {0, 0}, {100, 20});
        auto* image = go->AddComponent<Image>();
        return std::pair{go, image};
    };
    auto [pressedGo, pressedImage] = control("pressed", canvas->transform());
    auto* pressed = pressedGo->AddComponent<Button>();
    pressed->targetGraphic = pressedImage;
    GameObject* group = world.CreateGameObjectWith<RectTransform>("group", &canvas->transform());
    auto* groupRule = group->AddComponent<CanvasGroup>();
    // The group disables the controls below it without touching them: neither the locked button
    // nor the slider is switched off itself.
    groupRule->interactable = false;
    groupRule->alpha = 0.5f;
    auto [lockedGo, lockedImage] = control("locked", group->transform());
    lockedGo->AddComponent<Button>()->targetGraphic = lockedImage;
    auto [sliderGo, sliderImage] = control("slider", group->transform());
    auto* slider = sliderGo->AddComponent<Slider>();
    slider->direction(Slider::Direction::TopToBottom);
    slider->minValue(1);
    slider->maxValue(5);
    // The list holds the value as a fraction of the range: (2 - 1) / (5 - 1) = 0.25.
    slider->value(2);
    auto [toggleGo, toggleImage] = control("toggle", canvas->transform());
    toggleGo->AddComponent<Toggle>()->isOn(false);
    world.Step();
    // No release follows and the World is not stepped again, so the button is still held down when
    // the list is built.
    pressed->OnPointerDown(PointerEventData{});

    DrawList list;
    BuildDrawList(world, list);
    using K = DrawUiItem::Kind;
    using S = DrawUiItem::State;
    // The rows follow the hierarchy: the pressed image, the locked image, the slider's image and
    // mark, then the toggle's image and mark. Buttons add no mark of their own. A disabled image
    // has alpha 1 * 0.5 * 0.5 = 0.25, while the slider's mark takes only the group's 0.5.
    struct Expect {
        K kind;
        S state;
        float value, alpha;
    } expected[] = {
        // The disabled tint halves alpha again under the group's half.
        {K::Rect, S::Pressed, 0, 1},           {K::Rect, S::Disabled, 0, 0.25f}, {K::Rect, S::Disabled, 0, 0.25f},
        {K::Slider, S::Disabled, 0.25f, 0.5f}, {K::Rect, S::Normal, 0, 1},       {K::Toggle, S::Normal, 0, 1},
    };
    ASSERT_EQ(list.ui.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list.ui[i].kind, expected[i].kind);
        EXPECT_EQ(list.ui[i].state, expected[i].state);
        EXPECT_FLOAT_EQ(list.ui[i].value, expected[i].value);
        EXPECT_FLOAT_EQ(list.ui[i].color.a, expected[i].alpha);
    }
    // TopToBottom needs both flags: vertical gives the axis, reversed the end from which it fills.
    EXPECT_TRUE(list.ui[3].vertical && list.ui[3].reversed) << "top to bottom";
}

// While aiming the body hides and an arms mesh with no material of its own shows: two arms in
// the body's colour, not a second, white figure.
TEST(DrawList, AnArmsMeshIsTheArmsInTheBodysColour) {
    World world;
    GameObject* root = world.CreateGameObject("agent");
    auto* animator = root->AddComponent<Animator>();
    auto bone = [&](HumanBodyBones b, Vector3 at) {
        GameObject* go = world.CreateGameObject("bone", &root->transform());
        go->transform().localPosition(at);
        animator->BindBone(b, &go->transform());
    };
    // These four are the only bones bound, so the figure has to be built without any for the legs,
    // elbows or neck.
    bone(HumanBodyBones::Hips, {0, 0.95f, 0});
    bone(HumanBodyBones::Head, {0, 1.65f, 0});
    bone(HumanBodyBones::RightHand, {0.3f, 1.2f, 0.3f});
    bone(HumanBodyBones::LeftHand, {-0.3f, 1.2f, 0.3f});
    auto* body = world.CreateGameObject("Body", &root->transform())->AddComponent<SkinnedMeshRenderer>();
    body->sharedMesh = "agent";
    body->sharedMaterial(std::make_shared<Material>("Suit", Color::blue));
    auto* arms = world.CreateGameObject("Arms", &root->transform())->AddComponent<SkinnedMeshRenderer>();
    // No material is set here; the blue expected below has to come from the body, even while the
    // body's renderer is disabled.
    arms->sharedMesh = "agent_arms";

    DrawList list;
    BuildDrawList(world, list);
    const size_t whole = list.boxes.size();
    ASSERT_GT(whole, 2u);
    body->enabled(false);
    // The same list is passed again. It must be emptied first, or the two arms would be added to
    // the eight boxes already there.
    BuildDrawList(world, list);
    ASSERT_EQ(list.boxes.size(), 2u) << "the two arms only";
    for (const DrawBox& b : list.boxes) EXPECT_EQ(b.color, Color::blue);
    // The body gives two legs, a trunk, a head and two arms, which is 6; the arms mesh adds 2
    // more, for 8 in all.
    EXPECT_EQ(whole, 2u + 6u) << "with the body: legs, trunk, head and its arms, then the arms mesh";
}

// A muzzle's flash is a short burst that does not loop; smoke or fire keeps going.
TEST(DrawList, AShortBurstIsAFlashAndStoppedParticlesAreNotDrawn) {
    World world;
    auto particles = [&](const char* name, bool loop, float duration) {
        auto* p = world.CreateGameObject(name)->AddComponent<ParticleSystem>();
        p->main.loop = loop;
        p->main.duration = duration;
        return p;
    };
    // Each of the next three differs in what decides the kind: "fire" is just as short but loops,
    // and "dust" does not loop but lasts 2 seconds. Only the one both short and not looping counts
    // as a flash.
    particles("flash", false, 0.1f);
    particles("fire", true, 0.1f);
    particles("dust", false, 2);
    particles("stopped", true, 5)->Stop();
    world.Step();
    DrawList list;
    BuildDrawList(world, list);
    // Four systems exist and one is stopped, which leaves three, listed in the order they were
    // created.
    ASSERT_EQ(list.billboards.size(), 3u);
    EXPECT_EQ(list.billboards[0].kind, DrawBillboard::Kind::Flash);
    EXPECT_EQ(list.billboards[1].kind, DrawBillboard::Kind::Particles);
    EXPECT_EQ(list.billboards[2].kind, DrawBillboard::Kind::Particles);
}

}  // namespace
}  // namespace fl::test
