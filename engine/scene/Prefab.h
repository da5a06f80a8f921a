#pragma once
// A prefab is a named recipe that builds an object tree. Instantiating runs it inside a
// build, so the copy's Awake and OnEnable run inside the call, after it is fully wired.
#include <functional>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace fl {

class World;
class GameObject;
class Transform;

class Prefab {
public:
    using Recipe = std::function<GameObject*(World&)>;
    Prefab() = default;
    Prefab(std::string name, Recipe recipe) : name_(std::move(name)), recipe_(std::move(recipe)) {}
    const std::string& name() const { return name_; }
    explicit operator bool() const { return static_cast<bool>(recipe_); }
    GameObject* Build(World& world) const { return recipe_ ? recipe_(world) : nullptr; }

private:
    std::string name_;
    Recipe recipe_;
};

// World position and rotation; the copy becomes a child of parent when given.
GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
// The recipe's own pose, relative to parent.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);

}  // namespace fl
