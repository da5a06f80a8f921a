/*
 * Answers whether an object is active, attaches components to it and finds objects by name or tag,
 * passing the scene-wide part of each job to the World.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Assert.h"
#include "engine/core/World.h"

namespace fl {

GameObject::~GameObject() = default;

// False while building_ is set, whatever the flags say. With no World, a child recurses up its
// parents, and one inactive ancestor makes it inactive.
bool GameObject::activeInHierarchy() const {
    if (building_ || !activeSelf_) return false;
    const Transform* p = transform_->parent();
    if (!p) return true;
    if (World* w = GetWorld()) return w->ActiveInHierarchyOf(*this);
    return !p || p->gameObject().activeInHierarchy();
}

void GameObject::SetActive(bool value) {
    if (World* w = GetWorld()) w->SetActive(*this, value);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    if (!FL_EXPECT(!IsDestroyPending() && !IsDead(),
                   "AddComponent on a destroyed object: add components before Destroy, or to a new object"))
        return nullptr;
    Component* c = component.get();
    c->gameObject_ = this;
    GetWorld()->Register(*c);
    components_.push_back(std::move(component));
    // A remembered null for this type would hide the new component, so the answers go before
    // OnComponentAdded, which may run its Awake.
    ForgetLookups();
    GetWorld()->OnComponentAdded(*this, *c);
    return c;
}

GameObject* GameObject::Find(std::string_view name) {
    World* w = World::Current();
    return w ? w->Find(name) : nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    World* w = World::Current();
    return w ? w->FindWithTag(tag) : nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    World* w = World::Current();
    return w ? w->FindGameObjectsWithTag(tag) : std::vector<GameObject*>{};
}

}  // namespace fl
