/*
 * Checks a catalogue that builds assets from JSON entries and hands them out by name and type. A
 * load reports bad entries by their path in the file, and later lookups return one shared object
 * per name, or null with a logged reason. The test runs as one sequence on one World, so later
 * checks rely on the assets loaded at the start.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/AssetCatalog.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneManager.h"

namespace fl::test {
namespace {

constexpr const char* kContent = R"({
  "Shot":      {"kind": "audioClip", "length": 0.5},
  "Icon":      {"kind": "sprite", "size": [64, 32], "pixelsPerUnit": 50},
  "Skin":      {"kind": "material", "color": [1, 0, 0], "mainTexture": "SkinTex"},
  "SkinTex":   {"kind": "texture", "size": [256, 128]},
  "NoKind":    {"length": 2},
  "Nested":    {"kind": "sprite", "size": {"w": 1}},
  "BadLength": {"kind": "audioClip", "length": "long"}
})";

TEST(AssetCatalog, ContentAssetsHaveIdentityAndBadEntriesAreLoggedAndSkipped) {
    World world;
    AssetCatalog& catalog = world.GetSystem<AssetCatalog>();
    LogCapture log;
    // Seven entries less NoKind and Nested. BadLength still counts: its error is reported when the
    // clip is asked for, further down.
    EXPECT_EQ(catalog.LoadJson(kContent, "content/assets.json"), 5);
    EXPECT_TRUE(log.Contains("content/assets.json#/NoKind/kind"));
    EXPECT_TRUE(log.Contains("content/assets.json#/Nested/size"));

    auto shot = catalog.Get<AudioClip>("Shot");
    ASSERT_TRUE(shot);
    EXPECT_FLOAT_EQ(shot->length, 0.5f);
    EXPECT_EQ(shot->name, "Shot");
    EXPECT_EQ(catalog.Get<AudioClip>("Shot"), shot) << "the same name gives the same object";
    EXPECT_EQ(AssetCatalog::Load<AudioClip>("Shot"), shot);

    auto icon = catalog.Get<Sprite>("Icon");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->rect.size(), Vector2(64, 32));
    auto skin = catalog.Get<Material>("Skin");
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->color, Color::red);
    // Skin names its texture before SkinTex appears in the JSON, so entry order must not matter.
    EXPECT_EQ(skin->mainTexture, catalog.Get<Texture>("SkinTex"));

    // Emptied so that the messages below can only come from the lookups that follow.
    log.Clear();
    EXPECT_EQ(catalog.Get<Sprite>("Nope"), nullptr);
    EXPECT_TRUE(log.Contains("asset 'Nope' (sprite) is not in the catalogue"));
    EXPECT_EQ(catalog.Get<Sprite>("Shot"), nullptr);
    EXPECT_TRUE(log.Contains("asset 'Shot' is of kind audioClip, not sprite"));
    EXPECT_EQ(catalog.Get<AudioClip>("BadLength"), nullptr);
    EXPECT_TRUE(log.Contains("content/assets.json#/BadLength/length"));

    // Code-made assets join under their name; a taken name keeps the first.
    auto made = catalog.Add(std::make_shared<AudioClip>("Boom", 1.f));
    EXPECT_EQ(catalog.Get<AudioClip>("Boom"), made);
    // Add returns the object the catalogue holds, so a caller must go on with the result, not with
    // what it passed in.
    EXPECT_EQ(catalog.Add(std::make_shared<AudioClip>("Shot", 9.f)), shot);

    // The catalogue outlives scenes.
    world.scenes().Register("Level", [](World& w) { w.CreateGameObject("level"); });
    world.scenes().LoadNow("Level");
    EXPECT_EQ(world.GetSystem<AssetCatalog>().Get<AudioClip>("Shot"), shot);
}

}  // namespace
}  // namespace fl::test
