#pragma once
// Position, rotation and scale of an object, relative to its parent, with ordered children.
// World values are derived from the parent chain on demand, so they are never stale.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace fl {

enum class Space { World, Self };

class Transform : public Component {
public:
    ~Transform() override = default;

    Vector3 position() const;
    void position(const Vector3& p);
    Vector3 localPosition() const { return localPosition_; }
    void localPosition(const Vector3& p);
    Quaternion rotation() const;
    void rotation(const Quaternion& q);
    Quaternion localRotation() const { return localRotation_; }
    void localRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void eulerAngles(const Vector3& e) { rotation(Quaternion::Euler(e)); }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void localEulerAngles(const Vector3& e) { localRotation(Quaternion::Euler(e)); }
    Vector3 localScale() const { return localScale_; }
    void localScale(const Vector3& s);
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward; }
    void forward(const Vector3& f) { rotation(Quaternion::LookRotation(f)); }
    Vector3 right() const { return rotation() * Vector3::right; }
    Vector3 up() const { return rotation() * Vector3::up; }

    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3::up);
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up) {
        LookAt(target.position(), worldUp);
    }
    // Moves by `translation` expressed in the given space (local axes by default).
    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const;

    Transform* parent() const { return parent_; }
    void parent(Transform* p) { SetParent(p, true); }
    // keepWorldPose keeps the world position, rotation and scale under the new parent.
    void SetParent(Transform* newParent, bool keepWorldPose = true);
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform& other) const;
    // A descendant by name, or by a path of names separated by '/'.
    Transform* Find(std::string_view path) const;

    // Bumped whenever this transform or an ancestor moves; physics and the UI compare it.
    uint64_t version() const;

protected:
    // Subclasses (the UI's rect transform) hear of parent changes.
    virtual void OnParentChanged() {}

private:
    friend class World;
    friend class GameObject;
    void Touch();

    Vector3 localPosition_;
    Quaternion localRotation_ = Quaternion::identity;
    Vector3 localScale_ = Vector3::one;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint64_t localVersion_ = 1;
};

}  // namespace fl

// GameObject needs the complete Transform; it also defines Component's lookup templates.
#include "engine/core/GameObject.h"
