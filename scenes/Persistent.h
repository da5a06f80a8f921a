#pragma once
// The objects that live through every scene load (the game's service singletons), built once at
// start-up in one ordered list, before the first scene: later entries may find earlier ones in
// their Awake. A front end builds them through the host; tests may pass a list of their own.
#include <span>

namespace fl {

class World;
class GameObject;

struct PersistentObject {
    const char* name;                    // the scene object's name
    void (*build)(World&, GameObject&);  // adds its components
};

// The game's list, in start-up order.
std::span<const PersistentObject> PersistentObjects();

// Builds each entry as a root object marked to survive scene loads, then activates them in
// list order (so every Awake sees the whole list built).
void BuildPersistentObjects(World& world, std::span<const PersistentObject> list);

}  // namespace fl
