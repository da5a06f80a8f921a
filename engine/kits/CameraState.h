#pragma once
// A camera pose and lens as the camera rig passes it around.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace fl {

struct LensSettings {
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
};

struct CameraState {
    Vector3 position;
    Quaternion rotation = Quaternion::identity;
    LensSettings lens;
};

}  // namespace fl
