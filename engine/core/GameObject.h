#pragma once
// A scene object: name, tag, layer, active flag, a Transform and its components.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Transform.h"

namespace fl {

class World;

class GameObject : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;  // 0..31

    ~GameObject() override;
    std::string_view GetName() const override { return name; }

    Transform& transform() const { return *transform_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Runs Awake (first activation) and OnEnable, or OnDisable, of the subtree before returning.
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }
    // The scene the object belongs to (-1 once it survives scene loads).
    int sceneIndex() const { return sceneIndex_; }

    // Adds a component; on an object already active in a live scene its Awake and OnEnable
    // run inside the call, otherwise at its first activation.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const {
        // The last few answers are remembered until the component list next changes: game
        // code asks the same objects for the same components every frame, and a type test
        // over every component is costly.
        const std::type_info* type = &typeid(T);
        for (const Lookup& l : lookups_)
            if (l.type == type) return static_cast<T*>(l.found);  // stored as this very T*
        T* found = nullptr;
        for (auto& c : components_)
            if ((found = ComponentCast<T>(c.get()))) break;
        lookups_[nextLookup_] = {type, static_cast<void*>(found)};
        nextLookup_ = static_cast<uint8_t>((nextLookup_ + 1) % kLookups);
        return found;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        if (!GetComponent<T>()) return out;  // remembered: most objects have none
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    // Self first, then up the parents.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    // Self first, then the subtree depth first, in child order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    using ComponentList = std::vector<std::unique_ptr<Component>, RecyclingAllocator<std::unique_ptr<Component>>>;
    const ComponentList& components() const { return components_; }

    // Finds in the loaded scenes, active objects only.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class World;
    GameObject() = default;
    Component* AttachComponent(std::unique_ptr<Component> component);

    void ForgetLookups() { lookups_ = {}; }

    Transform* transform_ = nullptr;
    ComponentList components_;
    struct Lookup {
        const std::type_info* type = nullptr;
        void* found = nullptr;  // the T* found, for the T of `type`
    };
    static constexpr int kLookups = 4;
    mutable std::array<Lookup, kLookups> lookups_{};
    mutable uint8_t nextLookup_ = 0;
    bool activeSelf_ = true;
    bool building_ = false;  // part of a scene or prefab still being built
    int sceneIndex_ = 0;
};

// ---- templates ----

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>: T must derive from Component");
    static_assert(!std::is_base_of_v<Transform, T>, "an object has exactly one Transform");
    return static_cast<T*>(AttachComponent(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = transform_; t; t = t->parent()) {
        const GameObject& go = t->gameObject();
        if (!includeInactive && !go.activeInHierarchy()) continue;
        if (T* c = go.GetComponent<T>()) return c;
    }
    return nullptr;
}

namespace detail {
template <class T>
void CollectInChildren(const Transform& t, bool includeInactive, std::vector<T*>& out, bool stopAtFirst) {
    const GameObject& go = t.gameObject();
    if (!includeInactive && !go.activeInHierarchy()) return;  // the whole subtree is inactive
    if (go.GetComponent<T>())                                 // remembered: most objects of a rig have none
        for (auto& c : go.components()) {
            if (auto* found = ComponentCast<T>(c.get())) {
                out.push_back(found);
                if (stopAtFirst) return;
            }
        }
    for (Transform* child : t.children()) {
        CollectInChildren(*child, includeInactive, out, stopAtFirst);
        if (stopAtFirst && !out.empty()) return;
    }
}
}  // namespace detail

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    detail::CollectInChildren<T>(*transform_, includeInactive, out, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    detail::CollectInChildren<T>(*transform_, includeInactive, out, false);
    return out;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace fl
