/*
 * World poses are never stored here: each world-space getter works its answer out from the local
 * position, rotation and scale by walking up the parent chain. World-space setters convert into
 * the parent's space and hand over to the local setters, which stamp a new version through Touch.
 * SetParent and SetSiblingIndex edit the child lists, and SetParent also keeps the two sides of
 * the parent link in step and tells the World.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fl {

namespace {
// A flattened axis inverts to 0 instead of infinity, so scale (2, 0, 1) gives (0.5, 0, 1) and no
// infinities or NaNs spread into the poses computed from it.
float SafeInverse(float s) { return std::abs(s) > 1e-12f ? 1.f / s : 0.f; }
Vector3 InverseScale(const Vector3& s) { return {SafeInverse(s.x), SafeInverse(s.y), SafeInverse(s.z)}; }
}  // namespace

void Transform::Touch() {
    if (World* w = GetWorld()) localVersion_ = w->NextTransformVersion();
}

// Touch stamps only the transform that changed, so the largest stamp up the chain is what shows a
// moved ancestor: own stamp 5 under a parent stamped 9 reads 9.
uint64_t Transform::version() const {
    uint64_t v = localVersion_;
    for (const Transform* p = parent_; p; p = p->parent_) v = std::max(v, p->localVersion_);
    return v;
}

// Scale, then rotation, then offset, one level at a time: unrotated at (1, 0, 0) with scale 2, the
// point (3, 0, 0) becomes (7, 0, 0) in the parent's space.
Vector3 Transform::TransformPoint(const Vector3& p) const {
    const Vector3 inParent = localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint from the root down, in reverse order: 7 - 1 = 6, then 6 / 2 = 3. On an
// axis with zero scale the result is 0, as the original coordinate is lost.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    return Vector3::Scale(InverseScale(localScale_), Quaternion::Inverse(localRotation_) * (inParent - localPosition_));
}

Vector3 Transform::TransformVector(const Vector3& v) const {
    const Vector3 inParent = localRotation_ * Vector3::Scale(localScale_, v);
    return parent_ ? parent_->TransformVector(inParent) : inParent;
}

// localPosition_ is already in the parent's space, so the walk starts at the parent; starting at
// this transform would apply its own pose twice.
Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::position(const Vector3& p) { localPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

void Transform::localPosition(const Vector3& p) {
    localPosition_ = p;
    Touch();
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::rotation(const Quaternion& q) {
    localRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

// Normalizing here keeps rounding errors from piling up when Rotate multiplies onto the stored
// value again and again.
void Transform::localRotation(const Quaternion& q) {
    localRotation_ = Quaternion::Normalize(q);
    Touch();
}

void Transform::localScale(const Vector3& s) {
    localScale_ = s;
    Touch();
}

// A per-axis product that ignores rotation, so it is only approximate below a rotated child of a
// non-uniformly scaled parent.
Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    position(p);
    rotation(q);
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    const Vector3 forward = worldPoint - position();
    if (forward.sqrMagnitude() < 1e-12f) return;  // looking at itself: keep the rotation
    rotation(Quaternion::LookRotation(forward, worldUp));
}

void Transform::Translate(const Vector3& translation, Space relativeTo) {
    position(position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

// The side of the product picks the axes: on the right the turn is about the transform's own axes,
// on the left about the world's.
void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self)
        localRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
    else
        rotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    const Quaternion q = Quaternion::Euler(eulers);
    if (relativeTo == Space::Self)
        localRotation(localRotation_ * q);
    else
        rotation(q * rotation());
}

void Transform::SetParent(Transform* newParent, bool keepWorldPose) {
    if (newParent == parent_) return;
    // A cycle would make every walk up parent_ endless.
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) {
        Log::Error("SetParent: '" + std::string(newParent->GetName()) + "' is '" + std::string(GetName()) +
                       "' or one of its children; an object cannot be its own ancestor",
                   this);
        return;
    }
    if (newParent && (newParent->IsDestroyPending() || newParent->GetWorld() != GetWorld())) {
        Log::Error("SetParent: the new parent of '" + std::string(GetName()) + "' is being destroyed", this);
        return;
    }
    GameObject& go = gameObject();
    // Read before the links change, since the pose depends on the old parent chain.
    const bool wasActive = go.activeInHierarchy();
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (World* w = GetWorld()) w->NoteHierarchyChanged();
    if (parent_) parent_->children_.push_back(this);
    if (keepWorldPose) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition;
        localRotation_ = parent_ ? Quaternion::Normalize(Quaternion::Inverse(parent_->rotation()) * worldRotation)
                                 : worldRotation;
        // World scale 6 under a parent of scale 2 is stored as 3.
        localScale_ = parent_ ? Vector3::Scale(worldScale, InverseScale(parent_->lossyScale())) : worldScale;
    }
    // Needed even when the local values were left alone, because a new parent changes the world
    // pose.
    Touch();
    OnParentChanged();
    if (World* w = GetWorld()) w->OnParentChanging(go, wasActive);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Error("GetChild: index " + std::to_string(index) + " out of range for '" + std::string(GetName()) +
                       "' with " + std::to_string(childCount()) + " children",
                   this);
        return nullptr;
    }
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& c = parent_->children_;
    return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

// The index counts among the other siblings, as this one is removed first: moving A in [A, B, C]
// to 5 clamps to 2 and gives [B, C, A].
void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& c = parent_->children_;
    std::erase(c, this);
    index = std::clamp(index, 0, static_cast<int>(c.size()));
    c.insert(c.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

// Goes down one level per name and takes the first match among the direct children, without trying
// a later sibling of the same name if the rest of the path fails. An empty path returns this
// transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* c : current->children_)
            if (c->gameObject().name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

}  // namespace fl
