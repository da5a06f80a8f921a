#pragma once
// A static mesh's renderer; the mesh itself is the front end's business.
#include <string>

#include "engine/render/Renderer.h"

namespace fl {

class MeshRenderer : public Renderer {
public:
    std::string mesh;  // name of the mesh in the content, for the front end
};

}  // namespace fl
