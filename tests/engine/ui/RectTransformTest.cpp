#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/AssetCatalog.h"
#include "engine/render/Sprite.h"
#include "tests/engine/ui/UiFixture.h"

namespace fl::test {
namespace {

void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3) << what;
}

struct Placement {
    const char* name;
    const char* parent;  // nullptr: the canvas
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect screen;
};

TEST(RectTransform, ScreenRectsOfNestedElementsFollowAnchorsAndPivots) {
    World world;
    Canvas* canvas = MakeCanvas(world, "Canvas");
    // On the 1920 x 1080 screen, scale 1.
    const Placement cases[] = {
        {"corner", nullptr, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        {"topRight", nullptr, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100}, {1710, 970, 200, 100}},
        {"stretch", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -40}, {50, 20, 1820, 1040}},
        // Bottom centre of topRight's rect, 5 up.
        {"inTopRight", "topRight", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 5}, {20, 10}, {1800, 975, 20, 10}},
        // Stretched across the middle half of 'stretch', hanging from its centre line.
        {"band", "stretch", {0.25f, 0.5f}, {0.75f, 0.5f}, {0, 1}, {0, 0}, {0, 30}, {505, 510, 910, 30}},
    };
    for (const Placement& c : cases) {
        Transform* parent = c.parent ? &world.Find(c.parent)->transform() : &canvas->transform();
        GameObject* go = world.CreateGameObjectWith<RectTransform>(c.name, parent);
        RectTransform& rt = Rt(go);
        rt.anchorMin(c.anchorMin);
        rt.anchorMax(c.anchorMax);
        rt.pivot(c.pivot);
        rt.anchoredPosition(c.anchoredPosition);
        rt.sizeDelta(c.sizeDelta);
    }
    for (const Placement& c : cases) {
        RectTransform& rt = Rt(world.Find(c.name));
        ExpectRect(rt.ScreenRect(), c.screen, c.name);
        EXPECT_NEAR(rt.width(), c.screen.width, 1e-3) << c.name;
        // The world position is the pivot's point on the screen.
        const Vector3 p = rt.position();
        EXPECT_NEAR(p.x, c.screen.x + c.pivot.x * c.screen.width, 1e-3) << c.name;
        EXPECT_NEAR(p.y, c.screen.y + c.pivot.y * c.screen.height, 1e-3) << c.name;
    }

    // A smaller screen moves and stretches everything with its anchors.
    Screen::SetResolution(1280, 720, true);
    ExpectRect(Rt(world.Find("topRight")).ScreenRect(), {1070, 610, 200, 100}, "topRight after resize");
    ExpectRect(Rt(world.Find("stretch")).ScreenRect(), {50, 20, 1180, 680}, "stretch after resize");
    ExpectRect(Rt(world.Find("band")).ScreenRect(), {345, 330, 590, 30}, "band after resize");

    // A parent scaled by a tween scales its children on the screen around its pivot.
    Rt(world.Find("topRight")).localScale({2, 2, 1});
    ExpectRect(Rt(world.Find("inTopRight")).ScreenRect(), {1050, 520, 40, 20}, "child of a scaled parent");
}

TEST(RectTransform, ALocalPositionWrittenFromOutsideBecomesTheAnchoredPosition) {
    World world;
    Canvas* canvas = MakeCanvas(world, "Canvas");
    GameObject* go = MakeAt(world, "moved", canvas->transform(), {10, 20, 100, 50});
    RectTransform& rt = Rt(go);
    rt.localPosition(rt.localPosition() + Vector3(5, -2, 0));  // as a Transform tween would
    EXPECT_EQ(rt.anchoredPosition(), Vector2(15, 18));
    Screen::SetResolution(1000, 500, true);  // it stays at its anchor through a relayout
    ExpectRect(rt.ScreenRect(), {15, 18, 100, 50}, "after resize");
}

TEST(Canvas, ScaleWithScreenSizeBlendsWidthAndHeightInLogSpace) {
    World world;
    Canvas* canvas = MakeCanvas(world, "Canvas");
    canvas->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {800, 600};
    const struct {
        float match;
        float factor;
    } cases[] = {{0, 2.4f}, {1, 1.8f}, {0.5f, std::sqrt(2.4f * 1.8f)}};
    for (auto c : cases) {
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-4) << "match " << c.match;
    }

    // Elements are laid out in reference units and shown scaled: 1280 x 720 against 1920 x 1080.
    canvas->referenceResolution = {1280, 720};
    canvas->matchWidthOrHeight = 0;
    GameObject* go = MakeAt(world, "scaled", canvas->transform(), {10, 20, 100, 50});
    ExpectRect(Rt(go).ScreenRect(), {15, 30, 150, 75}, "scaled element");
    ExpectRect(canvas->rectTransform()->ScreenRect(), {0, 0, 1920, 1080}, "the canvas covers the screen");

    // Native size: the sprite's pixels at the canvas's reference pixels per unit.
    auto icon = world.GetSystem<AssetCatalog>().Add(std::make_shared<Sprite>("Icon", Vector2(64, 32), 50));
    auto* image = go->AddComponent<Image>();
    image->sprite = icon;
    image->SetNativeSize();
    EXPECT_EQ(Rt(go).sizeDelta(), Vector2(128, 64));
    ExpectRect(Rt(go).ScreenRect(), {15, 30, 192, 96}, "native size, scaled");
}

}  // namespace
}  // namespace fl::test
