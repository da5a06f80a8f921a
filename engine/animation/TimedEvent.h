#pragma once
// Calls bound operations at given times (scaled seconds) after the component is enabled. It
// stands for animation events and timeline signals ("end of cut scene", "door opened"): the
// scene builder binds the operation the clip or timeline would have called.
//
// Each enable starts the timeline again; disabling, deactivating or destroying the object
// cancels what has not fired yet. Every entry fires once per enable.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace fl {

class TimedEvent : public Behaviour {
public:
    struct Entry {
        float time = 0;
        std::string name;
        std::function<void()> call;  // may be empty: a signal nobody listens to
    };

    TimedEvent() = default;
    TimedEvent(float time, std::function<void()> call, std::string name = "event");

    // A time that is negative or not a number is logged and read as 0.
    void Add(float time, std::string name, std::function<void()> call);
    const std::vector<Entry>& entries() const { return entries_; }

    // Names of the entries that fired, in order, over the component's life.
    const std::vector<std::string>& fired() const { return fired_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void Schedule(size_t index);

    std::vector<Entry> entries_;
    std::vector<std::string> fired_;
    bool running_ = false;  // between OnEnable and OnDisable
};

}  // namespace fl
