#pragma once
// Small navigation scenes for the tests: boxes of ground and obstacles, agents, and stepping
// until an agent comes to rest.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSystem.h"

namespace fl::test {

inline GameObject* AddBox(World& world, const char* name, Vector3 center, Vector3 size, bool walkable,
                          Vector3 euler = Vector3::zero) {
    GameObject* go = world.CreateGameObject(name);
    go->transform().position(center);
    go->transform().eulerAngles(euler);
    go->AddComponent<NavMeshSource>(Vector3::zero, size, walkable);
    return go;
}

inline NavMeshAgent* AddAgent(World& world, Vector3 at, const char* name = "walker") {
    GameObject* go = world.CreateGameObject(name);
    go->transform().position(at);
    return go->AddComponent<NavMeshAgent>();
}

// Steps until the agent has been at rest for a few frames; returns the frames stepped, or
// -1 if it was still moving after `maxSeconds`.
inline int StepUntilAtRest(World& world, const NavMeshAgent& agent, float maxSeconds = 20) {
    int still = 0;
    const int maxFrames = static_cast<int>(maxSeconds * 60);
    for (int frame = 1; frame <= maxFrames; ++frame) {
        world.Step();
        still = agent.velocity().sqrMagnitude() == 0 ? still + 1 : 0;
        if (still >= 5) return frame;
    }
    return -1;
}

// A 20 x 20 m yard whose ground is at y = 0, with a 4 x 2 x 4 m crate in the middle.
class NavYard : public ::testing::Test {
protected:
    static constexpr float kCrateHalf = 2.0f;

    void SetUp() override {
        AddBox(world, "ground", {0, -0.5f, 0}, {20, 1, 20}, true);
        AddBox(world, "crate", {0, 1, 0}, {4, 2, 4}, false);
        ASSERT_TRUE(nav.Bake());
    }

    static bool InsideCrate(Vector3 p, float margin = 0) {
        return std::abs(p.x) < kCrateHalf + margin && std::abs(p.z) < kCrateHalf + margin;
    }

    World world;
    NavMeshSystem& nav = world.GetSystem<NavMeshSystem>();
};

}  // namespace fl::test
