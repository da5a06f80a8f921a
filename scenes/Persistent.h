#pragma once
// The objects that live through every scene load: the game's service singletons (the remote
// value store, the GameAnalytics manager, the event tracker), in one ordered list. The start-up
// scene builds them, and a scene that can also be started on its own (gameplay) builds those
// that are still missing, so a run has exactly one of each whichever scene it starts in.
// Later entries may find earlier ones in their Awake. A front end may build a list of its own
// through the host before the first scene (tests do).
#include <span>

#include "scenes/content/ContentPaths.h"

namespace fl {

class World;
class GameObject;

struct PersistentObject {
    const char* name;  // the scene object's name, unique among the survivors
    // Adds its components; deployment settings are read from the content folder.
    void (*build)(World&, GameObject&, const ContentPaths&);
};

// The game's list, in start-up order.
std::span<const PersistentObject> PersistentObjects();

// Builds each entry that has no surviving object of its name yet as a root object marked to
// survive scene loads, then activates the new ones in list order (inside a scene build, with
// the scene), so every Awake sees the whole list built.
void BuildPersistentObjects(World& world, std::span<const PersistentObject> list, const ContentPaths& content);

}  // namespace fl
