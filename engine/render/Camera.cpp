/*
 * Projects points between world, viewport and screen space, and looks up enabled cameras through
 * the current World's RenderSystem. A camera joins that system's list in OnEnable and leaves it in
 * OnDisable; main() and allCameras() read the list. The viewport methods hold the perspective
 * maths, while the screen methods convert by pixel size and delegate to them. The pixel size is
 * asked of Screen on each call, so nothing here caches it.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/RenderSystem.h"

namespace fl {

namespace {
RenderSystem* Render() {
    World* w = World::Current();
    return w ? w->FindSystem<RenderSystem>() : nullptr;
}
// A point on the camera plane has no projection: keep it just off the plane, on its side.
float SafeDepth(float z) {
    constexpr float kMin = 1e-6f;
    if (std::abs(z) >= kMin) return z;
    return z < 0 ? -kMin : kMin;
}
}  // namespace

Camera* Camera::main() {
    RenderSystem* r = Render();
    if (!r) return nullptr;
    for (Camera* c : r->cameras())
        if (c->CompareTag("MainCamera") && c->isActiveAndEnabled()) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    RenderSystem* r = Render();
    if (!r) return {};
    std::vector<Camera*> out;
    for (Camera* c : r->cameras())
        if (c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

void Camera::OnEnable() { GetWorld()->GetSystem<RenderSystem>().AddCamera(*this); }
void Camera::OnDisable() { GetWorld()->GetSystem<RenderSystem>().RemoveCamera(*this); }

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

float Camera::aspect() const {
    const int h = pixelHeight();
    // A zero height would divide by zero, so the ratio falls back to 1. A 1920 x 1080 screen gives
    // about 1.78.
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.f;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& worldPoint) const {
    const Transform& t = transform();
    // Position is undone before rotation, which leaves v in the camera's own axes with z as the
    // depth along forward.
    const Vector3 v = Quaternion::Inverse(t.rotation()) * (worldPoint - t.position());
    const float tanHalf = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    const float z = SafeDepth(v.z);
    // With a field of view of 60, tanHalf is about 0.577: a point 10 ahead and 5.77 up gets ndcY
    // 1, which maps to viewport y 1, the top edge.
    const float ndcX = v.x / (z * tanHalf * aspect());
    const float ndcY = v.y / (z * tanHalf);
    // The unadjusted depth is returned, so its sign still tells callers that a point is behind the
    // camera, where x and y come out mirrored.
    return {(ndcX + 1) * 0.5f, (ndcY + 1) * 0.5f, v.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& worldPoint) const {
    return ViewportToScreenPoint(WorldToViewportPoint(worldPoint));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewportPoint) const {
    const float tanHalf = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    const float z = viewportPoint.z;
    // Reverses the steps of WorldToViewportPoint. At z 0 each viewport point collapses onto the
    // camera's position.
    const Vector3 local{(viewportPoint.x * 2 - 1) * tanHalf * aspect() * z, (viewportPoint.y * 2 - 1) * tanHalf * z, z};
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screenPoint) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screenPoint));
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& p) const {
    // At least one pixel each way, so a screen without size does not divide by zero.
    const float w = static_cast<float>(std::max(1, pixelWidth()));
    const float h = static_cast<float>(std::max(1, pixelHeight()));
    return {p.x / w, p.y / h, p.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& p) const {
    return {p.x * static_cast<float>(pixelWidth()), p.y * static_cast<float>(pixelHeight()), p.z};
}

Ray Camera::ViewportPointToRay(const Vector2& vp) const {
    const float tanHalf = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    const Vector3 local{(vp.x * 2 - 1) * tanHalf * aspect(), (vp.y * 2 - 1) * tanHalf, 1};
    const Transform& t = transform();
    const Quaternion q = t.rotation();
    // local has z 1, so scaling it by nearClipPlane puts the origin exactly on the near plane. Ray
    // normalises the direction.
    return Ray(t.position() + q * (local * nearClipPlane), q * local);
}

Ray Camera::ScreenPointToRay(const Vector2& screenPoint) const {
    const Vector3 vp = ScreenToViewportPoint(Vector3(screenPoint.x, screenPoint.y, 0));
    return ViewportPointToRay(Vector2(vp.x, vp.y));
}

}  // namespace fl
