#pragma once
// A generic pool: Get hands out a free object (making one when none is free), Release takes
// it back, keeping at most maxSize free and discarding the rest. The callbacks say how to
// make, hand out, take back and discard an object (for scene objects: instantiate, activate,
// deactivate, destroy).
//
// With the collection check on, releasing an object that is already free is logged and
// skipped. Pool scene objects as Ref<GameObject>: a free object destroyed behind the pool's
// back (a scene change) is then skipped by Get instead of handed out.
//
// Dropping the pool drops its free objects without discarding them: their owner (the World)
// frees them itself, and may already have.
#include <algorithm>
#include <concepts>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace fl {

namespace detail {
template <class T>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Ref<U>> : std::true_type {};
}  // namespace detail

template <class T>
class ObjectPool {
public:
    using Action = std::function<void(T&)>;

    explicit ObjectPool(std::function<T()> create, Action onGet = {}, Action onRelease = {},
                        Action onDestroy = {}, bool collectionCheck = true, int defaultCapacity = 10,
                        int maxSize = 100)
        : create_(std::move(create)),
          onGet_(std::move(onGet)),
          onRelease_(std::move(onRelease)),
          onDestroy_(std::move(onDestroy)),
          collectionCheck_(collectionCheck) {
        if (maxSize <= 0) {
            Log::Error("ObjectPool: the maximum size must be greater than 0; using 1");
            maxSize = 1;
        }
        maxSize_ = maxSize;
        free_.reserve(static_cast<size_t>(std::clamp(defaultCapacity, 0, maxSize_)));
    }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    T Get() {
        SkipStale();
        T item;
        if (free_.empty()) {
            item = create_ ? create_() : T{};
            ++countAll_;
        } else {
            item = std::move(free_.back());
            free_.pop_back();
        }
        if (onGet_) onGet_(item);
        return item;
    }

    void Release(T item) {
        if constexpr (std::equality_comparable<T>) {
            if (collectionCheck_ &&
                std::any_of(free_.begin(), free_.end(), [&](const T& f) { return Same(f, item); })) {
                Log::Error("ObjectPool: trying to release an object that has already been released to the pool; skipped");
                return;
            }
        }
        if (onRelease_) onRelease_(item);
        if (static_cast<int>(free_.size()) < maxSize_) {
            free_.push_back(std::move(item));
        } else {
            if (onDestroy_) onDestroy_(item);
            --countAll_;
        }
    }

    // Discards every free object. Objects handed out stay out and are no longer counted.
    void Clear() {
        if (onDestroy_)
            for (T& item : free_) onDestroy_(item);
        free_.clear();
        countAll_ = 0;
    }

    // Objects made and not discarded, handed out or free.
    int CountAll() const { return countAll_; }
    int CountActive() const { return countAll_ - CountInactive(); }
    int CountInactive() const { return static_cast<int>(free_.size()); }
    int maxSize() const { return maxSize_; }

private:
    // Handles are the same object when they name the same slot, live or not.
    static bool Same(const T& a, const T& b) {
        if constexpr (detail::IsRef<T>::value)
            return a.SameAs(b);
        else
            return a == b;
    }
    void SkipStale() {
        if constexpr (detail::IsRef<T>::value) {
            while (!free_.empty() && !free_.back()) {
                free_.pop_back();
                --countAll_;
            }
        }
    }

    std::function<T()> create_;
    Action onGet_, onRelease_, onDestroy_;
    bool collectionCheck_;
    int maxSize_ = 100;
    std::vector<T> free_;
    int countAll_ = 0;
};

}  // namespace fl
