#pragma once
// A handle to an object or component: its World's serial, slot and generation. It tests
// false once its target is destroyed (at the end of the frame Destroy was called in) or its
// World is gone; a new object reusing the slot is never reached through an old handle.
#include <type_traits>

#include "engine/core/Assert.h"
#include "engine/core/Object.h"

namespace fl {

Object* ResolveObject(uint32_t worldSerial, ObjectId id);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {  // NOLINT: implicit on purpose, designer fields take plain pointers
        if (target) {
            worldSerial_ = static_cast<const Object*>(target)->GetWorldSerial();
            id_ = static_cast<const Object*>(target)->GetId();
        }
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const {
        Object* o = ResolveObject(worldSerial_, id_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* p = get();
        FL_EXPECT(p, "dereferenced a Ref whose object is gone or was never set: test the Ref first");
        return p;
    }
    T& operator*() const { return *operator->(); }

    // The same target, whatever its liveness (two stale handles to one slot compare equal).
    bool SameAs(const Ref& other) const { return id_ == other.id_ && worldSerial_ == other.worldSerial_; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

    void Reset() { *this = Ref(); }
    ObjectId id() const { return id_; }

    // A checked downcast: empty when the target is not a U.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

private:
    uint32_t worldSerial_ = 0;  // 0: no target
    ObjectId id_{};
};

}  // namespace fl
