// The crosshair: the HUD gate, each reticle's flip-book playing once per entry into its
// state, the shooting reticle on every shot, the colour on enemies and the sniper dot.
#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/player/PlayerFixture.h"

namespace fl {
namespace {

using test::PlayerRig;
using Frames = CrosshairController::Frames;

// Names the three sprites stem0 to stem2, so a test can read from the name which flip-book is
// playing and how far it has come.
Frames MakeFrames(const std::string& stem) {
    Frames f;
    for (int i = 0; i < 3; ++i) f.push_back(std::make_shared<Sprite>(stem + std::to_string(i), Vector2{8, 8}));
    return f;
}

class CrosshairTest : public test::PlayerWorld {
protected:
    Image* MakeImage(const std::string& name) {
        return world.CreateGameObjectWith<RectTransform>(name, &hud->transform())->AddComponent<Image>();
    }

    // The HUD object must exist before the images, which become its children. The references and
    // frames are filled in before the world begins, and the start gate is opened last because
    // enabling a crosshair closes it.
    void Build(WeaponType type) {
        player = MakePlayer("player", type);
        hud = world.CreateGameObjectWith<RectTransform>("crosshair");
        crosshair = hud->AddComponent<CrosshairController>();
        crosshair->idleCrosshair = MakeImage("idle");
        crosshair->movingCrosshair = MakeImage("moving");
        crosshair->aimingCrosshair = MakeImage("aiming");
        crosshair->shootingCrosshair = MakeImage("shooting");
        crosshair->shootingCrosshairAddOns = MakeImage("addOns");
        crosshair->sniperDot = MakeImage("dot");
        crosshair->sniperScoe = world.CreateGameObject("scope");
        crosshair->idleStates = MakeFrames("idle");
        crosshair->movingStates = MakeFrames("moving");
        crosshair->aimingStates = MakeFrames("aiming");
        crosshair->shootingStates = MakeFrames("shooting");
        crosshair->shootingAddOns = MakeFrames("addOn");
        crosshair->target = player.controller;
        Begin();
        player.controller->ActivateControl(true);
        CrosshairController::canStart() = true;
    }

    // The frames an image shows over `frames` frames, each change recorded once.
    std::vector<std::string> Watch(const Ref<Image>& image, int frames) {
        // Sprites shown as idle0, idle0, idle1 are recorded as idle0, idle1. A replay would add
        // idle0 again, so the list also reveals a flip-book that ran twice. Steps without a sprite
        // are skipped.
        std::vector<std::string> seen;
        for (int i = 0; i < frames; ++i) {
            world.Step();
            const std::string name = image->sprite ? image->sprite->name : "";
            if (!name.empty() && (seen.empty() || seen.back() != name)) seen.push_back(name);
        }
        return seen;
    }
    bool Shown(const Ref<Image>& image) const { return image->gameObject().activeSelf(); }

