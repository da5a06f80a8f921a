#pragma once
// Base of everything the World owns (objects and components). It carries the handle the
// World issued, so a Ref can be made from a plain pointer.
#include <cstdint>
#include <string_view>

#include "engine/core/Recycler.h"

namespace fl {

class World;

// Slot and generation in the World's table; generation 0 never names a live object.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    friend bool operator==(ObjectId, ObjectId) = default;
};

// Objects and components come and go with every shot: their memory is recycled.
class Object : public Recycled {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    virtual std::string_view GetName() const = 0;

    ObjectId GetId() const { return id_; }
    World* GetWorld() const { return world_; }
    // Names the World across its lifetime: a Ref compares it, so it never reaches into a
    // World that is gone, nor into another World that reused its memory.
    uint32_t GetWorldSerial() const { return worldSerial_; }
    // Destroy was called; the object answers until the end of the frame.
    bool IsDestroyPending() const { return destroyPending_; }
    bool IsDead() const { return dead_; }

private:
    friend class World;
    ObjectId id_{};
    World* world_ = nullptr;
    uint32_t worldSerial_ = 0;
    bool destroyPending_ = false;
    bool dead_ = false;  // destroyed; memory is reclaimed at the end of the frame
};

}  // namespace fl
