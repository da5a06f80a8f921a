#include "scenes/Persistent.h"

#include <vector>

#include "engine/core/World.h"

namespace fl {

std::span<const PersistentObject> PersistentObjects() {
    // The service singletons join this list as the start-up scene brings them up.
    return {};
}

void BuildPersistentObjects(World& world, std::span<const PersistentObject> list) {
    std::vector<GameObject*> built;
    for (const PersistentObject& entry : list) {
        GameObject* go = world.CreateGameObject(entry.name);
        go->SetActive(false);
        entry.build(world, *go);
        world.DontDestroyOnLoad(*go);
        built.push_back(go);
    }
    for (GameObject* go : built) go->SetActive(true);
}

}  // namespace fl
