#pragma once
// A UI event (button click, slider change) with two kinds of listeners: those bound by the
// scene (persistent, kept by RemoveAllListeners, skipped once their target object is gone)
// and those added at run time. Invoke calls the scene's first, then the run-time ones, over a
// snapshot, so a listener may add or remove listeners. Each runs guarded (Guarded.h): one that
// throws is logged and the others still run.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Guarded.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace fl {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = uint64_t;

    ListenerId AddListener(Listener fn) {
        runtime_.push_back({++nextId_, std::move(fn), {}, {}, false});
        return nextId_;
    }
    void RemoveListener(ListenerId id) { std::erase_if(runtime_, [&](const Entry& e) { return e.id == id; }); }
    // Run-time listeners only; the scene's bindings stay.
    void RemoveAllListeners() { runtime_.clear(); }

    // A binding made by the scene: `target` (optional) is the object whose method it calls.
    void AddPersistentListener(Listener fn, Object* target = nullptr, std::string method = {}) {
        persistent_.push_back({++nextId_, std::move(fn), Ref<Object>(target), std::move(method), target != nullptr});
    }
    int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }
    std::string GetPersistentMethodName(int index) const {
        return index >= 0 && index < GetPersistentEventCount() ? persistent_[static_cast<size_t>(index)].method
                                                               : std::string();
    }
    int listenerCount() const { return static_cast<int>(runtime_.size()); }

    void Invoke(Args... args) {
        std::vector<Entry> snapshot = persistent_;
        snapshot.insert(snapshot.end(), runtime_.begin(), runtime_.end());
        for (const Entry& e : snapshot) {
            if (e.hasTarget && !e.target) continue;  // its object was destroyed
            if (e.hasTarget && e.target->IsDestroyPending()) continue;
            GuardedCall(CallSite("a UI event listener", e.target.get(), e.method), [&] { e.fn(args...); });
        }
    }

private:
    struct Entry {
        ListenerId id;
        Listener fn;
        Ref<Object> target;
        std::string method;
        bool hasTarget;
    };
    std::vector<Entry> persistent_;
    std::vector<Entry> runtime_;
    ListenerId nextId_ = 0;
};

}  // namespace fl
