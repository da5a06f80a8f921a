/*
 * Checks the parts of rendering that game code can observe without looking at pixels: per-renderer
 * material copies, the choice of main camera, conversions between screen and world, and how long a
 * particle system plays. Each test builds its own World and drives components through their public
 * calls. Only the particle test steps time; the others expect a change to show at the very next
 * call.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace fl::test {
namespace {

TEST(Renderer, MaterialsGivesEachRendererItsOwnInstances) {
    World world;
    auto skin = std::make_shared<Material>("Skin", Color::white);
    auto face = std::make_shared<Material>("Face", Color::gray);
    auto* a = world.CreateGameObject("enemyA")->AddComponent<SkinnedMeshRenderer>();
    auto* b = world.CreateGameObject("enemyB")->AddComponent<SkinnedMeshRenderer>();
    a->sharedMaterials({skin, face});
    b->sharedMaterials({skin, face});

    // Asking for materials() swaps every slot for a private copy, so this write reaches neither
    // the asset nor the other renderer.
    a->materials()[0]->color = Color::red;
    EXPECT_EQ(skin->color, Color::white) << "the shared asset is untouched";
    // Must come before the materials() call on b below, which would put a copy in this slot.
    EXPECT_EQ(b->sharedMaterials()[0], skin);
    EXPECT_EQ(b->materials()[0]->color, Color::white) << "another enemy keeps its colour";
    EXPECT_NE(a->materials()[0], b->materials()[0]);
    EXPECT_EQ(a->materials()[0], a->sharedMaterials()[0]) << "the instance is made once and kept";
    EXPECT_EQ(a->material()->name, "Skin (Instance)");
    EXPECT_EQ(a->materials()[1]->color, Color::gray);

    a->sharedMaterial(skin);  // assigning the asset again drops the instance
    EXPECT_EQ(a->sharedMaterial(), skin);
    EXPECT_FALSE(a->IsInstance(0));
    // Only slot 0 was assigned, so slot 1 keeps its copy.
    EXPECT_TRUE(a->IsInstance(1));
}

TEST(Camera, MainIsTheFirstEnabledCameraOnAnActiveObjectTaggedMainCamera) {
    World world;
    EXPECT_EQ(Camera::main(), nullptr);
    auto make = [&](const char* name, const char* tag) {
        GameObject* go = world.CreateGameObject(name);
        go->tag = tag;
        return go->AddComponent<Camera>();
    };
    // Created first, so creation order alone would pick it; the tag has to rule it out.
    make("untagged", "Untagged");
    Camera* disabled = make("disabled", "MainCamera");
    disabled->enabled(false);
    Camera* first = make("first", "MainCamera");
    Camera* second = make("second", "MainCamera");
    EXPECT_EQ(Camera::main(), first);
    first->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    // The tag is a plain field that announces no change, so main() has to look at it afresh on
    // each call.
    second->gameObject().tag = "Untagged";
    EXPECT_EQ(Camera::main(), nullptr);
    disabled->enabled(true);
    EXPECT_EQ(Camera::main(), disabled);
}

TEST(Camera, ProjectionAndScreenRaysAgree) {
    World world;  // 1920 x 1080
    Camera* cam = world.CreateGameObject("cam")->AddComponent<Camera>();
    cam->fieldOfView = 60;

    // Looking down +z from the origin: the top edge is tan(30) x depth up.
    EXPECT_EQ(cam->WorldToScreenPoint({0, 0, 10}), Vector3(960, 540, 10));
    // The field of view is vertical: half of 60 degrees at depth 10 reaches 5.77 m up, which is
    // the top row, 1080. Screen y thus grows upwards from the bottom edge, and z carries the
    // depth.
    const Vector3 top = cam->WorldToScreenPoint({0, 10 * std::tan(30 * Mathf::Deg2Rad), 10});
    EXPECT_NEAR(top.y, 1080, 1e-2);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, -10}).z, -10, 1e-5) << "behind the camera: negative depth";

    cam->transform().position({3, 2, -5});
    cam->transform().rotation(Quaternion::Euler(20, -35, 0));
    for (Vector2 p : {Vector2(960, 540), Vector2(0, 0), Vector2(1919, 1079), Vector2(200, 900)}) {
        const Ray ray = cam->ScreenPointToRay(p);
        EXPECT_NEAR(ray.direction.magnitude(), 1, 1e-5);
        // Any distance along the ray must project back to the same pixel; 25 is just one that lies
        // well in front of the camera.
        const Vector3 onRay = ray.GetPoint(25);
        const Vector3 back = cam->WorldToScreenPoint(onRay);
        EXPECT_NEAR(back.x, p.x, 1e-2) << p;
        EXPECT_NEAR(back.y, p.y, 1e-2) << p;
        // The ray starts on the near plane.
        EXPECT_NEAR(cam->WorldToScreenPoint(ray.origin).z, cam->nearClipPlane, 1e-4) << p;
    }
    const Vector3 ahead = cam->ViewportToWorldPoint({0.5f, 0.5f, 7});
    EXPECT_EQ(ahead, cam->transform().position() + cam->transform().forward() * 7);
    // Viewport coordinates run from 0 to 1 with z as depth, so (1, 0) is the lower right corner,
    // pixel (1920, 0).
    const Vector3 corner = cam->WorldToScreenPoint(cam->ViewportToWorldPoint({1, 0, 4}));
    EXPECT_NEAR(corner.x, 1920, 1e-2);
    EXPECT_NEAR(corner.y, 0, 1e-2);
    EXPECT_NEAR(corner.z, 4, 1e-4);
}

TEST(ParticleSystem, PlaysForItsDurationInScaledTimeUnlessLooping) {
    World world;
    GameObject* go = world.CreateGameObject("muzzle");
    auto* ps = go->AddComponent<ParticleSystem>();
    EXPECT_TRUE(ps->isPlaying()) << "playOnAwake";
    ps->Stop();
    ps->main.loop = false;
    ps->main.duration = 1;
    ps->Play();
    Time::timeScale(0.5f);
    // At half speed 1.9 s count as 0.95, just short of the duration of 1; the next 0.2 s bring it
    // to 1.05.
    world.StepSeconds(1.9);
    EXPECT_TRUE(ps->isPlaying()) << "0.95 s of scaled time";
    world.StepSeconds(0.2);
    EXPECT_FALSE(ps->isPlaying());

    ps->main.loop = true;
    ps->Play();
    world.StepSeconds(5);
    EXPECT_TRUE(ps->isPlaying());
    go->SetActive(false);
    EXPECT_FALSE(ps->isPlaying()) << "deactivation stops it";
    // Three starts are recorded: the one on awake and the two Play() calls. Looping round adds
    // none.
    EXPECT_EQ(world.GetSystem<RenderSystem>().particlePlays().size(), 3u);
}

}  // namespace
}  // namespace fl::test