    PlayerRig player;
    GameObject* hud = nullptr;
    CrosshairController* crosshair = nullptr;
};

TEST_F(CrosshairTest, FirstInstanceWinsAndTheHudStaysHiddenUntilTheControlsShow) {
    Build(WeaponType::Pistol);
    GameObject* other = world.CreateGameObject("second");
    auto* second = other->AddComponent<CrosshairController>();
    EXPECT_EQ(CrosshairController::Instance.get(), crosshair);
    EXPECT_FALSE(CrosshairController::canStart());  // a crosshair was enabled
    // The second crosshair is switched off so that what follows is the work of the first one
    // alone.
    second->enabled(false);
    world.Step();
    for (const Ref<Image>* image : {&crosshair->idleCrosshair, &crosshair->movingCrosshair, &crosshair->aimingCrosshair,
                                    &crosshair->shootingCrosshair, &crosshair->sniperDot})
        EXPECT_FALSE(Shown(*image));
    // The add-on image is hidden by disabling its component, while the others have their whole
    // object deactivated, so it needs a different check.
    EXPECT_FALSE(crosshair->shootingCrosshairAddOns->enabled());
    CrosshairController::canStart() = true;
    world.Step();
    EXPECT_TRUE(Shown(crosshair->idleCrosshair));
}

TEST_F(CrosshairTest, WalkingThenStoppingPlaysTheMovingThenTheIdleFlipBookOnce) {
    Build(WeaponType::Pistol);
    world.StepFrames(10);  // the idle flip-book of the first frames
    player.controller->IsMoving = true;
    EXPECT_EQ(Watch(crosshair->movingCrosshair, 10), (std::vector<std::string>{"moving0", "moving1", "moving2"}));
    EXPECT_TRUE(Shown(crosshair->movingCrosshair));
    EXPECT_FALSE(Shown(crosshair->idleCrosshair));
    // Clearing the sprite makes any further frame noticeable: if the flip-book ran again it would
    // set a new one.
    crosshair->movingCrosshair->sprite = nullptr;
    EXPECT_TRUE(Watch(crosshair->movingCrosshair, 20).empty());  // no replay while walking on

    player.controller->IsMoving = false;
    // The idle image still holds the last frame of its earlier run, which would otherwise be
    // recorded as the first one seen.
    crosshair->idleCrosshair->sprite = nullptr;
    EXPECT_EQ(Watch(crosshair->idleCrosshair, 10), (std::vector<std::string>{"idle0", "idle1", "idle2"}));
    EXPECT_TRUE(Shown(crosshair->idleCrosshair));
    EXPECT_FALSE(Shown(crosshair->movingCrosshair));
}

TEST_F(CrosshairTest, AimingFlipBookReplaysOnlyAfterAnotherOneRanToItsEnd) {
    Build(WeaponType::Pistol);
    world.StepFrames(10);
    ThirdPersonController& c = *player.controller;
    c.IsAiming = true;
    EXPECT_EQ(Watch(crosshair->aimingCrosshair, 10).size(), 3u);
    // Held on: the routine is asked for every frame but the flip-book does not replay.
    crosshair->aimingCrosshair->sprite = nullptr;
    EXPECT_TRUE(Watch(crosshair->aimingCrosshair, 20).empty());
    // A frame out of the aim starts the idle flip-book, which runs to its end and frees the
    // aiming one: the next aim plays it again.
    c.IsAiming = false;
    world.Step();
    EXPECT_TRUE(Shown(crosshair->idleCrosshair));
    c.IsAiming = true;
    // The sprite was cleared above and stayed empty, so the three frames counted here come from a
    // new run. The longer watch of 12 steps leaves room for the idle flip-book to finish first.
    EXPECT_EQ(Watch(crosshair->aimingCrosshair, 12).size(), 3u);
}

// Follows one shot through its stages: by 0.3 s both flip-books rest on their last frame, by 0.6 s
// the add-on is off while the shooting flag still holds, and by 1.2 s the flag is cleared. The
// second pass shows that the reticle plays again for a new shot.
TEST_F(CrosshairTest, EveryShotPlaysTheShootingReticleAndItsTailClearsTheFlag) {
    Build(WeaponType::Pistol);
    world.StepFrames(10);
    ThirdPersonController& c = *player.controller;
    for (int shot = 0; shot < 2; ++shot) {
        SCOPED_TRACE(shot);
        c.OnPointerDown();
        world.Step();
        c.OnPointerUp();
        EXPECT_TRUE(crosshair->isShooting);
        world.Step();
        EXPECT_TRUE(Shown(crosshair->shootingCrosshair));
        EXPECT_TRUE(crosshair->shootingCrosshairAddOns->enabled());
        world.StepSeconds(0.3);
        EXPECT_EQ(crosshair->shootingCrosshair->sprite->name, "shooting2");
        EXPECT_EQ(crosshair->shootingCrosshairAddOns->sprite->name, "addOn2");
        world.StepSeconds(0.3);
        EXPECT_FALSE(crosshair->shootingCrosshairAddOns->enabled());
        EXPECT_TRUE(crosshair->isShooting);
        world.StepSeconds(0.6);
        EXPECT_FALSE(crosshair->isShooting);
        world.StepSeconds(1);
        EXPECT_TRUE(Shown(crosshair->idleCrosshair));
    }
}

TEST_F(CrosshairTest, GreenWhileTheAimRayRestsOnAnEnemyOrADestructable) {
    Build(WeaponType::Pistol);
    // Puts a unit box straight ahead at height 1.5, where the aim ray runs, so the tag and
    // distance are what vary.
    auto place = [&](const char* name, const char* tag, float z) {
        GameObject* go = world.CreateGameObject(name);
        go->tag = tag;
        go->transform().position({0, 1.5f, z});
        return go->AddComponent<BoxCollider>(Vector3{1, 1, 1});
    };
    BoxCollider* barrel = place("barrel", "Destructable", 5);
    world.StepFrames(2);
    EXPECT_TRUE(player.controller->IsGotEnemy);
    EXPECT_EQ(crosshair->idleCrosshair->color, (Color{0, 1, 0, 1}));
    // Nothing in the ray: the flag keeps its value.
    barrel->gameObject().SetActive(false);
    world.StepFrames(2);
    EXPECT_TRUE(player.controller->IsGotEnemy);
    // Since an empty ray changes nothing, the flag can be cleared only by hitting something that
    // is not a target, here an untagged wall.
    place("wall", "Untagged", 3);
    world.StepFrames(2);
    EXPECT_FALSE(player.controller->IsGotEnemy);
    EXPECT_EQ(crosshair->idleCrosshair->color, Color::white);
}

TEST_F(CrosshairTest, SniperShowsOnlyTheDotAndItsScopeWhileAiming) {
    Build(WeaponType::Sniper);
    world.StepFrames(2);
    EXPECT_TRUE(Shown(crosshair->sniperDot));
    EXPECT_FALSE(Shown(crosshair->idleCrosshair));
    // The flag is set by hand and outlasts the step because nothing lies in the ray to change it,
    // which lets the dot's colour be tested without an enemy.
    player.controller->IsGotEnemy = true;
    world.Step();
    EXPECT_EQ(crosshair->sniperDot->color, (Color{0, 1, 0, 1}));
    player.controller->OnPointerDown();
    // The scope is up as soon as the pointer goes down, before any step runs, whereas after the
    // release it is checked only 1.1 s later.
    EXPECT_TRUE(crosshair->sniperScoe->activeSelf());
    world.Step();
    player.controller->OnPointerUp();
    world.StepSeconds(1.1);
    EXPECT_FALSE(crosshair->sniperScoe->activeSelf());
}

}  // namespace
}  // namespace fl
