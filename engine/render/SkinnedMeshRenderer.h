#pragma once
// A skinned (character) mesh's renderer; bones are plain transforms of the object tree.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace fl {

class SkinnedMeshRenderer : public Renderer {
public:
    std::string sharedMesh;  // name of the mesh in the content, for the front end
    Ref<Transform> rootBone;
    std::vector<Ref<Transform>> bones;
};

}  // namespace fl
