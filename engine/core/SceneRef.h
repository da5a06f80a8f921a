#pragma once
// A designer's reference to an object of the scene: the name content gives and, once the
// scene's objects exist, the handle. Records hold these so that the name is kept beside what it
// resolved to; design::ResolveSceneRefs fills every reference of a record in one step.
// Reads like the Ref it wraps; code that wires a record by hand assigns the target directly.
#include <string>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace fl {

template <class T>
struct SceneRef {
    using element_type_tag = T;
    std::string name;  // empty: none
    Ref<T> ref;        // empty until resolved, or when the name does not resolve

    SceneRef() = default;
    SceneRef(T* target) : ref(target) {}                 // NOLINT: a handle
    SceneRef(Ref<T> target) : ref(std::move(target)) {}  // NOLINT: a handle
    SceneRef& operator=(T* target) {
        ref = target;
        return *this;
    }

    // What the named object offers as a T: itself, its transform or its component.
    static T* From(GameObject* object) {
        if (!object) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>)
            return object;
        else if constexpr (std::is_same_v<T, Transform>)
            return &object->transform();
        else
            return object->GetComponent<T>();
    }

    T* get() const { return ref.get(); }
    explicit operator bool() const { return static_cast<bool>(ref); }
    operator const Ref<T>&() const { return ref; }  // NOLINT: a handle
    T* operator->() const { return ref.operator->(); }
    T& operator*() const { return *ref; }
};

}  // namespace fl
