#pragma once
// The 3D part of a draw list with OpenGL 3.3 core: lit boxes with distance fog.
#include <array>

#include "engine/draw/DrawList.h"

namespace fl::app {

using Mat4 = std::array<float, 16>;  // column-major, as GL takes it

// World to clip space for the view, left-handed (x right, y up, z forward) as the engine is.
Mat4 ViewProjection(const DrawView& view, float aspect);

class GlScene {
public:
    ~GlScene();
    bool Init();  // compiles the shader; false when GL refuses it
    // Draws into the current viewport, which is `aspect` wide per unit of height.
    void Draw(const DrawList& list, float aspect);

private:
    unsigned program_ = 0, vao_ = 0, vbo_ = 0;
    int uViewProj_ = -1, uModel_ = -1, uColor_ = -1, uEye_ = -1, uFog_ = -1, uFogDensity_ = -1;
};

}  // namespace fl::app
