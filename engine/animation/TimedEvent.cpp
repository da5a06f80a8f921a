#include "engine/animation/TimedEvent.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Format.h"

namespace fl {

namespace {
// Delayed calls are named so that disabling cancels only this component's timeline.
std::string InvokeName(size_t index) { return "TimedEvent#" + std::to_string(index); }
}  // namespace

TimedEvent::TimedEvent(float time, std::function<void()> call, std::string name) {
    Add(time, std::move(name), std::move(call));
}

void TimedEvent::Add(float time, std::string name, std::function<void()> call) {
    if (!(time >= 0) || !std::isfinite(time)) {
        Log::Warning("TimedEvent '" + name + "': time " + FormatNumber(time) +
                         " must be a finite number of seconds >= 0; using 0",
                     this);
        time = 0;
    }
    entries_.push_back(Entry{time, std::move(name), std::move(call)});
    // Added while already running: it counts from now.
    if (running_) Schedule(entries_.size() - 1);
}

void TimedEvent::Schedule(size_t index) {
    Invoke(InvokeName(index), [this, index] {
        // Copy: the call may add entries and grow the vector.
        const std::string name = entries_[index].name;
        const std::function<void()> call = entries_[index].call;
        fired_.push_back(name);
        if (call) call();
    }, entries_[index].time);
}

void TimedEvent::OnEnable() {
    running_ = true;
    for (size_t i = 0; i < entries_.size(); ++i) Schedule(i);
}

void TimedEvent::OnDisable() {
    running_ = false;
    for (size_t i = 0; i < entries_.size(); ++i) CancelInvoke(InvokeName(i));
}

}  // namespace fl
