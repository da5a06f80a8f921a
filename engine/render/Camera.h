#pragma once
// A perspective camera over the whole screen (Screen::width() x Screen::height()). Headless it
// draws nothing; it projects between the world and the screen for aiming and indicators.
// Screen points are pixels, origin bottom-left, y up; z is the depth along the camera's
// forward axis in world units.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Ray.h"

namespace fl {

class Camera : public Behaviour {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;           // drawing order of cameras, for the front end
    int cullingMask = -1;      // layers drawn, for the front end
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0};

    // The first enabled camera on an active object tagged "MainCamera"; null when none.
    static Camera* main();
    // Enabled cameras on active objects, in the order they were enabled.
    static std::vector<Camera*> allCameras();

    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    Vector3 WorldToScreenPoint(const Vector3& worldPoint) const;
    Vector3 WorldToViewportPoint(const Vector3& worldPoint) const;
    // x, y in pixels; z the distance along the forward axis.
    Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;
    // x, y in 0..1 across the screen; z the distance along the forward axis.
    Vector3 ViewportToWorldPoint(const Vector3& viewportPoint) const;
    Vector3 ScreenToViewportPoint(const Vector3& screenPoint) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewportPoint) const;
    // From the near plane through the screen point, away from the camera.
    Ray ScreenPointToRay(const Vector2& screenPoint) const;
    Ray ScreenPointToRay(const Vector3& screenPoint) const { return ScreenPointToRay(Vector2(screenPoint)); }
    Ray ViewportPointToRay(const Vector2& viewportPoint) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace fl
